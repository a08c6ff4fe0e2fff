// The scenario script, for the runner's two passes over it: every line is
// checked before the first one runs, then the lines run from the first. Each
// pass gets its own stream of the script from its first line (Lines). The name
// "-" is standard input.
#ifndef VARX_RUNNER_SCRIPT_SOURCE_H
#define VARX_RUNNER_SCRIPT_SOURCE_H

#include "script_lexer.h"

#include <istream>
#include <memory>
#include <string>

// The script, read as a regular file is twice, a line at a time (checked
// whole, then run), so that a script of any length takes the memory of its
// longest line; anything else (a pipe, a terminal, standard input) can be read
// only once, and is read whole.
class ScriptSource {
public:
    // False (with the reason) when it cannot be read.
    bool Open(const std::string& name, const std::string& path, std::string* why);
    // The script from its first line; null (errno set) when it cannot be opened again.
    std::unique_ptr<std::istream> Lines() const;

private:
    bool ReadWhole(std::istream& in, std::string* why);
    static bool Fail(std::string* why);
    std::string path_, text_;
    bool whole_ = false;
};

// A line's words as the output writes them, one blank between two.
std::string Words(const ScriptLine& line);

#endif
