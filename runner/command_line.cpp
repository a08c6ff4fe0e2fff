// The usage, --help's prose and the options' parsing (command_line.h).
#include "command_line.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

// Holds the fixed texts of the command line and turns the program's arguments into an Options.
// ParseOptions makes one pass over argv, keeps paths as typed and answers what it cannot accept
// with false, at times after a message on standard error. Absolute is a later step for the caller,
// since parsing knows no base directory. The two texts can be used from other sources only because
// command_line.h declares them extern first: a const array at namespace scope is otherwise private
// to its source file.
const char kUsage[] = "usage: varx-host [--tree DIR] [--log FILE] [--out DIR] [--keep-going] [--junit FILE]\n"
                      "                 [--timeout SECONDS] [--exact] [--stable] [--watch | --serve]\n"
                      "                 [--link-port PORT] SCENARIO\n"
                      "       varx-host --help\n"
                      "       varx-host --version\n";

// A raw literal, so that \xHH and the double quotes reach the reader as typed. The text must not
// contain a closing parenthesis directly followed by a double quote, which would end the literal
// there. Its lines are broken by hand, unlike the command descriptions, which CommandReference
// wraps itself.
const char kLanguage[] = R"(Runs the scenario script SCENARIO line by line on the stand-in host and prints
the results on standard output. SCENARIO may be any file, a pipe (/dev/stdin,
<(...)) or - for standard input. The host's working directory is the host tree
(the core at Modules/Varx2.dll, the monitor at Modules/Plugin/VarnexMFD.dll).
Every line is checked before the first one runs: its command, its number of
words, and every word that does not depend on the lines before. The script runs
in a child process, so that however it ends the run ends with a verdict: a
FILE:LINE: line on standard error (naming the module whose code was running,
if any), an exit status, and the --junit report.

Exit status:
  0  the script ran to its end and every expectation was met
  1  a failed expectation, or a refused line
  2  the command line, the script or the host tree cannot be used (also
     --serve with a live link that is not serving)
  3  a module crashed (SIGSEGV, a stack overflow, ...; a fault signal it
     raised or sent itself too), let an exception out, or ended the process
     (exit, _exit); also a crash of the runner itself
  4  --timeout: the script's lines took longer
  128+N  a signal N (SIGINT, SIGTERM, SIGHUP) stopped the script; stopping
     --watch or --serve that way ends as the script did

Options:
  --tree DIR   the host tree (default: the runner's own, bin/../orbiter); DIR
               gets links to whatever of that tree's libraries it lacks
  --log FILE   the host's log file (default: Orbiter.log in the host tree, or in
               the current directory where the tree cannot be written or is an
               installed kit's, which is then said on standard error)
  --out DIR    where mfd png writes (default: the current directory; made when
               missing)
  --keep-going a failed expect is reported and the script goes on; the run
               then ends with status 1
  --junit FILE writes a JUnit XML report however the run ends: a test case for
               each expectation, one with an error for the line the run died
               on, one skipped for the lines that did not run
  --timeout SECONDS
               one wall-clock limit for all the script's lines (not the time
               of --watch); the line running when it expires is reported
  --exact      doubles print with %.17g and matrices whole, so that every value
               reads back as the same bits
  --stable     mfd show prints an address the MFD draws by the script's name
               for it (or @1, @2, ...), so that two runs print the same bytes
  --watch      after the script, keep the MFD it opened last live in the
               terminal: M P N R F keys, 1-5 buttons, space one second of
               simulation time, q quit
  --serve      after the script, keep the simulation running in real time (60
               frames a second) until the runner is stopped (SIGINT, SIGTERM),
               for the live link's clients; then the simulation ends as usual.
               A link that said it is not serving (its port taken, say) leaves
               nothing to serve: the run ends with status 2 when the script has
  --link-port PORT
               the live link's port (0: a free one), for the VarnexLink plug-in
               a script loads (it reads VARNEX_LINK_PORT, set so); once the
               link serves, standard error gets the line
               live link: http://127.0.0.1:PORT/
               and when it cannot, live link: not serving: REASON

The script: one command a line; '#' starts a comment; words are split on blanks;
double quotes keep blanks (and '#') in a word, "" is the empty word; \xHH writes
the byte HH anywhere in a word (\x5C a backslash, \x22 a quote, \xBA the core's
separator; \x00 cannot be written).

