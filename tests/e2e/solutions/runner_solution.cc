// The solutions checklib-run is tried with, one a mode (argv[1]): each
// behaves as a contestant's program that earns one verdict.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void copyInput() {
  int c;
  while ((c = std::getchar()) != EOF) std::putchar(c);
}

[[noreturn]] void spin() {
  volatile unsigned long counter = 0;
  for (;;) counter = counter + 1;
}

// Takes memory a MiB at a time, touching each page, until it is refused.
[[noreturn]] void eatMemory() {
  for (;;) {
    constexpr std::size_t Chunk = 1 << 20;
    void* block = std::malloc(Chunk);
    if (block == nullptr) std::abort();
    std::memset(block, 1, Chunk);
  }
}

// A guess of 0, which the guess interactor rejects.
void guessZero() {
  std::printf("0\n");
  std::fflush(stdout);
}

// Answers each line with itself, flushed.
void echoLines() {
  char line[256];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    std::fputs(line, stdout);
    std::fflush(stdout);
  }
}

void readToEnd() {
  while (std::getchar() != EOF) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "copy") copyInput();
  else if (mode == "echo") echoLines();
  else if (mode == "stderr") std::fputs("a line for the setter\n", stderr);
  else if (mode == "wrong") std::printf("wrong\n");
  else if (mode == "slow") spin();
  else if (mode == "idle") pause();
  else if (mode == "crash") std::abort();
  else if (mode == "close-then-crash") {
    // The interactor must not see the end of this output before the crash.
    std::fclose(stdout);
    usleep(200000);
    std::abort();
  }
  else if (mode == "hungry") eatMemory();
  else if (mode == "crash-after-reject") {
    guessZero();
    readToEnd();
    std::abort();
  } else if (mode == "write-after-reject") {
    guessZero();
    readToEnd();
    for (;;) {
      std::printf("1\n");
      std::fflush(stdout);
    }
  } else {
    return 3;
  }
  return 0;
}
