// Plug-in modules, vessel modules' libraries, and the module objects the host
// notifies.
//
// A loaded module is known by the file it is (its path with links followed, the
// names spelled as the file system has them: one file is one module, whatever
// path names it) and its library handle, which is also the instance handle it
// gets (InitLib, InitModule); it is named by the path it was first loaded by. As in the simulator,
// the library's entry point calls InitLib, which writes the module's line to the
// log and calls InitModule; so InitModule runs while the library is being loaded.
// Module objects belong to the library whose code registered them; the host never
// deletes one (the plug-in deletes its own, in ExitModule), but drops them before
// that library is unloaded and sends nothing to them afterwards. The one
// exception is the object the host makes for a plug-in that registers none
// during its load: it calls the plug-in's free callbacks (opcPreStep, ...), and
// the host deletes it before it unloads the plug-in. Notifications go to every
// registered object in registration order, over a copy of the list, so a
// notification may register another object.
//
// A vessel module is loaded the same way, once per file, when the first vessel
// of its class is made, and stays loaded until ShutDown; it is no plug-in (no
// module object is made for it, UnloadModule leaves it alone).
#include "plugins.h"
#include "abi/plugin_abi.h"
#include "files/files.h"
#include "platform/platform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

namespace simhost {
namespace {

struct LoadedModule {
    std::string path;   // the file itself (ResolvedPath), slashes only
    void* handle;
    const void* library;
    std::string name;   // the path it was loaded by, relative to the host tree when it lies in it
    bool plugin;        // false: a vessel module
};

struct RegisteredModule {
    oapi::Module* module;
    const void* library;
    bool hostMade;      // the object of a plug-in that registered none
};

struct SimState {
    std::vector<LoadedModule> loaded;
    std::size_t attaches = 0;   // calls of InitLib, by any library's entry point
    std::vector<RegisteredModule> modules;
    std::vector<std::unique_ptr<VesselLibrary>> vesselLibraries;   // addresses stay put
};

SimState& Sim() {
    static auto* state = new SimState;
    return *state;
}

char g_running[256];   // RunningModule: written only on the simulation thread
char* g_mirror = nullptr;   // MirrorRunningModule: a copy kept where another process reads it
std::size_t g_mirrorSize = 0;
// What a module's InitModule let out while the loader ran it; thrown once the
// loader is done (an exception must not unwind through it).
std::string g_initThrew;

// A module's full path, relative to the host tree when it lies in it.
std::string Relative(const std::string& full) {
    const std::string tree = HostTree() + "/";
    return full.compare(0, tree.size(), tree) == 0 ? full.substr(tree.size()) : full;
}

void Mirror() {
    if (g_mirror == nullptr) return;
    std::size_t n = 0;
    for (; g_running[n] != '\0' && n < g_mirrorSize - 1; ++n) g_mirror[n] = g_running[n];
    g_mirror[n] = '\0';
}

void SetRunning(const char* module) {
    std::size_t n = 0;
    for (; module[n] != '\0' && n < sizeof g_running - 1; ++n) g_running[n] = module[n];
    g_running[n] = '\0';
    Mirror();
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
    Mirror();
}

RunningScope::~RunningScope() {
    std::memcpy(g_running, previous_, sizeof g_running);
    Mirror();
}

const char* RunningModule() { return g_running; }

void MirrorRunningModule(char* buffer, std::size_t size) {
    g_mirror = size > 0 ? buffer : nullptr;
    g_mirrorSize = size;
    Mirror();
}

void RunModuleCode(const void* library, const std::function<void()>& code) {
    try {
        RunningScope running(library);
        code();
    } catch (const ModuleError&) {
        throw;   // named already, by the module whose code threw
    } catch (const std::exception& e) {
        throw ModuleError("module " + ModuleName(library) + " threw an exception: " + e.what());
    } catch (...) {
        throw ModuleError("module " + ModuleName(library) + " threw an exception");
    }
}

// An exception a module lets out goes on to the host program as a ModuleError
// that names the module.
void NotifyModules(const std::function<void(oapi::Module*)>& send) {
    std::vector<RegisteredModule> modules = Sim().modules;
    for (const RegisteredModule& m : modules) {
        const auto& now = Sim().modules;
        bool stillThere = std::any_of(now.begin(), now.end(),
                                      [&](const RegisteredModule& r) { return r.module == m.module; });
        if (!stillThere) continue;
        RunModuleCode(m.library, [&] { send(m.module); });
    }
}

namespace {

bool SameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// `name`, of a file in the folder `dir`, as the folder lists it. Where case
// counts (the name with its case swapped is no other spelling of the file) that
// is the name itself; where it does not, the entry that differs from it in case
// only ("plugin" opens "Plugin", and is listed so).
std::filesystem::path ListedName(const std::filesystem::path& dir, const std::filesystem::path& name) {
    std::string swapped = name.string();
    for (char& c : swapped) {
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>(std::islower(u) ? std::toupper(u) : std::tolower(u));
    }
    std::error_code ec;
    if (swapped == name.string() || !std::filesystem::equivalent(dir / name, dir / swapped, ec)) return name;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path entry = it->path().filename();
        if (entry == name) return name;
        if (SameLetters(entry.string(), name.string())) return entry;
    }
    return name;
}

// The file a path leads to, read as the file system reads it: links followed
// and ".." taken after them, each name spelled as the file system has it. A path
// that leads nowhere comes back normalised.
std::string ResolvedPath(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec) return fs::path(path).lexically_normal().generic_string();
    fs::path spelled = real.root_path();
    for (const fs::path& part : real.relative_path()) spelled /= ListedName(spelled, part);
    return spelled.generic_string();
}

// A module's paths. Two paths are one module when they lead to one file
// (`resolved`); the module is opened and named by the path as written, made
// absolute against the host tree and normal ("./a//b.dll" is "a/b.dll"), unless
// that leads elsewhere (a ".." after a linked folder), and then by the file.
struct ModulePath {
    std::string open, resolved, name;
};

ModulePath PathOf(const std::string& written) {
    std::string p = written;
    std::replace(p.begin(), p.end(), '\\', '/');
    const std::string tree = HostTree();
    if (!IsAbsolutePath(p) && !tree.empty()) p = tree + "/" + p;
    ModulePath m;
    m.resolved = ResolvedPath(p);
    const std::string normal = std::filesystem::path(p).lexically_normal().generic_string();
    m.open = ResolvedPath(normal) == m.resolved ? normal : m.resolved;
    m.name = Relative(m.open);
    return m;
}

// InitModule, or the older opcDLLInit.
void* InitFunction(void* library) {
    void* init = LibrarySymbol(library, "InitModule");
    return init != nullptr ? init : LibrarySymbol(library, "opcDLLInit");
}

template <typename Function>
Function Symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(LibrarySymbol(library, name));
}

