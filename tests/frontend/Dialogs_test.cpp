// The game's dialogs over a scene of the running application on the placeholder tree, pressed through
// the window's event path: the text shown only after the third draw, one answer per dialog under a
// double press, the input layer taken while open and given back as it closes.
#include "framework/MireWidgetManager.h"
#include "frontend/InfoDlg.h"
#include "frontend/MirethorneApp.h"
#include "frontend/YesNoDlg.h"
#include "host/HostWindow.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "platform/KWindow.h"
#include "scenes/XmlScene.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Collects the callbacks of both kinds of dialog in one list, in arrival order, so a test can
// check how many reports came and in which order. A press on an info dialog with id 7 adds
// {"button", 7}, and its closing adds {"closed", 7}.
struct Reports : Mire::InfoDlgListener, Mire::YesNoDlgListener {
    void OnInfoDlgButton(int id) override { log.emplace_back("button", id); }
    void OnInfoDlgClosed(int id) override { log.emplace_back("closed", id); }
    void OnYesNoAnswer(int id, bool yes) override { log.emplace_back(yes ? "yes" : "no", id); }
    std::vector<std::pair<std::string, int>> log;
};

// Runs the real application on a simulated clock: time passes only in Frames(), so fades and
// delays take an exact number of frames and no real waiting.
class DialogsTest : public ::testing::Test {
protected:
    DialogsTest() : previous(std::filesystem::current_path()) {
        // Has to be set before the application is built and initialised, because SDL reads it when
        // it starts its video; the dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        app = std::make_unique<Mire::MirethorneApp>();
        const std::string data = MireTest::BinaryDir();
        app->SetDataFolder(std::wstring(data.begin(), data.end()));
        // The application reads its time from the fixture's counter. `now` is declared before
        // `app`, so it is initialised first and outlives it.
        app->SetClock([this] { return now; });
        EXPECT_TRUE(app->Init());
        app->PreLoop();
        scene = new Mire::XmlScene(app.get());
        scene->Resize(0, 0, app->GetWidth(), app->GetHeight());
        app->GetWidgetManager()->AddWidget(scene);
        Frames(3);
    }
    ~DialogsTest() override {
        // The application is shut down and destroyed before the working directory, which is shared
        // by the whole process, is put back for the next test.
        app->Shutdown();
        app.reset();
        std::filesystem::current_path(previous);
    }
    // Frames 10 ms apart.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += 10;
            app->RunFrame();
        }
    }
    // A left press and release on the object, through the window.
    void Press(Mire::BaseGameObj *obj) {
        // Objects on a GUI layer above 0 are converted with a different flag from the others, so
        // the click lands where the object is drawn.
        const Mire::Vec2 at = scene->ViewToScreen(obj->mX, obj->mY, obj->mGuiLayer > 0);
        Host::Window *host = app->GetWindow()->getHostWindow();
        // No frame runs in here, so consecutive Press() calls all happen at the same clock value.
        host->injectMouseMove(int(at.x), int(at.y));
        host->injectMouseButton(1, true, 1, int(at.x), int(at.y));
        host->injectMouseButton(1, false, 1, int(at.x), int(at.y));
    }
    bool InScene(const Mire::BaseGameObj *obj) const {
        // The pointer is only compared and never followed, so asking about an object that has
        // already been deleted is fine. An object still listed but marked dead counts as gone.
        for (const Mire::BaseGameObj *o : scene->GetObjectList())
            if (o == obj && !o->IsDead()) return true;
        return false;
    }

    std::filesystem::path previous;
    uint32_t now = 1000;
    std::unique_ptr<Mire::MirethorneApp> app;
    Mire::XmlScene *scene = nullptr;
    Reports reports;
};

