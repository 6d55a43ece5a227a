/*
 * Runs a lock with two bolts that open when the right keys are in their keyholes. The bunch of
 * keys makes the draggable keys appear; a dropped key goes through OnDropped to InsertKey, and
 * named timers then turn it, turn its cogwheel and try the bolts. The keyInserted flags are the
 * stored progress, and the bolts follow from them. Input is locked from the insertion until the
 * timers find nothing more to move, and the win timer starts once both bolts are open.
 */
#include "content/minigames_ch3_bonus/Chapter3_ParentsHouse_Key_MiniGame.h"

#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/MotionCatcher.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <algorithm>
#include <string>

namespace Mire {

namespace {

constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;
constexpr int kTimerWin = 0, kTimerLeave = 2, kTimerTurn = 3, kTimerBolts = 4, kTimerBoltMoved = 5;
constexpr int kHintKeys = 288, kHintSolved = 289;
constexpr float kBoltTravel = 100;

const char kTopBolt[] = "CH3-ParentsHouse-KeyMG_top-bolt_f";
const char kLowerBolt[] = "CH3-ParentsHouse-KeyMG_lower-bolt_f";

std::string Numbered(const char *format, int number) {
    return FormatString(format, number);
}
// Pictures are numbered from 1, while keys and keyInserted count from 0: the key at index 2
// belongs to the picture with number 3.
std::string Vertical(int n) {
    return Numbered("CH3-ParentsHouse-KeyMG_key-vertical-%d_f", n);
}
std::string Horizontal(int n) {
    return Numbered("CH3-ParentsHouse-KeyMG_key-horizontal-%d_f", n);
}
std::string Cogwheel(int n) {
    return Numbered("CH3-ParentsHouse-KeyMG_cogwheel-%d_f", n);
}

} // namespace

// ---- ResetBtn

Chapter3_ParentsHouse_Key_MiniGame::ResetBtn::ResetBtn(Chapter3_ParentsHouse_Key_MiniGame *game,
                                                       const SceneObjectRecord &record)
    : MiniGameResetButton(game, record, [game] { game->Reset(); }) {}

// ---- ApplyObj

Chapter3_ParentsHouse_Key_MiniGame::ApplyObj::ApplyObj(Chapter3_ParentsHouse_Key_MiniGame *owner)
    : MiniGameApplyObj(owner, true), game(owner) {}

// Without a panel the held item reads as "NOTHING", so the branch that uses the panel is reached
// only when there is one. This object removes itself once the keys are in, and the stored state
// keeps Init from making it again.
void Chapter3_ParentsHouse_Key_MiniGame::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button,
                                                               int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    InventoryPanelBase *panel = game->GetInventoryPanel();
    const std::wstring held = panel ? panel->GetHeldItemId() : std::wstring(L"NOTHING");
    if (held == L"CH3-BUNCH-OF-KEYS") {
        CompleteHintTask(game, kHintKeys);
        panel->RemoveHeldItem();
        PlaySfx("CH3-ParentsHouse/put_keys");
        game->SetGameState(kStateInPlay);
        for (DreamInteractiveObjMG *key : game->keys)
            if (key) key->Show(0.34f);
        Destroy();
    } else if (held == L"NOTHING") {
        HoMsg::ShowWrongItemRemark(L"bb_there_is_an_item_missing_here", 0);
    } else {
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
    }
}

// ---- Chapter3_ParentsHouse_Key_MiniGame

Chapter3_ParentsHouse_Key_MiniGame::Chapter3_ParentsHouse_Key_MiniGame(QuibApp *app,
                                                                       const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false), keys(kKeyCount, nullptr) {}

