// A vessel class's file, as the simulator finds and reads it.
//
// A class CLASS has its file at Config/Vessels/CLASS.cfg, else Config/CLASS.cfg
// of the host tree; a class with neither is no class at all. Its `Module = DLL`
// names the module that makes the class's vessels, Modules/DLL.dll; without that
// line the class's vessels are plain VESSELs. After the module's
// clbkSetClassCaps (which reads the same file), the file's generic capabilities
// apply to every vessel of the class (ApplyClassCaps).
//
// Invariants:
//  - A class name and a Module name are paths inside their folders: a name with
//    a `..` part, or an absolute one, is refused, so that a scenario's text can
//    choose no file outside Config/ or Modules/. Backslashes are slashes.
//  - A name is found as a case-blind file system finds it: the exact spelling
//    first, else the one file of the folder whose name differs only in case.
//  - What the model has (mass, size, the first tank, the main, retro and hover
//    groups, the attitude groups' thrusters, the default Isp) is set; the rest
//    is recorded on the vessel under the kinds the SDK's own setters record
//    (drag coefficients, cross sections, mesh, dock, ...), so `recorded` shows it.
#ifndef VARX_HOST_CLASS_FILES_H
#define VARX_HOST_CLASS_FILES_H

#include "Orbitersdk.h"

#include <string>
#include <vector>

namespace simhost {

struct ClassFile {
    std::string path;                  // relative to the host tree; empty: the class has none
    std::vector<std::string> looked;   // the paths looked at, in order
};

// The class's file. False, with the reason, for a class name that is no path
// inside Config/ (the file not found is no failure: `path` is empty).
bool FindClassFile(const std::string& className, ClassFile* found, std::string* error);
// The path in the tree of the module that the file's Module line names
// (Modules/DLL.dll, as a case-blind file system finds it); empty without the
// line. False, with the reason, for a name that leads outside Modules/.
bool ClassModulePath(FILEHANDLE cfg, std::string* modulePath, std::string* error);
// The file at `path` (relative to the host tree) as a case-blind file system
// finds it: `path` itself when it is there, else the one whose every part
// differs from it only in case; empty when there is none.
std::string FindIgnoringCase(const std::string& path);

// The file's generic capabilities applied to the vessel (see above). `cfgPath`
// is the file's path, for the lists (BEGIN_DOCKLIST, BEGIN_ATTACHMENT) that
// are no items.
void ApplyClassCaps(OBJHANDLE vessel, FILEHANDLE cfg, const std::string& cfgPath);

}  // namespace simhost

#endif
