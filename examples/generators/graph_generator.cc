// graph_generator: a test for the problem of examples/validators/
// graph_validator.cc, a connected simple graph: "n m", then m lines "u v".
//
//   graph_generator <N> <M> [<ANYTHING>...]
//
// The same arguments give the same test on every system and with every
// release of the library: the seed is made from all of them, so a third
// argument ("1", "2", ...) gives further tests of the same size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "checklib/random.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: graph_generator <N> <M> [<ANYTHING>...]\n");
    return 2;
  }
  const int n = std::atoi(argv[1]);
  const long long m = std::atoll(argv[2]);
  checklib::Random rng = checklib::Random::fromArguments(argc, argv);
  const std::vector<checklib::Random::Edge> edges = rng.graph(n, m);
  std::printf("%d %lld\n", n, m);
  for (const auto& [u, v] : edges) std::printf("%d %d\n", u, v);
  return 0;
}
