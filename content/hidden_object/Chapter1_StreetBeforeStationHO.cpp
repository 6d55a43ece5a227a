/*
 * Runs the street search with three draggable tools, each made in Init with the catcher it belongs
 * to and with this scene as its listener. OnDropped reacts to a tool reaching its target. The
 * spade and the screwdriver start an animation, and OnScriptedAnimEnd stores the progress
 * afterwards, while the letter block stores it directly. RefreshShovel and RefreshWire then bring
 * pictures, tools and catchers in line with the stored values.
 */
#include "content/hidden_object/Chapter1_StreetBeforeStationHO.h"

#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/DreamInteractiveObj.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kSpadeCatcher[] = "CATHCER_CLICK_SPADE_APP";
const char kBlockCatcher[] = "CATHCER_CLICK_BLOCK_APP";
const char kScrewdriverCatcher[] = "CATHCER_CLICK_SCREWDRIVER_APP";
// A drop target the scene's script names although no scene file holds it.
const char kTemplateCatcher[] = "Id_ofCatcherToUseItOn";

const char kLeavesAnim[] = "LISTYA_LOPATA_VAO";
const char kDoorAnim[] = "OTVERTKA_DVERCA_VAO";

const char kWordCat[] = "CH1-StreetBeforeStation-HO_word-cat_o";
const char kRedWire[] = "CH1-StreetBeforeStation-HO_red-wire_o";
const char kGiraffe[] = "CH1-StreetBeforeStation-HO_giraffe_o";
const char kWordPatch[] = "CH1-StreetBeforeStation-HO_word-cat-without-letter-c-patch_f";
const char kBlueLight[] = "CH1-StreetBeforeStation-HO_blue-light_f";
const char kRedLight[] = "CH1-StreetBeforeStation-HO_red-light_f";

const wchar_t kShovelState[] = L"shovelState";
const wchar_t kWireOpen[] = L"isWireOpen";
const wchar_t kRedLampOff[] = L"Is_StreatBeforeSttaion_Disable_red_lamp";

// State 0 means the leaves still lie there, 1 that they are cleared, and 2 that the letter block
// is in place.
int ShovelState() {
    return GetSceneVarIntIn(kShovelState, 0, 0, 2);
}

bool IsWireOpen() {
    return HidenSceneBase::GetSceneFlag(kWireOpen);
}

// Hides a carried tool; a tool the scene file lacks is skipped.
void HideTool(const ObjHandle<DreamInteractiveObj> &tool, float seconds) {
    if (DreamInteractiveObj *piece = tool.GetLive()) piece->Hide(seconds);
}

} // namespace

void Chapter1_StreetBeforeStationHO::Init() {
    HidenSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-StreetBeforeStation_amb.ogg", true);
    // Opposite phases: the blue light fades out while the red one comes up, both from half alpha.
    if (BaseGameObj *blue = FindObject(kBlueLight)) blue->OscillateAlpha(255, 0, 0.3f, 0);
    if (BaseGameObj *red = FindObject(kRedLight)) red->OscillateAlpha(0, 255, 0.3f, 0);
    // The tools must exist before the refresh calls below, which hide those already used through
    // these handles.
    spade = MakeCarriedPiece("CH1-StreetBeforeStation-HO_spade_a", kSpadeCatcher, this);
    letterBlock = MakeCarriedPiece("CH1-StreetBeforeStation-HO_block-c_a", kBlockCatcher, this);
    screwdriver = MakeCarriedPiece("CH1-StreetBeforeStation-HO_screwdriver_a", kScrewdriverCatcher, this);
    RefreshShovel(0);
    RefreshWire(0);
}

// Applies the state reached so far. The letter block's catcher is enabled only in state 1, so the
// block has no target before the leaves are gone or after it has been placed.
void Chapter1_StreetBeforeStationHO::RefreshShovel(float seconds) {
    switch (ShovelState()) {
    case 0:
        ShowVertexAnimFirstFrame(kLeavesAnim, 0);
        DisableCatcher(kBlockCatcher);
        break;
    case 1:
        HideObject(kLeavesAnim, seconds);
        HideTool(spade, seconds);
        EnableCatcher(kBlockCatcher);
        DisableCatcher(kSpadeCatcher);
        break;
    case 2:
        // Repeats the work of state 1, because a scene entered again in state 2 never passes
        // through that case.
        HideObject(kLeavesAnim, seconds);
        HideTool(spade, seconds);
        HideTool(letterBlock, seconds);
        HideObject(kWordPatch, seconds);
        DisableCatcher(kBlockCatcher);
        DisableCatcher(kSpadeCatcher);
        SetObjectInContainer(kWordCat, false);
        break;
    default:
        break;
    }
}

