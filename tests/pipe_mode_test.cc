// A stream in pipe mode. Read from a real pipe that a writer thread feeds a
// byte at a time, as a contestant's program answers an interactor, each read
// must return once its delimiter has come, without waiting for a byte the
// writer sends only after the answer; over any data and chunking, it must
// read what a file stream reads.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "checklib/checklib.h"
#include "checklib/reading/input_stream_internal.h"
#include "platform/platform_internal.h"
#include "tests/support/fake_platform.h"
#include "tests/support/hex.h"
#include "tests/support/run_to_exit.h"

#if !defined(_WIN32)
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>
#endif

namespace checklib {
namespace {

namespace platform = checklib::platform;

// Reads that end no run, each writing what it read and where the stream
// stands after it, so that two streams can be compared; but nextChar(),
// after which a pipe may not know yet whether a CR taken ends a line.
std::string transcriptOf(InputStream& in, std::string_view script) {
  std::string out;
  for (const char step : script) {
    switch (step) {
      case 'i':
        out += std::to_string(in.readInt(-1000, 1000));
        break;
      case 'w':
        out += in.readWord();
        break;
      case 'l':
        out += in.readLine().view();
        break;
      case 'L':
        out += in.readLongLine();
        break;
      case 's':
        in.skipLine();
        break;
      case 'c':
        out += std::to_string(in.nextChar()) + " ";
        continue;
      case 'e':
        out += in.seekEnd() ? "end" : "more";
        break;
      default:
        break;
    }
    out += '|';
    out += std::to_string(in.line());
    out += '/';
    out += std::to_string(in.lastLine());
    out += ' ';
  }
  return out;
}

TEST(PipeModeTest, ReadsWhatAFileStreamReadsInEveryChunking) {
  constexpr std::size_t Chunks[] = {1, 2, 3, 5, 4096};
  struct Case {
    std::string_view data;
    std::string_view script;  // see transcriptOf
  };
  const Case cases[] = {
      {"12 -3\r\nab  cd\n\n\rx\r\r\ny 7\n", "iiwwlllwwie"},
      {"12 -3\r\nab  cd\n\n\rx\r\r\ny 7\n", "cccccccccccccccccccccccccce"},
      {"one\r\ntwo\rthree\n\r\nfour", "lllllll"},
      {"one\r\ntwo\rthree\n\r\nfour", "LLLLLLL"},
      {"a\rb\r\nc\n\rd", "slslsls"},
      {"5\r\n\r\n6 x\r", "icilce"},
      {"  long-word-across-chunks   and\tmore\r\n", "wwwe"},
      {"\r", "cce"},
      {"\r\n", "le"},
      {"", "ecl"},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : Chunks) {
      SCOPED_TRACE(fake::hex(c.data) + "/ " + std::string(c.script) + ", chunk " + std::to_string(chunk));
      fake::FakePlatform fake;
      platform::Platform& previous = platform::platform();
      platform::installPlatform(fake);
      fake.addFile("data.txt", std::string(c.data));
      fake.setChunkSize(chunk);
      auto file = std::make_unique<InputStream>();
      file->open("data.txt", StreamRole::Output);
      platform::FileHandle handle = 0;
      ASSERT_EQ(platform::OpenStatus::Ok, fake.openForReading("data.txt", handle));
      auto pipe = std::make_unique<InputStream>();
      StreamInternals::openPipe(*pipe, handle, StreamRole::Output, "data.txt");
      EXPECT_EQ(transcriptOf(*file, c.script), transcriptOf(*pipe, c.script));
      StreamInternals::reset(*file);
      StreamInternals::reset(*pipe);
      EXPECT_EQ("", fake.protocolErrors());
      platform::installPlatform(previous);
    }
  }
}

// A solution's output that ends where a token is due ends after its last
// line, as a file's does; a wrong answer, since it is the solution that
// stopped answering.
TEST(PipeModeTest, TheEndOfTheSolutionsOutputIsAfterItsLastLine) {
  struct Case {
    std::string_view data;
    std::string_view place;
  };
  const Case cases[] = {{"5\n", "after line 1"}, {"5", "after line 1"}, {"5\r", "after line 1"},
                        {"5\n\n", "after line 2"}, {"", "line 1"}};
  for (const Case& c : cases) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{4096}}) {
      SCOPED_TRACE(fake::hex(c.data) + ", chunk " + std::to_string(chunk));
      fake::FakePlatform fake;
      fake.addFile("data.txt", std::string(c.data));
      fake.setChunkSize(chunk);
      const fake::Outcome outcome = fake::runToExit(fake, [&fake, &c] {
        platform::FileHandle handle = 0;
        if (fake.openForReading("data.txt", handle) != platform::OpenStatus::Ok) finish(ResultCode::Fail, "open");
        StreamInternals::openPipe(outputFile, handle, StreamRole::Output, "data.txt");
        if (!c.data.empty()) outputFile.readInt(0, 9);
        outputFile.readInt(0, 9);
        finish(ResultCode::Ok, "read");
      });
      EXPECT_EQ(1, outcome.exitCode);
      EXPECT_EQ("<12>wrong answer <7><7>" + std::string(c.place) +
                    ": expected an integer, found the end of the solution's output (the solution may have ended or "
                    "crashed) <7>\n<7>",
                outcome.console);
    }
  }
}

