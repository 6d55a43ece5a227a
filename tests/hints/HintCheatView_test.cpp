// The developer console and hint view as objects (nothing in the game creates them): a concrete view of
// the test's own opens the console and supplies the hint data.
#include "hints/HintCheatViewBase.h"

#include "platform/KUserInput.h"
#include "tests/objects/ObjectsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Mire::HintCheatViewBase;
using Mire::HintRecord;

// Stands in for the game's side of the view. A test sets the public fields and the overrides hand
// them back, so clipboard, Ctrl state and hint data need no real input or hint system.
class TestView : public HintCheatViewBase {
public:
    // The console is opened by setting the members directly, so every test starts with it open and
    // with CH1-Museum as the current scene.
    explicit TestView(Mire::QuibScene *scene) : HintCheatViewBase(scene) {
        scene->AddToRender(0, this);
        mOpen = true;
        mLocationId = L"CH1-Museum";
    }
    using HintCheatViewBase::RegisterCommand;
    void GetLastHint(HintRecord &record) override { record = last; }
    void GetHintRecords(std::vector<HintRecord> &out) override { out = records; }
    void AddChild(Mire::BaseGameObj *child) override {
        ++children;
        (void)child;
    }
    // Knows one exit only, the one towards the laboratory; any other scene id gets the point 0, 0.
    Mire::Vec2 GetExitPoint(const std::wstring &sceneId) override {
        return sceneId == L"CH1-Museum-Laboratory" ? Mire::Vec2{276.8f, 310.147f} : Mire::Vec2{};
    }
    bool IsControlDown() const override { return control; }
    std::wstring ReadClipboard() const override { return clipboard; }

    std::wstring Line() const { return GetCommandLine()->GetText(); }
    // Feeds the text one character at a time through the key handler, so its filtering and length
    // limit apply just as for real typing.
    void Type(const std::wstring &text) {
        for (wchar_t c : text)
            ConsoleKeyChar(c);
    }
    void Enter(const std::wstring &text) {
        Type(text);
        ConsoleKeyDown(K_VK_RETURN);
    }

    HintRecord last;
    std::vector<HintRecord> records;
    int children = 0;
    bool control = false;
    std::wstring clipboard;
};

class CheatViewTest : public ::testing::Test {
protected:
    // History and output are reached through the class, not the view, and so outlive a view.
    // Without clearing them here, lines from one test would show up in the next.
    void SetUp() override {
        HintCheatViewBase::History().clear();
        HintCheatViewBase::Output().clear();
        view = new TestView(&scene);
        scene.Step();
    }
    // The output list keeps its newest line at the front, so index 0 is the last line printed.
    std::vector<std::wstring> OutputNewestFirst() const {
        return {HintCheatViewBase::Output().begin(), HintCheatViewBase::Output().end()};
    }
    ObjTest::ProbeScene scene;
    TestView *view = nullptr;
};

TEST_F(CheatViewTest, EnterRunsTheLineAndPrintsTheEchoAboveTheOutput) {
    view->ConsoleKeyDown(K_VK_RETURN); // an empty line changes nothing
    EXPECT_TRUE(HintCheatViewBase::Output().empty());
    EXPECT_TRUE(HintCheatViewBase::History().empty());

    view->Enter(L"help");
    // With no command registered the listing adds just a blank line. The echo was printed first
    // and therefore comes last here.
    EXPECT_EQ(OutputNewestFirst(), (std::vector<std::wstring>{L"", L"[help]    "}));
    EXPECT_EQ(view->Line(), L"");
    // Spaces alone are not an empty line: they are echoed unchanged and then looked up as a
    // command, which fails.
    view->Enter(L"   ");
    EXPECT_EQ(OutputNewestFirst()[0], L"Unknown command");
    EXPECT_EQ(OutputNewestFirst()[1], L"[   ]    ");

    // args[0] is the command's own name, so one word after it makes a size of 2. The console asks
    // for a help line by passing "help" as that word. Returning 0 means success, and 2 makes the
    // console print "Wrong arguments".
    view->RegisterCommand(L"echo", [](const std::vector<std::wstring> &args, std::vector<std::wstring> &out) {
        if (args.size() == 2 && args[1] == L"help") {
            out.push_back(L"echo <word>");
            return 0;
        }
        if (args.size() != 2) return 2;
        out.push_back(args[1]);
        return 0;
    });
    int helpRuns = 0;
    view->RegisterCommand(L"help", [&](const std::vector<std::wstring> &, std::vector<std::wstring> &) {
        ++helpRuns;
        return 0;
    });
    HintCheatViewBase::Output().clear();
    // Runs of spaces separate arguments and are dropped, giving "echo" and "hello", while the echo
    // keeps the line exactly as typed.
    view->Enter(L"  echo   hello ");
    EXPECT_EQ(OutputNewestFirst(), (std::vector<std::wstring>{L"hello", L"[  echo   hello ]    "}));
    view->Enter(L"echo");
    EXPECT_EQ(OutputNewestFirst()[0], L"Wrong arguments");
    HintCheatViewBase::Output().clear();
    view->Enter(L"help");
    // The listing answers first: the command named "help" lists itself but never runs as the line.
    EXPECT_EQ(OutputNewestFirst(), (std::vector<std::wstring>{L"", L"", L"echo <word>", L"", L"[help]    "}));
    EXPECT_EQ(helpRuns, 1); // once, asked for its own help line

    // The newest line stands just above the command line, older ones above it.
    scene.Step();
    const auto texts = view->GetOutputTexts();
    ASSERT_EQ(texts.size(), 5u);
    const Mire::Text *line = view->GetCommandLine();
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_FLOAT_EQ(texts[i]->mY, line->mY - line->mHeight * float(i + 1));
        EXPECT_EQ(texts[i]->GetText(), OutputNewestFirst()[i]);
    }
}