Values: TYPE is int bool double vector matrix3 matrix4 handle text struct
oldstruct. Numbers are decimal (three for a vector, nine and sixteen for the
matrices, row by row); bool is true or false; a handle is an object's name or
null; a text is one word; struct and oldstruct take a label, for which the
runner keeps a block of memory of its own and passes its address (null: the
null address). VESSEL arguments of the core's calls are any object's name or
null; the name of a deleted object stands for its stale handle.

Output: one line a result. Values print as the monitor lists them (a matrix as
its first row and "..."), a handle as its object's name or null, a structure
address as its label or null. A word that would not read back as itself (empty,
with blanks, quotes, '#', a backslash or bytes outside printable ASCII) prints
in double quotes with \xHH escapes. mfd show prints the drawn text last and as
drawn, but for a backslash and bytes outside printable ASCII, written \xHH.

)";

// Works on the text alone, so the file need not exist and symbolic links are not resolved:
// out/../a.png under /work becomes /work/a.png. An absolute path comes back untouched, not even
// normalized. An empty path counts as relative and gives the base with a trailing slash, so an
// option left unset has to be told apart before the call.
std::string Absolute(const std::string& path, const std::string& base) {
    std::filesystem::path p(path);
    return p.is_absolute() ? path : (std::filesystem::path(base) / p).lexically_normal().string();
}

// Fields are written as the words are read, so after false *o may be partly filled; a repeated
// option keeps its last value. *help is only ever set to true here, so the caller must start it at
// false. A missing value, a second scenario or no scenario returns false without a message.
bool ParseOptions(int argc, char** argv, Options* o, bool* help) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the word after the option whatever it looks like, even one that starts with a
        // dash, and moves i past it so that the loop does not read it again as an option.
        auto value = [&](std::string* field) {
            if (i + 1 >= argc) return false;
            *field = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") *help = true;
        else if (arg == "--watch") o->watch = true;
        else if (arg == "--serve") o->serve = true;
        else if (arg == "--link-port") {
            if (!value(&o->linkPort)) return false;
            const std::string& p = o->linkPort;
            // The order matters: std::stoi throws on text without digits and on numbers too large
            // for an int, so it only sees one to five digits. 65535 passes and 65536 is refused.
            // An empty value is refused too, which leaves an empty linkPort to mean that the
            // option was not given, as distinct from port 0.
            if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(p) > 65535) {
                std::cerr << "varx-host: --link-port takes a port from 0 to 65535, not " << p << '\n';
                return false;
            }
        }
        else if (arg == "--keep-going") o->keepGoing = true;
        else if (arg == "--exact") o->exact = true;
        else if (arg == "--stable") o->stable = true;
        else if (arg == "--junit") { if (!value(&o->junit)) return false; }
        else if (arg == "--tree") { if (!value(&o->tree)) return false; }
        else if (arg == "--log") { if (!value(&o->log)) return false; }
        else if (arg == "--out") { if (!value(&o->out)) return false; }
        else if (arg == "--timeout") {
            std::string seconds;
            char* end = nullptr;
            if (!value(&seconds)) return false;
            o->timeout = std::strtod(seconds.c_str(), &end);
            // *end is the first character strtod did not use, so 1.5 passes and 5s does not.
            // Writing !(x > 0) instead of x <= 0 also refuses nan, for which both comparisons are
            // false; inf falls to the upper limit. Since 0 is refused, a timeout of 0 in Options
            // means none was given.
            if (seconds.empty() || *end != '\0' || !(o->timeout > 0) || o->timeout > 1e9) {
                std::cerr << "varx-host: --timeout takes a number of seconds above 0, not " << seconds << '\n';
                return false;
            }
        }
        else if (arg.size() > 1 && arg[0] == '-') {
            // Must stay below the known options. A lone dash is too short for this test and goes
            // on to become the scenario, which stands for standard input.
            std::cerr << "varx-host: unknown option " << arg << '\n';
            return false;
        }
        else if (o->scenario.empty()) o->scenario = arg;
        else return false;
    }
    // Tested after the loop, so that the order of the two options does not matter.
    if (o->watch && o->serve) {
        std::cerr << "varx-host: --watch and --serve exclude each other\n";
        return false;
    }
    return *help || !o->scenario.empty();
}
