// The playable-scene base and its object factory: every record type built and wired as the scene file
// says, catchers handed to the in-game interface with the set-up their flags give, cross-fades paired,
// frame animations read from ".btl" files only, the back catcher, a location's visit, the leaving fade,
// and the script operations on objects by id.
#include "scenes/HoGameScene.h"

#include "framework/BTLWriter.h"
#include "framework/MireProfile.h"
#include "objects/AnimSprite.h"
#include "objects/AnimSpriteExt.h"
#include "objects/CrossFade.h"
#include "objects/ImagePlayer.h"
#include "objects/LightMap.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/PartEffect.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "scenes/HoGameSceneGlints.h"
#include "tests/scenes/HoGameSceneFixture.h"

#include <gtest/gtest.h>

using Mire::BaseGameObj;
using Mire::CatcherSetup;
using namespace SceneTest;

namespace {

// The tests hand ui to no scene, yet what the scenes ask of the interface can be read from it
// afterwards, such as the pick-up glints and the remarks.
class PlayableSceneTest : public SceneFolderTest {
protected:
    StubUi ui;
};

// A location loaded from "Res/Scenes/<id>".
std::unique_ptr<StubLocation> LoadLocation(const std::string &id, const std::string &parent = "SCENE_NONE") {
    // The scene runs without an application object. The id is set before loading, and the same id
    // names the folder that is read.
    auto scene = std::make_unique<StubLocation>(nullptr, parent);
    scene->SetSceneId(id);
    scene->LoadScene(id);
    return scene;
}

// For a missing object or one that is no catcher, this records a failure and returns an empty
// static set-up. The reference stays valid, so the test can go on to its other checks instead of
// reading through null.
const CatcherSetup &SetupOf(BaseGameObj *obj) {
    static const CatcherSetup none;
    auto *catcher = dynamic_cast<StubCatcher *>(obj);
    EXPECT_NE(catcher, nullptr);
    return catcher ? catcher->setup : none;
}

TEST_F(PlayableSceneTest, CatchersGetTheSetUpTheirFlagsGive) {
    WriteSceneFile("Place", {
                                {{"type", "CatcherClick"},
                                 {"id", "plain"},
                                 {"pos", "100,200"},
                                 {"size", "50,60"},
                                 {"layer", "3"}},
                                {{"type", "CatcherClick"},
                                 {"id", "zoomgoto"},
                                 {"zoom", "1"},
                                 {"goto", "1"},
                                 {"teleportDirection", "7"}},
                                {{"type", "CatcherClick"},
                                 {"id", "zoomtake"},
                                 {"zoom", "1"},
                                 {"take", "1"},
                                 {"glintPoint", "0.5,-0.5"}},
                                {{"type", "CatcherTeleport"},
                                 {"id", "door"},
                                 {"sceneId", "Next"},
                                 {"teleportDirection", "8"},
                                 {"transitToSceneActivator", "1"},
                                 {"poly", "-1,-1,1,-1,0,1"}},
                                {{"type", "CatcherTeleport"},
                                 {"id", "ho"},
                                 {"sceneId", "Next-HO"},
                                 {"hidden", "1"},
                                 {"isIndoorScene", "1"}},
                                {{"type", "CatcherCloseUp"},
                                 {"id", "desk"},
                                 {"closeUpId", "DeskCU"},
                                 {"frameType", "circleBig"},
                                 {"noframe", "1"},
                                 {"forcedBlockMouse", "1"}},
                            });
    auto scene = LoadLocation("Place");

    const CatcherSetup &plain = SetupOf(scene->FindObject("plain"));
    EXPECT_EQ(plain.kind, CatcherSetup::Click);
    EXPECT_EQ(plain.name, "plain");
    // The cast picks the listener part of the scene, whose address may differ from that of the
    // scene object. A click catcher reports to the scene that loaded it.
    EXPECT_EQ(plain.listener, static_cast<Mire::MotionCatcherEventListener *>(scene.get()));
    // Without zoom, take or goto the cursor kind stays at -1.
    EXPECT_EQ(plain.cursorKind, -1);
    EXPECT_TRUE(plain.sparkle);
    EXPECT_TRUE(plain.glintName.empty());
    BaseGameObj *obj = scene->FindObject("plain");
    EXPECT_EQ(obj->mX, 100);
    EXPECT_EQ(obj->mY, 200);
    EXPECT_EQ(obj->mWidth, 50);
    EXPECT_EQ(obj->mLayer, 3);
    EXPECT_TRUE(obj->IsMouseActive());

    // zoom, take, goto: the later flag wins; goto brings the walking direction.
    EXPECT_EQ(SetupOf(scene->FindObject("zoomgoto")).cursorKind, 1);
    EXPECT_EQ(SetupOf(scene->FindObject("zoomgoto")).walkDirection, 7);
    // The record has both zoom and take, and take's kind 4 is expected. In the record before, goto
    // gave 1 over the same zoom flag.
    EXPECT_EQ(SetupOf(scene->FindObject("zoomtake")).cursorKind, 4);
    EXPECT_EQ(SetupOf(scene->FindObject("zoomtake")).glintPoint.x, 0.5f);

    const CatcherSetup &door = SetupOf(scene->FindObject("door"));
    EXPECT_EQ(door.kind, CatcherSetup::Teleport);
    // Unlike a click catcher, a teleport gets neither its record's id as a name nor the scene as a
    // listener; it carries the target scene instead.
    EXPECT_EQ(door.name, "CATHER_NONE");
    EXPECT_EQ(door.listener, nullptr);
    EXPECT_EQ(door.targetSceneId, L"Next");
    EXPECT_EQ(door.walkDirection, 8);
    EXPECT_FALSE(door.sparkle);
    // The door's record has transitToSceneActivator and gets the pair Place to Next. The "ho"
    // record lacks that flag, and its hintFrom stays empty.
    EXPECT_EQ(door.hintFrom, L"Place");
    EXPECT_EQ(door.hintTo, L"Next");
    // The six numbers of "poly" are read as x,y pairs: (-1,-1), (1,-1) and (0,1), which makes
    // three corners.
    EXPECT_EQ(scene->FindObject("door")->mHitPolygon.size(), 3u);

    const CatcherSetup &ho = SetupOf(scene->FindObject("ho"));
    EXPECT_TRUE(ho.hoEntrance);
    EXPECT_TRUE(ho.sparkle);
    EXPECT_TRUE(ho.indoor);
    EXPECT_TRUE(ho.hintFrom.empty());

    const CatcherSetup &desk = SetupOf(scene->FindObject("desk"));
    EXPECT_EQ(desk.kind, CatcherSetup::CloseUp);
    EXPECT_EQ(desk.closeUpId, L"DeskCU");
    EXPECT_EQ(desk.frameType, "circleBig");
    EXPECT_TRUE(desk.noFrame);
    // The blocking comes from forcedBlockMouse in the record.
    EXPECT_TRUE(scene->FindObject("desk")->mMouseBlocking);
}

TEST_F(PlayableSceneTest, EveryOtherRecordTypeBuildsItsObject) {
    WriteSceneFile(
        "Place",
        {
            {{"type", "Object"},
             {"id", "still"},
             {"image", "IMAGE_A"},
             {"pos", "10,20"},
             {"size", "30,40"},
             {"rotateAngle", "15"},
             {"additiveMode", "1"}},
            {{"type", "PickUpObj"}, {"id", "inv_KEY_o"}, {"image", "IMAGE_KEY"}},
            {{"type", "LightMap"},
             {"id", "lamp"},
             {"lmType", "lm1"},
             {"baseAlpha", "511"},
             {"flickedAlpha", "20"}},
            {{"type", "MovieObj"}, {"id", "film"}, {"image", "clip"}, {"looped", "1"}},
            {{"type", "TextObj"}, {"id", "label"}, {"textAlign", "2"}, {"kerning", "3"}, {"ySpacing", "9"}},
            {{"type", "MagicParticleObj"}, {"id", "fx1"}, {"image", "none.ptc"}},
            {{"type", "MagicParticleObj"}, {"id", "fx2"}, {"image", "none.ptc"}, {"scaling", "-0.5"}},
            {{"type", "Animation"}, {"id", "anim"}, {"image", "ANIM_X"}, {"looped", "1"}},
            {{"type", "ImageAnim"}, {"id", "player"}, {"imageParamXml", "missing"}, {"fps", "25"}},
            {{"type", "FgBranch"}, {"id", "branch"}, {"pos", "100,200"}, {"rotateCenter", "0.4,-0.2"}},
            {{"type", "VertexAnimObj"}, {"id", "vao"}, {"image", "NOPE"}, {"playType", "always"}},
            {{"type", "CrossFadeObj"}, {"id", "cf"}, {"minAlpha1", "30.7"}, {"maxAlpha1", "240"}},
        });
    auto scene = LoadLocation("Place");

    auto *still = dynamic_cast<Mire::AnimSprite *>(scene->FindObject("still"));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->mRotation, 15);
    EXPECT_TRUE(still->mGlow);
    EXPECT_EQ(still->mWidth, 30);
    // Uses count instead of the index operator, which would insert an entry for an unknown object.
    // This way the check proves that loading itself registered the pick-up.
    EXPECT_EQ(ui.pickUpGlint.count(scene->FindObject("inv_KEY_o")), 1u);

