// A solution that does what its first argument asks; with two more, the
// FIFOs it reads and writes (opened in that order, as CMS's stubs open
// them) in place of its standard streams.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "tests/e2e/solutions/probe_io.h"

namespace {

void say(std::string_view text) {
  if (!probe::writeAll(text)) std::exit(2);
}

// One line of what the interactor sent, without its LF; empty at the end.
// Reads take what has come, so a line that has come whole is never held
// back waiting for more.
const char* hear() {
  static char buffer[65536];
  static std::size_t begin = 0;
  static std::size_t end = 0;
  static char line[4096];
  std::size_t size = 0;
  for (;;) {
    if (begin == end) {
      begin = 0;
      end = probe::readSome(buffer, sizeof buffer);
      if (end == 0) break;
    }
    const char c = buffer[begin++];
    if (c == '\n') break;
    if (size + 1 < sizeof line) line[size++] = c;
  }
  line[size] = '\0';
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (!(argc >= 4 ? probe::useFifos(argv[2], argv[3]) : probe::useStandardStreams())) return 2;
  const char* mode = argv[1];
  if (std::strcmp(mode, "exit") == 0) return 0;
  if (std::strcmp(mode, "never-read") == 0) {
    // Ends once the interactor has gone, which closes this output's reader.
    probe::waitForReaderToGo();
    return 0;
  }
  if (std::strcmp(mode, "answer-42") == 0) {
    // One write of "42\n", then a wait for the reply: a reader that waits to
    // fill its buffer never answers.
    say("42\n");
    if (std::strcmp(hear(), "43") != 0) return 1;
    say("thanks\n");
    return 0;
  }
  if (std::strcmp(mode, "count-lines") == 0) {
    int lines = 0;
    while (std::strcmp(hear(), "end") != 0) ++lines;
    char count[16];
    std::snprintf(count, sizeof count, "%d\n", lines);
    say(count);
    return 0;
  }
  if (std::strcmp(mode, "crash-after-reject") == 0) {
    say("1\n");
    while (*hear() != '\0') {
    }
    std::abort();
  }
  if (std::strcmp(mode, "expect-bye") == 0) {
    say("1\n");
    for (const char* line = hear(); *line != '\0'; line = hear()) {
      if (std::strcmp(line, "bye") == 0) return 0;
    }
    return 4;
  }
  if (std::strcmp(mode, "word") == 0) {
    say("abc\n");
    return 0;
  }
  if (std::strcmp(mode, "one-then-blanks") == 0) {
    say("1\n  \n\t\n");
    return 0;
  }
  if (std::strcmp(mode, "one-then-more") == 0) {
    say("1\n2\n");
    return 0;
  }
  if (std::strcmp(mode, "one-then-blanks-forever") == 0) {
    say("1\n");
    for (;;) {
      say(" ");
      probe::pause();
    }
  }
  return 2;
}
