/* A minimal solution of the repeated guess game: binary search, with read
   and write on the descriptors so that its own cost stays small. */
#include <string.h>
#include <unistd.h>

static char in[1 << 16];
static size_t have = 0, at = 0;

/* The next word of the interactor's output; 0 at its end. */
static const char* word(void) {
  static char w[32];
  size_t n = 0;
  for (;;) {
    if (at == have) {
      ssize_t got = read(0, in, sizeof in);
      if (got <= 0) return n > 0 ? (w[n] = 0, w) : 0;
      have = (size_t)got;
      at = 0;
    }
    char c = in[at++];
    if (c == '\n' || c == ' ') {
      if (n > 0) break;
      continue;
    }
    if (n + 1 < sizeof w) w[n++] = c;
  }
  w[n] = 0;
  return w;
}

static void guess(long g) {
  char out[24];
  size_t n = sizeof out;
  out[--n] = '\n';
  do out[--n] = (char)('0' + g % 10); while ((g /= 10) > 0);
  if (write(1, out + n, sizeof out - n) < 0) _exit(2);
}

int main(void) {
  const char* first = word();
  if (first == 0) return 1;
  long games = 0;
  for (const char* p = first; *p; ++p) games = games * 10 + (*p - '0');
  for (long game = 0; game < games; ++game) {
    long low = 1, high = 1L << 20;
    for (;;) {
      long g = (low + high) / 2;
      guess(g);
      const char* reply = word();
      if (reply == 0) return 1;
      if (strcmp(reply, "correct") == 0) break;
      if (strcmp(reply, "lower") == 0) high = g - 1;
      else low = g + 1;
    }
  }
  return 0;
}
