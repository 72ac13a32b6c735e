#include <cstring>

#include "checklib/checklib.h"
#include "checklib/verdict/finish_internal.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/protocols/protocol.h"
#include "platform/platform_internal.h"
#include "textutil/utf8.h"

namespace checklib {

constinit RunSettings runSettings;
constinit bool startUpBegun = false;

namespace {

// A text fixed when the program is built: every byte set, as a constant
// must have.
constexpr Text255 fixedText(std::string_view text) {
  Text255 fixed(Text255::Cleared{});
  fixed.append(text);
  return fixed;
}

}  // namespace

std::optional<Verdict> verdictFor(ResultCode code, const Text255& comment) {
  switch (code) {
    case ResultCode::Ok: return Verdict{code, "ok ", platform::ConsoleColor::LightGreen, comment};
    case ResultCode::WrongAnswer: return Verdict{code, "wrong answer ", platform::ConsoleColor::LightRed, comment};
    case ResultCode::PresentationError: return Verdict{code, "wrong output format ", platform::ConsoleColor::LightRed, comment};
    case ResultCode::Fail: return Verdict{code, "FAIL ", platform::ConsoleColor::LightRed, comment};
    case ResultCode::ExtraOutput: {
      static constexpr Text255 ExtraComment = fixedText("Extra information in output file");
      return Verdict{ResultCode::PresentationError, "wrong output format ", platform::ConsoleColor::LightCyan,
                     ExtraComment};
    }
  }
  return std::nullopt;
}

int exitCodeFor(ResultCode reported, bool resultFileNamed) {
  if (reported == ResultCode::Fail) return 3;
  if (resultFileNamed) return 0;
  return static_cast<int>(reported);
}

void ResultText::append(std::string_view bytes) {
  const std::size_t n = std::min(bytes.size(), Capacity - size_);
  std::memcpy(bytes_.data() + size_, bytes.data(), n);
  size_ += n;
}

void ResultText::appendNumber(int number) {
  char digits[12];
  std::size_t n = 0;
  unsigned value = static_cast<unsigned>(number);
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) append({&digits[--n], 1});
}

namespace {

// A character reference for a valid UTF-8 character at text[i] that XML
// allows; false for any other byte.
bool writeReference(ResultText& file, const Text255& text, std::size_t& i) {
  char32_t codePoint = 0;
  const std::size_t length = platform::utf8Sequence(text.view(), i, codePoint);
  if (length == 0 || codePoint == 0xFFFE || codePoint == 0xFFFF) return false;
  char digits[8];
  std::size_t n = 0;
  do {
    digits[n++] = "0123456789ABCDEF"[codePoint & 0xF];
    codePoint >>= 4;
  } while (codePoint != 0);
  file.append("&#x");
  while (n > 0) file.append({&digits[--n], 1});
  file.append(";");
  i += length - 1;
  return true;
}

}  // namespace

void writeEscaped(ResultText& file, const Text255& text, TextEncoding encoding) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t c = text[i];
    if (c >= 0x80 && encoding == TextEncoding::Utf8 && writeReference(file, text, i)) continue;
    if (c == '&') {
      file.append("&amp;");
    } else if (c == '<') {
      file.append("&lt;");
    } else if (c >= 0x80) {
      file.append("?");
    } else if (c < 0x20) {
      file.append(".");
    } else if (c == '>' && i >= 2 && text[i - 1] == ']' && text[i - 2] == ']') {
      // "]]>" may not stand in XML text, and a contestant's line can bring
      // it; every other ">" is written as itself.
      file.append("&gt;");
    } else {
      const char plain = static_cast<char>(c);
      file.append({&plain, 1});
    }
  }
}

void writeOnOneLine(ResultText& file, const Text255& text) {
  // A comment may quote a contestant's token or a file name; a line end in
  // it would add lines of its own to the file a judge parses.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(text[i]);
    file.append(c == '\r' || c == '\n' ? std::string_view(".") : std::string_view(&c, 1));
  }
}

