// Plug-in modules, their notification objects and the simulation clock.
//
// A loaded module is known by its full path and its library handle, which is
// also the instance handle it gets (InitLib, InitModule). As in the simulator,
// the library's entry point calls InitLib, which writes the module's line to the
// log and calls InitModule; so InitModule runs while the library is being loaded.
// Module objects belong to the library whose code registered them; the host never
// deletes one (the plug-in deletes its own, in ExitModule), but drops them before
// that library is unloaded and sends nothing to them afterwards. Notifications go
// to every registered object in registration order, over a copy of the list, so
// a notification may register another object.
#include "hostapp.h"
#include "host_platform.h"
#include "plugin_abi.h"
#include "plugin_host.h"
#include "vessel_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

namespace simhost {
namespace {

struct LoadedModule {
    std::string path;   // full path, slashes only
    void* handle;
    const void* library;
    std::string name;   // the path relative to the host tree when it lies in it
};

struct RegisteredModule {
    oapi::Module* module;
    const void* library;
};

struct SimState {
    std::vector<LoadedModule> loaded;
    std::size_t attaches = 0;   // calls of InitLib, by any library's entry point
    std::vector<RegisteredModule> modules;
    bool running = false;
    bool paused = false;
    double simt = 0;
    double mjd0 = 0;
};

SimState& Sim() {
    static auto* state = new SimState;
    return *state;
}

char g_running[256];   // RunningModule: written only on the simulation thread

// A module's full path, relative to the host tree when it lies in it.
std::string Relative(const std::string& full) {
    const std::string tree = HostTree() + "/";
    return full.compare(0, tree.size(), tree) == 0 ? full.substr(tree.size()) : full;
}

void SetRunning(const char* module) {
    std::size_t n = 0;
    for (; module[n] != '\0' && n < sizeof g_running - 1; ++n) g_running[n] = module[n];
    g_running[n] = '\0';
}

}  // namespace

// The path of the loaded module whose library is at `library`, relative to the
// host tree when it lies in it; its load address when none is known.
std::string ModuleName(const void* library) {
    for (const LoadedModule& m : Sim().loaded)
        if (m.library == library) return m.name;
    char address[32];
    std::snprintf(address, sizeof address, "at %p", library);
    return address;
}

RunningScope::RunningScope(const std::string& module) {
    std::memcpy(previous_, g_running, sizeof previous_);
    SetRunning(module.c_str());
}

RunningScope::RunningScope(const void* library) {
    std::memcpy(previous_, g_running, sizeof previous_);
    for (const LoadedModule& m : Sim().loaded)
        if (m.library == library) {
            SetRunning(m.name.c_str());
            return;
        }
    std::snprintf(g_running, sizeof g_running, "at %p", library);
}

RunningScope::~RunningScope() { std::memcpy(g_running, previous_, sizeof g_running); }

const char* RunningModule() { return g_running; }

namespace {

// Sends a notification to every module object; an exception a module lets out
// goes on to the host program as a ModuleError that names the module.
void Notify(const std::function<void(oapi::Module*)>& send) {
    std::vector<RegisteredModule> modules = Sim().modules;
    for (const RegisteredModule& m : modules) {
        const auto& now = Sim().modules;
        bool stillThere = std::any_of(now.begin(), now.end(),
                                      [&](const RegisteredModule& r) { return r.module == m.module; });
        if (!stillThere) continue;
        try {
            RunningScope running(m.library);
            send(m.module);
        } catch (const std::exception& e) {
            throw ModuleError("module " + ModuleName(m.library) + " threw an exception: " + e.what());
        } catch (...) {
            throw ModuleError("module " + ModuleName(m.library) + " threw an exception");
        }
    }
}

// The full, normalised path of a module: "./a//b.dll" and "a/b.dll" are one module.
std::string FullPath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    const std::string tree = HostTree();
    if (!IsAbsolutePath(p) && !tree.empty()) p = tree + "/" + p;
    return std::filesystem::path(p).lexically_normal().generic_string();
}

// InitModule, or the older opcDLLInit.
void* InitFunction(void* library) {
    void* init = LibrarySymbol(library, "InitModule");
    return init != nullptr ? init : LibrarySymbol(library, "opcDLLInit");
}

void OnVesselDeleted(OBJHANDLE vessel) {
    Notify([vessel](oapi::Module* m) { SimhostNotifyDeleteVessel(m, vessel); });
    CloseMfdsOn(vessel);
}

const bool kListening = (SetVesselDeletionListener(&OnVesselDeleted), true);

}  // namespace

bool LoadModule(const std::string& path, std::string* error) {
    (void)kListening;
    std::string full = FullPath(path);
    SimState& s = Sim();
    for (const LoadedModule& m : s.loaded)
        if (m.path == full) {
            if (error) *error = path + " is loaded already";
            return false;
        }
    const std::size_t attachesBefore = s.attaches;
    void* handle = nullptr;
    {
        RunningScope running(Relative(full));
        handle = OpenLibrary(full, error);   // its entry point calls InitLib
    }
    if (handle == nullptr) return false;
    const bool attached = s.attaches != attachesBefore;
    void* init = InitFunction(handle);
    if (!attached || init == nullptr) {
        CloseLibrary(handle);
        if (error)
            *error = full + (init == nullptr ? " has no InitModule"
                                             : " did not call InitLib (is the SDK's module support linked in?)");
        return false;
    }
    s.loaded.push_back({full, handle, LibraryOf(init), Relative(full)});
    return true;
}

