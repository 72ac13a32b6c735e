#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "tests/e2e/solutions/probe_io.h"

namespace probe {
namespace {

int input = 0;
int output = 1;

}  // namespace

bool useStandardStreams() { return true; }

bool useFifos(const char* from, const char* to) {
  input = open(from, O_RDONLY);
  output = open(to, O_WRONLY);
  return input >= 0 && output >= 0;
}

std::size_t readSome(char* into, std::size_t room) {
  const ssize_t got = read(input, into, room);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

bool writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(output, bytes.data(), bytes.size());
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

void waitForReaderToGo() {
  // A write end whose reader has closed reports POLLERR.
  pollfd gone = {output, 0, 0};
  while (poll(&gone, 1, -1) == 0 || gone.revents == 0) {
  }
}

void pause() { usleep(1000); }

}  // namespace probe
