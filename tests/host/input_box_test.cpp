// Input boxes and custom commands on the stand-in host: a box is answered only
// after the call that opened it, a refused answer leaves it open, and a command
// runs its function with its context until it is unregistered.
#include "hostapp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The SDK's functions take char* where these tests pass literals. The cast only drops the const:
// writing through the result would be undefined behaviour.
char* Chars(const char* s) { return const_cast<char*>(s); }

// Handed to a box as its user data: it collects the answers and steers what the callback does. The
// box keeps only the pointer, so an Asked must outlive every box opened with it.
struct Asked {
    std::vector<std::string> answers;
    bool accept = true;
    bool askAgain = false;
};

// The return value decides the box's fate: true closes it, false leaves it open for another
// answer. The text is copied into answers, so nothing depends on the buffer after the call.
bool Answered(void*, char* text, void* usrdata) {
    auto* asked = static_cast<Asked*>(usrdata);
    asked->answers.emplace_back(text);
    if (asked->askAgain) {
        // Cleared before the new box opens, because that box has the same callback and user data:
        // otherwise each answer would open yet another one.
        asked->askAgain = false;
        oapiOpenInputBox(Chars("Again?"), Answered, nullptr, 20, asked);
    }
    return asked->accept;
}

// The boxes open now, by title.
std::vector<std::string> OpenTitles() {
    std::vector<std::string> titles;
    for (const simhost::InputBox& b : simhost::OpenInputBoxes()) titles.push_back(b.title);
    return titles;
}

// The list fetched here is kept in a local vector, so the box's id is still at hand once the box
// has closed. Using it again must give NoBox and not reach the callback.
TEST(InputBox, IsAnsweredAfterItOpensAndClosesWhenItsAnswerIsAccepted) {
    Asked asked;
    oapiOpenInputBox(Chars("Target?"), Answered, Chars("ISS"), 20, &asked);
    EXPECT_TRUE(asked.answers.empty());   // the user answers later, never within the call
    std::vector<simhost::InputBox> open = simhost::OpenInputBoxes();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].title, "Target?");
    EXPECT_EQ(simhost::AnswerInputBox(open[0].id, "Mir"), simhost::InputAnswer::Accepted);
    EXPECT_EQ(asked.answers, std::vector<std::string>{"Mir"});
    EXPECT_TRUE(simhost::OpenInputBoxes().empty());
    EXPECT_EQ(simhost::AnswerInputBox(open[0].id, "again"), simhost::InputAnswer::NoBox);
}

// The box keeps its id through a refusal, so the same id serves for both answers. The refused text
// reaches the callback too, which is why answers holds "high" as well as "400".
TEST(InputBox, ARefusedAnswerLeavesTheBoxOpenForTheNext) {
    Asked asked;
    asked.accept = false;
    oapiOpenInputBox(Chars("Altitude?"), Answered, nullptr, 20, &asked);
    const int id = simhost::OpenInputBoxes().at(0).id;
    EXPECT_EQ(simhost::AnswerInputBox(id, "high"), simhost::InputAnswer::Refused);
    EXPECT_EQ(OpenTitles(), std::vector<std::string>{"Altitude?"});
    asked.accept = true;
    EXPECT_EQ(simhost::AnswerInputBox(id, "400"), simhost::InputAnswer::Accepted);
    EXPECT_EQ(asked.answers, (std::vector<std::string>{"high", "400"}));
    EXPECT_TRUE(simhost::OpenInputBoxes().empty());
}

