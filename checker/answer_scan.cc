#include "checker/answer_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "checker/answer_scan_internal.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CHECKER_X86_64 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace checker {

namespace {

constexpr std::size_t MaxLine = 255;

bool vectorsAllowed = true;

// ---- Identical runs of clean lines ----

// The end of a clean line at `i` that both sides hold, or `i` if there is none.
std::size_t cleanLineEnd(const std::uint8_t* a, const std::uint8_t* b, std::size_t i, std::size_t n) {
  std::size_t j = i;
  if (j + 3 <= n && a[j] == 'Y' && a[j + 1] == 'E' && a[j + 2] == 'S') {
    j += 3;
  } else if (j + 2 <= n && a[j] == 'N' && a[j + 1] == 'O') {
    j += 2;
  } else {
    return i;
  }
  if (j < n && a[j] == '\n') {
    j += 1;
  } else if (j + 1 < n && a[j] == '\r' && a[j + 1] == '\n') {
    j += 2;
  } else {
    return i;
  }
  return std::memcmp(a + i, b + i, j - i) == 0 ? j : i;
}

// Adds to `lines` the lines it takes.
std::size_t cleanPrefixFrom(const std::uint8_t* a, const std::uint8_t* b, std::size_t i, std::size_t n,
                            std::size_t& lines) {
  for (;;) {
    const std::size_t end = cleanLineEnd(a, b, i, n);
    if (end == i) return i;
    i = end;
    ++lines;
  }
}

#if CHECKER_X86_64

// Clean text follows one automaton: LF -> Y or N, Y -> E -> S, N -> O, S and
// O -> CR or LF, CR -> LF. The seven bytes have distinct low nibbles, so one
// table lookup on the low nibble names a byte's class, and another the classes
// that may follow it. Class bits: Y 1, E 2, S 4, N 8, O 16, CR 32, LF 64.
// Returns how many leading bytes, in whole 32-byte blocks, are clean and equal;
// adds the line feeds among them to `lineFeeds`.
__attribute__((target("avx2,popcnt"))) std::size_t cleanBlocksAvx2(const std::uint8_t* a, const std::uint8_t* b,
                                                                   std::size_t n, std::size_t& lineFeeds) {
  const __m256i identity = _mm256_setr_epi8(  // the byte each low nibble stands for; -1 where none
      -1, -1, -1, 'S', -1, 'E', -1, -1, -1, 'Y', '\n', -1, -1, '\r', 'N', 'O', -1, -1, -1, 'S', -1, 'E', -1, -1,
      -1, 'Y', '\n', -1, -1, '\r', 'N', 'O');
  const __m256i classOf = _mm256_setr_epi8(0, 0, 0, 4, 0, 2, 0, 0, 0, 1, 64, 0, 0, 32, 8, 16, 0, 0, 0, 4, 0, 2,
                                           0, 0, 0, 1, 64, 0, 0, 32, 8, 16);
  const __m256i mayFollow = _mm256_setr_epi8(0, 0, 0, 96, 0, 4, 0, 0, 0, 2, 9, 0, 0, 64, 16, 96, 0, 0, 0, 96, 0,
                                             4, 0, 0, 0, 2, 9, 0, 0, 64, 16, 96);
  const __m256i lowNibble = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  std::size_t i = 0;
  // Byte i + 32, the successor of the block's last byte, must be readable too.
  while (i + 33 <= n) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i + 1));
    const __m256i nibbles = _mm256_and_si256(va, lowNibble);
    const __m256i known = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(identity, nibbles), va);
    const __m256i follows = _mm256_and_si256(_mm256_shuffle_epi8(mayFollow, nibbles),
                                             _mm256_shuffle_epi8(classOf, _mm256_and_si256(next, lowNibble)));
    const __m256i good = _mm256_andnot_si256(_mm256_cmpeq_epi8(follows, zero),
                                             _mm256_and_si256(known, _mm256_cmpeq_epi8(va, vb)));
    if (static_cast<std::uint32_t>(_mm256_movemask_epi8(good)) != 0xFFFFFFFFu) break;
    lineFeeds += static_cast<std::size_t>(
        __builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(va, _mm256_set1_epi8('\n'))))));
    i += 32;
  }
  return i;
}

