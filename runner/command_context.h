// CommandContext: what the commands of one script share while it runs.
//
// The runner is the host program: it makes the simulation's objects, loads
// modules, runs the simulation and works the MFDs through the host's control
// API, and it calls the core's exports itself on behalf of whatever module a
// command names, through the same run-time binding an add-on module uses. The
// context holds what lives from one line to the next: the names the script
// gave, the core once bound, the MFD `mfd open` opened last and the output.
//
// Results go to the output stream, one line per result, as they come. A command
// that cannot do what it says throws ScriptError, which ends the script.
#ifndef VARX_RUNNER_COMMAND_CONTEXT_H
#define VARX_RUNNER_COMMAND_CONTEXT_H

#include "hostapp.h"
#include "script_names.h"
#include "varx_client.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// A command's words after its name.
using Args = std::vector<std::string>;

class CommandContext {
public:
    // Results go to `out`; PNG files named by relative paths are written under
    // `outputDir` (the directory the runner was started in, unless told otherwise).
    CommandContext(std::ostream& out, std::string outputDir);
    ~CommandContext();
    CommandContext(const CommandContext&) = delete;
    CommandContext& operator=(const CommandContext&) = delete;

    // A word of a result line and the numbers it stands for, as the command had
    // them rather than as they print (a double's one, a vector's three, a
    // matrix's nine or sixteen, also when it prints only the first row): an
    // expectation compares these.
    struct ResultWord {
        std::string text;              // an output word, quoted already
        std::vector<double> numbers;   // none: a word that stands for no number
    };
    // A result line as an expectation takes it: its text, and for each of its
    // words the numbers it stands for (`numbers` empty: none given).
    struct ResultLine {
        std::string text;
        std::vector<std::vector<double>> numbers;
    };

    // One result line, flushed at once, so that it is out before the next line
    // runs, whatever that line does to the process.
    void Print(const std::string& line);
    // One result line of words that stand for numbers.
    void Print(const std::vector<ResultWord>& words);
    // The word of n doubles: --exact's text of them, else `shown` (the
    // monitor's), with the doubles themselves.
    ResultWord NumbersWord(const double* values, int n, std::string shown) const;
    // What `run` prints, taken instead of printed (expect compares it).
    template <typename Run>
    std::vector<ResultLine> Capture(Run run) {
        std::vector<ResultLine> taken;
        std::vector<ResultLine>* was = captured_;
        captured_ = &taken;
        try {
            run();
        } catch (...) {
            captured_ = was;
            throw;
        }
        captured_ = was;
        return taken;
    }

    // The expectations of the run (expect), for the summary and --junit.
    struct Expectation {
        int line;
        std::string command;
        std::string failure;   // empty: met
    };
    std::vector<Expectation>& Expectations() { return expectations_; }
    const std::vector<Expectation>& Expectations() const { return expectations_; }
    // With --keep-going a failed expectation is noted and the script goes on:
    // `report` gets its message (FILE:LINE: expected ..., got ...).
    bool keepGoing = false;
    std::function<void(const std::string& failure)> report;
    void ReportFailure(const std::string& failure) {
        if (report) report(failure);
    }
    // The script line that runs now (for the expectations).
    int currentLine = 0;
    // --exact: doubles with %.17g and matrices whole; --stable: addresses an
    // MFD draws by their names (ScriptNames).
    bool exact = false;
    bool stable = false;
    // The core, loaded on first use from the host tree, so that a script that
    // never calls it runs without one.
    varx::Client& Core();
    // An address that faults when it is read (objtype badaddr), made on first use.
    const void* UnreadableAddress();

    // mfd open notes each MFD it opens, for --watch; `description` names it.
    void NoteOpenedMfd(simhost::MfdAt at, const std::string& description);
    // The MFD most recently opened by `mfd open` that is still open.
    std::optional<simhost::MfdAt> LastOpenMfd(std::string* description) const;

    const std::string& OutputDir() const { return outputDir_; }
    ScriptNames& Names() { return names_; }

private:
    std::ostream* out_;
    std::vector<ResultLine>* captured_ = nullptr;   // while Capture runs
    std::vector<Expectation> expectations_;
    std::string outputDir_;
    ScriptNames names_;
    varx::Client core_;
    std::optional<simhost::MfdAt> lastMfd_;
    std::string lastMfdText_;
    void* unreadable_ = nullptr;   // one page, never readable
};

#endif
