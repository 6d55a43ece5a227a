/*
 * Runs the town square around two puzzles: the pharmacy door that takes two crosses and the
 * showcase whose glass breaks in three hits. The click handlers check the held item and change a
 * scene variable, and RefreshDoor and RefreshShowcase set pictures and catchers from those
 * variables. Init and OnCloseUpOpened call the same two refreshes, so a variable has to be written
 * before its refresh. A stone hit takes two steps: StrikeGlass blocks the input and starts a
 * timer, and GlassHit, called from OnTimer, counts the hit and frees the input.
 */
#include "content/bonus_chapter/CE_Square.h"

#include "content/LocationSteps.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

const char kDoorCloseUp[] = "CE-Square-DoorCU";
const char kShowcaseCloseUp[] = "CE-Square-ShowcaseCU";

const char kToPharmacy[] = "CATHCER_TO_PHAPMACY";
const char kDoorEntry[] = "CATCHER_CLOSEUP_DOOR";
const char kShowcaseEntry[] = "CATCHER_CLOSEUP_SHOWCASE";
const char kLeftArea[] = "CATHCER_CLICK_LEFT_AREA";
const char kInsertRed[] = "CATHCER_INSERT_RED";
const char kInsertBlue[] = "CATHCER_INSERT_BLUE";
const char kApplyStone[] = "CATHCER_APPLY_STONE";
const char kStoneAnim[] = "STONE_VAO";
const char kWindowPatch[] = "CE-Square_crackedwindow-patch_f";
// The glass's damage, one picture a hit, drawn over each other.
const char *const kGlassStages[] = {"CH1-Square-ShowcaseCu_cracked-glass_f", "CH1-Square-ShowcaseCu_punched-glass_f",
                                    "CH1-Square-ShowcaseCu_broken-glass_f"};
const char *const kShowcaseItems[] = {"inv_CE-HCL_o", "inv_CE-RED-CROSS_o"};
// The sound of the hit that the glass's state is about to take.
const char *const kHitSounds[] = {"CE_city_center/hit_01", "CE_city_center/hit_02", "CE_city_center/hit_03"};

const wchar_t kRedIn[] = L"isRedIns";
const wchar_t kBlueIn[] = L"isBlueIns";
const wchar_t kShowcaseState[] = L"showcaseState";
const wchar_t kAcidTaken[] = L"isTakeAcid";
const wchar_t kCrossTaken[] = L"isTakeCross";

const wchar_t kNothing[] = L"NOTHING";

// Hits needed, and also the length of kGlassStages and kHitSounds, which are indexed by the hit
// count; a change here needs both lists changed.
constexpr int kGlassBroken = 3;
constexpr int kHitEvent = 0;
constexpr int kDoorLayer = 23;
// kCrossSeconds serves the cross's fade, the input pause, the close-up's closing and the door's
// opening, so that they stay in step.
constexpr float kCrossSeconds = 0.5f, kHitSeconds = 0.45f, kHeldFade = 0.25f, kGlassFade = 0.3f;
enum Task { kTaskAcid = 409, kTaskGlass = 410, kTaskRedCross = 411, kTaskBlueIn = 412, kTaskRedIn = 413 };

InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

int ShowcaseState() {
    return GetSceneVarIntIn(kShowcaseState, 0, 0, kGlassBroken);
}

} // namespace

CE_Square::CE_Square(QuibApp *app, std::string parentSceneId) : KeySceneBase(app, parentSceneId, true) {}

VaoDoors *CE_Square::GetDoor() const {
    return door.GetLive();
}

void CE_Square::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_city_center.ogg", true);
    CreateParticleEffectExt(L"rain2", 7, 1, 0);
    // The leaves are already falling when the square is first drawn.
    if (MagicParticleEffect *leaves = CreateParticleEffectExt(L"CH1-Ferry/listo4ki_parom_1", 7, 1, 0))
        leaves->StartAtInterval1(10.0f);
    if (BaseGameObj *way = FindStepObject(this, kToPharmacy)) door = new VaoDoors(this, L"door", kDoorLayer, *way, nullptr);
    // Shut first: RefreshDoor has no branch that closes the door, so the state it starts from is
    // set here, and it opens the way when both crosses are in.
    SetDoorClickable(door, false);
    SetInPlay(this, kToPharmacy, false);
    RefreshDoor(0, false);
    RefreshShowcase(0, false);
}

// ---- refresh

void CE_Square::RefreshDoor(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_SQUARE_DOOR_CU_OPEN", 0);
    const bool red = Flag(kRedIn), blue = Flag(kBlueIn);
    // The crosses are pictures of the close-up and are set while it is open; OnCloseUpOpened
    // repeats this for one opened later.
    if (OpenCloseUp(this, kDoorCloseUp)) {
        ShowOrHideStep(this, "CE-Square-DoorCU_red-cross_f", red, seconds);
        if (red) SetInPlay(this, kInsertRed, false);
        ShowOrHideStep(this, "CE-Square-DoorCU_blue-cross_f", blue, seconds);
        if (blue) SetInPlay(this, kInsertBlue, false);
    }
    // With red in and blue missing this block is skipped and the door stays as Init left it.
    if (red && blue) {
        SetInPlay(this, kDoorEntry, false);
        SetDoorClickable(door, true);
        SetInPlay(this, kToPharmacy, true);
    }
}

