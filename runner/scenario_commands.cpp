// The queue of answers and the lines the boxes opened on live for the whole run
// (one script a run); each box's line is noted the first time a command ends
// with it open, which is the end of the command during which it opened.
#include "scenario_commands.h"
#include "script_error.h"
#include "script_values.h"

#include <deque>
#include <filesystem>
#include <iostream>
#include <map>

namespace scenario_commands {

namespace {

struct Answer {
    std::string text;
    int line;
};

struct Answers {
    std::deque<Answer> waiting;
    std::map<int, int> openedOn;   // box id: the script line it opened during
    std::map<std::string, std::string> loaded;   // a scenario's full path: its FILE
};

Answers& State() {
    static Answers answers;
    return answers;
}

void NoteOpenBoxes(int line) {
    for (const simhost::InputBox& b : simhost::OpenInputBoxes()) State().openedOn.emplace(b.id, line);
}

// The path of a scenario FILE: under the output directory when relative.
std::string ScenarioPath(const CommandContext& context, const std::string& file) {
    return std::filesystem::path(file).is_absolute() ? file : context.OutputDir() + "/" + file;
}

// The host names the file by its full path; the script knows it as FILE. The
// search goes on after each FILE put in, which may hold the path (an absolute
// FILE is the path itself).
std::string AsNamed(std::string why, const std::string& path, const std::string& file) {
    for (std::size_t at = 0; (at = why.find(path, at)) != std::string::npos; at += file.size())
        why.replace(at, path.size(), file);
    return why;
}

}  // namespace

void ReportScenarioWarnings() {
    for (std::string warning : simhost::TakeScenarioWarnings()) {
        for (const auto& [path, file] : State().loaded) warning = AsNamed(warning, path, file);
        std::cerr << warning << '\n';
    }
    std::cerr.flush();
}

void CheckScenario(const Args& a) {
    if (a[0] != "save" && a[0] != "load") throw ScriptError("scenario takes save or load, not " + OutputWord(a[0]));
}

void Input(CommandContext& context, const Args& a) {
    State().waiting.push_back({a[0], context.currentLine});
    AnswerInputBoxes(context);
}

void AnswerInputBoxes(CommandContext& context) {
    Answers& s = State();
    NoteOpenBoxes(context.currentLine);
    while (!s.waiting.empty()) {
        const std::vector<simhost::InputBox> open = simhost::OpenInputBoxes();
        if (open.empty()) return;
        const simhost::InputBox& box = open.front();
        const Answer answer = s.waiting.front();
        s.waiting.pop_front();
        const simhost::InputAnswer result = simhost::AnswerInputBox(box.id, answer.text);
        NoteOpenBoxes(context.currentLine);   // the ones its callback opened
        if (result == simhost::InputAnswer::Refused)
            throw ScriptError("module " + box.module + " refused the answer " + OutputWord(answer.text) +
                              " to its input box " + OutputWord(box.title));
        if (result == simhost::InputAnswer::NoBox) s.waiting.push_front(answer);   // its module went: for the next
        s.openedOn.erase(box.id);
    }
}

std::vector<std::pair<int, std::string>> LeftUnanswered() {
    std::vector<std::pair<int, std::string>> left;
    for (const simhost::InputBox& b : simhost::OpenInputBoxes()) {
        auto line = State().openedOn.find(b.id);
        left.emplace_back(line != State().openedOn.end() ? line->second : 0,
                          "module " + b.module + " left its input box " + OutputWord(b.title) + " unanswered");
    }
    for (const Answer& a : State().waiting)
        left.emplace_back(a.line, "no input box took the answer " + OutputWord(a.text));
    return left;
}

void Command(CommandContext&, const Args& a) {
    for (const simhost::CustomCommand& c : simhost::CustomCommands()) {
        if (c.label != a[0]) continue;
        std::string why;
        if (!simhost::RunCustomCommand(c.id, &why)) throw ScriptError("cannot run command " + OutputWord(a[0]) + ": " + why);
        return;
    }
    throw ScriptError("no module registered a command " + OutputWord(a[0]));
}

void Scenario(CommandContext& context, const Args& a) {
    const std::string& file = a[1];
    const std::string path = ScenarioPath(context, file);
    std::string why;
    if (a[0] == "save") {
        std::error_code ignored;   // a folder that cannot be made fails the save, which says why
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        if (!simhost::SaveScenario(path, &why)) throw ScriptError("cannot save: " + AsNamed(why, path, file));
        return;
    }
    std::vector<OBJHANDLE> made;
    State().loaded[path] = file;
    const bool loaded = simhost::LoadScenario(path, &made, &why);
    ReportScenarioWarnings();
    // The vessels made join the script's names, also when a later one failed.
    std::string clash;
    for (OBJHANDLE vessel : made) {
        const std::string name = oapiGetVesselInterface(vessel)->GetName();
        try {
            context.Names().CheckNewObject(name);
        } catch (const ScriptError& e) {
            if (clash.empty()) clash = std::string("the scenario's vessel cannot join the script's names: ") + e.what();
        }
        context.Names().AddObject(name, vessel);
    }
    if (!loaded) throw ScriptError("cannot load: " + AsNamed(why, path, file));
    if (!clash.empty()) throw ScriptError(clash);
}

}  // namespace scenario_commands
