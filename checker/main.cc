// checker: compares a contestant's YES/NO answers with the jury's, line by
// line, and reports the verdict on standard error, in an optional result file
// and through the exit code.
#include "checker/yes_no.h"
#include "checklib/checklib.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  checklib::platform::startPlatform(argc, argv);
  checklib::startUp();
  checker::checkYesNoAnswers();
}