BaseGameObj *Chapter3_ParentsHouse_Key_MiniGame::CreateObject(const std::string &id,
                                                              const SceneObjectRecord &record) {
    if (id.find("reset-not-push") != std::string::npos) {
        resetBtn = new ResetBtn(this, record);
        return resetBtn;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

// Null means either an index out of range or a key whose picture the scene lacks, so callers must
// test the result.
DreamInteractiveObjMG *Chapter3_ParentsHouse_Key_MiniGame::GetKey(int index) const {
    return index >= 0 && index < kKeyCount ? keys[size_t(index)] : nullptr;
}

void Chapter3_ParentsHouse_Key_MiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/firehouse.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"CH3_Key_MiniGame");
    if (resetBtn) {
        resetBtn->lightPicture = FindObject("CH3-ParentsHouse-KeyMG_button-reset-light_f");
        if (BaseGameObj *light = resetBtn->lightPicture.Get()) light->SetAlpha(0);
    }
    for (int n = 1; n <= kKeyholeCount; ++n) {
        HideObject(Horizontal(n), 0);
        HideObject(Vertical(n), 0);
    }
    for (int k = 1; k <= kKeyCount; ++k) {
        // A key with a keyhole gets the catcher of its own number. The decoys with higher numbers
        // all share one catcher.
        MotionCatcher *target = FindCatcher(k <= kKeyholeCount ? Numbered("Zamok_%d_f", k) : "Zamok_100_f");
        if (target) {
            target->RemoveGlint();
            target->mSparkle = false;
        }
        AnimSprite *source = FindAnimSprite(Numbered("CH3-ParentsHouse-KeyMG_key-%d_o", k));
        // The entry in keys stays null here, which is why the loops over keys test each pointer.
        if (!source) continue;
        auto *key = new DreamInteractiveObjMG(source, this, target, this);
        keys[size_t(k - 1)] = key;
        key->SetDragSprite(FindAnimSprite(Numbered("CH3-ParentsHouse-KeyMG_cursor-key-%d_a", k)));
        key->SetDragOffset(-20.0f, -19.5f);
    }

    switch (GetGameState()) {
    case kStateNotStarted:
        for (DreamInteractiveObjMG *key : keys)
            if (key) key->Hide(0);
        applyObj = new ApplyObj(this);
        SaveState();
        break;
    case kStateInPlay:
        RestoreState();
        break;
    case kStateSolved:
        SetInputLayer(1);
        RestoreState();
        SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

void Chapter3_ParentsHouse_Key_MiniGame::SaveState() {
    for (int i = 0; i < kKeyholeCount; ++i)
        SetSceneVarBool(FormatString(L"IsWinKey%d", i), keyInserted[size_t(i)]);
}

// Puts the pictures straight into their final position, without the turning. The bolts are not
// stored: they are worked out from the flags. InsertKey saves before its animation ends, so all
// flags can be set while the win is not yet recorded; the timer at the end then completes it.
void Chapter3_ParentsHouse_Key_MiniGame::RestoreState() {
    for (int i = 0; i < kKeyholeCount; ++i) {
        keyInserted[size_t(i)] = GetSceneVarBool(FormatString(L"IsWinKey%d", i), false);
        if (!keyInserted[size_t(i)]) continue;
        if (DreamInteractiveObjMG *key = keys[size_t(i)]) key->Hide(0);
        ShowObject(Horizontal(i + 1), 0);
        if (BaseGameObj *cogwheel = FindObject(Cogwheel(i + 1))) cogwheel->SetRotation(60);
    }
    // The shift is relative to where the bolt stands, and the flag records that it was made, so
    // that Reset can take back the same 100.
    const auto putOpen = [this](const char *id, bool &open) {
        if (BaseGameObj *bolt = FindObject(id)) bolt->SetPos(bolt->mX + kBoltTravel, bolt->mY);
        open = true;
    };
    if (TopBoltReady()) putOpen(kTopBolt, topBoltOpen);
    if (LowerBoltReady()) putOpen(kLowerBolt, lowerBoltOpen);
    if (topBoltOpen && lowerBoltOpen) SetTimer(kTimerWin, 0);
}

// The first five keys hold the top bolt and the remaining ones the lower bolt. The order of
// insertion does not matter, and either bolt can open first.
bool Chapter3_ParentsHouse_Key_MiniGame::TopBoltReady() const {
    return std::all_of(keyInserted.begin(), keyInserted.begin() + 5, [](bool in) { return in; });
}

bool Chapter3_ParentsHouse_Key_MiniGame::LowerBoltReady() const {
    return std::all_of(keyInserted.begin() + 5, keyInserted.end(), [](bool in) { return in; });
}

void Chapter3_ParentsHouse_Key_MiniGame::OnPicked(DreamInteractiveObjMG *) {
    PlaySfx("CH3-ParentsHouse/key_take");
}

// The key's position in the list gives its number: index 2 is key 3. A key that is not in the list
// is ignored.
void Chapter3_ParentsHouse_Key_MiniGame::OnDropped(DreamInteractiveObjMG *key) {
    const auto found = std::find(keys.begin(), keys.end(), key);
    if (found == keys.end()) return;
    const int n = int(found - keys.begin()) + 1;
    if (n > kKeyholeCount) {
        // A decoy has no keyhole, picture, cogwheel or flag of its own: it is not taken.
        key->FlyHome();
        return;
    }
    InsertKey(n);
}

// Saves at once, so leaving during the animation does not lose the key. The number travels as the
// timer's name and not in a member, so Skip can insert several keys in a row without one
// overwriting another's number.
void Chapter3_ParentsHouse_Key_MiniGame::InsertKey(int n) {
    PlaySfx("CH3-ParentsHouse/mg_key_insert");
    SetInputLayer(1);
    if (DreamInteractiveObjMG *key = keys[size_t(n - 1)]) key->Hide(0.25f);
    keyInserted[size_t(n - 1)] = true;
    ShowObject(Vertical(n), 0.25f);
    SetNamedTimer(kTimerTurn, 0.6, std::to_string(n));
    SaveState();
}

// The flag is set before the slide ends, so that a later kTimerBolts call does not push the same
// bolt a second time.
void Chapter3_ParentsHouse_Key_MiniGame::OpenBolt(const char *id, bool &open) {
    open = true;
    if (BaseGameObj *bolt = FindObject(id))
        bolt->SlideTo(kEaseLinear, 1.0f, bolt->mX + kBoltTravel, bolt->mY);
    SetTimer(kTimerBoltMoved, 1.0);
}

// The key turns 0.6 s after the insertion and the cogwheel takes 1.5 s, so the bolts are tried at
// 2.1 s. The object names are put together from the timer's name and must match Vertical,
// Horizontal and Cogwheel.
void Chapter3_ParentsHouse_Key_MiniGame::OnNamedTimer(int timerId, const std::string &name) {
    MiniGameSceneBase::OnNamedTimer(timerId, name);
    if (timerId == kTimerTurn) {
        HideObject("CH3-ParentsHouse-KeyMG_key-vertical-" + name + "_f", 0.25f);
        ShowObject("CH3-ParentsHouse-KeyMG_key-horizontal-" + name + "_f", 0.25f);
        if (BaseGameObj *cogwheel = FindObject("CH3-ParentsHouse-KeyMG_cogwheel-" + name + "_f"))
            cogwheel->RotateTo(60, 1.5f, kEaseLinear);
        SetNamedTimer(kTimerBolts, 1.5, name);
    } else if (timerId == kTimerBolts) {
        // One call opens at most one bolt. When a skip completes both halves, at least two keys
        // were missing and each brings its own call: the first opens the top bolt, the next the
        // lower one.
        if (TopBoltReady() && !topBoltOpen)
            OpenBolt(kTopBolt, topBoltOpen);
        else if (LowerBoltReady() && !lowerBoltOpen)
            OpenBolt(kLowerBolt, lowerBoltOpen);
        else if (!skipped)
            SetInputLayer(0);
    }
}

void Chapter3_ParentsHouse_Key_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerWin:
        CompleteHintTask(this, kHintSolved);
        SetGameState(kStateSolved);
        SaveState();
        SetTimer(kTimerLeave, 1.5);
        break;
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerBoltMoved:
        // With one bolt still closed the game goes on and input returns, except after a skip,
        // which must run to its end undisturbed.
        if (topBoltOpen && lowerBoltOpen)
            SetTimer(kTimerWin, 0);
        else if (!skipped)
            SetInputLayer(0);
        break;
    default:
        break;
    }
}