// The older plug-in's free callbacks, those it defines.
SimhostLegacyCallbacks LegacyCallbacks(void* handle) {
    SimhostLegacyCallbacks c{};
    c.preStep = Symbol<decltype(c.preStep)>(handle, "opcPreStep");
    c.postStep = Symbol<decltype(c.postStep)>(handle, "opcPostStep");
    c.openRenderViewport = Symbol<decltype(c.openRenderViewport)>(handle, "opcOpenRenderViewport");
    c.closeRenderViewport = Symbol<decltype(c.closeRenderViewport)>(handle, "opcCloseRenderViewport");
    c.focusChanged = Symbol<decltype(c.focusChanged)>(handle, "opcFocusChanged");
    c.timeAccChanged = Symbol<decltype(c.timeAccChanged)>(handle, "opcTimeAccChanged");
    c.deleteVessel = Symbol<decltype(c.deleteVessel)>(handle, "opcDeleteVessel");
    c.pause = Symbol<decltype(c.pause)>(handle, "opcPause");
    return c;
}

// Closes a library whose module objects, modes and MFDs go with it.
void CloseModuleLibrary(const LoadedModule& module) {
    SimState& s = Sim();
    events::LibraryClosing(module.library);
    std::vector<RegisteredModule> dropped;
    for (const RegisteredModule& r : s.modules)
        if (r.library == module.library) dropped.push_back(r);
    s.modules.erase(std::remove_if(s.modules.begin(), s.modules.end(),
                                   [&](const RegisteredModule& r) { return r.library == module.library; }),
                    s.modules.end());
    for (const RegisteredModule& r : dropped)
        if (r.hostMade) SimhostDeleteLegacyModule(r.module);
    {
        RunningScope running(module.name);
        // ExitModule runs in the library's detach; what it lets out comes through
        // the loader, which is left in no state to go on (the run ends with it).
        try {
            CloseLibrary(module.handle);
        } catch (const std::exception& e) {
            throw ModuleError("module " + module.name + " threw an exception: " + e.what());
        } catch (...) {
            throw ModuleError("module " + module.name + " threw an exception");
        }
    }
    events::LibraryClosed(module.library);
    DropInputOfLibrary(module.library);
}

