// What the simulator's user answers and picks: the input boxes modules open and
// the custom commands they register (the SDK's calls: sdk/dialog_calls.cpp).
//
// A box stays open from oapiOpenInputBox until a host program answers it and its
// callback accepts the answer; the simulator's user answers later, never within
// the call that opened it, and so does this host. A refused answer leaves the box
// open, as the simulator's does. Boxes and commands are kept in the order made.
// Each belongs to the library its function lies in, and goes when that library
// is unloaded, so that nothing is called in unmapped code.
#include "plugins.h"
#include "platform/platform.h"
#include "host_frames.h"

#include <algorithm>
#include <memory>

namespace simhost {
namespace {

using BoxCallback = bool (*)(void*, char*, void*);

struct Box {
    int id;
    std::string title;
    std::string module;     // whose box it is, as the host names modules
    const void* library;    // where the callback lies
    BoxCallback callback;
    void* usrdata;
};

struct Command {
    int id;
    std::string label, description;
    const void* library;
    CustomFunc func;
    void* context;
};

struct InputState {
    std::vector<std::unique_ptr<Box>> boxes;
    std::vector<Command> commands;
    int lastBox = 0;
    int lastCommand = 0;
};

InputState& Input() {
    static auto* state = new InputState;
    return *state;
}

template <typename F>
const void* CodeAddress(F function) {
    return reinterpret_cast<const void*>(function);
}

// The module that is asking: the one whose code the host runs now, else the one
// the call came from.
std::string Asker(const void* caller) {
    const char* running = RunningModule();
    return *running != '\0' ? std::string(running) : ModuleName(LibraryOf(caller));
}

}  // namespace

std::vector<InputBox> OpenInputBoxes() {
    std::vector<InputBox> open;
    for (const auto& b : Input().boxes) open.push_back({b->id, b->module, b->title});
    return open;
}

InputAnswer AnswerInputBox(int id, const std::string& text) {
    auto& boxes = Input().boxes;
    auto it = std::find_if(boxes.begin(), boxes.end(), [id](const auto& b) { return b->id == id; });
    if (it == boxes.end()) return InputAnswer::NoBox;
    // The box stays in the list while its callback runs, which may open another.
    const Box* box = it->get();
    std::vector<char> typed(text.begin(), text.end());
    typed.resize(std::max<std::size_t>(typed.size() + 1, 256), '\0');
    bool accepted = false;
    RunModuleCode(box->library, [&] { accepted = box->callback(const_cast<Box*>(box), typed.data(), box->usrdata); });
    if (!accepted) return InputAnswer::Refused;
    boxes.erase(std::find_if(boxes.begin(), boxes.end(), [box](const auto& b) { return b.get() == box; }));
    return InputAnswer::Accepted;
}

std::vector<CustomCommand> CustomCommands() {
    std::vector<CustomCommand> listed;
    for (const Command& c : Input().commands) listed.push_back({c.id, c.label, c.description, ModuleName(c.library)});
    return listed;
}

bool RunCustomCommand(int id, std::string* error) {
    auto& commands = Input().commands;
    auto it = std::find_if(commands.begin(), commands.end(), [id](const Command& c) { return c.id == id; });
    if (it == commands.end()) {
        if (error) *error = "no custom command " + std::to_string(id) + " is registered";
        return false;
    }
    if (!SimulationRunning()) {
        if (error) *error = "no simulation is running";
        return false;
    }
    const Command command = *it;   // the function may unregister it
    RunModuleCode(command.library, [&] { command.func(command.context); });
    return true;
}

void DropInputOfLibrary(const void* library) {
    InputState& s = Input();
    s.boxes.erase(std::remove_if(s.boxes.begin(), s.boxes.end(), [&](const auto& b) { return b->library == library; }),
                  s.boxes.end());
    s.commands.erase(std::remove_if(s.commands.begin(), s.commands.end(),
                                    [&](const Command& c) { return c.library == library; }),
                     s.commands.end());
}

void OpenInputBox(const char* title, bool (*callback)(void*, char*, void*), void* usrdata, const void* caller) {
    if (callback == nullptr) return;
    InputState& s = Input();
    s.boxes.push_back(std::make_unique<Box>(Box{++s.lastBox, title != nullptr ? title : "", Asker(caller),
                                                LibraryOf(CodeAddress(callback)), callback, usrdata}));
}

DWORD RegisterCustomCommand(const char* label, const char* description, CustomFunc func, void* context) {
    if (func == nullptr) return 0;
    InputState& s = Input();
    s.commands.push_back({++s.lastCommand, label != nullptr ? label : "", description != nullptr ? description : "",
                          LibraryOf(CodeAddress(func)), func, context});
    return static_cast<DWORD>(s.lastCommand);
}

bool UnregisterCustomCommand(int id) {
    auto& commands = Input().commands;
    auto it = std::find_if(commands.begin(), commands.end(), [id](const Command& c) { return c.id == id; });
    if (it == commands.end()) return false;
    commands.erase(it);
    return true;
}

}  // namespace simhost
