// The SDK's header under the lower-case name that sources written for the
// simulator include (Windows does not tell the two apart; Linux does). Kept
// beside the kit's windows.h, out of the Windows builds' include path, where the
// two names would be one file.
#include "../Orbitersdk.h"
