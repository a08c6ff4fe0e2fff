// The plug-in's entry points and its notifications.
//
// InitModule and ExitModule run under the loader lock: they make and delete the
// module object only. The core is bound, the token made, the server started and
// then the token file written at the simulation's start; all of it is stopped,
// joined and given back at its end. Everything here runs on the simulation
// thread.
#include "core_access.h"
#include "engine.h"
#include "host_abi.h"
#include "server.h"
#include "settings.h"
#include "varx_version.h"

#include <cstdlib>
#include <string>

namespace {

oapi::Module* g_interface = nullptr;

// The link's state, from the simulation's start to its end.
struct Link {
    vlink::Engine engine;
    vlink::CoreAccess core;
    vlink::Server server{engine, core};
    vlink::TokenFile tokenFile;
};
Link* g_link = nullptr;

const char kBuildDate[] = __DATE__;

void Log(const std::string& line) { VlnkWriteLog(line.c_str()); }

void Start() {
    std::string why;
    const int port = vlink::ChoosePort(std::getenv("VARNEX_LINK_PORT"), vlink::kConfigPath, &why);
    if (port < 0) return Log("VarnexLink: not serving: " + why);
    auto link = new Link;
    if (!link->core.Bind(VNX_CORE_PATH, &why)) {
        delete link;
        return Log("VarnexLink: not serving: the core cannot be loaded: " + why);
    }
    vlink::ServerSettings settings;
    settings.port = port;
    settings.token = vlink::MakeToken();
    settings.coreVersion = link->core.Version();
    settings.requestDeadline = vlink::ChooseSeconds(std::getenv("VARNEX_LINK_REQUEST_DEADLINE"),
                                                    "VARNEX_LINK_REQUEST_DEADLINE", vlink::kConfigPath, "RequestDeadline",
                                                    settings.requestDeadline, &why);
    if (settings.requestDeadline.count() > 0)
        settings.keepAliveInterval = vlink::ChooseSeconds(std::getenv("VARNEX_LINK_KEEPALIVE"), "VARNEX_LINK_KEEPALIVE",
                                                          vlink::kConfigPath, "KeepAlive", settings.keepAliveInterval,
                                                          &why);
    if (settings.requestDeadline.count() < 0 || settings.keepAliveInterval.count() < 0) {
        delete link;
        return Log("VarnexLink: not serving: " + why);
    }
    if (settings.token.empty()) {
        delete link;
        return Log("VarnexLink: not serving: no token: the system gave no random bytes");
    }
    link->engine.Start();
    if (!link->server.Start(settings, &why)) {
        link->engine.Stop();
        delete link;
        return Log("VarnexLink: not serving: " + why);
    }
    // The token file only once the port is ours: a link that cannot bind leaves
    // the file of the one that serves there alone.
    const char* dir = std::getenv("VARNEX_LINK_TOKEN_DIR");
    if (!link->tokenFile.Write(dir != nullptr ? dir : ".", settings.token, &why)) {
        link->engine.Stop();
        link->server.Stop();
        delete link;
        return Log("VarnexLink: not serving: no token file: " + why);
    }
    g_link = link;
    Log("VarnexLink: serving on http://127.0.0.1:" + std::to_string(link->server.Port()) + "/");
}

void Stop() {
    if (g_link == nullptr) return;
    g_link->engine.Stop();
    g_link->server.Stop();
    g_link->tokenFile.Remove();
    g_link->core.Release();
    delete g_link;
    g_link = nullptr;
}

}  // namespace

// The module object's notifications (host_abi.cpp). Nothing thrown leaves them.
extern "C" {

void VlnkSimulationStart(void) {
    try {
        Stop();
        Start();
    } catch (...) {
        Log("VarnexLink: not serving: the link failed to start");
    }
}

void VlnkSimulationEnd(void) {
    try {
        Stop();
    } catch (...) {
    }
}

void VlnkPostStep(double simt) {
    if (g_link == nullptr) return;
    try {
        g_link->engine.Step(simt, g_link->core);
    } catch (...) {
    }
}

void VlnkPause(bool paused) {
    if (g_link == nullptr) return;
    try {
        g_link->engine.SetPaused(paused, VlnkSimTime(), g_link->core);
        if (paused) g_link->server.KeepLogForPause();
    } catch (...) {
    }
}

}  // extern "C"

DLLCLBK void InitModule(HINSTANCE hDLL) {
    g_interface = VlnkNewModule(hDLL);
    VlnkRegisterModule(g_interface);
    Log(std::string("   >>> VarnexLink module initialized: version ") + VARX_VERSION + ", compile date " + kBuildDate);
}

DLLCLBK void ExitModule(HINSTANCE) {
#ifndef _WIN32
    // A simulation that never ended (a host that unloads during one): here the
    // threads can still be joined. On Windows, under the loader lock, they
    // cannot, and the process's exit takes them.
    try {
        Stop();
    } catch (...) {
    }
#endif
    VlnkDeleteModule(g_interface);
    g_interface = nullptr;
}

#ifndef ORBITER_MODULE
DLLCLBK const char* ModuleDate() { return kBuildDate; }
#endif