TEST_F(CheatViewTest, HistoryRecallsOnlyTheNewestTenAndEveryListIsCapped) {
    for (const wchar_t *command : {L"one", L"two", L"three"})
        view->Enter(command);
    // Recall moves round a ring made of the entries and the empty line. Up goes towards older
    // entries and Down towards newer ones, and both wrap through the empty line.
    view->ConsoleKeyDown(K_VK_UP);
    EXPECT_EQ(view->Line(), L"three");
    view->ConsoleKeyDown(K_VK_UP);
    EXPECT_EQ(view->Line(), L"two");
    view->ConsoleKeyDown(K_VK_DOWN);
    view->ConsoleKeyDown(K_VK_DOWN); // from the newest: empty
    EXPECT_EQ(view->Line(), L"");
    view->ConsoleKeyDown(K_VK_DOWN); // from empty: the oldest
    EXPECT_EQ(view->Line(), L"one");
    view->ConsoleKeyDown(K_VK_DOWN);
    view->ConsoleKeyDown(K_VK_DOWN);
    EXPECT_EQ(view->Line(), L"three");

    // The line still holds the recalled "three", so the first of these runs as "threec0". That
    // does not matter below, because only c30 to c39 stay in the history.
    for (int i = 0; i < 40; ++i) // two output lines each
        view->Enter(L"c" + std::to_wstring(i));
    EXPECT_EQ(HintCheatViewBase::History().size(), HintCheatViewBase::kHistoryMax);
    // The newest entry is at the front and the oldest at the back: of c0 to c39, the ten kept
    // start at c30.
    EXPECT_EQ(HintCheatViewBase::History().back(), L"c30");
    EXPECT_EQ(HintCheatViewBase::Output().size(), HintCheatViewBase::kOutputMax);
    scene.Step();
    EXPECT_EQ(view->GetOutputTexts().size(), HintCheatViewBase::kOutputMax);
    // Up walks the ten and wraps to the empty line.
    view->ConsoleKeyDown(K_VK_DOWN); // back on the empty line
    // Running a command empties the text but leaves the recall position where it was, here on the
    // newest entry since "three" was recalled. Down therefore reaches the empty line and not the
    // oldest entry.
    EXPECT_EQ(view->Line(), L"");
    for (int i = 0; i < 10; ++i)
        view->ConsoleKeyDown(K_VK_UP);
    EXPECT_EQ(view->Line(), L"c30");
    view->ConsoleKeyDown(K_VK_UP);
    EXPECT_EQ(view->Line(), L"");
}

TEST_F(CheatViewTest, TypingBackspaceAndPaste) {
    view->ConsoleKeyChar(8); // nothing to remove
    // The control characters 0x01, 0x1b and 0x7f are ignored; of the characters below the space, 8
    // is the one that edits the line.
    view->Type(L"ab\x01\x1b\x7f");
    EXPECT_EQ(view->Line(), L"ab");
    view->ConsoleKeyChar(8);
    EXPECT_EQ(view->Line(), L"a");

    view->clipboard = L"pasted text";
    view->ConsoleKeyDown(K_VK_V); // without Ctrl: nothing
    EXPECT_EQ(view->Line(), L"a");
    view->control = true;
    view->ConsoleKeyDown(K_VK_V);
    EXPECT_EQ(view->Line(), L"apasted text"); // appended, not run
    EXPECT_TRUE(HintCheatViewBase::History().empty());

    // A paste that is too long is cut to fit, not refused: the 12 characters already there stay
    // and the rest is filled up to the limit.
    view->clipboard = std::wstring(100000, L'x');
    view->ConsoleKeyDown(K_VK_V);
    EXPECT_EQ(view->Line().size(), HintCheatViewBase::kCommandLineMax);
    view->ConsoleKeyChar(L'y');
    EXPECT_EQ(view->Line().size(), HintCheatViewBase::kCommandLineMax);
}

TEST_F(CheatViewTest, CloseConsoleMovesItAwayAndGivesTheInputBackAfterwards) {
    scene.SetInputLayer(1);
    // The console counts as closed at once, but the slide takes longer than 20 steps. The input
    // layer returns to 0 only when the slide is over, by step 25.
    view->CloseConsole();
    EXPECT_FALSE(view->IsConsoleOpen());
    scene.Step(20);
    EXPECT_EQ(scene.GetInputLayer(), 1);
    scene.Step(5);
    EXPECT_EQ(scene.GetInputLayer(), 0);
    EXPECT_NEAR(view->mY, -192, 0.5);
    EXPECT_NEAR(view->mX, 640, 0.5);
}