#if !defined(_WIN32)

// What the writer and the reader share: how many bytes the reader has taken
// from the pipe and how many reads have returned.
struct Progress {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t bytesRead = 0;
  std::size_t answers = 0;

  // Waits for `done`. A read that waits for a byte the writer holds back
  // never answers: after a wait far beyond any run's, the process ends
  // saying so, rather than hanging the suite.
  template <typename Done>
  void waitFor(Done done, const char* what) {
    std::unique_lock<std::mutex> lock(mutex);
    if (!changed.wait_for(lock, std::chrono::seconds(20), done)) {
      std::fprintf(stderr, "pipe mode: no progress waiting for %s (bytes read %zu, answers %zu)\n", what,
                   bytesRead, answers);
      std::abort();
    }
  }
};

// Reads descriptors, counting the bytes; nothing else is needed of it.
class PipePlatform final : public platform::Platform {
 public:
  explicit PipePlatform(Progress& progress) : progress_(progress) {}

  platform::IoStatus readChunk(platform::FileHandle file, std::span<std::uint8_t> into,
                               std::size_t& got) override {
    const ssize_t n = ::read(static_cast<int>(file), into.data(), into.size());
    if (n < 0) return platform::IoStatus::Error;
    got = static_cast<std::size_t>(n);
    const std::lock_guard<std::mutex> lock(progress_.mutex);
    progress_.bytesRead += got;
    progress_.changed.notify_all();
    return platform::IoStatus::Ok;
  }
  void closeForReading(platform::FileHandle file) override { ::close(static_cast<int>(file)); }

  void setConsoleColor(platform::ConsoleColor) override {}
  void writeConsole(std::string_view text) override {
    std::fprintf(stderr, "%.*s", int(text.size()), text.data());
  }
  void writeConsoleLineEnd() override { std::fprintf(stderr, "\n"); }
  void soundTone() override {}
  platform::OpenStatus openForReading(std::string_view, platform::FileHandle&) override {
    return platform::OpenStatus::Absent;
  }
  platform::OpenStatus openStandardInput(platform::FileHandle&) override {
    return platform::OpenStatus::Absent;
  }
  platform::IoStatus createForWriting(std::string_view, platform::CreateRule, platform::FileHandle&) override {
    return platform::IoStatus::Error;
  }
  platform::IoStatus removeCreated(std::string_view) override { return platform::IoStatus::Error; }
  void protectFromWriting(std::string_view) override {}
  platform::IoStatus writeBytes(platform::FileHandle, std::string_view) override {
    return platform::IoStatus::Error;
  }
  platform::IoStatus closeWritten(platform::FileHandle) override { return platform::IoStatus::Error; }
  platform::IoStatus writeStandardOutput(std::string_view) override { return platform::IoStatus::Error; }
  int argumentCount() override { return 0; }
  std::string_view argument(int) override { return {}; }
  // No read here fails: one that does is a fault of the stream.
  [[noreturn]] void exitProcess(int code) override {
    std::fprintf(stderr, "pipe mode: the run ended with exit code %d\n", code);
    std::abort();
  }

 private:
  Progress& progress_;
};

// One read and what it must return, once `complete` bytes of the data have
// come: up to and including its delimiter.
struct Step {
  std::string (*read)(InputStream&);
  std::string_view expected;
  std::size_t complete;
};

std::string readInt(InputStream& in) { return std::to_string(in.readInt(-1000, 1000)); }
std::string readInts(InputStream& in) {
  std::string all;
  for (const std::int64_t value : in.readInts(3, -1000, 1000)) all += std::to_string(value) + ",";
  return all;
}
std::string readReal(InputStream& in) { return std::string(text(in.readReal(-10, 10)).view()); }
std::string readWord(InputStream& in) { return std::string(in.readWord()); }
std::string expectYes(InputStream& in) {
  in.expectWord("YES", Letters::AnyCase);
  return "YES";
}
std::string readLine(InputStream& in) { return std::string(in.readLine().view()); }
std::string readLongLine(InputStream& in) { return std::string(in.readLongLine()); }
std::string skipLine(InputStream& in) {
  in.skipLine();
  return "";
}
std::string nextChar(InputStream& in) { return std::string(1, static_cast<char>(in.nextChar())); }
// The line of the next unread byte and of the last word, which a pipe's
// unloaded look-ahead must not change.
std::string lines(InputStream& in) { return std::to_string(in.line()) + "/" + std::to_string(in.lastLine()); }

struct Case {
  std::string_view name;
  std::string_view data;
  std::vector<Step> steps;
};