    auto *lamp = dynamic_cast<Mire::SceneLightMap *>(scene->FindObject("lamp"));
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->IsPulse());

    auto *film = dynamic_cast<Mire::MovieObj *>(scene->FindObject("film"));
    ASSERT_NE(film, nullptr);
    // The record gives only "clip"; the scene's video folder and the ".ogv" ending are added while
    // building.
    EXPECT_EQ(film->GetFileName(), L"Res/Scenes/Place/video/clip.ogv");
    EXPECT_TRUE(film->mLooped);

    auto *label = dynamic_cast<Mire::TextML *>(scene->FindObject("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->mAlignment, 2);
    EXPECT_EQ(label->mLetterSpacing, 3);
    EXPECT_TRUE(label->mInheritAlphaOnly);

    EXPECT_NE(dynamic_cast<Mire::MagicParticleEffect_ext *>(scene->FindObject("fx1")), nullptr);
    auto *anim = dynamic_cast<Mire::AnimSpriteExt *>(scene->FindObject("anim"));
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->mLooped);
    // Looping and playing are separate: the record sets the loop flag, but loading does not start
    // the animation.
    EXPECT_FALSE(anim->IsPlaying());

    auto *player = dynamic_cast<Mire::ImagePlayer *>(scene->FindObject("player"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetFps(), 25);
    // The frame list named in the record does not exist, so the player is still built with its fps
    // but holds no frames.
    EXPECT_EQ(player->GetFrameRecordCount(), 0);

    BaseGameObj *branch = scene->FindObject("branch");
    ASSERT_NE(branch, nullptr);
    // The position is shifted by the rotation centre, here by 25 units for each 1.0: 100 + 0.4 *
    // 25 = 110, and below 200 - 0.2 * 25 = 195.
    EXPECT_FLOAT_EQ(branch->mX, 110);
    EXPECT_FLOAT_EQ(branch->mY, 195);

    auto *vao = dynamic_cast<Mire::VertexAnimObj *>(scene->FindObject("vao"));
    ASSERT_NE(vao, nullptr);
    EXPECT_TRUE(vao->mLooped); // "always" loops although the record is not looped

    auto *crossFade = dynamic_cast<Mire::CrossFadeLightMap *>(scene->FindObject("cf"));
    ASSERT_NE(crossFade, nullptr);
    // The fraction is cut off, not rounded: "30.7" gives 30, where rounding would give 31. Note
    // the crossing of the names: the minimum goes to the "One" field and the maximum to the "Zero"
    // field.
    EXPECT_EQ(crossFade->mFirstPhaseOne, 30);
    EXPECT_EQ(crossFade->mFirstPhaseZero, 240);
    // Its pictures are missing: the box names it.
    EXPECT_EQ(boxes.Shown("cf", "No initialized crossfade sprites detected in there!"), 1);
}

TEST_F(PlayableSceneTest, CrossFadesPairTheirPicturesFallingBackToTheSecondNames) {
    // The pictures stand after their CrossFadeObj record, so pairing has to wait until they are
    // built. "glow" has only one "_sm" picture but both "_sma" ones, while "half" has a single
    // picture under either ending.
    WriteSceneFile("Place", {
                                {{"type", "CrossFadeObj"}, {"id", "glow"}},
                                {{"type", "Object"}, {"id", "glow-1_sm"}},
                                {{"type", "Object"}, {"id", "glow-1_sma"}},
                                {{"type", "Object"}, {"id", "glow-2_sma"}},
                                {{"type", "CrossFadeObj"}, {"id", "half"}},
                                {{"type", "Object"}, {"id", "half-1_sma"}},
                            });
    auto scene = LoadLocation("Place");
    auto *glow = dynamic_cast<Mire::CrossFadeLightMap *>(scene->FindObject("glow"));
    ASSERT_NE(glow, nullptr);
    // The fallback is for the pair as a whole. Although glow-1_sm exists, its partner glow-2_sm
    // does not, so both sides come from the "_sma" names and the two endings are not mixed.
    EXPECT_EQ(glow->GetFirstObject(), scene->FindObject("glow-1_sma"));
    EXPECT_EQ(glow->GetSecondObject(), scene->FindObject("glow-2_sma"));
    EXPECT_EQ(boxes.Shown("glow", "No initialized crossfade sprites detected in there!"), 0);
    // With half-1_sma alone neither ending gives a full pair, so the box is shown for this id and
    // not for "glow".
    EXPECT_EQ(boxes.Shown("half", "No initialized crossfade sprites detected in there!"), 1);
}

TEST_F(PlayableSceneTest, AnimationFilesAreNamesEndingInBtl) {
    MakeFolder("Res/Scenes/Place/Animations");
    BTLWriter w;
    // One node is one frame: field 0 is the image id, field 1 the position and field 2 the size.
    // The second node below has only the image id, and its width is expected to read as 0.
    w.Text(0, "IMAGE_F1");
    w.Pair(1, 10, 20);
    w.Pair(2, 30, 40);
    w.EndNode();
    w.Text(0, "IMAGE_F2");
    w.EndNode();
    const std::vector<uint8_t> bytes = w.Finish();
    const std::string file(bytes.begin(), bytes.end());
    ASSERT_TRUE(MireTest::WriteFileBytes("Res/Scenes/Place/Animations/walk.btl", file));
    // Holds the same valid bytes as walk.btl, so only its name can keep it out.
    ASSERT_TRUE(MireTest::WriteFileBytes("Res/Scenes/Place/Animations/old.btl.bak", file));
    ASSERT_TRUE(MireTest::WriteFileBytes("Res/Scenes/Place/Animations/notes.txt", "x"));
    Mire::HoGameScene::LoadSceneAnimations("Place");

    // The key is the file name without ".btl".
    const auto *walk = Mire::HoGameScene::GetSceneAnimation("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->size(), 2u);
    EXPECT_EQ((*walk)[0].imageId, "IMAGE_F1");
    EXPECT_EQ((*walk)[0].y, 20);
    EXPECT_EQ((*walk)[0].height, 40);
    EXPECT_EQ((*walk)[1].width, 0);
    // Both names that cutting an ending off "old.btl.bak" could leave are tried, so a loader that
    // looks for ".btl" anywhere in the name would be caught.
    EXPECT_EQ(Mire::HoGameScene::GetSceneAnimation("old.btl"), nullptr);
    EXPECT_EQ(Mire::HoGameScene::GetSceneAnimation("old"), nullptr);
    // Files with other endings are passed over silently, without an error box.
    EXPECT_EQ(boxes.Any(), 0);

    // A later scene's file of the same name replaces the entry.
    MakeFolder("Res/Scenes/Later/Animations");
    BTLWriter later;
    later.Text(0, "IMAGE_LATE");
    later.EndNode();
    const std::vector<uint8_t> laterBytes = later.Finish();
    ASSERT_TRUE(MireTest::WriteFileBytes("Res/Scenes/Later/Animations/walk.btl",
                                         std::string(laterBytes.begin(), laterBytes.end())));
    // No scene object exists in this test: the animation table is static and keeps its entries
    // from one load to the next.
    Mire::HoGameScene::LoadSceneAnimations("Later");
    // The earlier entry had two frames, so a size of 1 shows that the new frames replace the old
    // ones instead of being appended. The entry is looked up again because walk was fetched before
    // this load.
    ASSERT_EQ(Mire::HoGameScene::GetSceneAnimation("walk")->size(), 1u);
    EXPECT_EQ(Mire::HoGameScene::GetSceneAnimation("walk")->front().imageId, "IMAGE_LATE");
}

TEST_F(PlayableSceneTest, BackCatcherLeadsToTheParent) {
    WriteSceneFile("Place", {});
    // Both spellings of "no parent" have to leave the scene without a back catcher.
    for (const char *parent : {"SCENE_NONE", ""}) {
        auto scene = LoadLocation("Place", parent);
        EXPECT_EQ(scene->GetBackCatcher(), nullptr) << parent;
    }
    // No scene file is written for "Home": the back catcher needs only the parent's id, not a
    // scene that can be loaded.
    auto scene = LoadLocation("Place", "Home");
    const CatcherSetup &back = SetupOf(scene->GetBackCatcher());
    EXPECT_EQ(back.kind, CatcherSetup::Teleport);
    EXPECT_EQ(back.targetSceneId, L"Home");
    EXPECT_EQ(back.cursorKind, 5);
    EXPECT_EQ(back.name, "CATHER_NONE");
    EXPECT_FLOAT_EQ(scene->GetBackCatcher()->mY, 758.673f);
    EXPECT_TRUE(scene->GetBackCatcher()->mMouseBlocking);
}

TEST_F(PlayableSceneTest, OnlyALocationVisitIsRecordedForTheMap) {
    WriteSceneFile("Place", {});
    WriteSceneFile("Game", {});
    // The returned location is destroyed at the end of this statement. What is checked next was
    // written to the game variables, which outlive it.
    LoadLocation("Place");
    EXPECT_EQ(Mire::GetGameVarString(L"CURRENT_KEY_SCENE_LOCATION_NAME", L""), L"Place");
    EXPECT_EQ(Mire::GetGameVarInt(L"Place_MAP_STATE", 0), 1);
    // Both scenes below have "Place" as their parent and load under the id "Game". Neither may
    // overwrite the location name or leave a map state for "Game", so the last location visited
    // stays "Place".
    StubMiniGame game(nullptr, "Place");
    game.SetSceneId("Game");
    game.LoadScene("Game");
    StubHiddenObjectScene ho(nullptr, "Place");
    ho.SetSceneId("Game");
    ho.LoadScene("Game");
    EXPECT_EQ(Mire::GetGameVarString(L"CURRENT_KEY_SCENE_LOCATION_NAME", L""), L"Place");
    EXPECT_EQ(Mire::GetGameVarInt(L"Game_MAP_STATE", 0), 0);
}

TEST_F(PlayableSceneTest, ConstructionRebuildsHintsAndFadesInFromBlack) {
    StubApp app;
    StubLocation scene(&app, "SCENE_NONE");
    // The order matters here as well as the calls: the old hint data is cleared before the tables
    // are built, and the initial paths are opened last. All four calls come from the constructor,
    // before a scene file is loaded.
    EXPECT_EQ(app.hints.calls, (std::vector<std::string>{"Clear", "BuildTaskTable", "BuildTransitionPoints",
                                                         "OpenInitialPaths"}));
    // The placeholder id holds until SetSceneId is called.
    EXPECT_EQ(scene.GetSceneId(), "SCENE_DEFAULT");
    ASSERT_NE(scene.GetBlackCover(), nullptr);
    // The cover starts opaque over the 1280 units of the view's width and has to be fully
    // transparent after the 37 steps below.
    EXPECT_EQ(scene.GetBlackCover()->mAlpha, 255);
    EXPECT_EQ(scene.GetBlackCover()->mWidth, 1280);
    Step(&scene, 37);
    EXPECT_EQ(scene.GetBlackCover()->mAlpha, 0);
}

TEST_F(PlayableSceneTest, BeginLeaveBlocksEveryClickAndFadesToBlack) {
    StubLocation scene(nullptr, "SCENE_NONE");
    EXPECT_EQ(scene.GetCursorId(), L"ANIM_CURSOR_ARROW");
    // Lets the fade from black finish first. Otherwise the cover could still be dark from the
    // entry, and an alpha of 255 at the end would not prove that leaving darkened it.
    Step(&scene, 40);
    scene.BeginLeave();
    BaseGameObj *blocker = scene.GetInputBlocker();
    // BeginLeave returns with the blocker already in place, so clicks are held off from the start
    // of the fade and not only once the view is black.
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->mMouseBlocking);
    EXPECT_TRUE(blocker->IsMouseActive());
    EXPECT_EQ(blocker->mWidth, 1280);
    Step(&scene, 32);
    EXPECT_EQ(scene.GetBlackCover()->mAlpha, 255);
}

TEST_F(PlayableSceneTest, ScriptOperationsActByIdAndReportMissingObjects) {
    // A "_s" object is the shadow of the object whose id it extends. "cup" has one, while "gone_s"
    // stands without its main object.
    WriteSceneFile("Place", {
                                {{"type", "Object"}, {"id", "cup"}},
                                {{"type", "Object"}, {"id", "cup_s"}},
                                {{"type", "Object"}, {"id", "gone_s"}},
                                {{"type", "CatcherClick"}, {"id", "lid"}},
                                {{"type", "PickUpObj"}, {"id", "inv_KEY_o"}},
                            });
    auto scene = LoadLocation("Place");
    Step(scene.get(), 40);
    // One call fades the object and its shadow together; both are checked for alpha 0 after the 11
    // steps.
    scene->HideObject("cup", 0.1f);
    scene->HideObject("gone", 0.1f); // only its shadow is there
    // For a pick-up, hiding also switches off its glint in the interface, and ShowObject switches
    // it on again.
    scene->HideObject("inv_KEY_o", 0);
    Step(scene.get(), 11);
    EXPECT_EQ(scene->FindObject("cup")->mAlpha, 0);
    EXPECT_EQ(scene->FindObject("cup_s")->mAlpha, 0);
    EXPECT_EQ(scene->FindObject("gone_s")->mAlpha, 0);
    EXPECT_FALSE(ui.pickUpGlint[scene->FindObject("inv_KEY_o")]);
    scene->ShowObject("cup", 0.1f);
    scene->ShowObject("inv_KEY_o", 0);
    Step(scene.get(), 11);
    EXPECT_EQ(scene->FindObject("cup")->mAlpha, 255);
    EXPECT_TRUE(ui.pickUpGlint[scene->FindObject("inv_KEY_o")]);

    scene->DisableCatcher("lid");
    EXPECT_FALSE(dynamic_cast<StubCatcher *>(scene->FindObject("lid"))->enabled);
    scene->EnableCatcher("lid");
    EXPECT_TRUE(dynamic_cast<StubCatcher *>(scene->FindObject("lid"))->enabled);
    scene->DisableCatcher("cup"); // no catcher: nothing

    // Counted from here, so the three calls below have to add exactly three boxes, whatever was
    // shown before.
    const int before = boxes.Any();
    scene->PlayMovie("nofilm", 0.5f);
    scene->PlayVertexAnim("novao", 0.5f);
    scene->ShowVertexAnimLastFrame("novao", 0.5f);
    EXPECT_EQ(boxes.Shown("HoGameScene Error", "MovieObj: nofilm not found!"), 1);
    // Playing and showing the last frame report a missing object with the same text, hence two.
    EXPECT_EQ(boxes.Shown("HoGameScene Error", "VertexAnimObj: novao not found!"), 2);
    EXPECT_EQ(boxes.Any(), before + 3);

    // The remark may differ from call to call, so the checks accept any of the three texts in any
    // order and require only that each of the 30 calls says one.
    for (int i = 0; i < 30; ++i)
        scene->SayWrongItemRemark();
    for (const std::wstring &remark : ui.remarks)
        EXPECT_TRUE(remark == L"bb_you_must_try_something_else" || remark == L"bb_this_wont_help" ||
                    remark == L"bb_its_not_what_i_need");
    EXPECT_EQ(ui.remarks.size(), 30u);
}

TEST_F(PlayableSceneTest, ReplaySlotHidesTheJournalAndMenuButtons) {
    // Adds real journal and menu buttons, so that there is something to hide. It is created after
    // the fixture's ui, and the scenes built below take their buttons from it.
    struct ButtonUi : StubUi {
        BaseGameObj *CreateJournalButton(Mire::HoGameScene *scene) override { return Button(scene); }
        BaseGameObj *CreateMenuButton(Mire::HoGameScene *scene) override { return Button(scene); }
        static BaseGameObj *Button(Mire::HoGameScene *scene) {
            auto *button = new BaseGameObj(scene);
            scene->AddToRender(4, button);
            return button;
        }
    } buttons;
    // The slot has to be set before the scene is constructed. It goes back to 0 before anything is
    // checked, so the replay scene must have placed its buttons by slot 3 during its own
    // construction.
    Mire::Profile::GetInstance()->SetSaveSlot(3);
    StubLocation replay(nullptr, "SCENE_NONE");
    Mire::Profile::GetInstance()->SetSaveSlot(0);
    StubLocation story(nullptr, "SCENE_NONE");
    ASSERT_NE(replay.GetJournalButton(), nullptr);
    // Hidden means moved far off the view: the buttons still exist, so code that uses the pointers
    // keeps working.
    EXPECT_EQ(replay.GetJournalButton()->mX, -5000);
    EXPECT_EQ(replay.GetMenuButton()->mX, -5000);
    EXPECT_NE(story.GetJournalButton()->mX, -5000);
}

} // namespace

