// Random numbers for test generators: the same seed gives the same test on
// every platform, compiler, standard library and release of the library.
// Every value comes from the library's own generator, xoshiro256** (Blackman
// and Vigna), its four words of state filled by SplitMix64 from the seed; no
// std:: distribution is used, as those differ between standard libraries.
// The exact sequence of each call below is part of the library's promise:
// a release that changed it would change every setter's tests.
//
//   int main(int argc, char** argv) {
//     checklib::Random rng = checklib::Random::fromArguments(argc, argv);
//     const int n = static_cast<int>(rng.next(2, 100000));
//     for (auto [u, v] : rng.tree(n)) ...
//   }
//
// Header only: a generator needs no archive. A request that cannot be met
// (next(5, 1), pick() from nothing, a graph with too few edges to be
// connected) writes "checklib::Random: " and what was asked to standard error
// and ends the process with exit code 1.
#ifndef CHECKLIB_RANDOM_H_
#define CHECKLIB_RANDOM_H_

#include <bit>          // std::rotl, std::bit_width
#include <cmath>        // std::isfinite, std::nextafter in real()
#include <cstddef>      // std::size_t
#include <cstdint>      // the generator's words
#include <cstdio>       // the message of a request that cannot be met
#include <cstdlib>      // std::exit
#include <iterator>     // std::size, std::begin
#include <set>          // the values and edges already taken
#include <string_view>  // the arguments hashed by fromArguments()
#include <utility>      // std::pair, std::swap
#include <vector>       // what permutation(), distinct(), tree() and graph() return

namespace checklib {

class Random {
 public:
  // An edge between vertices numbered 1 to n.
  using Edge = std::pair<int, int>;

  // The state is four successive SplitMix64 outputs from `seed`.
  explicit Random(std::uint64_t seed) {
    for (std::uint64_t& word : state_) word = splitMix64(seed);
  }

  // Seeded from the arguments after the program's name, so that the same
  // arguments give the same test whatever the program is called: the seed is
  // the 64-bit FNV-1a hash of their bytes, each argument followed by a zero
  // byte ("1 23" and "12 3" differ).
  static Random fromArguments(int argc, const char* const* argv) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (int i = 1; i < argc; ++i) {
      for (const char c : std::string_view(argv[i])) hash = fnv1a(hash, static_cast<unsigned char>(c));
      hash = fnv1a(hash, 0);
    }
    return Random(hash);
  }

  // The next 64 bits of xoshiro256**.
  std::uint64_t bits() {
    const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = std::rotl(state_[3], 45);
    return result;
  }

