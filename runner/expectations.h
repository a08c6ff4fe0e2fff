// Expectations: what a command of a script must print (expect COMMAND... =>
// WORDS...), compared word by word (their report for CI: junit_report.h).
//
// The words after "=>" are the printed lines' words, a "|" word between two
// lines. Two words are equal when their bytes are, or when both are numbers, or
// lists of numbers joined by "," (vectors, matrices), of equal value: so 0.5
// matches 0.500000. A last expected word ~TOL lets numbers differ by up to TOL.
#ifndef VARX_RUNNER_EXPECTATIONS_H
#define VARX_RUNNER_EXPECTATIONS_H

#include "command_context.h"

#include <string>
#include <vector>

// Empty when `printed` (lines of output) is what `expected` (the words after
// "=>") says; otherwise "expected ..., got ...". Throws ScriptError for a ~TOL
// that is no number.
std::string Mismatch(const std::string& printed, const std::vector<std::string>& expected);

#endif
