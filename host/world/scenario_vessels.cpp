// A vessel's block goes to its module through the world's vessel modules: its
// clbkSaveState writes between the block's first line and END, and a vessel
// made again reads the block's lines in its clbkLoadStateEx, which answers false
// where the END was, however much of the block the module reads. A bare vessel
// has the host write and read its standard lines.
#include "scenario_vessels.h"
#include "hostapp.h"
#include "host_files.h"
#include "host_platform.h"
#include "plugin_abi.h"
#include "plugin_host.h"
#include "scenario_state.h"

namespace simhost {

std::string SavedClass(OBJHANDLE vessel) { return VesselClass(vessel); }

void SaveVesselState(OBJHANDLE vessel, FILEHANDLE scn) {
    VESSEL2* module = VesselModuleInterface(vessel);
    if (module == nullptr) return WriteStandardLines(vessel, scn);
    // The module's object, and so its table of virtual functions, lies in its library.
    const void* library = LibraryOf(*reinterpret_cast<void* const*>(module));
    RunModuleCode(library, [&] { SimhostVesselSaveState(module, scn); });
}

OBJHANDLE MakeSavedVessel(const std::string& name, const std::string& className,
                          const std::vector<std::string>& lines, std::string* error) {
    struct Block {
        FILEHANDLE file;
        ~Block() { CloseHostFile(file); }
    } block{OpenLinesReader(lines)};
    return CreateSavedVessel(name, className, block.file, error);
}

}  // namespace simhost
