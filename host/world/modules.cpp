// Plug-in modules, their notification objects and the simulation clock.
//
// A loaded module is known by its full path and its library handle, which is
// also the instance handle it gets (InitLib, InitModule). Module objects belong to the
// library whose code registered them; the host deletes them before that library
// is unloaded, and sends nothing to them afterwards. Notifications go to every
// registered object in registration order, over a copy of the list, so a
// notification may register another object.
#include "hostapp.h"
#include "host_platform.h"
#include "plugin_host.h"
#include "world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace simhost {
namespace {

struct LoadedModule {
    std::string path;   // full path, slashes only
    void* handle;
    const void* library;
};

struct RegisteredModule {
    oapi::Module* module;
    const void* library;
};

struct SimState {
    std::vector<LoadedModule> loaded;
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

void Notify(const std::function<void(oapi::Module*)>& send) {
    std::vector<RegisteredModule> modules = Sim().modules;
    for (const RegisteredModule& m : modules) {
        const auto& now = Sim().modules;
        bool stillThere = std::any_of(now.begin(), now.end(),
                                      [&](const RegisteredModule& r) { return r.module == m.module; });
        if (stillThere) send(m.module);
    }
}

std::string FullPath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (IsAbsolutePath(p)) return p;
    std::string tree = HostTree();
    return tree.empty() ? p : tree + "/" + p;
}

void OnVesselDeleted(OBJHANDLE vessel) {
    Notify([vessel](oapi::Module* m) { m->clbkDeleteVessel(vessel); });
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
    void* handle = OpenLibrary(full, error);
    if (handle == nullptr) return false;
    auto init = reinterpret_cast<void (*)(HINSTANCE)>(LibrarySymbol(handle, "InitModule"));
    if (init == nullptr) {
        CloseLibrary(handle);
        if (error) *error = full + " has no InitModule";
        return false;
    }
    s.loaded.push_back({full, handle, LibraryOf(reinterpret_cast<const void*>(init))});
    init(static_cast<HINSTANCE>(handle));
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
    std::vector<oapi::Module*> owned;
    for (auto r = s.modules.begin(); r != s.modules.end();) {
        if (r->library == module.library) {
            owned.push_back(r->module);
            r = s.modules.erase(r);
        } else {
            ++r;
        }
    }
    for (oapi::Module* m : owned) delete m;
    CloseLibrary(module.handle);   // runs the library's detach: ExitModule
    DropModesOfLibrary(module.library);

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
    Notify([](oapi::Module* m) { m->clbkSimulationStart(oapi::Module::RENDER_NONE); });
    return true;
}

bool EndSimulation(std::string* error) {
    SimState& s = Sim();
    if (!s.running) {
        if (error) *error = "no simulation is running";
        return false;
    }
    Notify([](oapi::Module* m) { m->clbkSimulationEnd(); });
    CloseAllMfds();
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
        Notify([&](oapi::Module* m) { m->clbkPreStep(next, length, mjd); });
        s.simt = next;
        Notify([&](oapi::Module* m) { m->clbkPostStep(next, length, mjd); });
        if (!s.running) break;
    }
    return true;
}

void SetPaused(bool paused) {
    SimState& s = Sim();
    if (!s.running || s.paused == paused) return;
    s.paused = paused;
    Notify([paused](oapi::Module* m) { m->clbkPause(paused); });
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

}  // namespace simhost

using namespace simhost;

namespace oapi {

Module::Module(HINSTANCE hDLL) : hModule(hDLL) {}
Module::~Module() = default;
void Module::clbkSimulationStart(RenderMode) {}
void Module::clbkSimulationEnd() {}
void Module::clbkPreStep(double, double, double) {}
void Module::clbkPostStep(double, double, double) {}
void Module::clbkTimeJump(double, double, double) {}
void Module::clbkFocusChanged(OBJHANDLE, OBJHANDLE) {}
void Module::clbkTimeAccChanged(double, double) {}
void Module::clbkNewVessel(OBJHANDLE) {}
void Module::clbkDeleteVessel(OBJHANDLE) {}
void Module::clbkVesselJump(OBJHANDLE) {}
void Module::clbkPause(bool) {}

}  // namespace oapi

void oapiRegisterModule(oapi::Module* module) {
    if (module == nullptr) return;
    // The object belongs to the library that defines its class, where its table
    // of virtual functions lies. The caller's return address is no guide: an
    // InitModule that ends in this call may jump here instead of calling.
    const void* vtable = *reinterpret_cast<void* const*>(module);
    const void* library = LibraryOf(vtable);
    if (library == nullptr) library = LibraryOf(VARX_CALLER_ADDRESS());
    Sim().modules.push_back({module, library});
}

void InitLib(HINSTANCE) {}

int Date2Int(char* date) {
    // "Mmm dd yyyy" as the number yymmdd, the host's version numbering.
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (date == nullptr || std::strlen(date) < 11) return 0;
    int month = 0;
    for (int m = 0; m < 12; ++m)
        if (std::strncmp(date, months + 3 * m, 3) == 0) month = m + 1;
    int day = 0, year = 0;
    if (month == 0 || std::sscanf(date + 3, "%d %d", &day, &year) != 2) return 0;
    return (year % 100) * 10000 + month * 100 + day;
}