// Opens a module's library, which must define `entry` and whose entry point must
// call InitLib; null with the reason.
void* OpenModuleLibrary(const std::string& full, void* (*entry)(void* handle), const char* entryName,
                        std::string* error) {
    SimState& s = Sim();
    const std::size_t attachesBefore = s.attaches;
    void* handle = nullptr;
    {
        RunningScope running(Relative(full));
        handle = OpenLibrary(full, error);   // its entry point calls InitLib
    }
    if (!g_initThrew.empty()) {
        std::string threw;
        threw.swap(g_initThrew);
        throw ModuleError(threw);   // the module stays loaded: the run ends here
    }
    if (handle == nullptr) return nullptr;
    const bool attached = s.attaches != attachesBefore, defined = entry(handle) != nullptr;
    if (!defined || !attached) {
        // Its InitModule may have registered what must go with it.
        const void* code = LibrarySymbol(handle, "GetModuleVersion");
        const void* library = code != nullptr ? LibraryOf(code) : nullptr;
        if (library != nullptr) CloseModuleLibrary({full, handle, library, Relative(full), false});
        else CloseLibrary(handle);
        if (error)
            *error = full + (defined ? " did not call InitLib (is the SDK's module support linked in?)"
                                     : std::string(" has no ") + entryName);
        return nullptr;
    }
    return handle;
}

void* OvcInit(void* library) { return LibrarySymbol(library, "ovcInit"); }

// The loaded module that is the file at `resolved`: by its path, or as the same
// file under another name (a hard link).
std::vector<LoadedModule>::iterator Loaded(const std::string& resolved) {
    std::vector<LoadedModule>& loaded = Sim().loaded;
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const LoadedModule& m) { return m.path == resolved; });
    if (it != loaded.end()) return it;
    return std::find_if(loaded.begin(), loaded.end(), [&](const LoadedModule& m) {
        std::error_code ec;
        return std::filesystem::equivalent(m.path, resolved, ec);
    });
}

// "X is loaded already", naming what it was loaded as when that was another path
// or the other kind of module.
std::string LoadedAlready(const std::string& path, const LoadedModule& m, bool asPlugin) {
    const bool sameKind = m.plugin == asPlugin;
    if (m.name != PathOf(path).name)
        return path + " is loaded already as " + (sameKind ? "" : m.plugin ? "the plug-in " : "the vessel module ") +
               m.name;
    return path + " is loaded already" + (sameKind ? "" : m.plugin ? " as a plug-in" : " as a vessel module");
}

}  // namespace