  // An integer from lo to hi, both included, each equally likely: the top
  // bit_width(hi - lo) bits of bits(), drawn again while they exceed hi - lo
  // (no modulo, so no value is favoured). next(x, x) draws nothing.
  std::int64_t next(std::int64_t lo, std::int64_t hi) {
    if (lo > hi) misused("next(lo, hi) with lo > hi");
    const std::uint64_t range = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + upTo(range));
  }

  // A real number from lo up to, not including, hi (lo itself when lo ==
  // hi): lo + (hi - lo) * u for u = (bits() >> 11) / 2^53, the largest double
  // below hi where rounding would give hi. The same bits on every platform
  // whose doubles are IEEE 754 binary64 and whose compiler does not fuse the
  // multiply and the add (GCC and Clang fuse only where told to use FMA
  // instructions, e.g. by -march=native: build generators without it, or
  // with -ffp-contract=off).
  double real(double lo, double hi) {
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi)) misused("real(lo, hi) needs finite lo <= hi");
    if (lo == hi) return lo;
    const double u = static_cast<double>(bits() >> 11) * 0x1p-53;
    double width = hi - lo;
    double x = 0;
    if (std::isfinite(width)) {
      x = lo + width * u;
    } else {
      // hi - lo beyond the largest double: halves, which are exact.
      width = hi / 2 - lo / 2;
      x = lo + width * u + width * u;
    }
    return x < hi ? x : std::nextafter(hi, lo);
  }

  // Puts the elements of a random-access container in a random order, each
  // order equally likely (Fisher-Yates from the back: element i swapped with
  // one of 0..i, i from size - 1 down to 1).
  template <typename Container>
  void shuffle(Container& items) {
    using std::swap;
    const auto size = static_cast<std::int64_t>(std::size(items));
    auto first = std::begin(items);
    for (std::int64_t i = size - 1; i > 0; --i) swap(first[i], first[next(0, i)]);
  }

  // One element of a non-empty random-access container, each equally likely.
  template <typename Container>
  auto& pick(Container& items) {
    const auto size = static_cast<std::int64_t>(std::size(items));
    if (size == 0) misused("pick() from an empty container");
    return std::begin(items)[next(0, size - 1)];
  }

  // The numbers 1 to n in a random order (shuffle() of 1, 2, ..., n).
  std::vector<int> permutation(int n) {
    if (n < 0) misused("permutation(n) with n < 0");
    std::vector<int> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = i + 1;
    shuffle(values);
    return values;
  }

  // k different integers from lo to hi, in a random order, each set of k
  // equally likely (Floyd's sampling over the offsets from lo, then
  // shuffle()). Memory grows with k, not with hi - lo.
  std::vector<std::int64_t> distinct(std::int64_t k, std::int64_t lo, std::int64_t hi) {
    if (lo > hi) misused("distinct(k, lo, hi) with lo > hi");
    const std::uint64_t range = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    if (k < 0 || (k > 0 && static_cast<std::uint64_t>(k) - 1 > range)) misused("distinct(k, lo, hi) with k outside 0..hi-lo+1");
    std::vector<std::int64_t> values;
    values.reserve(static_cast<std::size_t>(k));
    std::set<std::uint64_t> taken;
    const auto count = static_cast<std::uint64_t>(k);
    for (std::uint64_t j = range - (count - 1); count != 0; ++j) {
      const std::uint64_t t = upTo(j);
      const std::uint64_t offset = taken.insert(t).second ? t : j;
      if (offset == j) taken.insert(j);
      values.push_back(static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + offset));
      if (j == range) break;
    }
    shuffle(values);
    return values;
  }

  // A tree on the vertices 1 to n (n >= 1), each of the n^(n-2) labelled
  // trees equally likely: the n - 1 edges decoded from a random Pruefer
  // sequence, then shuffle()d, each edge's ends swapped on a coin (next(0, 1)).
  std::vector<Edge> tree(int n) {
    if (n < 1) misused("tree(n) with n < 1");
    std::vector<int> code(n > 2 ? static_cast<std::size_t>(n - 2) : 0);
    for (int& v : code) v = static_cast<int>(next(1, n));
    std::vector<Edge> edges = decodePruefer(n, code);
    orderAtRandom(edges);
    return edges;
  }

  // A connected graph on the vertices 1 to n with m edges, no loops and no
  // edge twice (n - 1 <= m <= n(n-1)/2): tree(n)'s edges, then the m - n + 1
  // others drawn among the pairs not yet joined (a pair (next(1, n), next(1,
  // n)) until it is new, or, when they fill more than half of those pairs,
  // distinct() of the pairs in order), all shuffle()d, each edge's ends
  // swapped on a coin.
  std::vector<Edge> graph(int n, std::int64_t m) {
    if (n < 1) misused("graph(n, m) with n < 1");
    const std::int64_t pairs = std::int64_t{n} * (n - 1) / 2;
    if (m < n - 1 || m > pairs) misused("graph(n, m) with m outside n-1..n(n-1)/2");
    std::vector<Edge> edges = tree(n);
    std::set<Edge> joined;
    for (const Edge& e : edges) joined.insert(ordered(e));
    const std::int64_t extra = m - (n - 1);
    const std::int64_t unjoined = pairs - (n - 1);
    edges.reserve(static_cast<std::size_t>(m));
    if (2 * extra > unjoined) {
      std::vector<Edge> candidates;
      candidates.reserve(static_cast<std::size_t>(unjoined));
      for (int a = 1; a <= n; ++a) {
        for (int b = a + 1; b <= n; ++b) {
          if (joined.count({a, b}) == 0) candidates.emplace_back(a, b);
        }
      }
      // Every index is below unjoined, the number of candidates.
      for (const std::int64_t i : distinct(extra, 0, unjoined - 1)) {
        // cppcheck-suppress containerOutOfBounds
        edges.push_back(candidates[static_cast<std::size_t>(i)]);
      }
    } else {
      while (static_cast<std::int64_t>(edges.size()) < m) {
        const Edge e{static_cast<int>(next(1, n)), static_cast<int>(next(1, n))};
        if (e.first != e.second && joined.insert(ordered(e)).second) edges.push_back(e);
      }
    }
    orderAtRandom(edges);
    return edges;
  }

 private:
  static std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  static constexpr std::uint64_t fnv1a(std::uint64_t hash, unsigned char byte) {
    return (hash ^ byte) * 0x100000001b3;
  }
  [[noreturn]] static void misused(const char* what) {
    std::fprintf(stderr, "checklib::Random: %s\n", what);
    std::exit(1);
  }

  // A value from 0 to range, each equally likely.
  std::uint64_t upTo(std::uint64_t range) {
    if (range == 0) return 0;
    const auto drop = 64 - static_cast<int>(std::bit_width(range));
    for (;;) {
      const std::uint64_t value = bits() >> drop;
      if (value <= range) return value;
    }
  }

  static Edge ordered(const Edge& e) { return e.first < e.second ? e : Edge{e.second, e.first}; }

  void orderAtRandom(std::vector<Edge>& edges) {
    shuffle(edges);
    for (Edge& e : edges) {
      if (next(0, 1) == 1) std::swap(e.first, e.second);
    }
  }

  // The tree of a Pruefer sequence over 1..n, in linear time: the smallest
  // leaf is joined to the next code value, which becomes the next leaf if it
  // is one now and smaller than the scan's position.
  static std::vector<Edge> decodePruefer(int n, const std::vector<int>& code) {
    std::vector<Edge> edges;
    edges.reserve(static_cast<std::size_t>(n - 1));
    if (n == 1) return edges;
    std::vector<int> degree(static_cast<std::size_t>(n) + 1, 1);
    for (const int v : code) ++degree[static_cast<std::size_t>(v)];
    int scan = 1;
    while (degree[static_cast<std::size_t>(scan)] != 1) ++scan;
    int leaf = scan;
    for (const int v : code) {
      edges.emplace_back(leaf, v);
      if (--degree[static_cast<std::size_t>(v)] == 1 && v < scan) {
        leaf = v;
      } else {
        ++scan;
        while (degree[static_cast<std::size_t>(scan)] != 1) ++scan;
        leaf = scan;
      }
    }
    edges.emplace_back(leaf, n);
    return edges;
  }

  std::uint64_t state_[4] = {};
};

}  // namespace checklib

#endif  // CHECKLIB_RANDOM_H_