// Asked of the processor on first use rather than through the compiler's
// feature check, whose set-up runs in every process at start-up.
bool detectAvx2() {
  unsigned eax, ebx, ecx, edx;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return false;
  unsigned xcrLow, xcrHigh;
  __asm__("xgetbv" : "=a"(xcrLow), "=d"(xcrHigh) : "c"(0));
  if ((xcrLow & 6) != 6) return false;  // the system saves the vector registers
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
  return (ebx & bit_AVX2) != 0;
}

// Asked once; a plain variable rather than a function-local static, whose
// thread-safe guard would bring the C++ runtime's exception set-up into
// every start of the program.
int avx2Known = -1;

bool processorHasAvx2() {
  if (avx2Known < 0) avx2Known = detectAvx2() ? 1 : 0;
  return avx2Known == 1;
}

#endif

// ---- One line at a time ----

// Bytes that differ from a lower-case letter only in case; `lower` is one of
// e, n, o, s, y, for which that is exactly the two letters.
bool isLetter(std::uint8_t byte, char lower) { return (byte | 0x20) == static_cast<std::uint8_t>(lower); }

bool isBlank(std::uint8_t byte) { return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r'; }

// A line at `start` of ` *(yes|no) *` in any case, then its line end.
LineScan scanLineAt(Bytes bytes, std::size_t start) {
  const std::size_t size = bytes.size();
  std::size_t i = start;
  while (i < size && bytes[i] == ' ') ++i;
  Answer answer;
  if (i + 3 <= size && isLetter(bytes[i], 'y') && isLetter(bytes[i + 1], 'e') && isLetter(bytes[i + 2], 's')) {
    answer = Answer::Yes;
    i += 3;
  } else if (i + 2 <= size && isLetter(bytes[i], 'n') && isLetter(bytes[i + 1], 'o')) {
    answer = Answer::No;
    i += 2;
  } else {
    return {};
  }
  while (i < size && bytes[i] == ' ') ++i;
  if (i >= size || i - start > MaxLine) return {};
  if (bytes[i] == '\n') return {answer, i + 1 - start};
  if (bytes[i] != '\r' || i + 1 >= size) return {};  // after a CR, an LF may be still unread
  return {answer, i + (bytes[i + 1] == '\n' ? 2 : 1) - start};
}

// ---- Many lines at a time ----

// Lines of `(yes|no) *` in any letter case, no leading space, ended by LF or
// CR LF, follow one automaton: LF -> y or n, y -> e -> s, n -> o; s, o and
// space -> space, CR or LF; CR -> LF. Each of the eight bytes (and its other
// case) has a low nibble of its own, so a lookup on the low nibble names a
// byte's class, and another the classes that may follow it.
enum : std::uint8_t { ClassY = 1, ClassE = 2, ClassS = 4, ClassN = 8, ClassO = 16, ClassCr = 32, ClassLf = 64,
                      ClassSpace = 128 };
constexpr std::uint8_t AfterWord = ClassSpace | ClassCr | ClassLf;

struct ClassTables {
  std::uint8_t classOf[256] = {};
  std::uint8_t mayFollow[256] = {};  // by class bit's byte value; only the eight bits are used
};

constexpr ClassTables makeClassTables() {
  ClassTables t;
  const struct {
    std::uint8_t byte, cls, next;
  } rows[] = {{'y', ClassY, ClassE},  {'e', ClassE, ClassS},   {'s', ClassS, AfterWord},
              {'n', ClassN, ClassO},  {'o', ClassO, AfterWord}, {'\r', ClassCr, ClassLf},
              {'\n', ClassLf, ClassY | ClassN}, {' ', ClassSpace, AfterWord}};
  for (const auto& row : rows) {
    t.classOf[row.byte] = row.cls;
    if (row.byte >= 'a') t.classOf[row.byte - 0x20] = row.cls;
    t.mayFollow[row.cls] = row.next;
  }
  return t;
}

constexpr ClassTables classTables = makeClassTables();

// What one 64-byte block holds: bit k of each mask for byte k.
struct Block {
  bool clean = false;      // every byte is of the automaton and may be followed by the next one
  std::uint64_t lf = 0;    // line feeds
  std::uint64_t starts = 0;  // y or n: the first byte of each line
  std::uint64_t yes = 0;     // y
};

// Reads 65 bytes: the successor of the last byte decides its fate too.
Block classifyBlockPortable(const std::uint8_t* p) {
  Block block;
  bool clean = true;
  std::uint8_t cls = classTables.classOf[p[0]];
  for (unsigned k = 0; k < 64; ++k) {
    const std::uint8_t next = classTables.classOf[p[k + 1]];
    clean = clean && cls != 0 && (classTables.mayFollow[cls] & next) != 0;
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (cls == ClassLf) block.lf |= bit;
    if (cls == ClassY || cls == ClassN) block.starts |= bit;
    if (cls == ClassY) block.yes |= bit;
    cls = next;
  }
  block.clean = clean;
  return block;
}

#if CHECKER_X86_64

__attribute__((target("avx2"))) std::uint32_t classifyHalfAvx2(const std::uint8_t* p, std::uint32_t& lf,
                                                               std::uint32_t& starts, std::uint32_t& yes) {
  // By low nibble: the byte (letters lower-cased) and its class; -1 and 0 where none.
  const __m256i identity = _mm256_setr_epi8(' ', -1, -1, 's', -1, 'e', -1, -1, -1, 'y', '\n', -1, -1, '\r', 'n',
                                            'o', ' ', -1, -1, 's', -1, 'e', -1, -1, -1, 'y', '\n', -1, -1, '\r',
                                            'n', 'o');
  const __m256i caseBit = _mm256_setr_epi8(0, 0, 0, 0x20, 0, 0x20, 0, 0, 0, 0x20, 0, 0, 0, 0, 0x20, 0x20, 0, 0, 0,
                                           0x20, 0, 0x20, 0, 0, 0, 0x20, 0, 0, 0, 0, 0x20, 0x20);
  const auto c = [](std::uint8_t v) { return static_cast<char>(v); };
  const __m256i classOf = _mm256_setr_epi8(
      c(ClassSpace), 0, 0, c(ClassS), 0, c(ClassE), 0, 0, 0, c(ClassY), c(ClassLf), 0, 0, c(ClassCr), c(ClassN),
      c(ClassO), c(ClassSpace), 0, 0, c(ClassS), 0, c(ClassE), 0, 0, 0, c(ClassY), c(ClassLf), 0, 0, c(ClassCr),
      c(ClassN), c(ClassO));
  const __m256i mayFollow = _mm256_setr_epi8(
      c(AfterWord), 0, 0, c(AfterWord), 0, c(ClassS), 0, 0, 0, c(ClassE), c(ClassY | ClassN), 0, 0, c(ClassLf),
      c(ClassO), c(AfterWord), c(AfterWord), 0, 0, c(AfterWord), 0, c(ClassS), 0, 0, 0, c(ClassE),
      c(ClassY | ClassN), 0, 0, c(ClassLf), c(ClassO), c(AfterWord));
  const __m256i lowNibble = _mm256_set1_epi8(0x0F);
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
  const __m256i nibbles = _mm256_and_si256(v, lowNibble);
  const __m256i folded = _mm256_or_si256(v, _mm256_shuffle_epi8(caseBit, nibbles));
  const __m256i known = _mm256_cmpeq_epi8(folded, _mm256_shuffle_epi8(identity, nibbles));
  const __m256i follows = _mm256_and_si256(_mm256_shuffle_epi8(mayFollow, nibbles),
                                           _mm256_shuffle_epi8(classOf, _mm256_and_si256(next, lowNibble)));
  const __m256i bad = _mm256_or_si256(_mm256_cmpeq_epi8(follows, _mm256_setzero_si256()),
                                      _mm256_cmpeq_epi8(known, _mm256_setzero_si256()));
  const __m256i isYes = _mm256_cmpeq_epi8(folded, _mm256_set1_epi8('y'));
  const __m256i isNo = _mm256_cmpeq_epi8(folded, _mm256_set1_epi8('n'));
  lf = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))));
  yes = static_cast<std::uint32_t>(_mm256_movemask_epi8(isYes));
  starts = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(isYes, isNo)));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(bad));
}

