#include "checklib/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace checklib {
namespace {

using Edges = std::vector<Random::Edge>;
constexpr std::int64_t Min64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Max64 = std::numeric_limits<std::int64_t>::max();

// The golden values: a setter's tests are made of these sequences, so they
// are the same on every platform and in every release. Written out once
// from this implementation; the first four words for seed 0 also follow
// from SplitMix64's published first outputs for 0 (0xe220a8397b1dcdaf,
// 0x6e789e6aa1b965f4, ...) through xoshiro256**.
TEST(RandomGoldenTest, WordsOfSeeds) {
  struct Case {
    std::uint64_t seed;
    std::vector<std::uint64_t> words;
  };
  const Case cases[] = {
      {0, {0x99ec5f36cb75f2b4, 0xbf6e1f784956452a, 0x1a5f849d4933e6e0, 0x6aa594f1262d2d2c}},
      {42, {0x15780b2e0c2ec716, 0x6104d9866d113a7e, 0xae17533239e499a1}},
  };
  for (const Case& c : cases) {
    Random rng(c.seed);
    for (const std::uint64_t word : c.words) EXPECT_EQ(word, rng.bits()) << "seed " << c.seed;
  }
}

TEST(RandomGoldenTest, EveryCallInTurnFromOneSeed) {
  Random rng(7);
  std::vector<std::int64_t> dice;
  for (int i = 0; i < 10; ++i) dice.push_back(rng.next(1, 6));
  EXPECT_EQ((std::vector<std::int64_t>{6, 3, 1, 1, 4, 2, 5, 6, 4, 5}), dice);
  EXPECT_EQ(-4488129937058144833, rng.next(Min64, Max64));
  EXPECT_EQ(-622426948107234914, rng.next(Min64, Max64));
  EXPECT_EQ(-6336458276310903493, rng.next(Min64, Max64));
  EXPECT_EQ(-705986921547, rng.next(-1'000'000'000'000, 1'000'000'000'000));
  EXPECT_EQ(-623029288203, rng.next(-1'000'000'000'000, 1'000'000'000'000));
  EXPECT_EQ(432347621399, rng.next(-1'000'000'000'000, 1'000'000'000'000));
  EXPECT_EQ(0x1.55bc6d3a9e9bdp-1, rng.real(0, 1));
  EXPECT_EQ(0x1.1fd284e99c362p-2, rng.real(0, 1));
  EXPECT_EQ(0x1.7fccd2afc7ef8p-1, rng.real(0, 1));
  EXPECT_EQ(-0x1.f84abde07ae98p-1, rng.real(-1.5, 2.5));
  EXPECT_EQ(-0x1.5619d62257c7ep+0, rng.real(-1.5, 2.5));
  constexpr double Largest = std::numeric_limits<double>::max();
  EXPECT_EQ(0x1.7295d66a8758cp+1021, rng.real(-Largest, Largest));
  EXPECT_EQ((std::vector<int>{6, 7, 9, 5, 10, 4, 2, 1, 8, 3}), rng.permutation(10));
  EXPECT_EQ((std::vector<std::int64_t>{23, 7, 86, 96, 99}), rng.distinct(5, 1, 100));
  EXPECT_EQ((std::vector<std::int64_t>{-7358838660695111504, 5951761370347158977, 2113957099851770779,
                                       248694090938042238}),
            rng.distinct(4, Min64, Max64));
  EXPECT_EQ((Edges{{7, 1}, {4, 2}, {4, 6}, {6, 7}, {3, 2}, {5, 3}}), rng.tree(7));
  EXPECT_EQ((Edges{{1, 4}, {1, 5}, {4, 3}, {5, 4}, {3, 5}, {5, 2}}), rng.graph(5, 6));
  EXPECT_EQ((Edges{{2, 3}, {3, 1}, {1, 2}, {5, 4}, {5, 3}, {4, 2}, {1, 5}, {4, 1}, {4, 3}}), rng.graph(5, 9));
}

TEST(RandomGoldenTest, ShuffleAndPick) {
  Random rng(1);
  std::vector<int> values{1, 2, 3, 4, 5};
  rng.shuffle(values);
  EXPECT_EQ((std::vector<int>{1, 4, 2, 3, 5}), values);
  EXPECT_EQ(4, rng.pick(values));
}

TEST(RandomTest, ArgumentsAfterTheProgramNameMakeTheSeed) {
  const char* const tenAbc[] = {"gen", "10", "abc"};
  const char* const renamed[] = {"other/gen", "10", "abc"};
  const char* const joined[] = {"gen", "10abc"};
  const char* const split[] = {"gen", "1", "0abc"};
  const char* const none[] = {"gen"};
  EXPECT_EQ(0x9af9e002ce8c46a4u, Random::fromArguments(3, tenAbc).bits());
  EXPECT_EQ(0x9af9e002ce8c46a4u, Random::fromArguments(3, renamed).bits());
  const std::set<std::uint64_t> others = {Random::fromArguments(2, joined).bits(),
                                          Random::fromArguments(3, split).bits(),
                                          Random::fromArguments(1, none).bits()};
  EXPECT_EQ(3u, others.size());
  EXPECT_EQ(0u, others.count(0x9af9e002ce8c46a4u));
  // No argument at all is the hash's starting value as a seed.
  EXPECT_EQ(Random(0xcbf29ce484222325).bits(), Random::fromArguments(1, none).bits());
}

// A range of three quarters of 2^64: a modulo would give the values below
// 2^62 twice the weight of the others, half of all draws instead of a third.
TEST(RandomTest, NextFavoursNoValue) {
  Random rng(3);
  constexpr std::int64_t Third = std::int64_t{1} << 62;
  int low = 0;
  constexpr std::int64_t Hi = Max64 - Third;  // Min64 + 3 * 2^62 - 1
  for (int i = 0; i < 6000; ++i) low += rng.next(Min64, Hi) < Min64 + Third ? 1 : 0;
  EXPECT_GT(low, 1800);
  EXPECT_LT(low, 2200);
}

TEST(RandomTest, NextStaysInItsBounds) {
  struct Case {
    std::int64_t lo, hi;
  };
  const Case cases[] = {{5, 5}, {0, 1}, {-3, 3}, {Max64 - 1, Max64}, {Min64, Min64 + 2}, {Min64, Max64}};
  Random rng(11);
  for (const Case& c : cases) {
    std::set<std::int64_t> seen;
    for (int i = 0; i < 200; ++i) {
      const std::int64_t v = rng.next(c.lo, c.hi);
      ASSERT_TRUE(v >= c.lo && v <= c.hi) << v << " from [" << c.lo << ", " << c.hi << "]";
      seen.insert(v);
    }
    // Small ranges are covered whole: no end value is left out.
    if (static_cast<std::uint64_t>(c.hi) - static_cast<std::uint64_t>(c.lo) < 8) {
      EXPECT_EQ(static_cast<std::size_t>(c.hi - c.lo + 1), seen.size()) << c.lo << ".." << c.hi;
    }
  }
}

TEST(RandomTest, RealIsBelowItsUpperBound) {
  Random rng(5);
  // A width of one unit in the last place: lo + width * u rounds to hi for
  // every u of at least a half.
  const double lo = 1.0;
  const double hi = 0x1.0000000000001p0;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(lo, rng.real(lo, hi));
  EXPECT_EQ(2.5, rng.real(2.5, 2.5));
}

TEST(RandomTest, DistinctValuesAreDifferentAndInRange) {
  struct Case {
    std::int64_t k, lo, hi;
  };
  const Case cases[] = {{0, 1, 1}, {1, 4, 4}, {10, 1, 10}, {50, -30, 30}, {3, Min64, Min64 + 2}, {5, Min64, Max64}};
  Random rng(9);
  for (const Case& c : cases) {
    const std::vector<std::int64_t> values = rng.distinct(c.k, c.lo, c.hi);
    const std::set<std::int64_t> unique(values.begin(), values.end());
    EXPECT_EQ(static_cast<std::size_t>(c.k), unique.size()) << c.k << " of " << c.lo << ".." << c.hi;
    EXPECT_TRUE(std::all_of(values.begin(), values.end(), [&](std::int64_t v) { return v >= c.lo && v <= c.hi; }));
  }
  // All of a range: shuffled, not in the order Floyd's sampling takes them.
  EXPECT_NE((std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8}), Random(2).distinct(8, 1, 8));
}

