// The one way a script fails: a message for the script's author, and the line it
// concerns (0 until the runner knows it). The runner reports it as FILE:LINE and
// stops; whatever the script had done stays done, but the exit status says that
// the script did not run to its end.
#ifndef VARX_RUNNER_SCRIPT_ERROR_H
#define VARX_RUNNER_SCRIPT_ERROR_H

#include <stdexcept>
#include <string>

class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& message, int lineNumber = 0)
        : std::runtime_error(message), line(lineNumber) {}
    int line;
};

// Words that do not fit their command's usage, thrown by a command's check: the
// command table puts the usage line before the reason ("usage: place VESSEL X
// Y Z [VX VY VZ] [REF] (VX VY VZ go together)"), or gives the usage line alone
// when there is no reason.
class UsageError : public ScriptError {
public:
    explicit UsageError(const std::string& reason = "") : ScriptError(reason) {}
};

#endif
