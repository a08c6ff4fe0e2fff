// The module support's calls into the host. The host's InitLib and Date2Int are
// not in the SDK's public headers: only the module support declares them.
// host_calls.cpp, the one file that names them, is compiled in the host's C++
// ABI; the rest of the module support reaches them through the C-linkage pair.
#ifndef ORBITER_MODULE_SUPPORT_H
#define ORBITER_MODULE_SUPPORT_H

#include "OrbiterAPI.h"

// Registers a loaded module's instance with the host (the host writes the
// module's line to its log and calls its InitModule).
OAPIFUNC void InitLib(HINSTANCE hModule);
// The host's version number of a date text such as "Aug 30 2010".
OAPIFUNC int Date2Int(char* date);

extern "C" {
void OrbiterSupportInitLib(HINSTANCE hModule);
int OrbiterSupportDate2Int(char* date);
}

#endif
