// Vessels made by a vessel module, or of a class without one, and the
// callbacks the host calls on them.
//
// A vessel of a class CLASS is made as in the simulator: its class file
// (files/class_files.h: Config/Vessels/CLASS.cfg, else Config/CLASS.cfg) names
// its module by its Module line, whose ovcInit makes the vessel's interface;
// without the line, or when the module does not load (which the log says), the
// vessel is a plain VESSEL of that class. A class without a file is refused,
// naming both paths looked at, before anything is made. A class named by a
// module's path (with a slash, or ending .dll) is that module, whose class name
// is its file name without .dll and whose class file, when there is one, is
// found as that name's. Then clbkSetClassCaps with the class file (a VESSEL2 or
// later), then the file's generic capabilities for every vessel of the class.
//
// ovcInit's interface is what oapiGetVesselInterface answers from then on. The
// host calls a VESSEL2's callbacks only when its constructor raised the VESSEL
// part's version (VesselRecordAccess), and ovcExit exactly once per ovcInit:
// when the vessel is deleted, or at the host's teardown (ShutDown), since here
// vessels outlive simulations. Its visual is made right after clbkPostCreation
// (clbkVisualCreated) and goes before ovcExit (clbkVisualDestroyed). What a
// module lets out of its code is reported as a ModuleError naming it.
#include "plugins.h"
#include "abi/plugin_abi.h"
#include "files/files.h"
#include "platform/platform.h"
#include "world/world.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace simhost {
namespace {

struct VesselClassRecord {
    std::string name;   // GetClassName's answer: a buffer that stays put
    const VesselLibrary* library;   // null: its vessels are plain VESSELs
    std::string cfgPath;   // its class file in the tree; empty: none
};

struct ModuleVessel {
    OBJHANDLE handle;
    VesselClassRecord* cls;
    VESSEL* vessel;   // ovcInit's answer; null: a plain VESSEL of a class without a module
    VESSEL2* callbacks;   // null: a plain VESSEL, whose callbacks the host never calls
};

struct VesselModules {
    std::vector<std::unique_ptr<VesselClassRecord>> classes;
    std::vector<ModuleVessel> vessels;   // in creation order
};

VesselModules& Modules() {
    static auto* state = new VesselModules;
    return *state;
}

const ModuleVessel* Find(OBJHANDLE h) {
    for (const ModuleVessel& v : Modules().vessels)
        if (v.handle == h) return &v;
    return nullptr;
}

bool EndsWithDll(const std::string& className) {
    const std::string ext = ".dll";
    return className.size() >= ext.size() && className.compare(className.size() - ext.size(), ext.size(), ext) == 0;
}

bool IsModulePath(const std::string& className) {
    return className.find_first_of("/\\") != std::string::npos || EndsWithDll(className);
}

VesselClassRecord* Remembered(const std::string& name, const VesselLibrary* library, const std::string& cfgPath) {
    VesselModules& m = Modules();
    for (const auto& c : m.classes)
        if (c->name == name && c->library == library && c->cfgPath == cfgPath) return c.get();
    m.classes.push_back(std::make_unique<VesselClassRecord>(VesselClassRecord{name, library, cfgPath}));
    return m.classes.back().get();
}

// The class a module's path names: that module, and the class file of its name
// when there is one.
VesselClassRecord* ModuleClass(const std::string& modulePath, std::string* error) {
    std::string path = modulePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    const VesselLibrary* library = LoadVesselLibrary(path, error);
    if (library == nullptr) return nullptr;
    const std::string name = std::filesystem::path(library->path).stem().string();
    ClassFile file;
    if (!FindClassFile(name, &file, nullptr)) file.path.clear();
    return Remembered(name, library, file.path);
}

// A name with a slash is a class in a folder of Config/ when it has a class
// file there, else a module's path; one ending .dll is always a module's path.
VesselClassRecord* ClassOf(const std::string& className, bool byClassFile, std::string* error) {
    ClassFile file;
    const bool found = FindClassFile(className, &file, nullptr) && !file.path.empty();
    if (!byClassFile && IsModulePath(className) && !(found && !EndsWithDll(className)))
        return ModuleClass(className, error);
    if (!FindClassFile(className, &file, error)) return nullptr;
    if (file.path.empty()) {
        if (error) *error = "no class " + className + ": neither " + file.looked[0] + " nor " + file.looked[1] + " is there";
        return nullptr;
    }
    std::string modulePath;
    FILEHANDLE cfg = OpenConfigFile(file.path);
    const bool named = ClassModulePath(cfg, &modulePath, error);
    CloseConfigFile(cfg);
    if (!named) {
        if (error) *error = file.path + ": " + *error;
        return nullptr;
    }
    const VesselLibrary* library = nullptr;
    if (!modulePath.empty()) {
        std::string why;
        library = LoadVesselLibrary(modulePath, &why);
        if (library == nullptr)
            WriteLog(("Vessel class " + className + " (" + file.path + "): its module did not load, its vessels are "
                      "plain VESSELs: " + why).c_str());
    }
    return Remembered(className, library, file.path);
}

// Every vessel module's callback, over a copy of the list (a callback may make a vessel).
template <typename Call>
void EachVessel(Call call) {
    const std::vector<ModuleVessel> vessels = Modules().vessels;
    for (const ModuleVessel& v : vessels)
        if (v.callbacks != nullptr && Find(v.handle) != nullptr)
            RunModuleCode(v.cls->library->library, [&] { call(v.callbacks); });
}

// The vessel's module lets go of it; the entry is gone before its code runs.
void Exit(OBJHANDLE hVessel) {
    auto& vessels = Modules().vessels;
    auto it = std::find_if(vessels.begin(), vessels.end(), [&](const ModuleVessel& v) { return v.handle == hVessel; });
    if (it == vessels.end()) return;
    const ModuleVessel v = *it;
    vessels.erase(it);
    SetVesselInterface(hVessel, nullptr);
    // Its visual goes first; a failing clbkVisualDestroyed still lets ovcExit run.
    FirstFailure steps;
    if (v.callbacks != nullptr && v.cls->library != nullptr)
        steps.Run([&] {
            RunModuleCode(v.cls->library->library,
                          [&] { SimhostVesselVisualDestroyed(v.callbacks, MeshesOf(hVessel).visual, 1); });
        });
    if (v.cls->library != nullptr && v.cls->library->exit != nullptr)
        steps.Run([&] { RunModuleCode(v.cls->library->library, [&] { v.cls->library->exit(v.vessel); }); });
    steps.Rethrow();
}

}  // namespace