// Takes back the pictures, flags and bolts together, then saves, so that a return to the scene
// does not bring the old keys back.
void Chapter3_ParentsHouse_Key_MiniGame::Reset() {
    for (DreamInteractiveObjMG *key : keys) {
        if (!key) continue;
        key->Show(0.25f);
        key->ReturnHome();
    }
    for (int n = 1; n <= kKeyholeCount; ++n) {
        HideObject(Vertical(n), 0);
        HideObject(Horizontal(n), 0);
        if (BaseGameObj *cogwheel = FindObject(Cogwheel(n))) cogwheel->SetRotation(0);
        keyInserted[size_t(n - 1)] = false;
    }
    const auto pullBack = [this](const char *id, bool &open) {
        // A closed bolt must be left alone. One that opened from x 300 to 400 goes back to 300,
        // but one still at 300 would end up at 200.
        if (!open) return;
        if (BaseGameObj *bolt = FindObject(id)) bolt->SetPos(bolt->mX - kBoltTravel, bolt->mY);
        open = false;
    };
    pullBack(kTopBolt, topBoltOpen);
    pullBack(kLowerBolt, lowerBoltOpen);
    SaveState();
}

void Chapter3_ParentsHouse_Key_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    // Every keyhole gets its key, also one whose key picture the folder lacks, so that the bolts open
    // and the lock is left.
    for (int i = 0; i < kKeyholeCount; ++i)
        if (!keyInserted[size_t(i)]) InsertKey(i + 1);
    SetInputLayer(1);
    // Setting this after the insertions is early enough, because it is read only in the timers
    // they start. The lock above also covers a skip that had no key left to insert.
    skipped = true;
}

} // namespace Mire
