// Vessels of a class come with vessel modules (the world's part); until they are
// connected here, every vessel the host has is bare, and a block that names a
// class cannot be made.
#include "scenario_vessels.h"
#include "simworld.h"

namespace simhost {

std::string SavedClass(OBJHANDLE) { return ""; }

void SaveVesselState(OBJHANDLE, FILEHANDLE) {}

OBJHANDLE MakeSavedVessel(const std::string& name, const std::string& className, const std::vector<std::string>&,
                          std::string* error) {
    if (!className.empty()) {
        if (error) *error = "vessel " + name + " is of class " + className + ", and this host makes bare vessels only";
        return nullptr;
    }
    OBJHANDLE made = simCreateVessel(name.c_str());
    if (made == nullptr && error) *error = "the host made no vessel " + name + " (it has no room left)";
    return made;
}

}  // namespace simhost
