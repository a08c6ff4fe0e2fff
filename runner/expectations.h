// Expectations: what a command of a script must print (expect COMMAND... =>
// WORDS...), compared word by word (their report for CI: junit_report.h).
//
// The words after "=>" are the printed lines' words, a "|" word between two
// lines. A printed number compares with the double the command had, not with
// its text, whatever --exact says: an expected number matches what rounds to it
// at the digits it is written with, to six decimals at least (0.333333 matches
// 1/3, 1e-7 matches 1.04e-7 and not 2e-7, 0 is 0.000000), or, after a last word
// ~TOL, what lies within TOL of it (~TOL%: within TOL percent of it). A number
// that is no finite one is written as the output writes it, inf, -inf, nan or
// -nan (in any case), and matches only itself (any NaN a NaN); no tolerance
// lets a finite number match one, nor reaches past the largest double. A vector or a matrix is written as its numbers, as words
// or joined by "," (1 2 3 or 1,2,3), compared element by element, the message
// naming the first that differs; its printed form, the first row and "...",
// compares the first row. Other words compare by their bytes.
#ifndef VARX_RUNNER_EXPECTATIONS_H
#define VARX_RUNNER_EXPECTATIONS_H

#include "command_context.h"

#include <string>
#include <vector>

// Throws ScriptError for a ~TOL of `expected` (the words after "=>") that is no
// number. A last word ~TOL is a tolerance when written bare: with `lastQuoted`
// (written with a quote or \xHH, as the output writes a word beginning with ~)
// it is a word like any other.
void CheckExpected(const std::vector<std::string>& expected, bool lastQuoted);
// Empty when `printed` (lines of output) is what `expected` says; otherwise
// "expected ..., got ..." (and ": m23 is 6.5, not 6" when one number differs).
// Throws ScriptError for a ~TOL that is no number.
std::string Mismatch(const std::vector<CommandContext::ResultLine>& printed, const std::vector<std::string>& expected,
                     bool lastQuoted);

#endif
