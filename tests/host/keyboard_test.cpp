// The keyboard: keys typed for the focus vessel reach, at the next frame's
// start, the module objects' keyboard callbacks first and then the focus
// vessel's, in the simulator's order, with the keyboard state's bytes and the
// modifiers' keys; what a module takes no one after it sees; paused, the
// vessel gets none; and a key the keyboard cannot take is refused with its
// reason. The modules (keyboard_module.cpp, keyboard_vessel.cpp) log what they
// get, keyboard states as the indices of the bytes that are set.
#include "world_fixture.h"

#include <cctype>
#include <regex>

namespace {

class Keyboard : public WorldTest {
protected:
    // The two watching plug-ins and a vessel of the logging module with the focus,
    // in a running simulation.
    OBJHANDLE Start(const std::string& name = "Ship") {
        Load("KeysA");
        Load("KeysB");
        OBJHANDLE ship = Vessel(name, "KeyVessel");
        EXPECT_TRUE(simSetFocus(ship));
        EXPECT_TRUE(simhost::StartSimulation());
        NewLines();
        return ship;
    }
    void Send(OBJHANDLE vessel, DWORD key, simhost::KeyStroke stroke, unsigned modifiers = 0) {
        std::string error;
        EXPECT_TRUE(simhost::SendKey(vessel, key, stroke, modifiers, &error)) << error;
    }
    // One frame; the keyboard's lines and the pre-steps it wrote.
    Lines Frame() {
        EXPECT_TRUE(simhost::Step(0.1));
        return NewLines({"P1 ", "P2 ", "V "});
    }
};

TEST_F(Keyboard, ATapReachesModulesThenTheVesselPressThenReleaseBeforeThePreStep) {
    OBJHANDLE ship = Start();
    Send(ship, OAPI_KEY_1, simhost::KeyStroke::Tap, simhost::kKeyCtrl);
    EXPECT_EQ(NewLines({"P1 ", "P2 ", "V "}), Lines{}) << "nothing before a frame";
    EXPECT_EQ(Frame(), (Lines{
                           "P1 immediate running 2 29",
                           "P2 immediate running 2 29",
                           "P1 buffered 2 running 2 29",
                           "P2 buffered 2 running 2 29",
                           "V Ship direct 2 29",
                           "V Ship buffered 2 down 2 29",
                           "P1 pre",
                           "P2 pre",
                           "V Ship pre",
                       }));
    // The release in the frame after; the modules' callback has no release.
    EXPECT_EQ(Frame(), (Lines{
                           "P1 immediate running -",
                           "P2 immediate running -",
                           "V Ship direct -",
                           "V Ship buffered 2 up -",
                           "P1 pre",
                           "P2 pre",
                           "V Ship pre",
                       }));
    // Every frame hands on the state, with no key as well.
    EXPECT_EQ(Frame(), (Lines{
                           "P1 immediate running -",
                           "P2 immediate running -",
                           "V Ship direct -",
                           "P1 pre",
                           "P2 pre",
                           "V Ship pre",
                       }));
}

TEST_F(Keyboard, TheStateShowsTheKeyAndTheModifiersKeysAsTheyAre) {
    OBJHANDLE ship = Start();
    const unsigned all = simhost::kKeyCtrl | simhost::kKeyShift | simhost::kKeyAlt;
    struct Case {
        DWORD key;
        unsigned modifiers;
        const char* state;
    } cases[] = {
        {OAPI_KEY_A, 0, "30"},
        {OAPI_KEY_1, simhost::kKeyCtrl, "2 29"},
        {OAPI_KEY_F1, simhost::kKeyShift, "42 59"},
        {OAPI_KEY_NUMPAD5, simhost::kKeyAlt, "56 76"},
        {OAPI_KEY_DELETE, all, "29 42 56 211"},
        {OAPI_KEY_ESCAPE, simhost::kKeyCtrl | simhost::kKeyAlt, "1 29 56"},
        // A modifier's own key, and with its own modifier: one byte.
        {OAPI_KEY_LCONTROL, simhost::kKeyCtrl, "29"},
        {OAPI_KEY_RSHIFT, 0, "54"},
        {OAPI_KEY_RALT, simhost::kKeyShift, "42 184"},
    };
    for (const Case& c : cases) {
        Send(ship, c.key, simhost::KeyStroke::Tap, c.modifiers);
        const std::string state = c.state;
        const std::string key = std::to_string(c.key);
        EXPECT_EQ(Frame(), (Lines{"P1 immediate running " + state, "P2 immediate running " + state,
                                  "P1 buffered " + key + " running " + state, "P2 buffered " + key + " running " + state,
                                  "V Ship direct " + state, "V Ship buffered " + key + " down " + state, "P1 pre",
                                  "P2 pre", "V Ship pre"}))
            << simhost::KeyNameOf(c.key);
        Frame();   // its release
    }
}

TEST_F(Keyboard, AKeyHeldStaysDownWithItsModifiersUntilItsRelease) {
    OBJHANDLE ship = Start();
    Send(ship, OAPI_KEY_W, simhost::KeyStroke::Press, simhost::kKeyShift);
    Frame();
    // A second key joins it; the first's modifier stays while the first is down.
    Send(ship, OAPI_KEY_E, simhost::KeyStroke::Press, simhost::kKeyCtrl);
    EXPECT_EQ(NewLines(), Lines{});
    Lines frame = Frame();
    EXPECT_EQ(frame.at(4), "V Ship direct 17 18 29 42");
    EXPECT_EQ(frame.at(5), "V Ship buffered 18 down 17 18 29 42");
    EXPECT_EQ(Frame().at(2), "V Ship direct 17 18 29 42") << "held frame after frame";
    Send(ship, OAPI_KEY_W, simhost::KeyStroke::Release);
    frame = Frame();
    EXPECT_EQ(frame.at(2), "V Ship direct 18 29");
    EXPECT_EQ(frame.at(3), "V Ship buffered 17 up 18 29");
    Send(ship, OAPI_KEY_E, simhost::KeyStroke::Release);
    EXPECT_EQ(Frame().at(2), "V Ship direct -");
    // A key tapped while a modifier's own key is held: the state keeps the modifier.
    Send(ship, OAPI_KEY_LSHIFT, simhost::KeyStroke::Press);
    Send(ship, OAPI_KEY_X, simhost::KeyStroke::Tap, simhost::kKeyShift);
    frame = Frame();
    EXPECT_EQ(frame.at(6), "V Ship direct 42 45");
    EXPECT_EQ(frame.at(7), "V Ship buffered 42 down 42 45");
    EXPECT_EQ(frame.at(8), "V Ship buffered 45 down 42 45");
    EXPECT_EQ(Frame().at(2), "V Ship direct 42");
}

TEST_F(Keyboard, WhatAModuleTakesNoOneAfterItSees) {
    OBJHANDLE ship = Start();
    // P1 takes each press of P: P2 and the vessel get none, the vessel its release.
    Send(ship, OAPI_KEY_P, simhost::KeyStroke::Tap);
    EXPECT_EQ(Frame(), (Lines{
                           "P1 immediate running 25",
                           "P2 immediate running 25",
                           "P1 buffered 25 running 25",
                           "V Ship direct 25",
                           "P1 pre",
                           "P2 pre",
                           "V Ship pre",
                       }));
    EXPECT_EQ(Frame().at(3), "V Ship buffered 25 up -");
    // P1 takes the state while I is down: P2's and the vessel's state go, not the
    // press of I.
    Send(ship, OAPI_KEY_I, simhost::KeyStroke::Tap);
    EXPECT_EQ(Frame(), (Lines{
                           "P1 immediate running 23",
                           "P1 buffered 23 running 23",
                           "P2 buffered 23 running 23",
                           "V Ship buffered 23 down 23",
                           "P1 pre",
                           "P2 pre",
                           "V Ship pre",
                       }));
    Frame();
    // P1 takes R out of the one state of the frame: whoever comes after sees it up.
    Send(ship, OAPI_KEY_R, simhost::KeyStroke::Tap, simhost::kKeyAlt);
    EXPECT_EQ(Frame(), (Lines{
                           "P1 immediate running 19 56",
                           "P2 immediate running 56",
                           "P1 buffered 19 running 56",
                           "P2 buffered 19 running 56",
                           "V Ship direct 56",
                           "V Ship buffered 19 down 56",
                           "P1 pre",
                           "P2 pre",
                           "V Ship pre",
                       }));
    // ... and the next frame's state is the keyboard's again.
    Send(ship, OAPI_KEY_R, simhost::KeyStroke::Press);
    Frame();
    EXPECT_EQ(Frame().at(0), "P1 immediate running 19");
}

TEST_F(Keyboard, PausedTheModulesGetTheKeysAndTheVesselNone) {
    OBJHANDLE ship = Start();
    simhost::SetPaused(true);
    Send(ship, OAPI_KEY_2, simhost::KeyStroke::Tap);
    EXPECT_EQ(Frame(), (Lines{
                           "P1 immediate paused 3",
                           "P2 immediate paused 3",
                           "P1 buffered 3 paused 3",
                           "P2 buffered 3 paused 3",
                       }));
    EXPECT_EQ(Frame(), (Lines{"P1 immediate paused -", "P2 immediate paused -"}));
    // Resumed, the tap is over: nothing of it comes late.
    simhost::SetPaused(false);
    EXPECT_EQ(Frame(), (Lines{"P1 immediate running -", "P2 immediate running -", "V Ship direct -", "P1 pre",
                              "P2 pre", "V Ship pre"}));
}

TEST_F(Keyboard, TheKeysOfAFrameGoToTheVesselThatHasTheFocusThen) {
    OBJHANDLE ship = Start();
    OBJHANDLE other = Vessel("Other", "KeyVessel");
    Send(ship, OAPI_KEY_SPACE, simhost::KeyStroke::Press);
    ASSERT_TRUE(simSetFocus(other));
    NewLines();
    Lines frame = Frame();
    EXPECT_EQ(frame.at(4), "V Other direct 57");
    EXPECT_EQ(frame.at(5), "V Other buffered 57 down 57");
    // A key held is the keyboard's: the vessel with the focus lets go of it.
    std::string error;
    EXPECT_FALSE(simhost::SendKey(ship, OAPI_KEY_SPACE, simhost::KeyStroke::Release, 0, &error));
    Send(other, OAPI_KEY_SPACE, simhost::KeyStroke::Release);
    EXPECT_EQ(Frame().at(3), "V Other buffered 57 up -");
}

TEST_F(Keyboard, AFocusVesselWithoutCallbacksLeavesTheKeysToTheModules) {
    Load("KeysA");
    OBJHANDLE bare = Vessel("Bare");
    ASSERT_TRUE(simSetFocus(bare));
    ASSERT_TRUE(simhost::StartSimulation());
    NewLines();
    Send(bare, OAPI_KEY_B, simhost::KeyStroke::Tap);
    EXPECT_EQ(Frame(), (Lines{"P1 immediate running 48", "P1 buffered 48 running 48", "P1 pre"}));
}

TEST_F(Keyboard, NoKeyOutlastsItsSimulation) {
    OBJHANDLE ship = Start();
    Send(ship, OAPI_KEY_G, simhost::KeyStroke::Press);
    Frame();
    Send(ship, OAPI_KEY_H, simhost::KeyStroke::Tap);
    ASSERT_TRUE(simhost::EndSimulation());
    ASSERT_TRUE(simhost::StartSimulation());
    NewLines();
    EXPECT_EQ(Frame().at(2), "V Ship direct -");
    std::string error;
    EXPECT_FALSE(simhost::SendKey(ship, OAPI_KEY_G, simhost::KeyStroke::Release, 0, &error));
    EXPECT_EQ(error, "G is not down");
}

TEST_F(Keyboard, AKeyTheKeyboardCannotTakeIsRefusedWithTheReason) {
    using simhost::KeyStroke;
    Load("KeysA");
    OBJHANDLE ship = Vessel("Ship", "KeyVessel");
    OBJHANDLE other = Vessel("Other");
    OBJHANDLE earth = simCreateObject(OBJTP_PLANET, "Earth");
    ASSERT_TRUE(simSetFocus(ship));
    std::string error;
    EXPECT_FALSE(simhost::SendKey(ship, OAPI_KEY_1, KeyStroke::Tap, 0, &error));
    EXPECT_EQ(error, "no simulation is running");
    ASSERT_TRUE(simhost::StartSimulation());
    // What stands before each case: held down for a frame, or typed for the next.
    ASSERT_TRUE(simhost::SendKey(ship, OAPI_KEY_D, KeyStroke::Press));
    ASSERT_TRUE(simhost::Step(0.1));
    ASSERT_TRUE(simhost::SendKey(ship, OAPI_KEY_T, KeyStroke::Tap));
    ASSERT_TRUE(simhost::SendKey(ship, OAPI_KEY_U, KeyStroke::Press));
    struct Case {
        OBJHANDLE vessel;
        DWORD key;
        KeyStroke stroke;
        unsigned modifiers;
        const char* reason;
    } cases[] = {
        {other, OAPI_KEY_1, KeyStroke::Tap, 0, "it does not have the focus (Ship has it)"},
        {earth, OAPI_KEY_1, KeyStroke::Tap, 0, "it is no live vessel"},
        {nullptr, OAPI_KEY_1, KeyStroke::Tap, 0, "it is no live vessel"},
        {ship, 0x54, KeyStroke::Tap, 0, "no key has the code 84"},
        {ship, 0, KeyStroke::Press, 0, "no key has the code 0"},
        {ship, 0x100 + OAPI_KEY_A, KeyStroke::Tap, 0, "no key has the code 286"},
        {ship, OAPI_KEY_A, KeyStroke::Tap, 8, "unknown modifiers 8"},
        {ship, OAPI_KEY_D, KeyStroke::Press, 0, "D is down already"},
        {ship, OAPI_KEY_D, KeyStroke::Tap, simhost::kKeyCtrl, "D is down already"},
        {ship, OAPI_KEY_T, KeyStroke::Tap, 0, "T is down already"},
        {ship, OAPI_KEY_U, KeyStroke::Press, 0, "U is down already"},
        {ship, OAPI_KEY_T, KeyStroke::Release, 0, "T is a tap's, which releases itself"},
        {ship, OAPI_KEY_A, KeyStroke::Release, 0, "A is not down"},
        {ship, OAPI_KEY_D, KeyStroke::Release, simhost::kKeyShift,
         "modifiers go with a press, and its release lets go of them"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(simhost::SendKey(c.vessel, c.key, c.stroke, c.modifiers, &error)) << c.reason;
        EXPECT_EQ(error, c.reason);
    }
    // None of them was typed: the next frame has only what stood before them.
    NewLines();
    EXPECT_EQ(Frame(), (Lines{"P1 immediate running 20 22 32", "P1 buffered 20 running 20 22 32",
                              "P1 buffered 22 running 20 22 32", "V Ship direct 20 22 32",
                              "V Ship buffered 20 down 20 22 32", "V Ship buffered 22 down 20 22 32", "P1 pre",
                              "V Ship pre"}));
    // A key let go can be pressed again in the same frame: the release comes first.
    ASSERT_TRUE(simhost::SendKey(ship, OAPI_KEY_D, KeyStroke::Release));
    ASSERT_TRUE(simhost::SendKey(ship, OAPI_KEY_D, KeyStroke::Tap));
    EXPECT_EQ(Frame().at(4), "V Ship buffered 32 up 22 32");
}

// The SDK's keyboard calls: a module's simulated keys go the user's way.
TEST_F(Keyboard, AModuleSimulatesKeysAsTheUserTypesThem) {
    auto Down = [](const char* state) {
        std::string text;
        for (int i = 0; i < 256; ++i)
            if (state[i] != 0) text += (text.empty() ? "" : " ") + std::to_string(i) + (KEYDOWN(state, i) ? "" : "?");
        return text;
    };
    DWORD mods[] = {OAPI_KEY_RCONTROL, OAPI_KEY_LSHIFT};
    EXPECT_FALSE(oapiSimulateBufferedKey(OAPI_KEY_A, mods, 2)) << "no simulation";
    EXPECT_EQ(Down(oapiGetKeyState()), "");
    OBJHANDLE ship = Start();
    // A tap, with whatever keys it names down with it.
    EXPECT_TRUE(oapiSimulateBufferedKey(OAPI_KEY_A, mods, 2));
    EXPECT_EQ(Frame(), (Lines{"P1 immediate running 30 42 157", "P2 immediate running 30 42 157",
                              "P1 buffered 30 running 30 42 157", "P2 buffered 30 running 30 42 157",
                              "V Ship direct 30 42 157", "V Ship buffered 30 down 30 42 157", "P1 pre", "P2 pre",
                              "V Ship pre"}));
    EXPECT_EQ(Down(oapiGetKeyState()), "30 42 157");
    EXPECT_EQ(Frame().at(3), "V Ship buffered 30 up -");
    // Keys down for one frame's state, with no press or release of them.
    char state[256] = {};
    state[OAPI_KEY_Z] = static_cast<char>(0x80);
    state[OAPI_KEY_LALT] = static_cast<char>(0x80);
    state[OAPI_KEY_X] = 1;   // not down
    EXPECT_TRUE(oapiSimulateImmediateKey(state));
    EXPECT_EQ(Frame(), (Lines{"P1 immediate running 44 56", "P2 immediate running 44 56", "V Ship direct 44 56",
                              "P1 pre", "P2 pre", "V Ship pre"}));
    EXPECT_EQ(Frame().at(2), "V Ship direct -");
    // The keyboard's state is the frame's as it was given, whatever a callback
    // took out of it (P1 resets R).
    Send(ship, OAPI_KEY_R, simhost::KeyStroke::Tap);
    EXPECT_EQ(Frame().at(1), "P2 immediate running -");
    EXPECT_EQ(Down(oapiGetKeyState()), "19");
    Frame();
    EXPECT_EQ(Down(oapiGetKeyState()), "");
    // Refused: a code of no key, a modifier of none, a key down then; and, when
    // it asks for a running simulation, while paused.
    DWORD noKey[] = {0x54};
    EXPECT_FALSE(oapiSimulateBufferedKey(0x54));
    EXPECT_FALSE(oapiSimulateBufferedKey(OAPI_KEY_A, noKey, 1));
    Send(ship, OAPI_KEY_S, simhost::KeyStroke::Press);
    EXPECT_FALSE(oapiSimulateBufferedKey(OAPI_KEY_S));
    EXPECT_TRUE(oapiSimulateBufferedKey(OAPI_KEY_D));
    Frame();
    simhost::SetPaused(true);
    EXPECT_FALSE(oapiSimulateBufferedKey(OAPI_KEY_F, nullptr, 0, true));
    EXPECT_FALSE(oapiSimulateImmediateKey(state, true));
    EXPECT_TRUE(oapiSimulateBufferedKey(OAPI_KEY_G));
    // (D's tap lets go of it in this frame; S is held.)
    EXPECT_EQ(Frame(), (Lines{"P1 immediate paused 31 34", "P2 immediate paused 31 34",
                              "P1 buffered 34 paused 31 34", "P2 buffered 34 paused 31 34"}));
    simhost::EndSimulation();
    EXPECT_EQ(Down(oapiGetKeyState()), "") << "no key outlasts its simulation";
    EXPECT_FALSE(oapiSimulateImmediateKey(state));
}

// Every key code of our SDK header has its name after OAPI_KEY_, in any case.
TEST(KeyNames, EveryKeyOfTheHeaderIsNamed) {
    std::ifstream header(std::string(SDK_HEADERS) + "/OrbiterAPI.h");
    ASSERT_TRUE(header) << SDK_HEADERS;
    const std::regex define(R"(^#define OAPI_KEY_(\w+)\s+(0x[0-9A-Fa-f]+)\s*$)");
    int named = 0;
    for (std::string line; std::getline(header, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, define)) continue;
        const std::string name = m[1];
        const DWORD code = static_cast<DWORD>(std::stoul(m[2], nullptr, 16));
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(simhost::KeyCodeOfName(name), code) << name;
        EXPECT_EQ(simhost::KeyCodeOfName(lower), code) << lower;
        EXPECT_EQ(simhost::KeyNameOf(code), name);
        ++named;
    }
    EXPECT_GT(named, 0) << "the header's key codes were not found";
}

TEST(KeyNames, WhatIsNoKeysNameHasNoCode) {
    for (const char* word : {"", "OAPI_KEY_A", "F13", "ctrl", "A ", "NUMPAD", "1.0", "0x02"})
        EXPECT_EQ(simhost::KeyCodeOfName(word), 0u) << word;
    EXPECT_EQ(simhost::KeyNameOf(0x54), "");
    EXPECT_EQ(simhost::KeyNameOf(OAPI_KEY_LBRACKET), "LBRACKET");
}

}  // namespace