TEST_F(DialogsTest, InfoDlgShowsItsTextAfterTheThirdDrawAndGivesTheLayerBack) {
    // A layer other than the initial 0, so the check at the end proves that the saved layer is
    // restored and not just reset.
    scene->SetInputLayer(1);
    auto *dialog = new Mire::InfoDlg(scene, 2, 7, &reports, L"TT_GAME_TITLE", L"TT_PLACEHOLDER", L"TT_OK", true);
    EXPECT_EQ(scene->GetInputLayer(), 2);
    EXPECT_EQ(dialog->GetSavedInputLayer(), 1);
    ASSERT_NE(dialog->GetBody(), nullptr);
    ASSERT_NE(dialog->GetCaption(), nullptr);
    EXPECT_EQ(dialog->GetBody()->GetText(), L"This is the placeholder data tree.\nIts pictures and sounds are plain shapes and tones.");
    ASSERT_NE(dialog->GetDim(), nullptr);
    EXPECT_EQ(dialog->GetDim()->GetImageId(), L"IMAGE_FG_BLACK");

    int frames = 0;
    // The frame limit, shared with the loop below, turns a dialog that never draws into a failed
    // assertion instead of an endless loop.
    while (dialog->GetDrawCount() < 2 && frames++ < 20)
        Frames(1);
    ASSERT_EQ(dialog->GetDrawCount(), 2);
    EXPECT_FALSE(dialog->GetBody()->mVisible);
    while (dialog->GetDrawCount() < 3 && frames++ < 20)
        Frames(1);
    ASSERT_EQ(dialog->GetDrawCount(), 3);
    EXPECT_TRUE(dialog->GetBody()->mVisible);
    EXPECT_GT(dialog->GetBody()->mHeight, 20.0f); // two lines of the wrapped text
    EXPECT_NEAR(dialog->GetBody()->mWidth, 165.622f, 0.01f);

    Frames(30); // faded in
    // Kept now because the dialog can't be asked for it once it has closed.
    Mire::Sprite *dim = dialog->GetDim();
    EXPECT_EQ(dim->mAlpha, 128);
    Press(dialog->GetButton());
    Press(dialog->GetButton()); // a second press while it fades reports nothing
    // 20 ms is enough for the button report but not for the close, so the layer is still the
    // dialog's.
    Frames(2);
    ASSERT_EQ(reports.log.size(), 1u);
    EXPECT_EQ(reports.log[0], std::make_pair(std::string("button"), 7));
    EXPECT_EQ(scene->GetInputLayer(), 2);
    Frames(30);
    ASSERT_EQ(reports.log.size(), 2u);
    EXPECT_EQ(reports.log[1], std::make_pair(std::string("closed"), 7));
    EXPECT_EQ(scene->GetInputLayer(), 1);
    EXPECT_FALSE(InScene(dialog));
    EXPECT_FALSE(InScene(dim));
}

TEST_F(DialogsTest, InfoDlgWithoutDimmingKeepsAnInvisibleDimAndNeedsNoListener) {
    // With a null listener, the press below must still close the dialog and restore the layer.
    auto *dialog = new Mire::InfoDlg(scene, 1, 3, nullptr, L"", L"TT_PLACEHOLDER", L"TT_OK", false);
    EXPECT_EQ(dialog->GetCaption(), nullptr);
    Mire::Sprite *dim = dialog->GetDim();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->GetImage(), nullptr);
    Frames(40);
    EXPECT_EQ(dim->mAlpha, 0);
    Press(dialog->GetButton());
    Frames(40);
    EXPECT_EQ(scene->GetInputLayer(), 0);
    EXPECT_FALSE(InScene(dialog));
    EXPECT_FALSE(InScene(dim));
}

TEST_F(DialogsTest, YesNoDlgAnswersOnceUnderADoublePress) {
    // The second round opens its dialog on the same scene, so it also relies on the first having
    // returned the layer to 0.
    for (bool yesFirst : {true, false}) {
        reports.log.clear();
        auto *dialog = new Mire::YesNoDlg(scene, 2, 11, &reports, L"TT_GAME_TITLE", L"TT_PLACEHOLDER", L"TT_YES",
                                          L"TT_NO");
        EXPECT_EQ(scene->GetInputLayer(), 2);
        Frames(30);
        EXPECT_TRUE(dialog->GetBody()->mVisible);
        Mire::ButtonWithText *first = yesFirst ? dialog->GetYesButton() : dialog->GetNoButton();
        Mire::ButtonWithText *second = yesFirst ? dialog->GetNoButton() : dialog->GetYesButton();
        // All three presses arrive before the next frame; only the first may count, whether the
        // next one hits the other button or the same one again.
        Press(first);
        Press(second);
        Press(first);
        Frames(2);
        ASSERT_EQ(reports.log.size(), 1u) << yesFirst;
        EXPECT_EQ(reports.log[0], std::make_pair(std::string(yesFirst ? "yes" : "no"), 11));
        EXPECT_EQ(scene->GetInputLayer(), 2);
        Frames(30); // the layer comes back 0.25 s after the press; the dialog is gone by then
        // 2 + 30 frames make 320 ms since the press, past the 250 ms delay.
        EXPECT_EQ(scene->GetInputLayer(), 0);
        EXPECT_FALSE(InScene(dialog));
        // Closing adds no further report here, unlike the info dialog with its separate "closed"
        // entry.
        EXPECT_EQ(reports.log.size(), 1u);
    }
}

} // namespace
