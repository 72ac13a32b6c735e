// checker-tokens: the answer's tokens in the output, compared as the package
// format's default output validator compares them, under its flags, given
// as the judge gives a checker its options (checklib::packageFlags()).
#include "checklib/checklib.h"
#include "tokens/compare_tokens.h"

int main(int argc, char** argv) {
  checklib::acceptOptions();
  checklib::startUp(argc, argv, checklib::TextEncoding::Utf8);
  const checklib::PackageFlags flags = checklib::packageFlags();
  if (!checklib::answerFile.opened()) checklib::finish(checklib::ResultCode::Fail, "no jury answer");
  tokens::compareTokens(flags);
}