// Whether the edges join 1..n into one component, each pair at most once
// and no vertex to itself.
::testing::AssertionResult simpleAndConnected(int n, const Edges& edges) {
  std::vector<int> parent(static_cast<std::size_t>(n) + 1);
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int v) {
    while (parent[static_cast<std::size_t>(v)] != v) v = parent[static_cast<std::size_t>(v)];
    return v;
  };
  std::set<Random::Edge> pairs;
  int components = n;
  for (auto [a, b] : edges) {
    if (a < 1 || a > n || b < 1 || b > n || a == b) return ::testing::AssertionFailure() << a << "-" << b;
    if (!pairs.insert({std::min(a, b), std::max(a, b)}).second) {
      return ::testing::AssertionFailure() << "twice " << a << "-" << b;
    }
    if (root(a) != root(b)) {
      parent[static_cast<std::size_t>(root(a))] = root(b);
      --components;
    }
  }
  if (components != 1) return ::testing::AssertionFailure() << components << " components";
  return ::testing::AssertionSuccess();
}

TEST(RandomTest, TreesAreTrees) {
  Random rng(13);
  for (const int n : {1, 2, 3, 10, 1000}) {
    const Edges edges = rng.tree(n);
    EXPECT_EQ(static_cast<std::size_t>(n - 1), edges.size()) << n;
    EXPECT_TRUE(simpleAndConnected(n, edges)) << n;
  }
}

