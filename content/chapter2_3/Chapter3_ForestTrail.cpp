/*
 * Handles a forest trail with two independent errands: filling a jar with pollen and digging a
 * spider figure out of a knoll. Until the sketch has been traced, Init shuts both off and leaves a
 * puzzled remark in their place. After that the refresh methods rebuild the room and an open knoll
 * close-up from three scene variables. Clicks check the held item and start a movie or an
 * animation through plays, whose callback finishes the step, so both kinds of end event must be
 * passed on to it.
 */
#include "content/chapter2_3/Chapter3_ForestTrail.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/PickUpObject.h"
#include "media/MireSfxTable.h"
#include "objects/SceneObjectRecord.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

const char kFlowersCloseUp[] = "CH3-ForestTrail-FlowersCU";
const char kKnollCloseUp[] = "CH3-ForestTrail-KnollCU";
const char kBranch[] = "CH3-ForestTrail_tree-programmer-animation_f";
const char kFlowersEntry[] = "CATCHER_FlowersCU";
const char kKnollEntry[] = "CATCHER_KnollCU";
const char kUseSpade[] = "CATCHER_USE_SPADE";
const char kTakeSpider[] = "CATCHER_TAKE_SPIDER";
const char kSpadeAnim[] = "vao_spade";
const char kPollenMovie[] = "FLOWER_MOV";

const wchar_t kFlowerTaken[] = L"IS_FLOWER_TAKEN";
const wchar_t kSpadeUsed[] = L"IS_SPADE_USE";
const wchar_t kSpiderTaken[] = L"IS_SPIDER_TAKE";

enum Task { kTaskSpade = 285, kTaskSpider = 286, kTaskPollen = 287 };

// A variable not yet written gives 0 and counts as not done.
bool Done(const wchar_t *key) {
    return GetSceneVarInt(key, 0) != 0;
}

void ModeRemark(const wchar_t *key) {
    HoMsg::ShowWrongItemRemark(key, 0);
}

InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

} // namespace

Chapter3_ForestTrail::Chapter3_ForestTrail(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

BaseGameObj *Chapter3_ForestTrail::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id != kBranch) return HoGameScene::CreateObject(id, record);
    // The branch sways about a corner off its recorded place.
    auto *branch = new FgBranch(this, 1.0f, -1.0f);
    // A record at (100, 200) puts the branch at (125, 175); layer and size are taken over
    // unchanged.
    branch->Setup(record.layer, record.pos.x + 25, record.pos.y - 25, record.size.x, record.size.y);
    branch->SetStaticImageNarrow(record.image);
    return branch;
}

void Chapter3_ForestTrail::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/forest.ogg", true);
    // The early return also skips the refreshes, as the entries they manage have just been taken
    // out of play.
    if (GetGameVarInt(StoryKeys::kSketchTraced, 0) == 0) {
        // Without the sketch the trail leads nowhere: only the way back and the puzzled remark are left.
        for (const char *id : {kFlowersEntry, kKnollEntry, "CATCHER_MOUNTAINS", "CATCHER_CAVES"})
            SetInPlay(this, id, false);
        return;
    }
    SetInPlay(this, "CATCHER_ALL", false);
    RefreshFlowers(false);
    RefreshKnoll(0, false);
}

// ---- refresh

void Chapter3_ForestTrail::RefreshFlowers(bool withRemark) {
    if (Done(kFlowerTaken)) SetInPlay(this, kFlowersEntry, false);
    if (withRemark) ModeRemark(L"CH3_FOREST_TRAIL_FLOWERS_OPEN");
}

