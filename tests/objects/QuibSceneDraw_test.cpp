// A scene drawn by the running game's own drawing path (widget manager, drawing context, OpenGL window)
// and read back: stretched and turned pictures, an animation's current cell, texts aligned in their box.
#include "tests/objects/ObjectsFixture.h"

#include "framework/MireWidgetManager.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "platform/gl/KWindowGL.h"
#include "tests/framework/ResourceTestSupport.h"

#include <gtest/gtest.h>

using ObjTest::ProbeScene;

namespace {

class SceneDrawTest : public ObjTest::SceneAppTest {
protected:
    void SetUp() override {
        StartApp();
        window = dynamic_cast<KWindowGL *>(app->GetWindow());
        if (!window) GTEST_SKIP() << "no OpenGL window";
        scene = std::make_unique<ProbeScene>(app.get());
        app->GetWidgetManager()->AddWidget(scene.get());
    }
    void TearDown() override {
        if (scene) app->GetWidgetManager()->RemoveWidget(scene.get());
        scene.reset();
    }
    // Steps the scene, draws the widget tree on black and reads the 320 x 240 frame back.
    void DrawFrame(int steps = 1) {
        scene->Step(steps);
        window->setClearColor(0, 0, 0, 1);
        window->setView2D(0, 0, 0, 1, true);
        scene->MarkDirty();
        app->GetWidgetManager()->DrawScreen(app->GetGraphics());
        ASSERT_TRUE(window->readBackBufferArea(frame));
        ASSERT_EQ(frame.size(), 320u * 240u);
    }
    uint32_t At(int x, int y) const { return frame[size_t(y) * 320 + size_t(x)] & 0xFFFFFFu; }
    // The leftmost and rightmost columns of a row band that hold anything brighter than the background.
    std::pair<int, int> InkColumns(int top, int bottom) const {
        int left = 320, right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 320; ++x)
                if ((At(x, y) & 0xFF) > 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }

    KWindowGL *window = nullptr;
    std::unique_ptr<ProbeScene> scene;
    std::vector<uint32_t> frame;
};

constexpr uint32_t kYellow = 0x00FFFF, kBlack = 0;

TEST_F(SceneDrawTest, PicturesAreStretchedOverTheirObjectAndTurnWithIt) {
    // 200 x 100 scene units at the centre: 62.5 x 31.25 pixels of the 320 x 240 window.
    Mire::Sprite *sprite = scene->CreateSprite(Mire::SpriteDesc{L"IMAGE_SMALL", 512, 384, 200, 100, 0});
    DrawFrame();
    EXPECT_EQ(At(160, 120), kYellow);
    EXPECT_EQ(At(131, 120), kYellow);
    EXPECT_EQ(At(126, 120), kBlack);
    EXPECT_EQ(At(160, 108), kYellow);
    EXPECT_EQ(At(160, 100), kBlack);

    sprite->SetRotation(90);
    DrawFrame();
    EXPECT_EQ(At(160, 95), kYellow) << "turned, the long side stands upright";
    EXPECT_EQ(At(135, 120), kBlack);

    sprite->SetRotation(0);
    sprite->ShowLeftPart(0.5f);
    DrawFrame();
    EXPECT_EQ(At(150, 120), kYellow);
    EXPECT_EQ(At(170, 120), kBlack) << "the crop keeps the left half where it was";
}

TEST_F(SceneDrawTest, AnAnimationShowsTheCellOfItsCurrentFrame) {
    Mire::AnimSprite *sprite = scene->CreateAnimSprite(Mire::SpriteDesc{L"ANIM_LOOP", 512, 384, 256, 256, 0});
    DrawFrame();
    EXPECT_EQ(At(160, 120), 0x0000FFu) << "cell 0: red";
    DrawFrame(5);
    EXPECT_EQ(sprite->GetCurrentFrame(), 1);
    EXPECT_EQ(At(160, 120), 0x00FF00u) << "cell 1: green";
}

TEST_F(SceneDrawTest, TextsStandInTheirBoxAsAligned) {
    struct Case {
        int alignment;
        int edgeColumn; // the box's left or right edge in window pixels
    } cases[] = {{0, 98}, {2, 222}};
    for (const Case &c : cases) {
        auto *text = new Mire::Text(scene.get());
        text->Setup(0, 512, 600, 400, 100); // 97.5 .. 222.5 by 171.9 .. 203.1 pixels
        scene->AddToRender(0, text);
        text->SetFont(L"FONT_DEFAULT", 80);
        text->SetText(L"HIH");
        text->mAlignment = c.alignment;
        DrawFrame();
        const auto [left, right] = InkColumns(172, 204);
        ASSERT_GE(right, 0) << "the text drew nothing";
        const int edge = c.alignment == 0 ? left : right;
        EXPECT_NEAR(edge, c.edgeColumn, 4) << "alignment " << c.alignment;
        EXPECT_LT(right - left, 60);
        text->Destroy();
    }
}

TEST_F(SceneDrawTest, TextsStillDrawInTheWindowOfANewStart) {
    auto draw = [this] {
        auto *text = new Mire::Text(scene.get());
        text->Setup(0, 512, 384, 600, 200);
        scene->AddToRender(0, text);
        text->SetFont(L"FONT_DEFAULT", 80);
        text->SetText(L"HIH");
        DrawFrame();
        return InkColumns(100, 140).second >= 0;
    };
    EXPECT_TRUE(draw());
    // The window closes with its game; the next game's window draws texts as well.
    TearDown();
    app.reset();
    SetUp();
    EXPECT_TRUE(draw());
}

class SceneWithoutFontTest : public ObjTest::SceneAppTest {};

TEST_F(SceneWithoutFontTest, ASceneWithoutTheDefaultFontSaysSoAndEndsTheGame) {
    Write("Res/resdb/resources.xml", ResourceTest::Manifest("<Resources id=\"map\">\n</Resources>\n"));
    StartApp();
    auto scene = std::make_unique<ProbeScene>(app.get());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error|<FONT_DEFAULT> not loaded"}));
    EXPECT_TRUE(app->IsQuitting());
    EXPECT_EQ(scene->GetDefaultFont(), nullptr);
    auto *text = new Mire::Text(scene.get()); // a text of such a scene draws nothing and fails nothing
    scene->AddToRender(0, text);
    text->SetText(L"quiet");
    scene->Step();
    scene->Draw(app->GetGraphics());
}

} // namespace