__attribute__((target("avx2"))) Block classifyBlockAvx2(const std::uint8_t* p) {
  std::uint32_t lf0, starts0, yes0, lf1, starts1, yes1;
  const std::uint32_t bad = classifyHalfAvx2(p, lf0, starts0, yes0) | classifyHalfAvx2(p + 32, lf1, starts1, yes1);
  const auto join = [](std::uint32_t low, std::uint32_t high) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
  };
  return {bad == 0, join(lf0, lf1), join(starts0, starts1), join(yes0, yes1)};
}

#endif

Block classifyBlock(const std::uint8_t* p) {
#if CHECKER_X86_64
  if (vectorsAllowed && processorHasAvx2()) return classifyBlockAvx2(p);
#endif
  return classifyBlockPortable(p);
}

// Without a processor-specific flag std::popcount becomes a library call.
std::size_t bitCount(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::size_t>((x * 0x0101010101010101u) >> 56);
}

// For a byte of line starts and the yes lines among them: the yes bits in the
// order of the starts, and how many starts there are.
struct AnswerTables {
  std::uint8_t compressed[256 * 256] = {};
  std::uint8_t count[256] = {};
};

constexpr AnswerTables makeAnswerTables() {
  AnswerTables t;
  for (unsigned starts = 0; starts < 256; ++starts) {
    unsigned n = 0;
    for (unsigned bit = 0; bit < 8; ++bit) n += (starts >> bit) & 1;
    t.count[starts] = static_cast<std::uint8_t>(n);
    // The yes lines are among the starts: only their subsets occur.
    for (unsigned yes = starts;; yes = (yes - 1) & starts) {
      unsigned out = 0, at = 0;
      for (unsigned bit = 0; bit < 8; ++bit) {
        if (((starts >> bit) & 1) == 0) continue;
        out |= ((yes >> bit) & 1) << at++;
      }
      t.compressed[(starts << 8) | yes] = static_cast<std::uint8_t>(out);
      if (yes == 0) break;
    }
  }
  return t;
}

