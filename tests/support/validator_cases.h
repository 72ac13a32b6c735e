// The strict-format table of the A+B format (T from 1 to 10^5, then T lines
// "a b" with |a|, |b| <= 10^9), with the exact message of each mistake: run
// by the unit tests at every chunking and by the end-to-end tests through
// the example validator in both protocols.
#ifndef TESTS_SUPPORT_VALIDATOR_CASES_H_
#define TESTS_SUPPORT_VALIDATOR_CASES_H_

#include <string_view>

namespace fake {

struct ValidatorCase {
  std::string_view name;
  std::string_view data;
  std::string_view message;  // empty: valid
};

inline constexpr ValidatorCase AplusBCases[] = {
    {"well formed", "2\n1 2\n3 4\n", ""},
    {"extremes", "1\n-1000000000 1000000000\n", ""},
    // At the start of the file.
    {"leading space", " 2\n1 2\n3 4\n", R"(line 1, column 1: expected an integer, found " ")"},
    {"leading tab", "\t2\n1 2\n3 4\n", R"(line 1, column 1: expected an integer, found "\t")"},
    {"leading line end", "\n2\n1 2\n3 4\n", R"(line 1, column 1: expected an integer, found "\n")"},
    {"empty file", "", "line 1, column 1: expected an integer, found the end of data"},
    {"CR LF first", "2\r\n1 2\n3 4\n", R"(line 1, column 2: expected a line end, found "\r")"},
    {"space after the count", "2 \n1 2\n3 4\n", R"(line 1, column 2: expected a line end, found " ")"},
    // In the middle.
    {"two spaces", "2\n1  2\n3 4\n", R"(line 2, column 3: expected an integer, found " ")"},
    {"tab between", "2\n1\t2\n3 4\n", R"(line 2, column 2: expected a space, found "\t")"},
    {"no separator", "2\n1\n2\n3 4\n", R"(line 2, column 2: expected a space, found "\n")"},
    {"blank line", "2\n\n1 2\n3 4\n", R"(line 2, column 1: expected an integer, found "\n")"},
    {"CR LF in the middle", "2\n1 2\r\n3 4\n", R"(line 2, column 4: expected a line end, found "\r")"},
    {"lone CR", "2\n1 2\r3 4\n", R"(line 2, column 4: expected a line end, found "\r")"},
    {"NUL as a separator", std::string_view("2\n1\0" "2\n3 4\n", 10), R"(line 2, column 2: expected a space, found "\x00")"},
    {"0x1A in the middle", "2\n1 2\x1A\n3 4\n", R"(line 2, column 4: expected a line end, found "\x1A")"},
    {"a third number", "2\n1 2 3\n3 4\n", R"(line 2, column 4: expected a line end, found " ")"},
    {"a line short", "3\n1 2\n3 4\n", "after line 3: expected an integer, found the end of data"},
    // At the end.
    {"missing final LF", "2\n1 2\n3 4", "line 3, column 4: expected a line end, found the end of data"},
    {"trailing space", "2\n1 2\n3 4 \n", R"(line 3, column 4: expected a line end, found " ")"},
    {"trailing tab", "2\n1 2\n3 4\t\n", R"(line 3, column 4: expected a line end, found "\t")"},
    {"CR LF last", "2\n1 2\n3 4\r\n", R"(line 3, column 4: expected a line end, found "\r")"},
    {"CR LF throughout", "2\r\n1 2\r\n3 4\r\n", R"(line 1, column 2: expected a line end, found "\r")"},
    {"trailing blank line", "2\n1 2\n3 4\n\n", R"(line 4, column 1: expected the end of data, found "\n")"},
    {"data after", "2\n1 2\n3 4\n5", R"(line 4, column 1: expected the end of data, found "5")"},
    {"a word after", "2\n1 2\n3 4\nmore data", R"(line 4, column 1: expected the end of data, found "more")"},
    {"0x1A at the end", "2\n1 2\n3 4\n\x1Agarbage", R"(line 4, column 1: expected the end of data, found "\x1A")"},
    {"0x1A alone at the end", "2\n1 2\n3 4\n\x1A", R"(line 4, column 1: expected the end of data, found "\x1A")"},
    {"NUL at the end", std::string_view("2\n1 2\n3 4\n\0", 11), R"(line 4, column 1: expected the end of data, found "\x00")"},
    {"a line too many", "2\n1 2\n3 4\n5 6\n", R"(line 4, column 1: expected the end of data, found "5")"},
    // Every bound of every number.
    {"the lowest count", "1\n0 0\n", ""},
    {"no test", "0\n", "line 1, column 1: integer 0 is out of range [1, 100000]"},
    {"too many tests", "100001\n", "line 1, column 1: integer 100001 is out of range [1, 100000]"},
    {"below the lowest", "1\n-1000000001 0\n",
     "line 2, column 1: integer -1000000001 is out of range [-1000000000, 1000000000]"},
    {"above the highest", "1\n0 1000000001\n",
     "line 2, column 3: integer 1000000001 is out of range [-1000000000, 1000000000]"},
};

}  // namespace fake

#endif  // TESTS_SUPPORT_VALIDATOR_CASES_H_
