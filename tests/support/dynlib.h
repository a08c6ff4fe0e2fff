// Loading a shared library by path in tests: the three loader calls behind one seam.
#ifndef VARX_TEST_DYNLIB_H
#define VARX_TEST_DYNLIB_H

#include <string>

namespace testsupport {

void* OpenLibrary(const std::string& path);
void* FindSymbol(void* library, const char* name);
void CloseLibrary(void* library);
std::string LastLoaderError();

}  // namespace testsupport

#endif