bool LoadModule(const std::string& path, std::string* error) {
    const ModulePath at = PathOf(path);
    SimState& s = Sim();
    if (auto m = Loaded(at.resolved); m != s.loaded.end()) {
        if (error) *error = LoadedAlready(path, *m, true);
        return false;
    }
    void* handle = OpenModuleLibrary(at.open, InitFunction, "InitModule", error);
    if (handle == nullptr) return false;
    void* init = InitFunction(handle);
    const void* library = LibraryOf(init);
    s.loaded.push_back({at.resolved, handle, library, at.name, true});
    const bool registered = std::any_of(s.modules.begin(), s.modules.end(),
                                        [&](const RegisteredModule& r) { return r.library == library; });
    if (!registered) {
        const SimhostLegacyCallbacks callbacks = LegacyCallbacks(handle);
        s.modules.push_back({SimhostMakeLegacyModule(static_cast<HINSTANCE>(handle), &callbacks), library, true});
        WriteLog(("Module " + LibraryFileName(handle) + " uses the legacy module interface").c_str());
    }
    return true;
}

const VesselLibrary* LoadVesselLibrary(const std::string& path, std::string* error) {
    const ModulePath at = PathOf(path);
    SimState& s = Sim();
    if (auto m = Loaded(at.resolved); m != s.loaded.end()) {
        if (!m->plugin)
            for (const auto& v : s.vesselLibraries)
                if (v->handle == m->handle) return v.get();
        if (error) *error = LoadedAlready(at.open, *m, false);
        return nullptr;
    }
    void* handle = OpenModuleLibrary(at.open, OvcInit, "ovcInit", error);
    if (handle == nullptr) return nullptr;
    auto init = Symbol<VESSEL* (*)(OBJHANDLE, int)>(handle, "ovcInit");
    const void* library = LibraryOf(reinterpret_cast<const void*>(init));
    s.loaded.push_back({at.resolved, handle, library, at.name, false});
    s.vesselLibraries.push_back(std::make_unique<VesselLibrary>(
        VesselLibrary{at.open, handle, library, init, Symbol<void (*)(VESSEL*)>(handle, "ovcExit")}));
    return s.vesselLibraries.back().get();
}

void UnloadVesselLibraries() {
    SimState& s = Sim();
    // The last loaded first, as a program's libraries go.
    while (!s.vesselLibraries.empty()) {
        void* const handle = s.vesselLibraries.back()->handle;
        s.vesselLibraries.pop_back();
        auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](const LoadedModule& m) { return m.handle == handle; });
        if (it == s.loaded.end()) continue;
        const LoadedModule module = *it;
        s.loaded.erase(it);
        CloseModuleLibrary(module);
    }
}

std::vector<void*> LoadedLibraries() {
    std::vector<void*> handles;
    for (const LoadedModule& m : Sim().loaded)
        if (m.plugin) handles.push_back(m.handle);
    return handles;
}

std::vector<std::string> LoadedPlugins() {
    std::vector<std::string> paths;
    for (const LoadedModule& m : Sim().loaded)
        if (m.plugin) paths.push_back(m.path);
    return paths;
}

bool UnloadModule(const std::string& path, std::string* error) {
    SimState& s = Sim();
    auto it = Loaded(PathOf(path).resolved);
    if (it == s.loaded.end()) {
        if (error) *error = path + " is not loaded";
        return false;
    }
    if (!it->plugin) {
        if (error) *error = path + " is a vessel module: it stays loaded while the host runs";
        return false;
    }
    LoadedModule module = *it;
    s.loaded.erase(it);
    CloseModuleLibrary(module);

    if (LibraryMapped(module.path)) {
        if (error) *error = module.path + " stays loaded after its unload";
        return false;
    }
    return true;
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
    Sim().modules.push_back({module, library, false});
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
    WriteLog(line.c_str());
    auto init = reinterpret_cast<void (*)(HINSTANCE)>(InitFunction(library));
    if (init == nullptr) return;
    // Called by the loader: what InitModule lets out is kept, and thrown once
    // the loader has returned (OpenModuleLibrary).
    try {
        init(instance);
    } catch (const std::exception& e) {
        g_initThrew = "module " + std::string(RunningModule()) + " threw an exception: " + e.what();
    } catch (...) {
        g_initThrew = "module " + std::string(RunningModule()) + " threw an exception";
    }
}