// A scenario's vessel reads its block (clbkLoadStateEx) between its class's
// settings and the end of its creation, as in the simulator.
OBJHANDLE CreateVessel(const std::string& name, const std::string& className, std::string* error,
                       const void* status) {
    return CreateSavedVessel(name, className, nullptr, error, status);
}

OBJHANDLE CreateSavedVessel(const std::string& name, const std::string& className, FILEHANDLE scenario,
                            std::string* error, const void* status, bool byClassFile) {
    if (className.empty()) {
        const OBJHANDLE h = MakeObject(OBJTP_VESSEL, name);
        if (h == nullptr && error) *error = "the host has no room left";
        if (h == nullptr) return h;
        if (scenario != nullptr) ReadStandardLines(h, scenario);
        if (status != nullptr) ApplyVesselStatus2(h, status);   // what a module's default clbkSetStateEx does
        AnnounceNewVessel(h);
        return h;
    }
    VesselClassRecord* cls = ClassOf(className, byClassFile, error);
    if (cls == nullptr) return nullptr;
    const OBJHANDLE h = MakeObject(OBJTP_VESSEL, name);
    if (h == nullptr) {
        if (error) *error = "the host has no room left";
        return nullptr;
    }
    const VesselLibrary* library = cls->library;
    VESSEL* vessel = nullptr;
    VESSEL2* callbacks = nullptr;
    if (library != nullptr) {
        try {
            RunModuleCode(library->library, [&] { vessel = library->init(h, 1); });
        } catch (...) {
            DiscardObject(h);
            throw;
        }
        if (vessel == nullptr) {
            DiscardObject(h);
            if (error) *error = "ovcInit of " + ModuleName(library->library) + " made no vessel";
            return nullptr;
        }
        callbacks = VesselRecordAccess::Version(*vessel) >= 1 ? SimhostVessel2(vessel) : nullptr;
        SetVesselInterface(h, vessel);
    }
    Modules().vessels.push_back({h, cls, vessel, callbacks});
    {
        struct Closer {
            FILEHANDLE file;
            ~Closer() { CloseConfigFile(file); }
        } cfg{cls->cfgPath.empty() ? OpenLinesReader({}) : OpenConfigFile(cls->cfgPath)};
        if (callbacks != nullptr)
            RunModuleCode(library->library, [&] { SimhostVesselSetClassCaps(callbacks, cfg.file); });
        ApplyClassCaps(h, cfg.file, cls->cfgPath);
    }
    if (callbacks != nullptr) {
        RunModuleCode(library->library, [&] {
            if (scenario != nullptr) {
                VESSELSTATUS2 read{};   // ParseScenarioLineEx keeps the reference in it
                read.version = 2;
                SimhostVesselLoadStateEx(callbacks, scenario, &read);
            }
            if (status != nullptr) SimhostVesselSetStateEx(callbacks, status);
            SimhostVesselPostCreation(callbacks);
            // The stand-in's one view of the vessel: its visual, made at once.
            SimhostVesselVisualCreated(callbacks, MeshesOf(h).visual, 1);
        });
    } else {
        // A plain VESSEL: the host reads its standard lines and applies its status.
        if (scenario != nullptr) ReadStandardLines(h, scenario);
        if (status != nullptr) ApplyVesselStatus2(h, status);
    }
    AnnounceNewVessel(h);
    return h;
}

