// The JUnit XML report of a run (--junit), which a CI system reads as the truth
// about it, however the run ended.
//
// Every expectation is a test case (a <failure> when it failed). A run that
// died (a refused line, a module's crash, throw or exit, a timeout) has one test
// case more, for the line it died on, with an <error>. The lines that never ran
// are one test case marked <skipped>, whose message gives their count. Every
// name and message is well-formed XML 1.0 whatever its bytes: markup is
// escaped, and bytes that are not UTF-8, or characters XML does not allow, are
// written as U+FFFD.
#ifndef VARX_RUNNER_JUNIT_REPORT_H
#define VARX_RUNNER_JUNIT_REPORT_H

#include <string>
#include <vector>

struct JunitCase {
    int line;
    std::string command;   // the line's words, as the script has them
    std::string failure;   // empty: met
};

struct JunitRun {
    std::string script;              // the script's name, as given
    std::vector<JunitCase> cases;    // the expectations, in the order they ran
    bool died = false;               // the run ended on `deathLine` with `death`
    int deathLine = 0;
    std::string deathCommand, death;
    int notRun = 0;                  // the script lines that never started
};

// `text` as XML character data or attribute text.
std::string XmlText(const std::string& text);

std::string JunitXml(const JunitRun& run);

// Writes the report beside `path` and renames it into place, so a reader never
// sees half a report or the previous run's. False (with the reason) when it
// cannot; the previous file is then removed, never left to pass for this run's.
bool WriteJunit(const std::string& path, const JunitRun& run, std::string* why);

#endif
