// varx-host's command line: the usage, the --help prose that comes before the
// command reference, and the options as parsed.
//
// Parsing only reads the words: it opens no file and checks no path. Paths are
// kept as the caller wrote them, relative to the caller's directory; main makes
// them absolute (Absolute) before the host works in its tree.
#ifndef VARX_RUNNER_COMMAND_LINE_H
#define VARX_RUNNER_COMMAND_LINE_H

#include <string>

extern const char kUsage[];
// --help's text between the usage and the command reference.
extern const char kLanguage[];

// `path` under `base`, normalized, when it is relative; else `path` itself.
std::string Absolute(const std::string& path, const std::string& base);

struct Options {
    std::string scenario, tree, log, out, junit;
    double timeout = 0;
    bool watch = false;
    bool serve = false;
    std::string linkPort;
    bool keepGoing = false;
    bool exact = false;
    bool stable = false;
};

// False when the command line is not one; *help set for --help.
bool ParseOptions(int argc, char** argv, Options* o, bool* help);

#endif
