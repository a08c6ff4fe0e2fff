/*
 * Keeps no files: opening one yields a null handle, and closing does nothing.
 */
#include "host_files.h"

namespace simhost {

FILEHANDLE OpenConfigFile(const std::string&) { return nullptr; }
void CloseConfigFile(FILEHANDLE) {}

}  // namespace simhost