constexpr AnswerTables answerTables = makeAnswerTables();

// The answers of a run of clean lines on one side, gathered a 64-byte block
// at a time. A block must hold a line feed, so no line in the run reaches 255
// bytes. Holds at most Capacity blocks: a caller takes its lines and starts
// another run.
class AnswerRun {
 public:
  static constexpr std::size_t Capacity = 256;

  // The per-block arrays are written as blocks come in and read only below
  // blocks_; clearing 3 KiB for every run would cost more than the run.
  // cppcheck-suppress uninitMemberVar
  AnswerRun(Bytes bytes, std::size_t start) : bytes_(bytes), start_(start) {
    const std::uint8_t first = classTables.classOf[start < bytes.size() ? bytes[start] : 0];
    open_ = first == ClassY || first == ClassN;
  }

  // Takes in one more block; false if it is not whole in the bytes (with its
  // successor), not clean, holds no line feed, or the run is full.
  bool extend() {
    const std::size_t at = start_ + 64 * blocks_;
    if (!open_ || blocks_ == Capacity || bytes_.size() - start_ < 64 * blocks_ + 65) return open_ = false;
    const Block block = classifyBlock(bytes_.data() + at);
    if (!block.clean || block.lf == 0) return open_ = false;
    lineFeeds_[blocks_] = block.lf;
    linesBefore_[blocks_] = static_cast<std::uint32_t>(lines_);
    ++blocks_;
    lines_ += bitCount(block.lf);
    // The answer bits gather in a register a byte of the block at a time,
    // through a table, without a branch that depends on the data.
    std::uint64_t word = answers_[answerCount_ >> 6];
    unsigned fill = answerCount_ & 63;
    for (unsigned k = 0; k < 64; k += 8) {
      const auto starts = static_cast<unsigned>((block.starts >> k) & 0xFF);
      const auto yes = static_cast<unsigned>((block.yes >> k) & 0xFF);
      const std::uint64_t bits = answerTables.compressed[(starts << 8) | yes];
      const unsigned count = answerTables.count[starts];
      word |= bits << fill;
      fill += count;
      if (fill >= 64) {
        answers_[answerCount_ >> 6] = word;
        answerCount_ += 64;
        fill -= 64;
        word = fill == 0 ? 0 : bits >> (count - fill);
      }
    }
    answers_[answerCount_ >> 6] = word;
    answerCount_ = (answerCount_ & ~std::size_t{63}) | fill;
    return true;
  }

