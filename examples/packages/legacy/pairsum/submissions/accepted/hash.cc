// Each value's first position in a hash map; one pass.
#include <cstdio>
#include <unordered_map>

int main() {
  int n;
  long long t;
  if (std::scanf("%d %lld", &n, &t) != 2) return 1;
  std::unordered_map<long long, int> seen;
  for (int i = 1; i <= n; ++i) {
    long long a;
    if (std::scanf("%lld", &a) != 1) return 1;
    if (auto it = seen.find(t - a); it != seen.end()) {
      std::printf("%d %d\n", it->second, i);
      return 0;
    }
    seen.emplace(a, i);
  }
  std::printf("impossible\n");
}
