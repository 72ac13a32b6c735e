/* Wrong: never flushes, so its guess stays in its buffer and both sides
   wait until the judge's time limit ends the run. */
#include <cstdio>

int main(void) {
  char reply[16];
  printf("500\n");
  return scanf("%15s", reply) == 1 ? 0 : 1;
}
