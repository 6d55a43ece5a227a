// The texts of the game's own screens on the placeholder tree stand out from what lies under them: the
// journal's pages, the heroine's remark, the help of the pause menu and the bonus-content menu. Each
// text is judged where it draws: the window's picture with the text and without it (the other texts
// staying) differ at its strokes, and there the text must contrast with what it hides as large text
// must: 3:1 by relative luminance.
#include "frontend/CeMain.h"
#include "frontend/GamePauseMenu.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "gameui/JournalWindow.h"
#include "host/HostFiles.h"
#include "objects/Text.h"
#include "platform/KImage.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/XmlScene.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The window's pixels (0xAABBGGRR), read back from a saved frame.
std::vector<uint32_t> Pixels(SceneKit::Kit &kit) {
    static const std::string path = MireTest::MakeTempDir("readable") + "/frame.png";
    std::vector<uint8_t> bytes;
    KImage image;
    if (!kit.SaveFrame(path) || !Host::ReadWholeFile(path, bytes) ||
        !KImage::decodeFromMemory(K_IMAGE_PNG, bytes.data(), bytes.size(), &image)) {
        ADD_FAILURE() << "no frame";
        return {};
    }
    return std::vector<uint32_t>(image.pixels, image.pixels + size_t(image.width) * size_t(image.height));
}

double Luminance(uint32_t pixel) {
    const auto linear = [](uint32_t channel) {
        const double c = double(channel & 255) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(pixel) + 0.7152 * linear(pixel >> 8) + 0.0722 * linear(pixel >> 16);
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The shown texts of a scene, its GUI layers first.
std::vector<Mire::Text *> ShownTexts(Mire::QuibScene *scene) {
    std::vector<Mire::BaseGameObj *> objects;
    for (int layer = 1; layer < Mire::QuibScene::kGuiLayers; ++layer)
        for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(layer))
            objects.push_back(obj);
    for (Mire::BaseGameObj *obj : scene->GetObjectList())
        objects.push_back(obj);
    std::vector<Mire::Text *> texts;
    for (Mire::BaseGameObj *obj : objects)
        if (auto *text = dynamic_cast<Mire::Text *>(obj);
            text && !obj->IsDead() && obj->mVisible && obj->mAlpha > 0 && !text->GetText().empty())
            texts.push_back(text);
    return texts;
}

// The texts of the scenes that draw too faint against their ground, each with its contrast: that of its
// strokes where it draws most clearly (the strongest fiftieth: the cores of thin letters, which their
// smoothed edges leave fainter).
std::vector<std::string> FaintTexts(SceneKit::Kit &kit, const std::vector<Mire::QuibScene *> &scenes) {
    std::vector<std::string> faint;
    const std::vector<uint32_t> shown = Pixels(kit);
    // What changes from one frame to the next by itself (a glint, a particle) is no text's.
    const std::vector<uint32_t> again = Pixels(kit);
    for (Mire::QuibScene *scene : scenes)
        for (Mire::Text *text : ShownTexts(scene)) {
            text->SetVisible(false);
            const std::vector<uint32_t> bare = Pixels(kit);
            text->SetVisible(true);
            if (bare.size() != shown.size() || again.size() != shown.size()) return {"no frame"};
            std::vector<double> strokes;
            for (size_t i = 0; i < shown.size(); ++i) {
                const uint32_t a = shown[i], b = bare[i];
                int difference = 0;
                for (int shift : {0, 8, 16})
                    difference =
                        std::max(difference, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
                if (difference > 24 && a == again[i]) strokes.push_back(Contrast(Luminance(a), Luminance(b)));
            }
            if (strokes.size() < 8) continue; // not drawn in the window
            std::sort(strokes.begin(), strokes.end());
            const double contrast = strokes[strokes.size() * 49 / 50];
            if (contrast < 3)
                faint.push_back(Mire::NarrowString(text->GetText()) + " (" + std::to_string(contrast) + ")");
        }
    return faint;
}

class ReadableTexts : public ::testing::Test {
protected:
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        ASSERT_TRUE(kit.EnterScene("PH_Yard"));
        kit.Step(50);
    }
    ContentKit::Kit kit;
};

// Both spreads of a journal with a note whose message is written over its picture (a spread of its own)
// and a plain note.
TEST_F(ReadableTexts, TheJournalsPages) {
    Mire::Journal::AddNote(1, false);
    Mire::Journal::AddNote(2, false);
    Mire::HoGameScene *scene = kit.Scene();
    ASSERT_TRUE(kit.ClickObject(scene->GetJournalButton())) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return scene->HideSceneLayer; }, 100));
    kit.Step(100);
    Mire::JournalWindow *journal = nullptr;
    for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(1))
        if (auto *found = dynamic_cast<Mire::JournalWindow *>(obj)) journal = found;
    ASSERT_NE(journal, nullptr);
    ASSERT_EQ(journal->GetSpreads().size(), 2u);
    for (int spread = 0; spread < 2; ++spread) {
        SCOPED_TRACE(journal->GetCurrentSpread());
        ASSERT_GE(ShownTexts(scene).size(), 4u);
        EXPECT_EQ(FaintTexts(kit, {scene}), std::vector<std::string>());
        if (spread == 0) {
            const int shown = journal->GetCurrentSpread();
            Mire::AnimSprite *arrow = shown == 0 ? journal->GetRightCurl() : journal->GetLeftCurl();
            ASSERT_TRUE(kit.ClickObject(arrow)) << kit.refusal;
            ASSERT_TRUE(kit.StepUntil([&] { return journal->GetCurrentSpread() != shown; }, 300));
            kit.Step(150);
        }
    }
}

