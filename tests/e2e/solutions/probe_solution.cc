// A solution that does what its first argument asks; with two more, the
// FIFOs it reads and writes (opened in that order, as CMS's stubs open
// them) in place of its standard streams.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int input = 0;
int output = 1;

void say(const char* text) {
  if (write(output, text, std::strlen(text)) < 0) std::exit(2);
}

// One line of what the interactor sent, without its LF; empty at the end.
const char* hear() {
  static char line[4096];
  std::size_t size = 0;
  char c = 0;
  while (size + 1 < sizeof line && read(input, &c, 1) == 1 && c != '\n') line[size++] = c;
  line[size] = '\0';
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (argc >= 4) {
    input = open(argv[2], O_RDONLY);
    output = open(argv[3], O_WRONLY);
    if (input < 0 || output < 0) return 2;
  }
  const char* mode = argv[1];
  if (std::strcmp(mode, "exit") == 0) return 0;
  if (std::strcmp(mode, "never-read") == 0) {
    // Ends once the interactor has gone, which closes this output's reader.
    pollfd gone = {output, 0, 0};
    while (poll(&gone, 1, -1) == 0 || gone.revents == 0) {
    }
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
      usleep(1000);
    }
  }
  return 2;
}