namespace {

// The preset is a free function with no state of its own, so its calls are counted in a global,
// which the test resets before use.
int gPresetCalls = 0;
void CountingPreset(Mire::PartEffect *) {
    ++gPresetCalls;
}

TEST_F(PlayableSceneTest, RoomParticlesArePlacedOnLayerSixAndSetUpByTheirPreset) {
    StubLocation scene(nullptr, "SCENE_NONE");
    gPresetCalls = 0;
    Mire::PartEffect *dust =
        Mire::HoGameScene::CreateRoomParticles(&scene, 509, 376, 1024, 755, CountingPreset);
    ASSERT_NE(dust, nullptr);
    // The preset runs once, inside CreateRoomParticles, before the effect is returned.
    EXPECT_EQ(gPresetCalls, 1);
    EXPECT_EQ(dust->mLayer, 6);
    EXPECT_EQ(dust->mX, 509);
    EXPECT_EQ(dust->mHeight, 755);
    // A null preset is accepted and still gives an effect.
    EXPECT_NE(Mire::HoGameScene::CreatePresetParticles(&scene, 0, 0, 10, 10, nullptr), nullptr);
    Step(&scene);
    // The count covers both effects, the one with a preset and the one without, and shows that the
    // scene puts nothing else on layer 6.
    EXPECT_EQ(scene.GetObjectLayer(6).size(), 2u);
}

} // namespace