bool UnloadModule(const std::string& path, std::string* error) {
    std::string full = FullPath(path);
    SimState& s = Sim();
    auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](const LoadedModule& m) { return m.path == full; });
    if (it == s.loaded.end()) {
        if (error) *error = path + " is not loaded";
        return false;
    }
    LoadedModule module = *it;
    s.loaded.erase(it);

    CloseMfdsOfLibrary(module.library);
    s.modules.erase(std::remove_if(s.modules.begin(), s.modules.end(),
                                   [&](const RegisteredModule& r) { return r.library == module.library; }),
                    s.modules.end());
    {
        RunningScope running(module.name);
        CloseLibrary(module.handle);   // runs the library's detach: ExitModule
    }
    DropModesOfLibrary(module.library);
    DropInputOfLibrary(module.library);

    if (LibraryMapped(full)) {
        if (error) *error = full + " stays loaded after its unload";
        return false;
    }
    return true;
}

bool StartSimulation(double mjd, std::string* error) {
    SimState& s = Sim();
    if (s.running) {
        if (error) *error = "a simulation is running already";
        return false;
    }
    s.running = true;
    s.paused = false;
    s.simt = 0;
    s.mjd0 = mjd;
    // As in the simulator, the focus is announced before the start.
    const OBJHANDLE focus = FocusVessel();
    Notify([focus](oapi::Module* m) { SimhostNotifyFocusChanged(m, focus, nullptr); });
    Notify([](oapi::Module* m) { SimhostNotifySimulationStart(m); });
    return true;
}

bool EndSimulation(std::string* error) {
    SimState& s = Sim();
    if (!s.running) {
        if (error) *error = "no simulation is running";
        return false;
    }
    // As in the simulator, the MFDs are gone before the end is announced.
    CloseAllMfds();
    Notify([](oapi::Module* m) { SimhostNotifySimulationEnd(m); });
    s.running = false;
    s.paused = false;
    s.simt = 0;
    return true;
}

bool Step(double seconds, double dt, std::string* error) {
    SimState& s = Sim();
    if (!s.running) {
        if (error) *error = "no simulation is running";
        return false;
    }
    if (!(seconds >= 0) || !(dt >= 0)) {
        if (error) *error = "step lengths must not be negative";
        return false;
    }
    if (!std::isfinite(s.simt + seconds)) {
        if (error) *error = "the simulation time would become infinite";
        return false;
    }
    if (dt == 0 || dt > seconds) dt = seconds;
    // Each step's end is computed from the start, so many small steps add up exactly.
    long steps = dt > 0 ? std::max(1L, static_cast<long>(std::ceil(seconds / dt - 1e-9))) : 1;
    const double start = s.simt;
    double done = 0;
    for (long k = 1; k <= steps; ++k) {
        double to = k == steps ? seconds : std::min(seconds, static_cast<double>(k) * dt);
        double length = to - done;
        done = to;
        if (s.paused) length = 0;
        double next = s.paused ? s.simt : start + to;
        double mjd = s.mjd0 + next / 86400.0;
        Notify([&](oapi::Module* m) { SimhostNotifyPreStep(m, next, length, mjd); });
        AdvanceVessels(length);
        s.simt = next;
        Notify([&](oapi::Module* m) { SimhostNotifyPostStep(m, next, length, mjd); });
        if (!s.running) break;
    }
    return true;
}

void SetPaused(bool paused) {
    SimState& s = Sim();
    if (!s.running || s.paused == paused) return;
    s.paused = paused;
    Notify([paused](oapi::Module* m) { SimhostNotifyPause(m, paused); });
}

bool SimulationRunning() { return Sim().running; }
bool Paused() { return Sim().paused; }
double SimTime() { return Sim().simt; }
double Mjd() { return Sim().mjd0 + Sim().simt / 86400.0; }

OBJHANDLE FindVessel(const std::string& name) {
    for (OBJHANDLE h : LiveObjects()) {
        VESSEL* v = oapiGetVesselInterface(h);
        if (v != nullptr && name == v->GetName()) return h;
    }
    return nullptr;
}

DWORD KeyCodeOfLetter(char letter) {
    // PC keyboard scan codes, by letter.
    static const DWORD codes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return 0;
    return codes[letter - 'A'];
}

std::vector<void*> LoadedLibraries() {
    std::vector<void*> libraries;
    for (const LoadedModule& m : Sim().loaded) libraries.push_back(m.handle);
    return libraries;
}

}  // namespace simhost

using namespace simhost;

extern "C" void SimhostRegisterModule(oapi::Module* module, const void* caller) {
    if (module == nullptr) return;
    // The object belongs to the library that defines its class, where its table
    // of virtual functions lies. The caller's return address is no guide: an
    // InitModule that ends in this call may jump here instead of calling.
    const void* vtable = *reinterpret_cast<void* const*>(module);
    const void* library = LibraryOf(vtable);
    if (library == nullptr) library = LibraryOf(caller);
    Sim().modules.push_back({module, library});
}

// The module's line in the log, then its InitModule: the simulator's InitLib.
extern "C" void SimhostAttach(HINSTANCE instance) {
    void* library = static_cast<void*>(instance);
    ++Sim().attaches;
    auto date = reinterpret_cast<const char* (*)()>(LibrarySymbol(library, "ModuleDate"));
    auto version = reinterpret_cast<int (*)()>(LibrarySymbol(library, "GetModuleVersion"));
    std::string line = "Module " + LibraryFileName(library);
    if (date != nullptr || version != nullptr) {
        line += " [";
        if (date != nullptr) line += "Build " + std::string(date());
        if (date != nullptr && version != nullptr) line += ", ";
        if (version != nullptr) line += "API " + std::to_string(version());
        line += "]";
    }
    SimhostWriteLog(line.c_str());
    if (auto init = reinterpret_cast<void (*)(HINSTANCE)>(InitFunction(library))) init(instance);
}