// The hint asked where nothing is left to do: the heroine says so. Her remark stands out from its band,
// and it keeps its size after a game with a larger text was played (each size of a font file is a face of
// its own).
TEST_F(ReadableTexts, TheHeroinesRemarkKeepsItsSize) {
    auto remarkHeight = [&] {
        kit.remarks.clear();
        EXPECT_TRUE(kit.WaitForHintCharge());
        kit.PressHintButton();
        kit.Step(40);
        EXPECT_FALSE(kit.remarks.empty());
        Mire::HoMsg *strip = Mire::HoMsg::GetCurrent();
        return strip && strip->GetTextObject() ? strip->GetTextObject()->GetWrappedHeight() : 0.0f;
    };
    const float height = remarkHeight();
    EXPECT_GT(height, 0);
    EXPECT_EQ(FaintTexts(kit, {kit.Scene()}), std::vector<std::string>());
    // The ticket machine counts with a font of 36 pixels.
    ASSERT_TRUE(kit.EnterScene("CH1-sguare-Minigame-kassa"));
    kit.Step(50);
    ASSERT_TRUE(kit.EnterScene("PH_Yard"));
    kit.Step(50);
    EXPECT_EQ(remarkHeight(), height);
}

TEST_F(ReadableTexts, ThePauseMenusHelp) {
    Mire::HoGameScene *scene = kit.Scene();
    ASSERT_TRUE(kit.ClickObject(scene->GetMenuButton())) << kit.refusal;
    kit.Step(30);
    Mire::GamePauseMenu *menu = nullptr;
    for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(Mire::GamePauseMenu::kLayer))
        if (auto *found = dynamic_cast<Mire::GamePauseMenu *>(obj)) menu = found;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(FaintTexts(kit, {scene}), std::vector<std::string>());
    ASSERT_TRUE(kit.ClickObject(menu->GetHelpButton())) << kit.refusal;
    kit.Step(60);
    EXPECT_EQ(FaintTexts(kit, {scene}), std::vector<std::string>());
}

TEST_F(ReadableTexts, TheBonusContentMenu) {
    Mire::XmlScene *menu = MiniGamePlay::BonusMenuScene(kit);
    new Mire::CeMain(menu);
    kit.Step(60);
    ASSERT_GE(ShownTexts(menu).size(), 5u);
    EXPECT_EQ(FaintTexts(kit, {menu}), std::vector<std::string>());
}

} // namespace
