/* Wrong: counts up from 1, and so takes more than ten guesses for most numbers. */
#include <cstdio>
#include <cstring>

int main(void) {
  char reply[16];
  for (int guess = 1; guess <= 1000; ++guess) {
    printf("%d\n", guess);
    fflush(stdout);
    if (scanf("%15s", reply) != 1 || strcmp(reply, "correct") == 0) return 0;
  }
  return 0;
}
