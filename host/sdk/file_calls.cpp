// The SDK's file functions (oapiOpenFile, the items, the scenario lines), the
// log's formatted line, and VESSEL's reader of the standard scenario lines, on the
// host's file layer (files/text_files.h, where the rules they keep are written).
//
// Items are written `NAME = VALUE`, scenario lines `  NAME VALUE` (two blanks, the
// indent of a vessel's lines in the simulator's scenario files), doubles with
// ten significant digits (FloatText), booleans as TRUE and FALSE.
#include "abi/plugin_abi.h"
#include "files/files.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace simhost;

namespace {

std::string Text(const char* s) { return s != nullptr ? s : ""; }

std::string VectorText(const VECTOR3& v) { return FloatText(v.x) + " " + FloatText(v.y) + " " + FloatText(v.z); }

void WriteItem(FILEHANDLE f, const char* item, const std::string& value) {
    WriteHostLine(f, Text(item) + " = " + value);
}

void WriteScenario(FILEHANDLE scn, const char* item, const std::string& value) {
    WriteHostLine(scn, "  " + Text(item) + " " + value);
}

// An item's value read as sscanf reads it: a number at its start is enough.
template <typename T>
bool ReadNumbers(FILEHANDLE f, char* item, const char* format, int count, T* a, T* b = nullptr, T* c = nullptr) {
    std::string value;
    if (!ReadItem(f, item, &value)) return false;
    T x{}, y{}, z{};
    if (std::sscanf(value.c_str(), format, &x, &y, &z) != count) return false;
    *a = x;
    if (b != nullptr) *b = y;
    if (c != nullptr) *c = z;
    return true;
}

}  // namespace

FILEHANDLE oapiOpenFile(const char* fname, FileAccessMode mode, PathRoot root) {
    return OpenHostFile(PathUnderRoot(root, fname), mode);
}

void oapiCloseFile(FILEHANDLE file, FileAccessMode) { CloseHostFile(file); }

void oapiWriteLine(FILEHANDLE file, char* line) { WriteHostLine(file, Text(line)); }

bool oapiReadItem_string(FILEHANDLE f, char* item, char* string) {
    std::string value;
    if (string == nullptr || !ReadItem(f, item, &value)) return false;
    // The simulator reads a line into a buffer of 256 characters: no value is longer.
    const std::size_t n = std::min<std::size_t>(value.size(), 255);
    std::memcpy(string, value.data(), n);
    string[n] = '\0';
    return true;
}

bool oapiReadItem_float(FILEHANDLE f, char* item, double& d) { return ReadNumbers(f, item, "%lf", 1, &d); }
bool oapiReadItem_int(FILEHANDLE f, char* item, int& i) { return ReadNumbers(f, item, "%d", 1, &i); }

bool oapiReadItem_bool(FILEHANDLE f, char* item, bool& b) {
    std::string value;
    if (!ReadItem(f, item, &value)) return false;
    for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (value.compare(0, 4, "TRUE") == 0) return b = true, true;
    if (value.compare(0, 5, "FALSE") == 0) return b = false, true;
    return false;
}

bool oapiReadItem_vec(FILEHANDLE f, char* item, VECTOR3& vec) {
    return ReadNumbers(f, item, "%lf %lf %lf", 3, &vec.x, &vec.y, &vec.z);
}

void oapiWriteItem_string(FILEHANDLE f, char* item, char* string) { WriteItem(f, item, Text(string)); }
void oapiWriteItem_float(FILEHANDLE f, char* item, double d) { WriteItem(f, item, FloatText(d)); }
void oapiWriteItem_int(FILEHANDLE f, char* item, int i) { WriteItem(f, item, std::to_string(i)); }
void oapiWriteItem_bool(FILEHANDLE f, char* item, bool b) { WriteItem(f, item, b ? "TRUE" : "FALSE"); }
void oapiWriteItem_vec(FILEHANDLE f, char* item, const VECTOR3& vec) { WriteItem(f, item, VectorText(vec)); }

bool oapiReadScenario_nextline(FILEHANDLE scn, char*& line) { return NextScenarioLine(scn, &line); }

void oapiWriteScenario_string(FILEHANDLE scn, char* item, char* string) { WriteScenario(scn, item, Text(string)); }
void oapiWriteScenario_int(FILEHANDLE scn, char* item, int i) { WriteScenario(scn, item, std::to_string(i)); }
void oapiWriteScenario_float(FILEHANDLE scn, char* item, double d) { WriteScenario(scn, item, FloatText(d)); }
void oapiWriteScenario_vec(FILEHANDLE scn, char* item, const VECTOR3& vec) {
    WriteScenario(scn, item, VectorText(vec));
}

extern "C" void SimhostSdk_oapiWriteLogV(const char* format, va_list args) {
    if (format == nullptr) return;
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    if (n >= 0) {
        std::vector<char> line(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        WriteLog(line.data());
    }
    va_end(again);
}

void oapiWriteLogV(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    SimhostSdk_oapiWriteLogV(format, args);
    va_end(args);
}

// The standard lines (STATUS, RPOS, RVEL, VROT, PRPLEVEL) set the vessel's state;
// any other line a module hands on is taken without effect (files/standard_lines.h).
void VESSEL::ParseScenarioLineEx(char* line, void* status) const { ParseStandardLine(GetHandle(), line, status); }
