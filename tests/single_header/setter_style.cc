// A checker written in the style contest setters often use, in one file with
// the library: every standard header, `using namespace std`, short global
// names and macros of its own. The library's names must not clash with any
// of them, in any protocol's header (the build names it, CHECKLIB_HEADER).
#include <bits/stdc++.h>
using namespace std;  // before the library, as many templates have it

#include CHECKLIB_HEADER

#define ll long long
#define all(x) (x).begin(), (x).end()
#define rep(i, n) for (ll i = 0; i < (n); ++i)
#define ASSERT(x) assert(x)
#define DEBUG 0
#define INF 1000000000

int n, m, k, q, t;
ll a[100], b[100];
string s;
vector<int> v;
const int N = 100;
const int MOD = 1000000007;
bool ok = true;

int read() { return 0; }
void check(bool condition) { ok = ok && condition; }
int tokens() { return 1; }
int platform() { return 2; }

int main(int argc, char** argv) {
  checklib::startUp(argc, argv);
  n = static_cast<int>(checklib::outputFile.readInt(0, N));
  rep(i, n) a[i] = i;
  v.assign(a, a + n);
  sort(all(v));
  check(read() == 0 && tokens() == 1 && platform() == 2 && INF > MOD && N > DEBUG);
  ASSERT(ok);
  checklib::finish(ok ? checklib::ResultCode::Ok : checklib::ResultCode::WrongAnswer, "done");
}
