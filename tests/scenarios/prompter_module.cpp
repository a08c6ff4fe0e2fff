// A plug-in that asks its user, as add-ons do: its custom command "Callsign"
// opens an input box, whose answer (refused when it is "-") it shares in the
// core as Prompter/Callsign on the focus vessel. It keeps the callsign and how
// often it was asked in scenarios (opcSaveState, opcLoadState), and shares the
// lines it read back as Prompter/Loaded, joined by '|', when the simulation
// starts, so that a script sees its own lines return.
#include "Orbitersdk.h"
#include "varx_client.h"

#include <string>

namespace {

const char kModule[] = "Prompter";

char* Chars(const char* s) { return const_cast<char*>(s); }

struct Prompter : oapi::Module {
    explicit Prompter(HINSTANCE instance) : oapi::Module(instance) {}

    // The core is bound for the simulation only: InitModule and ExitModule run
    // where no library may be loaded or freed.
    void clbkSimulationStart(RenderMode) override {
        if (!core.Loaded() && !core.Bind(VNX_CORE_PATH)) core.Release();
        Share("Callsign", callsign);
        if (!loaded.empty()) Share("Loaded", loaded);
    }
    void clbkSimulationEnd() override { core.Release(); }

    void Share(const char* variable, const std::string& text) {
        VESSEL* focus = oapiGetFocusInterface();
        if (focus != nullptr && core.Loaded()) core.VnxPut_c_str_v1(kModule, variable, text.c_str(), focus->GetHandle());
    }

    varx::Client core;
    std::string callsign = "none";
    std::string loaded;
    int asked = 0;
};

Prompter* g_prompter = nullptr;
DWORD g_command = 0;

bool Answered(void*, char* text, void*) {
    if (std::string(text) == "-") return false;
    g_prompter->callsign = text;
    g_prompter->Share("Callsign", text);
    return true;
}

void AskCallsign(void*) {
    ++g_prompter->asked;
    oapiOpenInputBox(Chars("Callsign?"), Answered, nullptr, 20, nullptr);
}

}  // namespace

DLLCLBK void InitModule(HINSTANCE instance) {
    g_prompter = new Prompter(instance);
    oapiRegisterModule(g_prompter);
    g_command = oapiRegisterCustomCmd(Chars("Callsign"), Chars("asks for the vessel's callsign"), AskCallsign, nullptr);
}

DLLCLBK void ExitModule(HINSTANCE) {
    oapiUnregisterCustomCmd(static_cast<int>(g_command));
    delete g_prompter;
}

DLLCLBK void opcSaveState(FILEHANDLE scn) {
    oapiWriteScenario_string(scn, Chars("CALLSIGN"), &g_prompter->callsign[0]);
    oapiWriteScenario_int(scn, Chars("ASKED"), g_prompter->asked);
}

DLLCLBK void opcLoadState(FILEHANDLE scn) {
    g_prompter->loaded.clear();
    for (char* line = nullptr; oapiReadScenario_nextline(scn, line);) {
        const std::string text = line;
        g_prompter->loaded += (g_prompter->loaded.empty() ? "" : "|") + text;
        if (text.compare(0, 9, "CALLSIGN ") == 0) g_prompter->callsign = text.substr(9);
        if (text.compare(0, 6, "ASKED ") == 0) g_prompter->asked = std::stoi(text.substr(6));
    }
}
