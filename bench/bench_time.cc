// Times commands side by side: runs each in turn, round after round, so that
// the machine's drift hits them alike, and prints for each the median and
// minimum wall time, the peak resident memory and the ratio of medians to the
// first command.
//
//   bench_time <rounds> <label> <command...> [:: <label> <command...>]...
//
// Standard output and error of the commands go to /dev/null. An argument
// "<file" gives a command its standard input (as a judge that pipes the
// contestant's output into a checker does); else it is inherited.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::string label;
  std::vector<char*> argv;
  const char* input = nullptr;  // the standard input inherited
  std::vector<double> seconds;
  long peakKb = 0;
  int lastStatus = 0;
};

double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool runOnce(Command& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (command.input != nullptr) posix_spawn_file_actions_addopen(&actions, 0, command.input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const double start = now();
  pid_t pid;
  const int error = posix_spawnp(&pid, command.argv[0], &actions, nullptr, command.argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    std::fprintf(stderr, "bench_time: cannot run %s: %s\n", command.argv[0], std::strerror(error));
    return false;
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  command.seconds.push_back(now() - start);
  command.peakKb = std::max(command.peakKb, usage.ru_maxrss);
  command.lastStatus = status;
  return true;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_time <rounds> <label> <command...> [:: <label> <command...>]...\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  std::vector<Command> commands(1);
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "::") == 0) {
      commands.emplace_back();
    } else if (commands.back().label.empty()) {
      commands.back().label = argv[i];
    } else if (argv[i][0] == '<') {
      commands.back().input = argv[i] + 1;
    } else {
      commands.back().argv.push_back(argv[i]);
    }
  }
  for (Command& command : commands) {
    if (command.argv.empty()) {
      std::fprintf(stderr, "bench_time: '%s' has no command\n", command.label.c_str());
      return 2;
    }
    command.argv.push_back(nullptr);
  }
  for (int round = 0; round < rounds; ++round) {
    for (Command& command : commands) {
      if (!runOnce(command)) return 1;
    }
  }
  const double base = median(commands.front().seconds);
  for (const Command& command : commands) {
    const double m = median(command.seconds);
    std::printf("%-28s median %10.6f s  min %10.6f s  peak %7ld KiB  ratio %6.2f  exit %d\n",
                command.label.c_str(), m, *std::min_element(command.seconds.begin(), command.seconds.end()),
                command.peakKb, m / base, WIFEXITED(command.lastStatus) ? WEXITSTATUS(command.lastStatus) : -1);
  }
  return 0;
}
