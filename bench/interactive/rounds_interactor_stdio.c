/* The same interactor written by hand on stdio, as interactors usually are:
   scanf for the guesses, printf and a flush after each answer. The floor
   the library's interactor is timed against. */
#include <stdint.h>
#include <stdio.h>

#define RANGE (1L << 20)

static long secret_of(long game) { return (long)(((uint64_t)game * 2654435761u) % RANGE) + 1; }

int main(int argc, char** argv) {
  if (argc < 2) return 3;
  FILE* input = fopen(argv[1], "r");
  long games = 0, queries = 0;
  if (input == NULL || fscanf(input, "%ld", &games) != 1) return 3;
  printf("%ld\n", games);
  fflush(stdout);
  for (long game = 0; game < games; ++game) {
    long secret = secret_of(game), guess = 0;
    for (;;) {
      if (scanf("%ld", &guess) != 1) return 1;
      ++queries;
      if (guess == secret) break;
      printf(guess > secret ? "lower\n" : "higher\n");
      fflush(stdout);
    }
    printf("correct\n");
    fflush(stdout);
  }
  fprintf(stderr, "ok %ld queries\n", queries);
  return 0;
}
