// Fuzzing the monitor's text handling: variables and activities whose names,
// texts and vessel names are arbitrary bytes (percent signs, the separator byte,
// lengths far beyond the drawn line) go through the real plug-in on the stand-in
// host: listing rebuilt, every page drawn in every mode. Every drawn text must be
// exactly the formatted line, cut to the 127 characters the line holds, with its
// percent signs as they were.
#include "hostapp.h"
#include "simworld.h"
#include "varx_client.h"


#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "monitor text broken: %s\n", what.c_str());
    std::abort();
}

// The host tree with the monitor loaded, and the core bound the way a client binds it.
varx::Client& Setup() {
    static varx::Client& core = *[] {
        std::string error;
        if (!simhost::SetHostTree(VARX_HOST_TREE, &error)) Fail(error);
        simhost::SetLogPath("/dev/null");
        if (!simhost::LoadModule("Modules/Plugin/VarnexMFD.dll", &error)) Fail(error);
        auto* c = new varx::Client;   // for the life of the process
        if (!c->Bind(VNX_CORE_PATH, &error)) Fail(error);
        return c;
    }();
    return core;
}

std::string Cut(const std::string& line) { return line.substr(0, 127); }

// Texts from the input: zero bytes end C strings, so they become percent signs.
std::vector<std::string> Texts(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> texts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') texts.emplace_back();
        else texts.back() += data[i] == 0 ? '%' : static_cast<char>(data[i]);
    }
    return texts;
}

}  // namespace

// The plug-in and the core are loaded before the first input, so that the fuzzer
// sees their code from the start. The host tree becomes the current directory.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    varx::Client& core = Setup();
    std::vector<std::string> t = Texts(data, size);
    while (t.size() < 4) t.push_back(std::string(t.size() * 70, '%'));
    // The vessel's name, a module, a variable and a text value; more texts make more
    // variables, so that pages turn.
    const std::string& vesselName = t[0];
    OBJHANDLE vessel = simCreateVessel(vesselName.c_str());
    std::vector<std::pair<std::string, std::string>> stored;   // module, variable
    for (std::size_t i = 1; i + 2 < t.size() + 1 && stored.size() < 14; i += 3) {
        const std::string& module = t[i];
        const std::string& variable = i + 1 < t.size() ? t[i + 1] : t[1];
        const std::string& text = i + 2 < t.size() ? t[i + 2] : t[0];
        if (core.VnxPut_c_str_v1(module.c_str(), variable.c_str(), text.c_str(), vessel)) stored.emplace_back(module, variable);
        int out;
        core.VnxGet_int_v1(t[i].c_str(), module.c_str(), variable.c_str(), &out, vessel);   // a failed read to list
    }

    simhost::StartSimulation();
    simSetFocus(vessel);
    simhost::MfdAt at{vessel, 0};
    simhost::OpenMfd(at, 300 + static_cast<unsigned>(size % 400), 300);
    // Each simulation starts again at time 0: the first step goes back in time
    // and the second lies more than two seconds on, and both rebuild the listing.
    simhost::Step(1.0, 1.0);
    simhost::Step(3.0, 3.0);
    for (int mode = 0; mode < 3; ++mode) {
        for (int page = 0; page < 3; ++page) {
            simhost::MfdFrame frame = simhost::RedrawMfd(at);
            for (const simhost::DrawnText& drawn : frame.texts) {
                if (drawn.text.size() > 127) Fail("a drawn line longer than its buffer");
                if (drawn.text.find('\0') != std::string::npos) Fail("a drawn line with a zero byte");
            }
            // The first entry's lines, where the page shows entry 1.
            for (std::size_t i = 0; i + 1 < frame.texts.size(); ++i) {
                const std::string& line = frame.texts[i].text;
                if (mode != 1 && line.rfind(" 1. ", 0) == 0 && !stored.empty()) {
                    // Listed in key order: the first stored name need not be first;
                    // every entry's second line is one of the stored keys, cut.
                    const std::string& keyLine = frame.texts[i + 1].text;
                    bool known = false;
                    for (const auto& [module, variable] : stored)
                        known |= keyLine == Cut("    " + module + "::" + variable);
                    if (!known) Fail("a key line that is no stored key: " + keyLine);
                    if (line != Cut(" 1. " + vesselName + " (s)")) Fail("header line: " + line);
                }
            }
            simhost::MfdButton(at, 2);   // next page
        }
        simhost::MfdButton(at, 0);   // next mode
    }
    simhost::CloseMfd(at);
    simhost::EndSimulation();
    for (const auto& [module, variable] : stored) core.VnxDel_any_v1(module.c_str(), variable.c_str(), vessel);
    core.VnxRst_log_v1();
    simDeleteObject(vessel);
    return 0;
}