  bool full() const { return blocks_ == Capacity; }
  std::size_t lines() const { return lines_; }  // whole lines, ended by their LF
  const std::uint64_t* answers() const { return answers_; }  // bit t: line t is yes

  // The offset just after the LF of line `count` - 1 (count >= 1).
  std::size_t endOfLines(std::size_t count) const {
    std::size_t block = 0;
    while (block + 1 < blocks_ && linesBefore_[block + 1] < count) ++block;
    std::uint64_t mask = lineFeeds_[block];
    for (std::size_t skip = count - 1 - linesBefore_[block]; skip > 0; --skip) mask &= mask - 1;
    return start_ + 64 * block + static_cast<std::size_t>(std::countr_zero(mask)) + 1;
  }

 private:
  Bytes bytes_;
  std::size_t start_;
  bool open_ = false;
  std::size_t blocks_ = 0;
  std::size_t lines_ = 0;
  std::size_t answerCount_ = 0;
  std::uint64_t lineFeeds_[Capacity];
  std::uint32_t linesBefore_[Capacity];
  // Three bytes at least a line: "no" and its LF.
  std::uint64_t answers_[Capacity * 64 / 3 / 64 + 2] = {};
};

// How many leading line pairs of two runs may be consumed: all of them once a
// mismatch is known, else those before the first mismatch.
std::size_t agreeingPrefix(const AnswerRun& jury, const AnswerRun& contestant, bool wrongFound) {
  const std::size_t lines = std::min(jury.lines(), contestant.lines());
  if (wrongFound) return lines;
  for (std::size_t word = 0; word * 64 < lines; ++word) {
    const std::uint64_t differ = jury.answers()[word] ^ contestant.answers()[word];
    if (differ != 0) return std::min(lines, word * 64 + static_cast<std::size_t>(std::countr_zero(differ)));
  }
  return lines;
}

std::size_t cleanCommonPrefixCounted(Bytes jury, Bytes contestant, std::size_t& lines);

// Consumes clean runs on both sides in step: the side with fewer lines takes
// the next block, so neither runs ahead by more than a block. Returns whether
// anything was consumed; adds the lines taken, as many on each side, each
// with one line end, to `lines`.
bool takeCleanRuns(Bytes jury, Bytes contestant, bool wrongFound, std::size_t& j, std::size_t& c,
                   std::size_t& lines) {
  bool taken = false;
  for (;;) {
    // Identical bytes need one side checked only: the common case of an
    // accepted output, told cheaply by the first bytes.
    if (jury.size() - j >= 8 && contestant.size() - c >= 8 &&
        std::memcmp(jury.data() + j, contestant.data() + c, 8) == 0) {
      if (const std::size_t same = cleanCommonPrefixCounted(jury.subspan(j), contestant.subspan(c), lines);
          same != 0) {
        j += same;
        c += same;
        taken = true;
        continue;
      }
    }
    // A run needs a whole block and its successor on each side.
    if (jury.size() - j < 65 || contestant.size() - c < 65) return taken;
    AnswerRun juryRun(jury, j);
    AnswerRun contestantRun(contestant, c);
    while ((juryRun.lines() <= contestantRun.lines() ? juryRun : contestantRun).extend()) {
    }
    const std::size_t pairs = agreeingPrefix(juryRun, contestantRun, wrongFound);
    if (pairs == 0) return taken;
    j = juryRun.endOfLines(pairs);
    c = contestantRun.endOfLines(pairs);
    lines += pairs;
    taken = true;
    if (!juryRun.full() && !contestantRun.full()) return taken;
  }
}

}  // namespace