TEST_F(CheatViewTest, HintViewListsTasksAndPlacesMarkers) {
    HintRecord here{61,
                    L"C1_MUSEUM_READ_LETTER",
                    L"CH1-Museum",
                    {{L"CH1-Museum-ButterflysCU", {320.94f, 377}}},
                    {614.104f, 297.063f}};
    HintRecord lab{72, L"C1_MUSEUM_LAB_FINISH_HO", L"CH1-Museum-Laboratory", {}, {968.294f, 278.5f}};
    HintRecord first{1, L"C1_COMPARTMENT_DROPKEY", L"CH1-Compartment", {}, {711, 445}};
    // Given out of order on purpose, so that the order of the labels below must come from the
    // view's own sorting.
    view->records = {lab, here, first};
    view->UpdateHintView();
    auto labels = view->GetLabelObjects();
    // Header, then this scene's records, then the others by scene id; each line followed by its marker.
    std::vector<std::wstring> lines;
    // A marker is also a Text, so the cast to Text alone would let it through; the second cast
    // keeps only the written lines.
    for (Mire::BaseGameObj *obj : labels)
        if (auto *t = dynamic_cast<Mire::Text *>(obj);
            t && !dynamic_cast<HintCheatViewBase::HintCursor *>(obj))
            lines.push_back(t->GetText());
    EXPECT_EQ(lines, (std::vector<std::wstring>{
                         L"LATS HINT: No last hint", L"(61)    [CH1-Museum]    C1_MUSEUM_READ_LETTER",
                         L"(1)    [CH1-Compartment]    C1_COMPARTMENT_DROPKEY",
                         L"(72)    [CH1-Museum-Laboratory]    C1_MUSEUM_LAB_FINISH_HO"}));
    ASSERT_EQ(HintCheatViewBase::Labels().size(), 3u);
    // This scene's task at its point, another scene's at the exit towards it.
    EXPECT_FLOAT_EQ(HintCheatViewBase::Labels()[0]->GetPointer()->mX, 614.104f);
    EXPECT_FLOAT_EQ(HintCheatViewBase::Labels()[2]->GetPointer()->mX, 276.8f);

    view->last = lab;
    // No call to UpdateHintView follows: setting the location rebuilds the labels itself, with the
    // new last hint in the header.
    view->SetLocationName(L"CH1-Museum-ButterflysCU");
    labels = view->GetLabelObjects();
    EXPECT_EQ(dynamic_cast<Mire::Text *>(labels[0])->GetText(),
              L"LATS HINT:    (72)    [CH1-Museum-Laboratory]    C1_MUSEUM_LAB_FINISH_HO");
    ASSERT_EQ(HintCheatViewBase::Labels().size(), 3u);
    // Inside the close-up the task's own point for that close-up, 320.94, replaces its scene
    // point, 614.104.
    EXPECT_FLOAT_EQ(HintCheatViewBase::Labels()[0]->GetPointer()->mX, 320.94f);
    for (size_t i : {1u, 2u}) // other scenes' tasks lie off the screen inside a close-up
        EXPECT_FLOAT_EQ(HintCheatViewBase::Labels()[i]->GetPointer()->mX, -5000);
    view->ClearLabels();
    EXPECT_TRUE(HintCheatViewBase::Labels().empty());
}

TEST_F(CheatViewTest, MarkersAtOneTargetSpreadUntilTheyNoLongerOverlap) {
    HintRecord a{5, L"A", L"CH1-Museum", {}, {500, 400}}, b{6, L"B", L"CH1-Museum", {}, {500, 400}};
    view->records = {a, b};
    view->UpdateHintView();
    const auto &labels = HintCheatViewBase::Labels();
    ASSERT_EQ(labels.size(), 2u);
    // Markers sharing a target are fanned out around it, the first at 180 degrees and the next 30
    // degrees further.
    EXPECT_FLOAT_EQ(labels[0]->mAngle, 180);
    EXPECT_FLOAT_EQ(labels[1]->mAngle, 210);
    // Each label moved out in steps of 10 until apart or past 100.
    const bool apart = !labels[0]->Overlaps(*labels[1]);
    EXPECT_TRUE(apart || labels[0]->mDistance > 100 || labels[1]->mDistance > 100);
    for (auto *label : labels) {
        // Distances start at 20 and grow by 10, so 20, 30 and 40 pass and 25 would not.
        EXPECT_EQ(int(label->mDistance - 20) % 10, 0);
        const float a = label->mAngle * 3.14159265f / 180;
        // The label lies on a circle around the target: at 180 degrees and distance 20 it would
        // stand at 480, 400.
        EXPECT_NEAR(label->mX, 500 + label->mDistance * std::cos(a), 0.01);
        EXPECT_NEAR(label->mY, 400 + label->mDistance * std::sin(a), 0.01);
    }
}

} // namespace
