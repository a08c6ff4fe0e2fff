// A vessel's block goes to its module through the world's vessel modules: its
// clbkSaveState writes between the block's first line and END, and a vessel
// made again reads the block's lines in its clbkLoadStateEx, which answers false
// where the END was, however much of the block the module reads. A bare vessel
// has the host write and read its standard lines.
#include "scenarios.h"
#include "files/files.h"
#include "modules/modules.h"

namespace simhost {

std::string SavedClass(OBJHANDLE vessel) { return VesselClass(vessel); }

OBJHANDLE MakeSavedVessel(const std::string& name, const std::string& className,
                          const std::vector<std::string>& lines, std::string* error) {
    struct Block {
        FILEHANDLE file;
        ~Block() { CloseHostFile(file); }
    } block{OpenLinesReader(lines)};
    return CreateSavedVessel(name, className, block.file, error, nullptr, true);
}

}  // namespace simhost
