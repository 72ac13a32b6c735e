/* Wrong: its first guess is 0, outside the range. */
#include <cstdio>

int main(void) {
  printf("0\n");
  fflush(stdout);
  return 0;
}
