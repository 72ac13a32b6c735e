#include "fuzz/fuzz_platform.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "textutil/cp866.h"
#include "textutil/utf8.h"
#include "tests/support/library_globals.h"

namespace fuzz {

namespace {

// Where exitProcess() resumes the run; set by runBody().
std::jmp_buf exitJump;

// Holds nothing that needs a destructor, so that the jump back is sound.
// Not inlined into its caller, whose locals would then share the frame.
[[gnu::noinline]] bool runBody(void (*body)()) {
  if (setjmp(exitJump) != 0) return true;
  body();
  return false;
}

}  // namespace

// The same bytes as the POSIX platform sends to standard error: SGR colours
// and BEL only on a terminal, every console byte as its code page 866 glyph.
void FuzzPlatform::setConsoleColor(checklib::platform::ConsoleColor color) {
  files_.setConsoleColor(color);
  const int number = static_cast<int>(color);
  if (number != 7 && number != 10 && number != 11 && number != 12) {
    badColors_ += '<';
    badColors_ += std::to_string(number);
    badColors_ += '>';
  }
  if (!terminal_) return;
  switch (color) {
    case checklib::platform::ConsoleColor::LightGreen: rendered_ += "\x1b[92m"; break;
    case checklib::platform::ConsoleColor::LightCyan: rendered_ += "\x1b[96m"; break;
    case checklib::platform::ConsoleColor::LightRed: rendered_ += "\x1b[91m"; break;
    default: rendered_ += "\x1b[39m"; break;
  }
}

void FuzzPlatform::setConsoleEncoding(checklib::TextEncoding encoding) {
  files_.setConsoleEncoding(encoding);
  utf8_ = encoding == checklib::TextEncoding::Utf8;
}

void FuzzPlatform::writeConsole(std::string_view text) {
  files_.writeConsole(text);
  if (utf8_) {
    checklib::platform::renderUtf8Console(text, [this](std::string_view piece) { rendered_ += piece; });
    return;
  }
  for (char c : text) rendered_ += checklib::platform::cp866Utf8[static_cast<unsigned char>(c)];
}

void FuzzPlatform::writeConsoleLineEnd() {
  files_.writeConsoleLineEnd();
  rendered_ += '\n';
}

void FuzzPlatform::soundTone() {
  files_.soundTone();
  ++tones_;
  if (terminal_) rendered_ += '\a';
}

checklib::platform::IoStatus FuzzPlatform::readChunk(checklib::platform::FileHandle file, std::span<std::uint8_t> into,
                                           std::size_t& got) {
  if (!schedule_.empty()) {
    files_.setChunkSize(schedule_[nextChunk_ % schedule_.size()]);
    ++nextChunk_;
  }
  return files_.readChunk(file, into, got);
}

void FuzzPlatform::exitProcess(int code) {
  if (exited_) violated("exitProcess called twice");
  exited_ = true;
  exitCode_ = code;
  std::longjmp(exitJump, 1);
}

bool runToFinish(FuzzPlatform& system, void (*body)()) {
  checklib::platform::Platform& previous = checklib::platform::platform();
  checklib::platform::installPlatform(system);
  const bool finished = runBody(body);
  // Closes what the run left open through the platform that opened it.
  fake::resetLibraryGlobals();
  checklib::platform::installPlatform(previous);
  return finished;
}

void violated(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "property violated: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) {
    std::fprintf(stderr, "detail (%zu bytes): ", detail.size());
    for (char c : detail) {
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x20 && b < 0x7F && b != '\\') {
        std::fputc(b, stderr);
      } else {
        std::fprintf(stderr, "\\x%02X", b);
      }
    }
    std::fputc('\n', stderr);
  }
  std::abort();
}

}  // namespace fuzz
