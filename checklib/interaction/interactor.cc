// What every protocol of interactors shares: the solution's channels (what
// is sent and not read yet, reads that send it while they wait), the check
// of an accept against what is left of the solution's output, and start-up.
#include "checklib/interactor.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "checklib/checklib.h"
#include "checklib/protocols/interactor_protocol.h"
#include "checklib/protocols/protocol.h"
#include "checklib/reading/input_stream_internal.h"
#include "checklib/verdict/finish_internal.h"
#include "checklib/verdict/no_verdict_net.h"
#include "checklib/verdict/run_settings_internal.h"
#include "platform/platform_internal.h"

namespace checklib {

constinit InputStream solution;

namespace interaction {

namespace {

using platform::FileHandle;
using platform::NoPipe;
using platform::SendStatus;

// CMS starts as many solution processes as a task asks; more than this
// many is no task's.
constexpr std::size_t MaxSolutions = 16;
// How long a send past MaxUnreadBytes waits for the solution to read, and
// how long an accept waits for the rest of the solution's output.
constexpr int StallMilliseconds = 1000;
constexpr std::uint64_t DrainMilliseconds = 1000;

// Bytes sent that the pipe has not taken yet, oldest first.
class Outbox {
 public:
  constexpr Outbox() = default;
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;

  bool empty() const { return begin_ == end_; }
  std::size_t size() const { return end_ - begin_; }
  std::string_view pending() const { return {bytes_ + begin_, end_ - begin_}; }
  void drop(std::size_t n) {
    begin_ += n;
    if (begin_ == end_) begin_ = end_ = 0;
  }
  void clear() { begin_ = end_ = 0; }
  // False when memory runs out.
  bool push(std::string_view bytes) {
    if (bytes.size() > capacity_ - end_) {
      // What is pending moves to the front first; the buffer grows only
      // when that does not make room.
      const std::size_t held = size();
      if (begin_ != 0) std::memmove(bytes_, bytes_ + begin_, held);
      begin_ = 0;
      end_ = held;
      if (bytes.size() > capacity_ - end_) {
        std::size_t capacity = capacity_ == 0 ? 4096 : capacity_;
        while (capacity - end_ < bytes.size()) capacity *= 2;
        // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): no exceptions, so no new
        auto* grown = static_cast<char*>(std::realloc(bytes_, capacity));
        if (grown == nullptr) return false;
        bytes_ = grown;
        capacity_ = capacity;
      }
    }
    std::memcpy(bytes_ + end_, bytes.data(), bytes.size());
    end_ += bytes.size();
    return true;
  }

 private:
  char* bytes_ = nullptr;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t capacity_ = 0;
};

// One solution: the pipe its output is read from, the one its input is
// written to, and what waits to be written.
class Channel final : public reading::ChunkReader {
 public:
  constexpr Channel() = default;

  void bind(FileHandle fromSolution, FileHandle toSolution) {
    from_ = fromSolution;
    to_ = toSolution;
  }

  // The message, after what waits; a solution that has gone takes nothing.
  void send(std::string_view message) {
    if (gone_) return;
    pushOut();
    if (outbox_.empty() && !gone_) {
      // One write of the whole message, which a pipe with room takes whole.
      std::size_t sent = 0;
      noteSent(platform::platform().sendSome(to_, message, sent));
      message.remove_prefix(sent);
    }
    if (gone_ || message.empty()) return;
    if (!outbox_.push(message)) finish(ResultCode::Fail, "Out of memory for the messages to the solution");
    if (outbox_.size() > MaxUnreadBytes) waitForRoom();
  }

  // Sends what the pipe takes now, never waiting.
  void pushOut() {
    while (!outbox_.empty() && !gone_) {
      std::size_t sent = 0;
      if (!noteSent(platform::platform().sendSome(to_, outbox_.pending(), sent)) || sent == 0) return;
      outbox_.drop(sent);
    }
  }

  // From now on reads wait no later than `deadline`; one that would is
  // the end of the data, and timedOut() says so.
  void drainBy(std::uint64_t deadline) {
    draining_ = true;
    deadline_ = deadline;
  }
  bool timedOut() const { return timedOut_; }

  platform::IoStatus readChunk(std::intptr_t handle, std::span<std::uint8_t> into, std::size_t& got) override;

 private:
  // Takes the outcome of a send; false when nothing more can be sent now.
  bool noteSent(SendStatus status) {
    switch (status) {
      case SendStatus::Ok: return true;
      case SendStatus::Full: return false;
      case SendStatus::ReaderGone:
        // Its end of data is the next read's to report.
        gone_ = true;
        outbox_.clear();
        return false;
      case SendStatus::Error: break;
    }
    finish(ResultCode::Fail, "Write error (the solution's input)");
  }

  // The outbox is past its bound: the solution must read some of it soon.
  void waitForRoom() {
    platform::Platform& system = platform::platform();
    std::uint64_t progress = system.steadyMilliseconds();
    while (outbox_.size() > MaxUnreadBytes && !gone_) {
      const std::size_t before = outbox_.size();
      if (system.waitForPipes(NoPipe, to_, StallMilliseconds).writable) pushOut();
      const std::uint64_t now = system.steadyMilliseconds();
      if (outbox_.size() < before) {
        progress = now;
      } else if (now - progress >= StallMilliseconds) {
        finishByLibrary(ResultCode::WrongAnswer, "the solution does not read its input");
      }
    }
  }

  // Milliseconds left before the deadline, at least 0.
  int remaining() const {
    const std::uint64_t now = platform::platform().steadyMilliseconds();
    return now >= deadline_ ? 0 : static_cast<int>(deadline_ - now);
  }

