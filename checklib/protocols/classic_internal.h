// What the classic protocol decides, as plain functions, so that it can be
// tested without ending a process.
#ifndef CHECKLIB_PROTOCOLS_CLASSIC_INTERNAL_H_
#define CHECKLIB_PROTOCOLS_CLASSIC_INTERNAL_H_

#include <array>
#include <string_view>

#include "checklib/verdict/finish_internal.h"  // Verdict
#include "textutil/judge_texts.h"              // ResultText

namespace checklib {

// The outcome words of the XML result form, by result number.
inline constexpr std::array<std::string_view, 8> outcomeNames = {
    "accepted",       "wrong-answer",        "presentation-error", "fail",
    "run-time-error", "time-limit-exceeded", "compilation-error",  "security-violation"};

int exitCodeFor(ResultCode reported, bool resultFileNamed);

// The whole result file for a verdict, in the plain or the XML form.
void formatResultFile(ResultText& file, const Verdict& verdict, bool xml,
                      TextEncoding encoding = TextEncoding::Cp866);

}  // namespace checklib

#endif  // CHECKLIB_PROTOCOLS_CLASSIC_INTERNAL_H_
