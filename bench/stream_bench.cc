// Micro-benchmarks of the reading paths over files held in memory: readLine,
// seekEnd, the bulk scans and the whole YES/NO loop. Figures are bytes per
// second of input.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "checker/answer_scan.h"
#include "checker/yes_no.h"
#include "checklib/checklib.h"
#include "platform/platform_internal.h"

namespace {

// Just enough of a platform to read files from memory.
class MemoryPlatform final : public checklib::platform::Platform {
 public:
  void addFile(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }

  void setConsoleColor(checklib::platform::ConsoleColor) override {}
  void writeConsole(std::string_view) override {}
  void writeConsoleLineEnd() override {}
  void soundTone() override {}
  checklib::platform::OpenStatus openForReading(std::string_view name, checklib::platform::FileHandle& file) override {
    auto it = files_.find(std::string(name));
    if (it == files_.end()) return checklib::platform::OpenStatus::Absent;
    file = static_cast<checklib::platform::FileHandle>(open_.size());
    open_.push_back({&it->second, 0});
    return checklib::platform::OpenStatus::Ok;
  }
  checklib::platform::IoStatus readChunk(checklib::platform::FileHandle file, std::span<std::uint8_t> into, std::size_t& got) override {
    OpenFile& f = open_[static_cast<std::size_t>(file)];
    got = std::min(into.size(), f.bytes->size() - f.position);
    std::memcpy(into.data(), f.bytes->data() + f.position, got);
    f.position += got;
    return checklib::platform::IoStatus::Ok;
  }
  void closeForReading(checklib::platform::FileHandle) override {}
  checklib::platform::OpenStatus openStandardInput(checklib::platform::FileHandle&) override {
    return checklib::platform::OpenStatus::Absent;
  }
  checklib::platform::IoStatus writeStandardOutput(std::string_view) override { return checklib::platform::IoStatus::Error; }
  checklib::platform::IoStatus createForWriting(std::string_view, checklib::platform::CreateRule,
                                                checklib::platform::FileHandle&) override {
    return checklib::platform::IoStatus::Error;
  }
  void protectFromWriting(std::string_view) override {}
  checklib::platform::IoStatus writeBytes(checklib::platform::FileHandle, std::string_view) override { return checklib::platform::IoStatus::Error; }
  checklib::platform::IoStatus closeWritten(checklib::platform::FileHandle) override { return checklib::platform::IoStatus::Error; }
  checklib::platform::IoStatus removeCreated(std::string_view) override {
    return checklib::platform::IoStatus::Error;
  }
  int argumentCount() override { return 0; }
  std::string_view argument(int) override { return {}; }
  [[noreturn]] void exitProcess(int code) override { std::_Exit(code); }

 private:
  struct OpenFile {
    const std::string* bytes;
    std::size_t position;
  };
  std::map<std::string, std::string> files_;
  std::vector<OpenFile> open_;  // by handle; a benchmark opens few files
};

// Answers, clean (LF) or messy (random case, 0 to 3 trailing spaces, CR LF).
std::string answers(std::size_t count, bool messy, unsigned seed) {
  std::mt19937 random(seed);
  std::string out;
  std::mt19937 words(42);  // the same answers whatever the form
  for (std::size_t i = 0; i < count; ++i) {
    std::string word = words() % 2 == 0 ? "YES" : "NO";
    if (messy) {
      for (char& c : word) {
        if (random() % 2 == 0) c = static_cast<char>(c + 0x20);
      }
      word += std::string(random() % 4, ' ') + "\r";
    }
    out += word + "\n";
  }
  return out;
}

constexpr std::size_t Answers = 1 << 18;

MemoryPlatform& memory() {
  static MemoryPlatform* platform = [] {
    auto* p = new MemoryPlatform;
    p->addFile("clean", answers(Answers, false, 1));
    p->addFile("messy", answers(Answers, true, 2));
    p->addFile("blank", std::string(1 << 20, ' ') + "\n\t\r\n");
    checklib::platform::installPlatform(*p);
    return p;
  }();
  return *platform;
}

void BM_ReadLine(benchmark::State& state, const char* file) {
  MemoryPlatform& p = memory();
  checklib::InputStream stream;
  std::size_t bytes = 0;
  for ([[maybe_unused]] auto _ : state) {
    stream.open(file, checklib::StreamRole::Output);
    while (!stream.atEnd()) {
      const checklib::Text255 line = stream.readLine();
      benchmark::DoNotOptimize(line);
      bytes += line.size() + 1;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  (void)p;
}
BENCHMARK_CAPTURE(BM_ReadLine, clean, "clean");
BENCHMARK_CAPTURE(BM_ReadLine, messy, "messy");

void BM_SeekEnd(benchmark::State& state) {
  memory();
  checklib::InputStream stream;
  for ([[maybe_unused]] auto _ : state) {
    stream.open("blank", checklib::StreamRole::Output);
    benchmark::DoNotOptimize(stream.seekEnd());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * ((1 << 20) + 4));
}
BENCHMARK(BM_SeekEnd);

void BM_ScanAgreeingLines(benchmark::State& state, bool messy) {
  const std::string jury = answers(Answers, false, 1);
  const std::string contestant = answers(Answers, messy, 2);
  const checker::Bytes j{reinterpret_cast<const std::uint8_t*>(jury.data()), jury.size()};
  const checker::Bytes c{reinterpret_cast<const std::uint8_t*>(contestant.data()), contestant.size()};
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(checker::scanAgreeingLines(j, c, false));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(jury.size() + contestant.size()));
}
BENCHMARK_CAPTURE(BM_ScanAgreeingLines, identical, false);
BENCHMARK_CAPTURE(BM_ScanAgreeingLines, messy, true);

void BM_CheckLoop(benchmark::State& state, const char* output) {
  MemoryPlatform& p = memory();
  for ([[maybe_unused]] auto _ : state) {
    checklib::answerFile.open("clean", checklib::StreamRole::Answer);
    checklib::outputFile.open(output, checklib::StreamRole::Output);
    benchmark::DoNotOptimize(checker::judgeYesNoAnswers());
  }
  (void)p;
  const std::size_t bytes = answers(Answers, false, 1).size() + answers(Answers, output[0] == 'm', 2).size();
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(BM_CheckLoop, identical, "clean");
BENCHMARK_CAPTURE(BM_CheckLoop, messy, "messy");

}  // namespace

BENCHMARK_MAIN();