// A stream in pipe mode on a fresh pipe, over a platform that counts the
// bytes it reads; put back as it was when it goes.
struct PipeReader {
  PipeReader() {
    platform::installPlatform(pipePlatform);
    if (::pipe(ends) != 0) std::abort();
    StreamInternals::openPipe(*stream, ends[0], StreamRole::Output, "pipe");
  }
  ~PipeReader() {
    StreamInternals::reset(*stream);  // closes the pipe, frees the words held
    platform::installPlatform(previous);
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Tells the writer that `count` reads have returned; the bytes read by then.
  std::size_t answered(std::size_t count) {
    const std::lock_guard<std::mutex> lock(progress.mutex);
    progress.answers = count;
    progress.changed.notify_all();
    return progress.bytesRead;
  }

  Progress progress;
  PipePlatform pipePlatform{progress};
  platform::Platform& previous = platform::platform();
  int ends[2] = {-1, -1};  // read, write
  std::unique_ptr<InputStream> stream = std::make_unique<InputStream>();
};

// The steps in order over `data`, fed a byte at a time: each byte is written
// only once the reader has read the one before, so every read of the pipe
// takes one byte, and after the byte that completes a step the writer waits
// for that step's answer before it sends more.
void expectSteps(const Case& c) {
  SCOPED_TRACE(std::string(c.name));
  PipeReader pipe;
  Progress& progress = pipe.progress;
  std::thread writer([&] {
    std::size_t step = 0;
    for (std::size_t i = 0; i < c.data.size(); ++i) {
      if (::write(pipe.ends[1], &c.data[i], 1) != 1) std::abort();
      for (; step < c.steps.size() && c.steps[step].complete == i + 1; ++step) {
        progress.waitFor([&] { return progress.answers > step; }, "an answer");
      }
      progress.waitFor([&] { return progress.bytesRead > i; }, "a byte to be read");
    }
    ::close(pipe.ends[1]);
  });
  for (std::size_t k = 0; k < c.steps.size(); ++k) {
    const std::string got = c.steps[k].read(*pipe.stream);
    const std::size_t bytesRead = pipe.answered(k + 1);
    EXPECT_EQ(c.steps[k].expected, got) << "step " << k;
    EXPECT_EQ(c.steps[k].complete, bytesRead) << "step " << k << ": bytes read when it returned";
  }
  writer.join();
}

TEST(PipeModeTest, EveryReadReturnsOnceItsDelimiterHasCome) {
  const Case cases[] = {
      {"integers", "42 -7\n1000\t", {{readInt, "42", 3}, {readInt, "-7", 6}, {readInt, "1000", 11}}},
      {"integers after many blanks", "   5 \n\n 6\n", {{readInt, "5", 5}, {readInt, "6", 10}}},
      {"an integer array", "1 2 3\n", {{readInts, "1,2,3,", 6}}},
      {"a real", "2.5e0\n", {{readReal, "2.5", 6}}},
      {"words", "ab cd\n", {{readWord, "ab", 3}, {readWord, "cd", 6}}},
      {"an expected word", "yes\n", {{expectYes, "YES", 4}}},
      {"lines ending in LF", "one\ntwo\n", {{readLine, "one", 4}, {lines, "2/0", 4}, {readLine, "two", 8}}},
      {"a line ending in CR LF, its LF taken later",
       "one\r\n5 ",
       {{readLine, "one", 4}, {lines, "2/0", 4}, {readInt, "5", 7}, {lines, "2/2", 7}}},
      {"a line ending in a lone CR", "a\rb\n", {{readLine, "a", 2}, {readLine, "b", 4}, {lines, "3/0", 4}}},
      {"a CR LF then an empty line",
       "a\r\n\nb\n",
       {{readLine, "a", 2}, {readLine, "", 4}, {readLine, "b", 6}}},
      {"long lines", "abc\nd\n", {{readLongLine, "abc", 4}, {readLongLine, "d", 6}}},
      {"a skipped line", "x y\n7 ", {{skipLine, "", 4}, {readInt, "7", 6}}},
      {"bytes", "xy\n", {{nextChar, "x", 1}, {nextChar, "y", 2}, {nextChar, "\n", 3}}},
      {"a word after a line", "hello\nworld ", {{readLine, "hello", 6}, {readWord, "world", 12}}},
  };
  for (const Case& c : cases) expectSteps(c);
}

// The whole message comes in one write and the writer sends nothing more
// until it has every answer: no read may wait for a byte past its own.
TEST(PipeModeTest, AReadWhoseDelimiterHasComeReturnsWithoutMoreInput) {
  PipeReader pipe;
  constexpr std::string_view Message = "3 apples\r\n";
  ASSERT_EQ(static_cast<ssize_t>(Message.size()), ::write(pipe.ends[1], Message.data(), Message.size()));
  std::thread writer([&] {
    pipe.progress.waitFor([&] { return pipe.progress.answers == 1; }, "the answer");
    ::close(pipe.ends[1]);
  });
  EXPECT_EQ(3, pipe.stream->readInt(0, 10));
  EXPECT_EQ("apples", pipe.stream->readWord());
  pipe.stream->skipLine();
  EXPECT_EQ(Message.size(), pipe.answered(1));
  writer.join();
  EXPECT_TRUE(pipe.stream->seekEnd());
}

#endif  // !defined(_WIN32)

}  // namespace
}  // namespace checklib
