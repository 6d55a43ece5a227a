/*
 * Keeps a room's picture in step with two counters held as scene variables, casketState (0 to 2)
 * and mirrorState (0 to 3). On entry the outcomes of two hosted games are turned into those
 * counters first, and the refresh methods then redraw from them. The step from mirrorState 0 to 1
 * is taken here: a click with the hammer in the glass close-up plays a strike, its markers fade
 * the glass in two stages, and its end runs MirrorBroken, which stores the new state and redraws.
 */
#include "content/chapter2_3/Chapter2_MorganaRoom.h"

#include "content/HostedMiniGame.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

const char kGlassCloseUp[] = "CH2-MorganaRoom-GlassCU";
const char kHammerAnim[] = "MOLOTOK_VAO";
const char kHammer[] = "CH2-HAMMER";
const char kMirror[] = "CH2-MorganaRoom_full-mirror_f";
const char kClosedNiche[] = "CH2-MorganaRoom_close-niche-patch_f";
const char kHandle[] = "CH2-MorganaRoom_handle-with-wheel_f";

constexpr int kTaskMirror = 160;
// The hammer's strike: the whole glass goes at the first marker, the cracked one at the second.
constexpr int kMarkerStrike = -200, kMarkerShards = -210;

// The room's answer to a game state it sees for the first time: the value its variable takes, or -1.
int RoomStepFor(int gameState, int skippedValue, int wonValue) {
    // States 3 and 4 share one value and state 1 takes the other: for the casket, 3 or 4 gives
    // casketState 1, and 1 gives 2. The -1 tells Watch to leave the variable alone.
    switch (gameState) {
    case 3:
    case 4:
        return skippedValue;
    case 1:
        return wonValue;
    default:
        return -1;
    }
}

void Watch(const char *gameId, const char *wayIn, const wchar_t *roomVariable, int skippedValue, int wonValue) {
    const int value = RoomStepFor(HostedMiniGame(gameId, wayIn).TakeNewLogState(), skippedValue, wonValue);
    if (value >= 0) SetSceneVarInt(roomVariable, value);
}

} // namespace

Chapter2_MorganaRoom::Chapter2_MorganaRoom(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

void Chapter2_MorganaRoom::Init() {
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    PlayAmbientMusic(L"Res/Sounds/Music/ingeneer_fireplace.ogg", true);
    Watch("CH2-Morgana-room-mg-shkatulka", "CATCHER_MG_CASKET", L"casketState", 1, 2);
    Watch("CH2-Morgana-room-mg", "CATCHER_MG_ROOM", L"mirrorState", 2, 3);
    // Both Watch calls must come before these refreshes, which read the variables Watch may have
    // just changed.
    RefreshCasket();
    RefreshMirror(false);
}

// ---- refresh

void Chapter2_MorganaRoom::RefreshCasket() {
    if (GetGameVarBool(L"IsInsertCH2-PART-OF-SPIDER")) HideStepObject(this, "CH2-MorganaRoom_without-ass-patch_f", 0);
    // Each state adds to the one before: 1 takes the closed-casket patch away but leaves the
    // game's catcher in play, 2 also removes the key and shuts the game.
    switch (GetSceneVarIntIn(L"casketState", 0, 0, 2)) {
    case 0:
        SetInPlay(this, "CATCHER_MG_CASKET", true);
        break;
    case 1:
        SetInPlay(this, "CATCHER_MG_CASKET", true);
        HideStepObject(this, "CH2-MorganaRoom_close-casket-patch_f", 0);
        break;
    case 2:
        SetInPlay(this, "CATCHER_MG_CASKET", false);
        HideStepObject(this, "CH2-MorganaRoom_close-casket-patch_f", 0);
        HideStepObject(this, "CH2-MorganaRoom_workshop-key_f", 0);
        break;
    default:
        break;
    }
}

void Chapter2_MorganaRoom::RefreshMirror(bool justOpened) {
    if (justOpened) HoMsg::ShowText(L"BB_CH2_MORGANA_ROOM_MIRROR_CU_OPENED", 0);
    const int state = GetSceneVarIntIn(L"mirrorState", 0, 0, 3);
    SetInPlay(this, "CATCHER_MG_ROOM", state == 1 || state == 2);
    SetInPlay(this, "CATCHER_CU_GLASS", state == 0);
    // The thresholds add up: a room entered at state 2 has lost the mirror and the niche patch but
    // keeps the handle, and state 3 removes all three.
    if (state >= 1) HideStepObject(this, kMirror, 0);
    if (state >= 2) HideStepObject(this, kClosedNiche, 0);
    if (state == 3) HideStepObject(this, kHandle, 0);
}

// ---- the mirror

void Chapter2_MorganaRoom::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId != kGlassCloseUp) return;
    RefreshMirror(true);
    SetMouseInput(this, kHammerAnim, false);
}

void Chapter2_MorganaRoom::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name != "CATHCER_HAMMER") return;
    if (HeldItem(this) != WidenString(kHammer)) {
        AnswerUnusedItem(this, L"BB_CH2_MORGANA_ROOM_MIRROR_CU_HAMMER");
        return;
    }
    // The hammer is hidden, not removed, during the strike; MirrorBroken brings it back into view
    // and then takes it out of the inventory.
    if (auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel())) panel->HideHeldItem(0.25f);
    PlaySfx("CH2-MorganaRoom/mirror_break");
    // The strike holds the input until it ends, at once when the animation is missing.
    plays.PlayVertexAnim(kHammerAnim, 0, [this] { MirrorBroken(); });
    // Markers already on the animation are kept, so none is added twice. If the animation is
    // missing, MirrorBroken has already run by now and this step does nothing.
    if (auto *strike = dynamic_cast<VertexAnimObj *>(FindQuietly(this, kHammerAnim)))
        for (int marker : {kMarkerStrike, kMarkerShards})
            if (!strike->GetMarker(marker)) strike->AddMarker(marker);
}

void Chapter2_MorganaRoom::OnVertexAnimMarkerShow(VertexAnimObj *, BaseGameObj *, int markerId, int) {
    if (!OpenCloseUp(this, kGlassCloseUp)) return;
    if (markerId == kMarkerStrike)
        FadeStep(this, "CH2-MorganaRoom-GlassCU_full-mirror_f", 0, 0.1f);
    else if (markerId == kMarkerShards)
        FadeStep(this, "CH2-MorganaRoom-GlassCU_after-impact_f", 0, 0.3f);
}

void Chapter2_MorganaRoom::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter2_MorganaRoom::MirrorBroken() {
    if (auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel())) {
        panel->ShowHeldItem(0.25f);
        panel->RemoveHeldItem();
    }
    CompleteHintTask(this, kTaskMirror);
    if (CloseUpLoaderBase *open = OpenCloseUp(this, kGlassCloseUp)) open->Close();
    // Stored before the refresh, which reads it: at 1 the mirror is hidden, the glass close-up's
    // catcher goes out of play and the game's comes in.
    SetSceneVarInt(L"mirrorState", 1);
    RefreshMirror(false);
    SetInputLayer(0);
}

} // namespace Mire
