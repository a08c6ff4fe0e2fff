// A core that breaks its contract in the ways the runner must notice rather than
// print as results: it writes past a buffer's capacity, reports a text far
// larger than any real one, and hands out log entries without moving the
// cursor on. It exports only those three functions, so every other call meets a
// missing export.
#include "Varx2.h"

#include <cstring>

extern "C" {

// The version text, written whatever the capacity.
VNX_API bool VnxGet_ver_v1(const char*, char* buffer, unsigned int* size) {
    std::strcpy(buffer, "Varx v2.1 - Apr  8 2018");
    *size = 24;
    return true;
}

VNX_API bool VnxGet_c_str_v1(const char*, const char*, const char*, char*, unsigned int* size, OBJHANDLE) {
    *size = 1u << 30;
    return true;
}

VNX_API bool VnxGet_log_v1(char* kind, char*, unsigned int* requesterSize, char*, unsigned int* moduleSize, char*,
                           unsigned int* variableSize, char*, unsigned int* vesselSize, bool* success, int*,
                           const char*, bool) {
    *kind = 'P';
    *requesterSize = *moduleSize = *variableSize = *vesselSize = 1;
    *success = true;
    return true;
}

}
