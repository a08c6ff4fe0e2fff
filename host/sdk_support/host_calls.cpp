// Compiled in the host's C++ ABI: the module support's two calls of the host.
#include "module_support.h"

extern "C" void OrbiterSupportInitLib(HINSTANCE hModule) { InitLib(hModule); }
extern "C" int OrbiterSupportDate2Int(char* date) { return Date2Int(date); }