// The callback opens "Again?" while the answer to "First?" is still being handled. "First?" must
// close nonetheless, and the new box must join the list behind "Second?".
TEST(InputBox, ACallbackMayOpenTheNextBox) {
    Asked asked;
    asked.askAgain = true;
    oapiOpenInputBox(Chars("First?"), Answered, nullptr, 20, &asked);
    oapiOpenInputBox(Chars("Second?"), Answered, nullptr, 20, &asked);
    EXPECT_EQ(simhost::AnswerInputBox(simhost::OpenInputBoxes().at(0).id, "1"), simhost::InputAnswer::Accepted);
    // In the order opened: the one still open, then the one the answer opened.
    EXPECT_EQ(OpenTitles(), (std::vector<std::string>{"Second?", "Again?"}));
    // askAgain is false by now, so these answers open nothing more and the list runs empty. A box
    // left behind could be taken for a later test's own, since those pick the box at index 0.
    for (const simhost::InputBox& b : simhost::OpenInputBoxes()) simhost::AnswerInputBox(b.id, "x");
    EXPECT_TRUE(simhost::OpenInputBoxes().empty());
}

// The box is opened with a size of 5 and answered with 1000 characters; the callback must get them
// uncut.
TEST(InputBox, AnAnswerLongerThanTheBoxsBufferArrivesWhole) {
    Asked asked;
    oapiOpenInputBox(Chars("Long?"), Answered, nullptr, 5, &asked);
    const std::string text(1000, 'a');
    EXPECT_EQ(simhost::AnswerInputBox(simhost::OpenInputBoxes().at(0).id, text), simhost::InputAnswer::Accepted);
    EXPECT_EQ(asked.answers, std::vector<std::string>{text});
}

// The context is the address of the int to raise, so the count shows which registration's context
// a run received.
void Count(void* context) { ++*static_cast<int*>(context); }

// A command can be registered and listed before the simulation starts, but not run. The refused
// runs, before the start and after unregistering, must leave the count alone, so it stays at 2.
TEST(CustomCommand, RunsItsFunctionWithItsContextUntilUnregistered) {
    int runs = 0;
    const DWORD id = oapiRegisterCustomCmd(Chars("Count"), Chars("counts its runs"), Count, &runs);
    ASSERT_NE(id, 0u);
    std::vector<simhost::CustomCommand> listed = simhost::CustomCommands();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].label, "Count");
    EXPECT_EQ(listed[0].description, "counts its runs");
    std::string error;
    EXPECT_FALSE(simhost::RunCustomCommand(listed[0].id, &error));   // the list is the running simulation's
    EXPECT_EQ(error, "no simulation is running");
    ASSERT_TRUE(simhost::StartSimulation());
    EXPECT_TRUE(simhost::RunCustomCommand(listed[0].id, &error)) << error;
    EXPECT_TRUE(simhost::RunCustomCommand(listed[0].id, &error)) << error;
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(oapiUnregisterCustomCmd(static_cast<int>(id)));
    // The id is spent after the first call, so a second unregistering reports false.
    EXPECT_FALSE(oapiUnregisterCustomCmd(static_cast<int>(id)));
    EXPECT_FALSE(simhost::RunCustomCommand(listed[0].id, &error));
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(simhost::CustomCommands().empty());
    ASSERT_TRUE(simhost::EndSimulation());
}

// Label, description and function are the same in both, so only the id can tell them apart.
// Running the second must raise b and leave a at 0.
TEST(CustomCommand, EachRegistrationHasAnIdOfItsOwn) {
    int a = 0, b = 0;
    const DWORD first = oapiRegisterCustomCmd(Chars("Same"), Chars(""), Count, &a);
    const DWORD second = oapiRegisterCustomCmd(Chars("Same"), Chars(""), Count, &b);
    EXPECT_NE(first, second);
    ASSERT_TRUE(simhost::StartSimulation());
    EXPECT_TRUE(simhost::RunCustomCommand(static_cast<int>(second)));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    ASSERT_TRUE(simhost::EndSimulation());
    // Unregistered by hand, because the test above expects to find exactly one command listed,
    // whatever order the tests run in.
    oapiUnregisterCustomCmd(static_cast<int>(first));
    oapiUnregisterCustomCmd(static_cast<int>(second));
}

}  // namespace
