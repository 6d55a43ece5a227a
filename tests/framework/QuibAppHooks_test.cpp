// The calls the layers above the framework make on the application object: reached through TheApp()
// with no cast, neutral when the game doesn't override them, the game's own when it does.
#include "framework/MireHintSystemHooks.h"
#include "framework/QuibApp.h"

#include <gtest/gtest.h>

namespace {

// Constructing a QuibApp makes it the one TheApp() returns, and destroying it clears that again,
// so no other application object may be alive when the test starts. The inner block sets the
// lifetime; reached is valid only inside it.
TEST(QuibAppHooks, NeutralDefaultsThroughTheAccessor) {
    EXPECT_EQ(Mire::TheApp(), nullptr);
    {
        Mire::QuibApp app;
        Mire::QuibApp *reached = Mire::TheApp();
        ASSERT_EQ(reached, &app);
        EXPECT_FALSE(reached->IsWideScreen());
        EXPECT_EQ(reached->GetAppScreenState(), 0);
        EXPECT_FALSE(reached->GetScreenFadeFlag());
        // These two values are real state in the base class, written and read back through the
        // pointer.
        reached->SetAppScreenState(4);
        reached->SetScreenFadeFlag(true);
        EXPECT_EQ(reached->GetAppScreenState(), 4);
        EXPECT_TRUE(reached->GetScreenFadeFlag());
        EXPECT_EQ(reached->GetVoiceVolume(), 50); // no settings store yet
        EXPECT_FALSE(reached->IsCustomCursorsEnabled());
        EXPECT_EQ(reached->GetHintSystem(), nullptr);
        // The base versions return nothing to check; the calls just have to come back,
        // GoToStartScene also with a null argument.
        reached->MuteSceneChannels();
        reached->RestoreSceneChannels();
        reached->ShowShadowOverlay();
        reached->GoToStartScene(nullptr);
    }
    EXPECT_EQ(Mire::TheApp(), nullptr); // gone with the object
}

// A stand-in hint system and game class, as the hint and front-end layers provide them.
class RecordingHints : public Mire::HintSystemHooks {
public:
    // Each recorded call adds its own text and a semicolon, so one string comparison checks both
    // which calls came and in what order.
    void Clear() override { calls += "clear;"; }
    void BuildTaskTable() override { calls += "tasks;"; }
    void BuildTransitionPoints() override { calls += "points;"; }
    void OpenInitialPaths() override { calls += "paths;"; }
    // The point is filled in whether or not the scene matches; the return value alone tells the
    // match. A non-empty closeUpId sets elsewhere.
    bool FindHint(Mire::Vec2 &out, const std::wstring &sceneId, const std::wstring &closeUpId,
                  bool &elsewhere, Mire::InventoryPanelBase *) override {
        out = {12.0f, 34.0f};
        elsewhere = !closeUpId.empty();
        return sceneId == L"CH1-Compartment";
    }
    // The wide names are narrowed character by character, which keeps ASCII names such as A and B
    // intact.
    void OpenPath(const std::wstring &from, const std::wstring &to) override {
        calls +=
            "open " + std::string(from.begin(), from.end()) + ">" + std::string(to.begin(), to.end()) + ";";
    }
    void ClosePath(const std::wstring &from, const std::wstring &to) override {
        calls +=
            "close " + std::string(from.begin(), from.end()) + ">" + std::string(to.begin(), to.end()) + ";";
    }
    std::string calls;
};

class GameApp : public Mire::QuibApp {
public:
    bool IsWideScreen() override { return true; }
    int GetVoiceVolume() override { return 70; }
    // Muting counts up and restoring counts down, so a balanced pair ends at 0.
    void MuteSceneChannels() override { ++muted; }
    void RestoreSceneChannels() override { --muted; }
    // The hints are a member of this object, so the pointer is valid as long as the object lives.
    Mire::HintSystemHooks *GetHintSystem() override { return &hints; }
    RecordingHints hints;
    int muted = 0;
};

TEST(QuibAppHooks, TheGameClassAnswersThroughTheAccessor) {
    GameApp game;
    Mire::QuibApp *app = Mire::TheApp();
    ASSERT_EQ(app, &game);
    EXPECT_TRUE(app->IsWideScreen());
    EXPECT_EQ(app->GetVoiceVolume(), 70);
    app->MuteSceneChannels();
    EXPECT_EQ(game.muted, 1);
    app->RestoreSceneChannels();
    EXPECT_EQ(game.muted, 0);

    Mire::HintSystemHooks *hints = app->GetHintSystem();
    ASSERT_NE(hints, nullptr);
    hints->Clear();
    hints->BuildTaskTable();
    hints->BuildTransitionPoints();
    hints->OpenInitialPaths();
    hints->OpenPath(L"A", L"B");
    hints->ClosePath(L"B", L"C");
    EXPECT_EQ(game.hints.calls, "clear;tasks;points;paths;open A>B;close B>C;");
    Mire::Vec2 point;
    // Starts as true so that the false below must come from FindHint, which derives it from the
    // empty closeUpId.
    bool elsewhere = true;
    EXPECT_TRUE(hints->FindHint(point, L"CH1-Compartment", L"", elsewhere, nullptr));
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(point.x, 12.0f);
    EXPECT_EQ(point.y, 34.0f);
}

} // namespace
