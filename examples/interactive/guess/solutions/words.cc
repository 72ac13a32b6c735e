/* Wrong: answers with a word where a number is expected. */
#include <cstdio>

int main(void) {
  printf("five hundred\n");
  fflush(stdout);
  return 0;
}