  FileHandle from_ = NoPipe;
  FileHandle to_ = NoPipe;
  Outbox outbox_;
  // The solution no longer reads its input: what is sent goes nowhere.
  bool gone_ = false;
  bool draining_ = false;
  std::uint64_t deadline_ = 0;
  bool timedOut_ = false;
};

constinit std::array<Channel, MaxSolutions> channels;
// The outputs of the solutions after the first, which is `solution`.
constinit std::array<InputStream, MaxSolutions - 1> moreSolutions;
constinit std::size_t channelCount = 0;
constinit detail::Message message;

platform::IoStatus Channel::readChunk(std::intptr_t handle, std::span<std::uint8_t> into, std::size_t& got) {
  platform::Platform& system = platform::platform();
  got = 0;
  // What waits for the other solutions goes as far as their pipes take it.
  for (std::size_t i = 0; i < channelCount; ++i) channels[i].pushOut();
  // Before the read waits, everything sent to this solution is out: it may
  // be what the solution waits for.
  while (!outbox_.empty() && !gone_) {
    const int timeout = draining_ ? remaining() : -1;
    const platform::PipeReadiness ready = system.waitForPipes(from_, to_, timeout);
    if (ready.writable) pushOut();
    if (ready.readable) break;
    if (draining_ && remaining() == 0) {
      timedOut_ = true;
      return platform::IoStatus::Ok;
    }
  }
  if (draining_ && !system.waitForPipes(from_, NoPipe, remaining()).readable) {
    timedOut_ = true;
    return platform::IoStatus::Ok;
  }
  return system.readChunk(handle, into, got);
}

// An accept stands only if what is left of every solution's output is
// blanks, read until it ends or the time for it is up; else the stream with
// more is returned.
const InputStream* dataLeft(Text255& comment) {
  const std::uint64_t deadline = platform::platform().steadyMilliseconds() + DrainMilliseconds;
  bool stillWriting = false;
  for (std::size_t i = 0; i < channelCount; ++i) {
    channels[i].drainBy(deadline);
    InputStream& stream = solutionAt(i);
    stream.skipChars(Blanks);
    if (!stream.atEnd()) return &stream;
    stillWriting = stillWriting || channels[i].timedOut();
  }
  if (stillWriting) comment.append(std::string_view(" (the solution's output had not ended when it was judged)"));
  return nullptr;
}

[[noreturn]] void failInteractor(const Text255& comment) { finish(ResultCode::Fail, comment); }

}  // namespace

void addSolution(FileHandle fromSolution, FileHandle toSolution) {
  if (channelCount == MaxSolutions) finish(ResultCode::Fail, text("More than ", MaxSolutions, " solutions"));
  Channel& channel = channels[channelCount];
  InputStream* const stream = channelCount == 0 ? &solution : &moreSolutions[channelCount - 1];
  ++channelCount;
  channel.bind(fromSolution, toSolution);
  StreamInternals::openPipe(*stream, fromSolution, StreamRole::Output, "solution");
  StreamInternals::readPipeThrough(*stream, &channel);
}

}  // namespace interaction

std::size_t solutionCount() { return interaction::channelCount; }

InputStream& solutionAt(std::size_t index) {
  if (index >= interaction::channelCount) {
    finish(ResultCode::Fail, text("solutionAt(", index, "): there are ", interaction::channelCount, " solutions"));
  }
  return index == 0 ? solution : interaction::moreSolutions[index - 1];
}

namespace detail {

void Message::append(std::string_view bytes) {
  if (bytes.size() > capacity_ - size_) {
    std::size_t capacity = capacity_ == 0 ? 256 : capacity_;
    while (capacity - size_ < bytes.size()) capacity *= 2;
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): no exceptions, so no new
    auto* grown = static_cast<char*>(std::realloc(bytes_, capacity));
    if (grown == nullptr) finish(ResultCode::Fail, "Out of memory for a message");
    bytes_ = grown;
    capacity_ = capacity;
  }
  std::memcpy(bytes_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

Message& newMessage() {
  interaction::message.clear();
  return interaction::message;
}

void sendMessage(std::size_t index) {
  if (index >= interaction::channelCount) {
    finish(ResultCode::Fail, text("sendTo(", index, "): there are ", interaction::channelCount, " solutions"));
  }
  interaction::message.append("\n");
  interaction::channels[index].send(interaction::message.view());
}

void recordMessage() {
  interaction::message.append("\n");
  interaction::recordLine(interaction::message.view());
}

}  // namespace detail

std::int64_t passNumber() { return interaction::passNumber(); }

void nextPass(std::string_view nextInput, const Text255& comment) {
  // The pass's input is written only for a pass that ends accepted: a judge
  // takes nextpass.in beside any other verdict as its own error.
  setAcceptCheck(nullptr);
  Text255 noted = comment;
  if (const InputStream* left = interaction::dataLeft(noted)) finishWithDataLeft(*left);
  interaction::writeNextPass(nextInput);
  finish(ResultCode::Ok, noted);
}

void QueryLimit::take() {
  if (++used_ > max_) finishByLibrary(ResultCode::WrongAnswer, text("more than ", max_, " ", name_));
}

void startInteractor(int argc, char** argv) { startInteractor(argc, argv, protocol::defaultTextEncoding()); }

void startInteractor(int argc, char** argv, TextEncoding texts) {
  platform::startPlatform(argc, argv);
  startUpBegun = true;
  runSettings.textEncoding = texts;
  if (texts == TextEncoding::Utf8) platform::platform().setConsoleEncoding(TextEncoding::Utf8);
  interaction::startProtocol();
  setAcceptCheck(&interaction::dataLeft);
  armNoVerdictNet(NoVerdictEnding{&interaction::failInteractor, InteractorNoVerdictComment});
}

}  // namespace checklib