void useVectorInstructions(bool allowed) { vectorsAllowed = allowed; }

namespace {

std::size_t cleanCommonPrefixPortableCounted(Bytes jury, Bytes contestant, std::size_t& lines) {
  return cleanPrefixFrom(jury.data(), contestant.data(), 0, std::min(jury.size(), contestant.size()), lines);
}

std::size_t cleanCommonPrefixCounted(Bytes jury, Bytes contestant, std::size_t& lines) {
#if CHECKER_X86_64
  const std::size_t n = std::min(jury.size(), contestant.size());
  const std::uint8_t* a = jury.data();
  const std::uint8_t* b = contestant.data();
  if (vectorsAllowed && n >= 64 && (a[0] == 'Y' || a[0] == 'N') && processorHasAvx2()) {
    // The checked bytes hold only clean text; its whole lines end at the last
    // LF, and the portable scan goes on from there. No LF lies between that
    // line start and the end of the blocks, so the blocks' count is exact.
    std::size_t lineStart = cleanBlocksAvx2(a, b, n, lines);
    while (lineStart > 0 && a[lineStart - 1] != '\n') --lineStart;
    return cleanPrefixFrom(a, b, lineStart, n, lines);
  }
#endif
  return cleanCommonPrefixPortableCounted(jury, contestant, lines);
}

// The line ends in `bytes` as the streams count them, for a range that does
// not end in a CR whose LF lies beyond it.
std::size_t lineEndsIn(Bytes bytes) {
  std::size_t ends = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    ends += static_cast<std::size_t>(bytes[i] == '\n') +
            static_cast<std::size_t>(bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
  }
  return ends;
}

}  // namespace

std::size_t cleanCommonPrefixPortable(Bytes jury, Bytes contestant) {
  std::size_t lines = 0;
  return cleanCommonPrefixPortableCounted(jury, contestant, lines);
}

std::size_t cleanCommonPrefix(Bytes jury, Bytes contestant) {
  std::size_t lines = 0;
  return cleanCommonPrefixCounted(jury, contestant, lines);
}

LineScan scanContestantLine(Bytes bytes) { return scanLineAt(bytes, 0); }

LineScan scanJuryLine(Bytes bytes) {
  std::size_t start = 0;
  while (start < bytes.size() && isBlank(bytes[start])) ++start;
  const LineScan line = scanLineAt(bytes, start);
  if (line.length == 0) return {};
  return {line.answer, start + line.length};
}

Agreed scanAgreeingLines(Bytes jury, Bytes contestant, bool wrongFound) {
  std::size_t j = 0;
  std::size_t c = 0;
  std::size_t bothLines = 0;   // lines of clean runs, one line end each on both sides
  std::size_t juryLineEnds = 0;  // the jury's line ends besides, blank lines included
  std::size_t contestantLines = 0;
  // A run that found nothing says the lines here are not clean; the next
  // tries wait a while, so that such output costs no more than a block
  // check every so many lines.
  unsigned bulkPause = 0;
  for (;;) {
    if (bulkPause > 0) {
      --bulkPause;
    } else if (!takeCleanRuns(jury, contestant, wrongFound, j, c, bothLines)) {
      bulkPause = 32;
    }
    // One pair at j and c, as the byte loop would read it: blanks before the
    // jury's line, leading spaces, lone CRs, long lines, buffer ends.
    const LineScan juryLine = scanJuryLine(jury.subspan(j));
    if (juryLine.length == 0) break;
    const LineScan contestantLine = scanContestantLine(contestant.subspan(c));
    if (contestantLine.length == 0) break;
    if (juryLine.answer != contestantLine.answer && !wrongFound) break;
    juryLineEnds += lineEndsIn(jury.subspan(j, juryLine.length));
    ++contestantLines;  // a contestant line holds its one line end
    j += juryLine.length;
    c += contestantLine.length;
  }
  return {j, c, bothLines + juryLineEnds, bothLines + contestantLines};
}

}  // namespace checker