void Chapter3_ForestTrail::RefreshKnoll(float seconds, bool justOpened) {
    const bool dug = Done(kSpadeUsed), taken = Done(kSpiderTaken);
    if (dug) FadeStep(this, "CH3-ForestTrail_knoll-patch_f", 0, seconds);
    if (taken) {
        SetInPlay(this, kKnollEntry, false);
        FadeStep(this, "CH3-ForestTrail_figure-1-spider-patch_f", 0, seconds);
    }
    // The remark follows the digging: before it the spade's is given, after it the spider's.
    if (justOpened) ModeRemark(dug ? L"IS_MUST_TAKE_SPIDER" : L"IS_MUST_USE_SPADE");
    CloseUpLoaderBase *open = OpenCloseUp(this, kKnollCloseUp);
    if (!open) return;
    // A knoll reopened after the digging has to show the end of the spade's animation, not its
    // start.
    if (dug && FindStepObject(this, kSpadeAnim)) open->ShowVertexAnimLastFrame(kSpadeAnim, 0);
    // One of the two catchers is in play at a time: the spade's while dug is false, the spider's
    // once it is true.
    SetInPlay(this, kUseSpade, !dug);
    SetInPlay(this, kTakeSpider, dug);
}

// ---- catchers and close-ups

void Chapter3_ForestTrail::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_ALL") HoMsg::ShowText(L"BB_FOREST_TRAIL_UNKNOWN", 0);
}

void Chapter3_ForestTrail::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kFlowersCloseUp)
        RefreshFlowers(true);
    else if (closeUpId == kKnollCloseUp)
        RefreshKnoll(0, true);
}

void Chapter3_ForestTrail::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == "CATCHER_FLOWER_CLICK") {
        if (held != L"CH3-EMPTY-JAR") return AnswerWrongItem(this, L"BB_CH3_FOREST_TRAIL_FLOWER_CLICK");
        // The jar is hidden and not yet removed. PollenGathered uses it up at the movie's end,
        // together with storing the step.
        if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(0.25f);
        PlaySfx("CH3-EntomologistHouse/put_flower");
        plays.PlayMovie(kPollenMovie, 0, [this] { PollenGathered(); });
    } else if (name == kUseSpade) {
        if (held != L"CH3-SPADE") return AnswerWrongItem(this, L"BB_CH3_FOREST_TRAIL_SPADE_USE");
        // Unlike the pollen, the digging is stored at the click, together with the loss of the
        // spade, so neither depends on the animation's end.
        SetSceneVarInt(kSpadeUsed, 1);
        if (InventoryPanel *panel = PanelOf(this)) panel->RemoveHeldItem();
        PlaySfx("CH3-EntomologistHouse/dig_dirt");
        CompleteHintTask(this, kTaskSpade);
        plays.PlayVertexAnim(kSpadeAnim, 0, [this] { KnollDug(); });
    } else if (name == kTakeSpider) {
        TakeSpider();
    }
}

void Chapter3_ForestTrail::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter3_ForestTrail::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

// ---- the steps

void Chapter3_ForestTrail::PollenGathered() {
    plays.ReturnInput();
    CloseCloseUpIfOpen(this, kFlowersCloseUp);
    // Uses up the jar hidden at the click, before the filled one is added below.
    UseUpOrGiveBack(this, true);
    SetSceneVarInt(kFlowerTaken, 1);
    // Reads kFlowerTaken to remove the flowers' entry, so it has to follow the write above.
    RefreshFlowers(false);
    if (InventoryPanelBase *panel = GetInventoryPanel())
        panel->AddItem(L"CH3-POLLEN-BANK", 0, 0, 0, 0, false);
    CompleteHintTask(this, kTaskPollen);
}

void Chapter3_ForestTrail::KnollDug() {
    plays.ReturnInput();
    // Swaps the spade's catcher for the spider's and fades the knoll's patch in the room.
    RefreshKnoll(0, false);
}

// The figure is taken by a catcher, so the item is added to the inventory by hand. The variable is
// written first because RefreshKnoll reads it to remove the room's entry and the figure's patch.
void Chapter3_ForestTrail::TakeSpider() {
    SetSceneVarInt(kSpiderTaken, 1);
    CloseCloseUpIfOpen(this, kKnollCloseUp);
    RefreshKnoll(0, false);
    if (InventoryPanelBase *panel = GetInventoryPanel())
        panel->AddItem(L"CH3-FIGURE-1-SPIDER", 0, 0, 0, 0, false);
    CompleteHintTask(this, kTaskSpider);
}

} // namespace Mire
