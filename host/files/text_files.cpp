// A HostFile either reads (all its lines taken at open, and a cursor for the
// scenario reader) or writes (a C stream, or none when the file could not be
// opened); a reader never writes and a writer never reads.
#include "text_files.h"
#include "files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace simhost {
namespace {

struct HostFile {
    bool reading = false;
    std::vector<std::string> lines;
    std::size_t next = 0;        // the scenario reader's next line
    // Held as chars rather than a string so that the caller gets a writable buffer; changing it
    // leaves the stored lines as they were.
    std::vector<char> handedOut;  // the line it handed out last
    std::FILE* out = nullptr;
};

HostFile* FileOf(FILEHANDLE file) { return static_cast<HostFile*>(file); }

const char* FolderOf(PathRoot root) {
    switch (root) {
    case ROOT: return "";
    case CONFIG: return "Config/";
    case SCENARIOS: return "Scenarios/";
    case TEXTURES: return "Textures/";
    case TEXTURES2: return "Textures2/";
    case MESHES: return "Meshes/";
    case MODULES: return "Modules/";
    }
    return "";
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Works on the half-open range from..to. The default end is clamped to the size, and a range of
// blanks alone gives an empty string; from must not exceed the size, or substr throws.
std::string Trimmed(const std::string& s, std::size_t from = 0, std::size_t to = std::string::npos) {
    to = std::min(to, s.size());
    while (from < to && Blank(s[from])) ++from;
    while (to > from && Blank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

bool SameIgnoringCase(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    // Equal lengths are settled first, so the loop can index both texts by the same i.
    if (a.size() != n) return false;
    // The casts matter: tolower is undefined for a negative char, which a byte above 127 can be.
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The block's end: END as the line's first word.
bool EndsBlock(const std::string& line) {
    if (line.size() < 3) return false;
    const std::string word = line.substr(0, 3);
    // The fourth character keeps longer words apart: "END x" ends the block, "ENDING" does not.
    return SameIgnoringCase(word, "END") && (line.size() == 3 || Blank(line[3]));
}

HostFile* NewReader(std::vector<std::string> lines) {
    auto* f = new HostFile;
    f->reading = true;
    f->lines = std::move(lines);
    return f;
}

}  // namespace

std::string PathUnderRoot(PathRoot root, const char* fname) {
    std::string path = std::string(FolderOf(root)) + (fname != nullptr ? fname : "");
    // Runs over the joined path, so CONFIG with `A\B.cfg` gives `Config/A/B.cfg`; a null fname
    // leaves the folder alone.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

FILEHANDLE OpenHostFile(const std::string& path, FileAccessMode mode, std::string* error) {
    if (mode == FILE_OUT || mode == FILE_APP) {
        auto* f = new HostFile;
        f->reading = false;
        f->out = std::fopen(path.c_str(), mode == FILE_OUT ? "w" : "a");
        if (f->out == nullptr) {
            // Taken before the log call, which could change errno.
            const std::string why = std::strerror(errno);
            WriteLog(("The host could not open " + path + " for writing: " + why).c_str());
            if (error) *error = "cannot write " + path + ": " + why;
        }
        // Returned even when fopen failed: WriteHostLine then drops its lines, and the handle
        // still has to be closed to free it.
        return f;
    }
    // Binary mode keeps line ends untranslated on every platform, so the loop strips the carriage
    // return itself.
    std::ifstream in(path, std::ios::binary);
    if (!in && mode == FILE_IN_ZEROONFAIL) return nullptr;
    std::vector<std::string> lines;
    // A stream that failed to open yields no line here, which makes the empty reader of FILE_IN.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return NewReader(std::move(lines));
}

FILEHANDLE OpenLinesReader(std::vector<std::string> lines) { return NewReader(std::move(lines)); }

void CloseHostFile(FILEHANDLE file) {
    HostFile* f = FileOf(file);
    if (f == nullptr) return;
    if (f->out != nullptr) std::fclose(f->out);
    delete f;
}

FILEHANDLE OpenConfigFile(const std::string& pathInTree) { return OpenHostFile(pathInTree, FILE_IN); }
void CloseConfigFile(FILEHANDLE file) { CloseHostFile(file); }

bool ReadItem(FILEHANDLE file, const char* item, std::string* value) {
    HostFile* f = FileOf(file);
    if (f == nullptr || !f->reading || item == nullptr) return false;
    const std::string name = Trimmed(item);
    for (const std::string& line : f->lines) {
        const std::size_t comment = line.find(';');
        const std::size_t equals = line.find('=');
        // Without a `;`, comment is npos, the largest value, so the test passes. In `Mass = 12 ;
        // kg`, equals is 5 and comment 10: the name comes from 0..5, the value from 6..10, giving
        // "12".
        if (equals == std::string::npos || equals > comment) continue;
        if (!SameIgnoringCase(Trimmed(line, 0, equals), name.c_str())) continue;
        *value = Trimmed(line, equals + 1, comment);
        return true;
    }
    return false;
}

bool NextScenarioLine(FILEHANDLE file, char** line) {
    HostFile* f = FileOf(file);
    if (f == nullptr || !f->reading || f->next >= f->lines.size()) return false;
    // The cursor moves before the END test, so a call after that false goes on with the line
    // behind END. ReadItem leaves the cursor alone.
    const std::string text = Trimmed(f->lines[f->next++]);
    if (EndsBlock(text)) return false;
    f->handedOut.assign(text.begin(), text.end());
    // Ends the C string; a blank line is thus handed out as an empty text with true.
    f->handedOut.push_back('\0');
    *line = f->handedOut.data();
    return true;
}

void WriteHostLine(FILEHANDLE file, const std::string& line) {
    HostFile* f = FileOf(file);
    // A reader's stream is null too, so this one test covers both kinds of handle.
    if (f == nullptr || f->out == nullptr) return;
    std::fputs(line.c_str(), f->out);
    std::fputc('\n', f->out);
}

std::string FloatText(double d) {
    char text[64];
    // 1234567.891234 becomes "1234567.891", and 0.1 stays "0.1"; the longest result is far below
    // 64 characters.
    std::snprintf(text, sizeof text, "%.10g", d);
    return text;
}

}  // namespace simhost