void formatResultFile(ResultText& file, const Verdict& verdict, bool xml, TextEncoding encoding) {
  const int number = static_cast<int>(verdict.code);
  if (xml) {
    file.append("<result outcome = \"");
    file.append(outcomeNames[static_cast<std::size_t>(number)]);
    file.append("\">");
    writeEscaped(file, verdict.comment, encoding);
    file.append("</result>");
    file.appendLineEnd();
    return;
  }
  file.append(".Quivrel Result Number = ");
  file.appendNumber(number);
  file.appendLineEnd();
  file.append(".Result name (optional) = ");
  file.append(verdict.title);
  file.appendLineEnd();
  file.append(".Check Comments = ");
  writeOnOneLine(file, verdict.comment);
  file.appendLineEnd();
}

void protocol::closeStreams() {
  StreamInternals::closeFile(inputFile);
  StreamInternals::closeFile(outputFile);
  StreamInternals::closeFile(answerFile);
}

bool protocol::writeWholeFile(std::string_view name, platform::CreateRule rule, std::string_view bytes) {
  platform::Platform& system = platform::platform();
  platform::FileHandle file = 0;
  if (system.createForWriting(name, rule, file) != platform::IoStatus::Ok) return false;
  const bool written = system.writeBytes(file, bytes) == platform::IoStatus::Ok;
  const bool closed = system.closeWritten(file) == platform::IoStatus::Ok;
  return written && closed;
}

void showColored(platform::ConsoleColor color, const Text255& text) {
  if (runSettings.resultFileNamed) return;
  platform::Platform& system = platform::platform();
  system.setConsoleColor(color);
  system.writeConsole(text.view());
  system.setConsoleColor(platform::ConsoleColor::Normal);
}

namespace {

constinit Text255 teamMessageText{Text255::Cleared{}};

constinit AcceptCheck acceptCheck = nullptr;

[[noreturn]] void finishRun(ResultCode code, std::optional<double> score, const Text255& comment) {
  // A value that names no verdict is the checker's fault, whatever the
  // protocol.
  if (!verdictFor(code, comment)) finishRun(ResultCode::Fail, std::nullopt, "What is the code ??? ");
  if (code == ResultCode::Ok && acceptCheck != nullptr) {
    // Once: a verdict the check itself reaches is not checked again.
    const AcceptCheck check = acceptCheck;
    acceptCheck = nullptr;
    Text255 noted = comment;
    if (!check(noted)) finishRun(ResultCode::ExtraOutput, std::nullopt, "Extra information in Output");
    protocol::reportVerdict(code, score, noted);
  }
  if (code == ResultCode::Ok) {
    outputFile.skipChars(Blanks);
    if (!outputFile.atEnd()) finishRun(ResultCode::ExtraOutput, std::nullopt, "Extra information in Output");
  }
  protocol::reportVerdict(code, score, comment);
}

// A checker that skipped start-up has nothing to judge by: no verdict of it
// may stand.
void failIfNotStarted() {
  if (!startUpBegun && StreamInternals::neverOpened(inputFile) && StreamInternals::neverOpened(outputFile) &&
      StreamInternals::neverOpened(answerFile)) {
    finishRun(ResultCode::Fail, std::nullopt, NotStartedComment);
  }
}

}  // namespace

void finish(ResultCode code, const Text255& comment) {
  failIfNotStarted();
  finishRun(code, std::nullopt, comment);
}

void finishWithScore(double score, const Text255& comment) {
  failIfNotStarted();
  // Written so that NaN fails too.
  if (!(score >= 0 && score <= 1)) {
    finish(ResultCode::Fail, text("finishWithScore: score ", score, " is outside [0, 1]"));
  }
  finishRun(score == 0 ? ResultCode::WrongAnswer : ResultCode::Ok, score, comment);
}

void setAcceptCheck(AcceptCheck check) { acceptCheck = check; }

void teamMessage(const Text255& message) { teamMessageText = message; }

void forgetTeamMessage() { teamMessageText = Text255(); }

const Text255* protocol::givenTeamMessage() { return teamMessageText.empty() ? nullptr : &teamMessageText; }

}  // namespace checklib
