// What the rest of the stand-in host needs of its file layer (host_files.cpp):
// the files that the SDK's read and write functions work on.
#ifndef VARX_HOST_HOST_FILES_H
#define VARX_HOST_HOST_FILES_H

#include "Orbitersdk.h"

#include <string>

namespace simhost {

// A configuration file of the host tree opened for reading with the SDK's item
// functions (oapiReadItem_*); a file that is not there reads as an empty one.
FILEHANDLE OpenConfigFile(const std::string& pathInTree);
void CloseConfigFile(FILEHANDLE file);

}  // namespace simhost

#endif
