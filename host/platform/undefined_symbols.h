// Why a library did not load, in words an author can act on: every symbol it
// needs that nothing provides, by its source name, where the dynamic loader
// names only the first, still mangled.
//
// The library's file is read, not loaded: its undefined dynamic symbols (the
// weak ones may stay undefined) are each looked up in what the process
// provides and in the libraries it names as needed, which are loaded for the
// look-up when they are not already; C++ names are demangled.
#ifndef VARX_HOST_UNDEFINED_SYMBOLS_H
#define VARX_HOST_UNDEFINED_SYMBOLS_H

#include <string>
#include <vector>

namespace simhost {

// The undefined symbols of the library at `path`, demangled, in alphabetical
// order; empty when it has none or cannot be read.
std::vector<std::string> UndefinedSymbols(const std::string& path);

}  // namespace simhost

#endif