void Chapter1_StreetBeforeStationHO::RefreshWire(float seconds) {
    // A closed door needs no work: the scene starts out that way.
    if (!IsWireOpen()) return;
    HideTool(screwdriver, seconds);
    DisableCatcher(kScrewdriverCatcher);
    ShowVertexAnimLastFrame(kDoorAnim, 0);
    // The pulse started in Init has to stop first, or it would go on changing the alpha that the
    // next line fades out.
    if (BaseGameObj *red = FindObject(kRedLight)) red->mAlphaPulse.active = false;
    HideObject(kRedLight, seconds);
    SetObjectInContainer(kRedWire, false);
}

void Chapter1_StreetBeforeStationHO::OnCatcherClick(const std::string &name, bool success) {
    HidenSceneBase::OnCatcherClick(name, success);
    // A click on a target without its tool earns a remark. A tool that is dropped arrives through
    // OnDropped instead.
    if (name == kSpadeCatcher || name == kBlockCatcher || name == kScrewdriverCatcher ||
        name == kTemplateCatcher)
        SayNoPieceRemark();
}

// Compares the dropped piece with the three handles to see which tool it is; a piece that matches
// none is ignored.
void Chapter1_StreetBeforeStationHO::OnDropped(DreamInteractiveObj *obj) {
    if (obj == spade.GetLive()) {
        obj->Hide(0);
        PlaySfx("Chapter1_StreetBeforeStation/shovel_leaves");
        // The state stays 0 until this animation ends, since RefreshShovel would otherwise hide
        // the leaves while they are still moving.
        PlayScriptedAnim(kLeavesAnim);
    } else if (obj == letterBlock.GetLive()) {
        // The block fits only after the leaves are cleared and before the word is complete. In
        // states 0 and 2 it goes back home and nothing changes.
        if (ShovelState() != 1) {
            obj->ReturnHome();
            return;
        }
        SetSceneVarInt(kShovelState, 2);
        RefreshShovel(0.5f);
        // Blocks ordinary input for 0.5, the same time RefreshShovel takes to fade the block and
        // the patch.
        SetInputLayer(1);
        ReturnInputLayer(0.5);
        PlaySfx("Chapter1_StreetBeforeStation/put_cube");
    } else if (obj == screwdriver.GetLive()) {
        obj->Hide(0);
        PlaySfx("Chapter1_StreetBeforeStation/screwdriver");
        PlayScriptedAnim(kDoorAnim);
    }
}

void Chapter1_StreetBeforeStationHO::OnScriptedAnimEnd(const std::string &id) {
    if (id == kLeavesAnim) {
        // Stored before the refresh, which reads it to enable the letter block's catcher.
        SetSceneVarInt(kShovelState, 1);
        RefreshShovel(0);
        ReturnInputLayer();
    } else if (id == kDoorAnim) {
        SetSceneFlag(kWireOpen, true);
        RefreshWire(0.4f);
        ReturnInputLayer();
    }
}

void Chapter1_StreetBeforeStationHO::OnHiddenObjectFound(BaseGameObj *obj) {
    // Written as a game variable, whereas the progress of the search itself is kept in scene
    // variables.
    if (GetObjectId(obj) == kRedWire) SetGameVarBool(kRedLampOff, true);
}

bool Chapter1_StreetBeforeStationHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    const int shovel = ShovelState();
    // Both word rows share their first point, but the second moves with the task: 412, 513 in
    // state 0 and 1017, 533 in state 1. In state 2 neither applies. The giraffe row always does.
    RedirectHint(target, {
                             {kWordCat, shovel == 0, 680, 324, true, 412, 513},
                             {kWordCat, shovel == 1, 680, 324, true, 1017, 533},
                             {kRedWire, !IsWireOpen(), 869, 178, true, 992, 255},
                             {kGiraffe, true, 226, 124},
                         });
    return found;
}

} // namespace Mire
