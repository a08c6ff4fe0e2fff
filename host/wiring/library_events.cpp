// The one definition of a library's going (modules/modules.h): the instruments
// let go of what the library's code registered, its open MFDs while the code is
// still mapped and its modes once it is gone. Keeps no state.
#include "instruments/instruments.h"
#include "modules/modules.h"

namespace simhost {
namespace events {

void LibraryClosing(const void* library) { CloseMfdsOfLibrary(library); }

void LibraryClosed(const void* library) { DropModesOfLibrary(library); }

}  // namespace events
}  // namespace simhost
