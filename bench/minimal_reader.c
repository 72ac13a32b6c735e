/* The floor for start-up: a static C program that opens and reads the three
   files of a test and does nothing else. */
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static char buffer[65536];
  for (int i = 1; i <= 3 && i < argc; ++i) {
    int fd = open(argv[i], O_RDONLY);
    if (fd < 0) continue;
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    close(fd);
  }
  return 0;
}
