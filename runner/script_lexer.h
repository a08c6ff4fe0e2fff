// The words of a scenario script.
//
// One command a line. Words are split on blanks (spaces and tabs); a '#' outside
// double quotes ends the line's words. Double quotes keep blanks and '#' inside a
// word and may open and close anywhere in it ("a b"c is the word `a bc`); "" is
// the empty word. \xHH, inside quotes or not, writes the byte HH (two hexadecimal
// digits), so any byte but zero can be written, the core's separator 0xBA too.
// A zero byte is refused, because every name and text is handed on as a C string
// that would silently end there. Any other backslash is an error, so that a
// mistyped escape never passes as literal text.
#ifndef VARX_RUNNER_SCRIPT_LEXER_H
#define VARX_RUNNER_SCRIPT_LEXER_H

#include <istream>
#include <string>
#include <vector>

struct ScriptLine {
    int number;                        // from 1
    std::vector<std::string> words;    // never empty
    std::vector<bool> quoted;          // each word's: written with a quote or \xHH (empty: none)
};

// The words of one line; throws ScriptError. With `quoted`, also whether each
// word was written with a quote or \xHH (expect's ~TOL is a bare word).
std::vector<std::string> SplitWords(const std::string& line, std::vector<bool>* quoted = nullptr);

// The lines of a script that hold words (CR LF line ends allowed), read one at a
// time, so that a script of any length takes the memory of its longest line.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& in) : in_(in) {}
    // The next line with words; false at the end (or when the stream fails:
    // Failed() tells). Throws ScriptError, with its line, for a line that cannot
    // be split.
    bool Next(ScriptLine* line);
    bool Failed() const { return in_.bad(); }

private:
    std::istream& in_;
    int number_ = 0;
};

#endif