// Every one of the 3 trees on 3 vertices comes: the centre is any vertex.
TEST(RandomTest, TreesOfEveryShapeCome) {
  Random rng(17);
  std::set<int> centres;
  for (int i = 0; i < 60; ++i) {
    std::vector<int> degree(4);
    for (auto [a, b] : rng.tree(3)) {
      ++degree[static_cast<std::size_t>(a)];
      ++degree[static_cast<std::size_t>(b)];
    }
    centres.insert(static_cast<int>(std::max_element(degree.begin(), degree.end()) - degree.begin()));
  }
  EXPECT_EQ((std::set<int>{1, 2, 3}), centres);
}

TEST(RandomTest, GraphsAreSimpleConnectedAndOfTheirSize) {
  struct Case {
    int n;
    std::int64_t m;
  };
  // A tree, sparse, just either side of half the pairs, complete.
  const Case cases[] = {{1, 0}, {2, 1}, {6, 5}, {100, 300}, {20, 104}, {20, 105}, {20, 190}};
  Random rng(19);
  for (const Case& c : cases) {
    const Edges edges = rng.graph(c.n, c.m);
    EXPECT_EQ(static_cast<std::size_t>(c.m), edges.size()) << c.n << " " << c.m;
    EXPECT_TRUE(simpleAndConnected(c.n, edges)) << c.n << " " << c.m;
  }
}

TEST(RandomDeathTest, RequestsThatCannotBeMetEndTheProgram) {
  using ::testing::ExitedWithCode, ::testing::HasSubstr;
  Random rng(1);
  const std::vector<int> none;
  EXPECT_EXIT(rng.next(5, 1), ExitedWithCode(1), HasSubstr("checklib::Random: next(lo, hi) with lo > hi\n"));
  EXPECT_EXIT(rng.real(1, 0), ExitedWithCode(1), HasSubstr("checklib::Random: real(lo, hi) needs finite lo <= hi"));
  EXPECT_EXIT(rng.pick(none), ExitedWithCode(1), HasSubstr("checklib::Random: pick() from an empty container"));
  EXPECT_EXIT(rng.distinct(4, 1, 3), ExitedWithCode(1), HasSubstr("distinct(k, lo, hi) with k outside"));
  EXPECT_EXIT(rng.tree(0), ExitedWithCode(1), HasSubstr("tree(n) with n < 1"));
  EXPECT_EXIT(rng.graph(4, 2), ExitedWithCode(1), HasSubstr("graph(n, m) with m outside n-1..n(n-1)/2"));
  EXPECT_EXIT(rng.graph(4, 7), ExitedWithCode(1), HasSubstr("graph(n, m) with m outside n-1..n(n-1)/2"));
}

}  // namespace
}  // namespace checklib