VESSEL2* VesselModuleInterface(OBJHANDLE hVessel) {
    const ModuleVessel* v = Find(hVessel);
    return v != nullptr ? v->callbacks : nullptr;
}

std::string VesselClass(OBJHANDLE hVessel) {
    const ModuleVessel* v = Find(hVessel);
    return v != nullptr ? v->cls->name : std::string();
}

void VesselsPreStep(double simt, double simdt, double mjd) {
    EachVessel([&](VESSEL2* v) { SimhostVesselPreStep(v, simt, simdt, mjd); });
    // Then, before the update, a VESSEL4's clbkNavProcess with the navigation
    // modes that are on (NAVBIT_*: bit n - 1 for mode n), when any is.
    const std::vector<ModuleVessel> vessels = Modules().vessels;
    for (const ModuleVessel& v : vessels) {
        if (v.callbacks == nullptr || Find(v.handle) == nullptr || VesselRecordAccess::Version(*v.vessel) < 3) continue;
        const int modes = static_cast<int>(StateOrDefault(v.handle).navmodes >> 1);
        if (modes != 0) RunModuleCode(v.cls->library->library, [&] { SimhostVesselNavProcess(v.callbacks, modes); });
    }
}

void VesselsPostStep(double simt, double simdt, double mjd) {
    EachVessel([&](VESSEL2* v) { SimhostVesselPostStep(v, simt, simdt, mjd); });
}

void VesselsAnimate(double simt) {
    const std::vector<ModuleVessel> vessels = Modules().vessels;
    for (const ModuleVessel& v : vessels) {
        const VesselMeshes* m = FindMeshes(v.handle);
        if (v.callbacks == nullptr || m == nullptr || m->animationRegistrations <= 0 || Find(v.handle) == nullptr)
            continue;
        RunModuleCode(v.cls->library->library, [&] { SimhostVesselAnimate(v.callbacks, simt); });
    }
}

void VesselsFocusChanged(OBJHANDLE newFocus, OBJHANDLE oldFocus) {
    for (OBJHANDLE h : {oldFocus, newFocus}) {
        const ModuleVessel* found = h != nullptr ? Find(h) : nullptr;
        if (found == nullptr || found->callbacks == nullptr) continue;
        const ModuleVessel v = *found;
        RunModuleCode(v.cls->library->library,
                      [&] { SimhostVesselFocusChanged(v.callbacks, h == newFocus, newFocus, oldFocus); });
    }
}

void ExitVesselModule(OBJHANDLE hVessel) { Exit(hVessel); }

char* VesselClassName(OBJHANDLE hVessel) {
    const ModuleVessel* v = Find(hVessel);
    return v != nullptr ? &v->cls->name[0] : nullptr;
}

void SaveVesselState(OBJHANDLE hVessel, FILEHANDLE scn) {
    VESSEL2* module = VesselModuleInterface(hVessel);
    if (module == nullptr) return WriteStandardLines(hVessel, scn);
    // The module's object, and so its table of virtual functions, lies in its library.
    const void* library = LibraryOf(*reinterpret_cast<void* const*>(module));
    RunModuleCode(library, [&] { SimhostVesselSaveState(module, scn); });
}

void ShutDown() {
    // Each vessel keeps its record, as a bare vessel; a failing ovcExit stops
    // none of the others.
    while (!Modules().vessels.empty()) {
        try {
            Exit(Modules().vessels.front().handle);
        } catch (const ModuleError&) {
        }
    }
    UnloadVesselLibraries();
    // No vessel holds a class now, and each class's library is gone: a record
    // kept would match a later library loaded at the same address.
    Modules().classes.clear();
}

}  // namespace simhost
