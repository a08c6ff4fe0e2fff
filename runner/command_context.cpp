// The unreadable page is mapped without any access and unmapped only with the
// context, so every objtype badaddr of a script hands the core the same address
// and it faults every time.
#include "command_context.h"
#include "script_error.h"
#include "script_values.h"

#include <sys/mman.h>
#include <unistd.h>

// Keeps the stream's address, so the stream must outlive the context.
CommandContext::CommandContext(std::ostream& out, std::string outputDir)
    : out_(&out), outputDir_(std::move(outputDir)) {}

CommandContext::~CommandContext() {
    if (unreadable_ != nullptr) munmap(unreadable_, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
}

void CommandContext::Print(const std::string& line) {
    // While Capture runs, the line is stored with no numbers, so an expectation has only its text
    // to go by.
    if (captured_ != nullptr) {
        captured_->push_back({line, {}});
        return;
    }
    *out_ << line << '\n' << std::flush;
}

void CommandContext::Print(const std::vector<ResultWord>& words) {
    ResultLine line;
    for (const ResultWord& w : words) {
        line.text += (line.text.empty() ? "" : " ") + w.text;
        // Added for each word, even with no numbers, so that numbers[i] belongs to word i.
        line.numbers.push_back(w.numbers);
    }
    if (captured_ != nullptr) {
        captured_->push_back(std::move(line));
        return;
    }
    // Nothing is being captured here, so the other overload writes to the stream.
    Print(line.text);
}

// The text may be rounded, but the numbers are the doubles themselves, with or without `exact`.
CommandContext::ResultWord CommandContext::NumbersWord(const double* values, int n, std::string shown) const {
    return {exact ? ExactText(values, n) : std::move(shown), std::vector<double>(values, values + n)};
}

varx::Client& CommandContext::Core() {
    // Asks Loaded and not Bind's result, since Bind may report a missing export for a core that
    // did load. After a failed load the next call tries again.
    if (!core_.Loaded()) {
        std::string why;
        core_.Bind(VNX_CORE_PATH, &why);   // a missing export fails only the commands that need it
        if (!core_.Loaded()) throw ScriptError("cannot load the core Modules/Varx2.dll: " + why);
    }
    return core_;
}

const void* CommandContext::UnreadableAddress() {
    if (unreadable_ == nullptr) {
        void* page = mmap(nullptr, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) throw ScriptError("cannot make an unreadable address");
        unreadable_ = page;
    }
    return unreadable_;
}

void CommandContext::NoteOpenedMfd(simhost::MfdAt at, const std::string& description) {
    lastMfd_ = at;
    lastMfdText_ = description;
}

std::optional<simhost::MfdAt> CommandContext::LastOpenMfd(std::string* description) const {
    // When nothing is open, `description` is left untouched.
    if (!lastMfd_ || !simhost::MfdIsOpen(*lastMfd_)) return std::nullopt;
    if (description != nullptr) *description = lastMfdText_;
    return lastMfd_;
}
