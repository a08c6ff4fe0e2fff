// Reading the numbers, words and paths of a script, and writing the words of the
// runner's output so that they read back as the same bytes.
//
// Every output word that the script language would read back unchanged is
// written as it is; any other (empty, or holding a blank, a quote, a backslash,
// '#', a control byte or a byte above 0x7E, the core's separator 0xBA among them,
// or beginning with '~', which expect reads as a tolerance) is written in double quotes with \xHH for the bytes that need it. So one result
// is one line and its fields never run into each other, whatever names and texts
// the modules use. Values themselves are written by the monitor's value texts.
#ifndef VARX_RUNNER_SCRIPT_VALUES_H
#define VARX_RUNNER_SCRIPT_VALUES_H

#include "Orbitersdk.h"

#include <string>
#include <vector>

// Each throws ScriptError naming `what` and the word when the word is not one.
// A decimal integer of the int range; with allowHex also 0x and hexadecimal digits.
int ParseInt(const std::string& word, const char* what, bool allowHex = false);
// A decimal integer from `min` to `max`.
long ParseIntIn(const std::string& word, const char* what, long min, long max);
// A finite decimal number (sign, digits, point, exponent), subnormals included.
double ParseNumber(const std::string& word, const char* what);
// true or false.
bool ParseBool(const std::string& word, const char* what);

// A word of the output, quoted and escaped when it has to be (above).
std::string OutputWord(const std::string& text);
// Output words made one line, a blank between each; the words are already quoted.
std::string Joined(const std::vector<std::string>& words);
// A text at the end of an output line: printable ASCII as it is, blanks
// included; the backslash and every other byte as \xHH.
std::string OutputLineText(const std::string& text);
// --exact's form of n doubles: each with %.17g, so that it reads back as the same
// bits, joined by ",".
std::string ExactText(const double* values, int n);
// A Sketchpad colour 0x00BBGGRR as #RRGGBB.
std::string ColourText(DWORD colour);

#endif
