// Reading the script for its two passes (script_source.h).
#include "script_source.h"

#include "script_values.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include <sys/stat.h>

// A regular file only has its path kept, for Lines to open afresh at each pass; "-" and anything
// else is drained into text_ here.
bool ScriptSource::Open(const std::string& name, const std::string& path, std::string* why) {
    if (name == "-") return ReadWhole(std::cin, why);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return Fail(why);
    path_ = path;
    if (S_ISREG(st.st_mode)) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(why);
    return ReadWhole(in, why);
}

std::unique_ptr<std::istream> ScriptSource::Lines() const {
    // Tests whole_, not whether text_ is empty, so an empty pipe still yields a stream, one
    // without lines.
    if (whole_) return std::make_unique<std::istringstream>(text_);
    auto in = std::make_unique<std::ifstream>(path_, std::ios::binary);
    if (!*in) return nullptr;
    return in;
}

bool ScriptSource::ReadWhole(std::istream& in, std::string* why) {
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Fail(why);
    text_ = text.str();
    whole_ = true;
    return true;
}

// Reads errno, so call it before anything else can change that.
bool ScriptSource::Fail(std::string* why) {
    *why = std::strerror(errno);
    return false;
}

std::string Words(const ScriptLine& line) {
    std::string text;
    // An empty word comes back as a quoted pair, so text is empty only before the first word.
    for (const std::string& w : line.words) text += (text.empty() ? "" : " ") + OutputWord(w);
    return text;
}