void CE_Square::RefreshShowcase(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_SQUARE_SHOWCASE_CU_OPEN", 0);
    const int state = ShowcaseState();
    if (state >= 0 && state <= kGlassBroken) {
        ShowOrHideStep(this, kWindowPatch, state > 0, seconds);
        if (OpenCloseUp(this, kShowcaseCloseUp)) {
            // A count of 2 shows stages 0 and 1 and hides stage 2.
            for (int stage = 0; stage < kGlassBroken; ++stage)
                ShowOrHideStep(this, kGlassStages[stage], stage < state, seconds);
            // The broken glass takes no more hits. The items are left alone here; GlassHit fades
            // them in once, at the third hit.
            if (state == kGlassBroken) {
                SetInPlay(this, kApplyStone, false);
            } else {
                // Behind the glass until it breaks.
                for (const char *item : kShowcaseItems)
                    HideStepObject(this, item, seconds);
            }
        }
    }
    // Taking one item keeps the showcase in play, since the other still lies in it.
    if (Flag(kAcidTaken) && Flag(kCrossTaken)) SetInPlay(this, kShowcaseEntry, false);
}

// ---- events

void CE_Square::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kDoorCloseUp) {
        RefreshDoor(0, true);
    } else if (closeUpId == kShowcaseCloseUp) {
        RefreshShowcase(0, true);
        SetMouseInput(this, kStoneAnim, false);
    }
}

void CE_Square::OnCatcherClick(const std::string &name, bool) {
    if (name == kLeftArea && HeldItem(this) == kNothing) HoMsg::ShowText(L"BB_CE_SQUARE_LEFT_AREA", 0);
}

void CE_Square::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == kInsertRed) {
        // A wrong or missing item gets its answer and leaves the handler before a variable
        // changes.
        if (held != L"CE-RED-CROSS") return AnswerUnusedItem(this, L"BB_CE_SQUARE_DOOR_CU_INSERT_RED");
        InsertCross(kRedIn, kTaskRedIn);
    } else if (name == kInsertBlue) {
        if (held != L"CE-BLUE-CROSS") return AnswerUnusedItem(this, L"BB_CE_SQUARE_DOOR_CU_INSERT_BLUE");
        InsertCross(kBlueIn, kTaskBlueIn);
    } else if (name == kApplyStone) {
        if (held != L"CE-STONE") return AnswerUnusedItem(this, L"BB_CE_SQUARE_SHOWCASE_CU_STONE_APP");
        StrikeGlass();
    }
}

// A cross goes into its slot; the second one opens the door.
void CE_Square::InsertCross(const wchar_t *insertedKey, int task) {
    PlaySfx("CE_city_center/insert_cross");
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
    // The input waits as long as the fade, so the next cross cannot be put in before this one is
    // shown.
    SetInputLayer(1);
    SetInputLayerDelayed(0, kCrossSeconds);
    SetFlag(insertedKey);
    CompleteHintTask(this, task);
    RefreshDoor(kCrossSeconds, false);
    // The crosses may come in either order; the first one ends here.
    if (!Flag(kRedIn) || !Flag(kBlueIn)) return;
    if (CloseUpLoaderBase *doorCloseUp = OpenCloseUp(this, kDoorCloseUp)) doorCloseUp->CloseAfter(kCrossSeconds);
    OpenDoorAfter(door, kCrossSeconds);
}

// The stone swings at the glass; the hit lands with the timer event, while the input waits.
void CE_Square::StrikeGlass() {
    // Hidden, not removed: GlassHit shows the stone again for the next hit.
    if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(kHeldFade);
    SetInputLayer(1);
    if (CloseUpLoaderBase *showcase = OpenCloseUp(this, kShowcaseCloseUp)) showcase->PlayVertexAnim(kStoneAnim, 0);
    // GlassHit gives the input back when this timer fires, so the block and the timer belong
    // together.
    SetTimer(kHitEvent, kHitSeconds);
    const int state = ShowcaseState();
    // The count rises in GlassHit, so the first hit still reads 0 and plays hit_01, and the third
    // reads 2 and plays hit_03.
    if (state >= 0 && state < kGlassBroken) PlaySfx(kHitSounds[state]);
}

void CE_Square::OnTimer(int timerId) {
    if (timerId == kHitEvent) GlassHit();
}

void CE_Square::GlassHit() {
    const int state = ShowcaseState() + 1;
    // Written before the refresh, which reads it back: at the second hit the 1 becomes 2 and the
    // punched glass appears.
    SetSceneVarInt(kShowcaseState, state);
    RefreshShowcase(kGlassFade, false);
    InventoryPanel *panel = PanelOf(this);
    if (panel) panel->ShowHeldItem(kHeldFade);
    if (state == kGlassBroken) {
        // The third hit uses the stone up.
        if (panel && HeldItem(this) == L"CE-STONE") panel->RemoveHeldItem();
        CompleteHintTask(this, kTaskGlass);
        // RefreshShowcase does not show the items, so they fade in here together with the broken
        // glass.
        if (CloseUpLoaderBase *showcase = OpenCloseUp(this, kShowcaseCloseUp))
            for (const char *item : kShowcaseItems)
                showcase->ShowObject(item, kGlassFade);
    }
    SetInputLayer(0);
}

void CE_Square::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CE-RED-CROSS")
        ShowcaseItemTaken(kCrossTaken, kTaskRedCross);
    else if (itemId == L"CE-HCL")
        ShowcaseItemTaken(kAcidTaken, kTaskAcid);
}

// With both items gone the showcase is done with: its open close-up closes at once.
void CE_Square::ShowcaseItemTaken(const wchar_t *takenKey, int task) {
    SetFlag(takenKey);
    CompleteHintTask(this, task);
    // With the acid taken first, the entry stays in play; taking the cross then sets the second
    // flag, and this refresh removes the entry.
    RefreshShowcase(0, false);
    if (!Flag(kAcidTaken) || !Flag(kCrossTaken)) return;
    if (CloseUpLoaderBase *showcase = OpenCloseUp(this, kShowcaseCloseUp)) showcase->Close();
}

} // namespace Mire
