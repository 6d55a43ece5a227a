/*
 * Runs a puzzle of two meshed wheels whose pieces start partly swapped between them; it is solved
 * when every slot of both wheels holds its own piece. A click on a wheel shifts its pieces one
 * slot, and the central button swaps the two pieces nearest the wheels' meeting points. A move
 * raises the input layer to 1, updates slots and position codes, and ends in the scene timer
 * kTimerMoveDone, which saves, then wins or lowers the layer. An item hot-spot takes two inventory
 * items before the state changes to in play, and later visits rebuild the layout from packed scene
 * variables.
 */
#include "content/minigames_ch1_ch2/ClocksMiniGame.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/Easing.h"
#include "objects/ObjMouseListener.h"
#include "objects/SceneObjectRecord.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <cstdint>
#include <vector>

namespace Mire {

namespace {

const char kTwelfthNumber[] = "CH1-InsideTrainStation-MG-clok_number-12_f";
// Game variables that become 1 when the item is placed. Init reads them while the game has not
// started, so a single item placed on an earlier visit still shows.
const wchar_t kCogwheelPlaced[] = L"IS_COGWHEEL_IN_CLOCKS_MINI_GAME_PLACED";
const wchar_t kArrowPlaced[] = L"IS_ARROW_IN_CLOCKS_MINI_GAME_PLACED";

constexpr int kTaskCogwheel = 35, kTaskArrow = 36, kTaskSolved = 37;
// The values do not follow the order of play: a game goes from 2 (not started) to 0 (in play) to 1
// (solved).
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;

// Scene timers.
constexpr int kTimerWin = 0, kTimerLeave = 1, kTimerMoveDone = 2;

// The four pairs that start on the wrong wheels: (left slot, right slot).
constexpr int kScramble[][2] = {{8, 4}, {3, 9}, {1, 2}, {11, 0}};

// A placed piece is tinted green.
void Tint(BaseGameObj *obj, bool placed, float seconds) {
    if (placed)
        obj->ColorTo(128, 255, 128, 255, seconds);
    else
        obj->ColorTo(255, 255, 255, 255, seconds);
}

// One scene variable per piece, for example Obj-007 for identity 7. Identities do not overlap
// between the wheels, so neither do the keys.
std::wstring PieceKey(int identity) {
    return FormatString(L"Obj-%03d", identity);
}

} // namespace

// ---- a piece

class ClocksMiniGame::ClockElem : public AnimSprite {
public:
    // A new piece counts as placed, since its code and kind start equal to its home values.
    // Disorder comes later, from Scramble or from a loaded save.
    ClockElem(int kind, int identity, ClocksMiniGame *game, Clock *wheel)
        : AnimSprite(game), mIdentity(identity), mCode(identity), mKind(kind), mHomeKind(kind), mWheel(wheel),
          mGame(game) {}

    // The record's position becomes the home position, which ResetHome and the damaged-save path
    // of LoadElements rely on.
    void ApplyRecord(const SceneObjectRecord &record) {
        PlaceObjectFromDesc(this, record);
        mHomeX = record.pos.x;
        mHomeY = record.pos.y;
    }
    // The code alone names a unique slot, as the wheels use separate code ranges; the kind is
    // checked too, so a piece whose two values disagree is not counted as placed.
    bool IsPlaced() const { return mCode == mIdentity && mKind == mHomeKind; }
    void TintPlaced(bool placed, float seconds) { Tint(this, placed, seconds); }

    // Fades out and comes back in its own slot, green.
    void ResetHome(float seconds) {
        // The code changes at once but the picture jumps only when the timer fires after 0.8
        // seconds, so the fade has to be shorter than that to hide the jump; Skip passes 0.6.
        // Wheel and slot are not touched here, TakeOwnPiecesHome sets those.
        mCode = mIdentity;
        FadeTo(0, seconds, kEaseLinear);
        SetTimer(0.8, 0);
    }
    void OnTimer(int timerId) override {
        AnimSprite::OnTimer(timerId);
        if (timerId != 0) return;
        SetPos(mHomeX, mHomeY);
        TintPlaced(true, 0.5f);
        FadeTo(255, 0.5f, kEaseLinear);
    }

    // Packed: bits 0-3 wheel kind, 4-8 position code, 9-19 x, 22-31 y (whole pixels).
    void Save() const {
        // Kind 1, code 3, x 100.7, y 200 pack to 1 + 3 * 16 + 100 * 512 + 200 * 4194304 =
        // 838912049. Fractions are cut off, x has room for 0 to 2047 and y for 0 to 1023; bits 20
        // and 21 stay unused. A y of 512 or more sets the top bit, so the stored int is negative.
        const uint32_t packed = (uint32_t(mKind) & 0xF) | ((uint32_t(mCode) & 0x1F) << 4) |
                                ((uint32_t(int(mX)) & 0x7FF) << 9) | ((uint32_t(int(mY)) & 0x3FF) << 22);
        SetSceneVarInt(PieceKey(mIdentity), int(packed));
    }
    void Load() {
        // The cast back to unsigned keeps the shift for y from dragging in sign bits. A missing
        // variable reads as 0, which gives kind 0, code 0 and position (0, 0); LoadElements has to
        // judge whether the result is usable.
        const uint32_t packed = uint32_t(GetSceneVarInt(PieceKey(mIdentity), 0));
        mKind = int(packed & 0xF);
        mCode = int((packed >> 4) & 0x1F);
        // Puts the piece at its saved whole-pixel position, which LoadElements then uses to find
        // its slot.
        SetPos(float((packed >> 9) & 0x7FF), float((packed >> 22) & 0x3FF));
    }

    const int mIdentity;
    // The slot the piece is in now, in the numbering of mIdentity: the plain slot on the left
    // wheel, slot + kSlots on the right. Whoever moves a piece must update it, because IsPlaced
    // never looks at the slot lists.
    int mCode;
    // The wheel the piece is on now; mHomeKind is the one it belongs to.
    int mKind;
    const int mHomeKind;
    Clock *mWheel;
    ClocksMiniGame *mGame;
    float mHomeX = 0, mHomeY = 0;
};

// ---- a wheel

class ClocksMiniGame::Clock : public AnimSprite, public ObjMouseListener {
public:
    Clock(ClocksMiniGame *game, int kind) : AnimSprite(game), mGame(game), mKind(kind) {
        game->AddToRender(0, this);
        SetMouseListener(this);
        SetMouseBlocking(true);
        for (int slot = 0; slot < kSlots; ++slot) {
            // Left pieces get identities from 0, right pieces from kSlots, matching CodeOfSlot.
            // The pieces exist before any record is read, so CreateObject only has to look them up
            // and place them.
            auto *piece = new ClockElem(kind, kind == kLeftKind ? slot : slot + kSlots, game, this);
            // Owned by the scene even when the scene file lacks its record.
            game->AddToRender(0, piece);
            mOwn.emplace_back(piece);
            mSlots.emplace_back(piece);
        }
    }

    void ApplyRecord(const SceneObjectRecord &record) { PlaceObjectFromDesc(this, record); }

    void Setup() {
        const bool left = mKind == kLeftKind;
        mGear = mGame->CreateGearAnimation(left ? L"SHESTIRENKALEFT_01" : L"SHESTIRENKARIGHT_01");
        if (VertexAnimObj *gear = mGear.Get()) gear->SetLayer(9);
        mCircle = mGame->FindObject(left ? "CH1-InsideTrainStation-MG-clok_circle-left_f"
                                         : "CH1-InsideTrainStation-MG-clok_circle-right_f");
        mHighlight = mGame->FindObject(left ? "CH1-InsideTrainStation-MG-clok_leftbutton-out_a"
                                            : "CH1-InsideTrainStation-MG-clok_rightbutton-out_a");
        mPressed = mGame->FindObject(left ? "CH1-InsideTrainStation-MG-clok_leftbutton-in_a"
                                          : "CH1-InsideTrainStation-MG-clok_rightbutton-in_a");
        for (BaseGameObj *picture : {mCircle.Get(), mHighlight.Get(), mPressed.Get()}) {
            if (!picture) continue;
            const Vec2 at = SceneToLocal(picture->mX, picture->mY);
            // The pictures become children of the wheel; their scene positions are first converted
            // to the wheel's own coordinates so that they are attached where they already stand.
            picture->AttachToParent(this, true, true, false, true, at.x, at.y);
        }
    }

    ClockElem *At(int slot) const { return mSlots[size_t(slot)].Get(); }
    // Compares pointers, so it answers where the piece really is in the list, whatever its code
    // says; -1 when it is not on this wheel.
    int SlotOf(const ClockElem *piece) const {
        for (int slot = 0; slot < kSlots; ++slot)
            if (At(slot) == piece) return slot;
        return -1;
    }
    int CodeOfSlot(int slot) const { return mKind == kLeftKind ? slot : slot + kSlots; }
    // Sets the wheel and kind but not the code, and does not clear the slot the piece came from.
    // Callers handle both: ExchangeElements swaps the codes and fills both slots,
    // TakeOwnPiecesHome resets the codes for a whole wheel.
    void SetSlot(int slot, ClockElem *piece) {
        mSlots[size_t(slot)] = piece;
        piece->mWheel = this;
        piece->mKind = mKind;
    }

    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        if (BaseGameObj *pressed = mPressed.Get()) pressed->FadeTo(255, 0.5f, kEaseLinear);
        // The wheel's own timer, which only fades the pressed picture out. Object timers take the
        // seconds first, scene timers the id first.
        SetTimer(0.6, 0);
        mGame->SetInputLayer(1);
        Rotate(0.3f);
        PlaySfx("CH1-InsideTrainStation-MG-clok/click_side");
        // The end of the move has to come after the 0.3 second slide, because saving reads the
        // pieces' current positions.
        mGame->QuibScene::SetTimer(kTimerMoveDone, 0.9);
    }
    void OnMouseEnter(BaseGameObj *) override { SetHighlight(true, 0.3f); }
    void OnMouseLeave(BaseGameObj *) override { SetHighlight(false, 0.3f); }
    void OnTimer(int timerId) override {
        AnimSprite::OnTimer(timerId);
        if (timerId != 0) return;
        if (BaseGameObj *pressed = mPressed.Get()) pressed->FadeTo(0, 0.5f, kEaseLinear);
    }

    void SetHighlight(bool on, float seconds) {
        if (BaseGameObj *highlight = mHighlight.Get()) {
            if (on)
                highlight->ColorTo(255, 255, 128, 255, seconds);
            else
                highlight->ColorTo(255, 255, 255, 0, seconds);
            highlight->SetAdditive(on);
        }
        if (on)
            ShowWorkCursor(mGame);
        else
            ShowArrowCursor(mGame);
    }

    // One slot on: the left wheel turns its pieces down the slots, the right wheel up, as meshed gears.
    void Rotate(float seconds) {
        // The wheel's still picture gives way to the gear animation, which plays once from the
        // start.
        SetAlpha(0);
        if (VertexAnimObj *gear = mGear.Get(); gear && gear->GetAnimation()) {
            gear->SetAlpha(255);
            gear->mLooped = false;
            gear->Play(0);
        }
        // All positions are copied before any piece moves, so a piece slides to where its
        // neighbour stood and not to where the neighbour is heading.
        std::vector<Vec2> at;
        for (int slot = 0; slot < kSlots; ++slot)
            at.push_back(At(slot) ? Vec2{At(slot)->mX, At(slot)->mY} : Vec2{});
        std::vector<ObjHandle<ClockElem>> moved(kSlots);
        for (int slot = 0; slot < kSlots; ++slot) {
            // On the left wheel slot 3 goes to 2 and slot 0 to the last slot; on the right wheel
            // slot 3 goes to 4 and the last slot to 0. Adding kSlots before subtracting 1 keeps
            // the remainder from going negative.
            const int target = mKind == kLeftKind ? (slot + kSlots - 1) % kSlots : (slot + 1) % kSlots;
            ClockElem *piece = At(slot);
            moved[size_t(target)] = piece;
            if (!piece) continue;
            piece->SlideTo(kEaseLinear, seconds, at[size_t(target)].x, at[size_t(target)].y);
            // The code follows the new slot at once, while the picture is still sliding, so the
            // tint below already shows the result of the move. Kind and wheel stay the same in a
            // rotation.
            piece->mCode = CodeOfSlot(target);
        }
        // The new list is built apart and replaces the old one only here, since the loop still
        // reads the old slots through At.
        mSlots = moved;
        TintElements(0.5f, true);
    }

    // With byPlace only pieces in their own slot turn green; without it every piece does, which is
    // how the win is shown.
    void TintElements(float seconds, bool byPlace) {
        for (int slot = 0; slot < kSlots; ++slot)
            if (ClockElem *piece = At(slot)) piece->TintPlaced(!byPlace || piece->IsPlaced(), seconds);
    }
    // An empty slot counts as unsolved, so a lost piece can never produce a win.
    bool IsSolved() const {
        for (int slot = 0; slot < kSlots; ++slot)
            if (!At(slot) || !At(slot)->IsPlaced()) return false;
        return true;
    }

    // The piece nearest to the point; on a tie the one in the lower slot.
    ClockElem *FindNearestElement(float x, float y) const {
        ClockElem *nearest = nullptr;
        // Also the search limit: a piece 10000 or more away is not found, and the result is null
        // when no piece is nearer.
        float best = 10000;
        for (int slot = 0; slot < kSlots; ++slot) {
            ClockElem *piece = At(slot);
            if (!piece) continue;
            const float distance = Distance2D(x, y, piece->mX, piece->mY);
            if (distance < best) {
                best = distance;
                nearest = piece;
            }
        }
        return nearest;
    }
    // Chosen by picture position and not by slot number, so it gives the right piece only while
    // the wheel is at rest. The raised input layer during a move is there for that.
    ClockElem *GetExchangeElement() const {
        return mKind == kLeftKind ? FindNearestElement(kLeftMeetX, kLeftMeetY)
                                  : FindNearestElement(kRightMeetX, kRightMeetY);
    }

    void ResetElements(float seconds) {
        for (int slot = 0; slot < kSlots; ++slot)
            if (ClockElem *piece = At(slot)) piece->ResetHome(seconds);
    }
    // Every piece of this wheel's own back in its own slot.
    void TakeOwnPiecesHome() {
        // Works from mOwn, so it also fetches pieces that are now on the other wheel. It has to be
        // called for both wheels; after the first call alone a piece can be listed on both.
        // Pictures do not move here.
        for (int slot = 0; slot < kSlots; ++slot)
            if (ClockElem *piece = mOwn[size_t(slot)].Get()) {
                SetSlot(slot, piece);
                piece->mCode = piece->mIdentity;
            }
    }
    void SaveElements() const {
        for (int slot = 0; slot < kSlots; ++slot)
            if (ClockElem *piece = At(slot)) piece->Save();
    }

    const std::vector<ObjHandle<ClockElem>> &GetOwnPieces() const { return mOwn; }
    // Replaces the list only. The caller must already have set each piece's wheel, kind and code,
    // as LoadElements does.
    void SetSlots(const std::vector<ObjHandle<ClockElem>> &slots) { mSlots = slots; }
    int GetKind() const { return mKind; }

private:
    ClocksMiniGame *mGame;
    const int mKind;
    std::vector<ObjHandle<ClockElem>> mOwn;   // the pieces that belong here, by identity
    std::vector<ObjHandle<ClockElem>> mSlots; // the pieces in the slots now
    ObjHandle<VertexAnimObj> mGear;
    ObjHandle<BaseGameObj> mCircle, mHighlight, mPressed;
};

// ---- the central button

class ClocksMiniGame::FakeRotateObj : public BaseGameObj, public ObjMouseListener {
public:
    explicit FakeRotateObj(ClocksMiniGame *game) : BaseGameObj(game), mGame(game) {
        game->AddToRender(0, this);
        SetMouseListener(this);
        SetMouseBlocking(true);
    }

    void Setup() {
        mHighlight = mGame->FindObject("CH1-InsideTrainStation-MG-clok_centralbutton-out_a");
        mPressed = mGame->FindObject("CH1-InsideTrainStation-MG-clok_centralbutton-in_a");
        mKnob = mGame->FindObject("CH1-InsideTrainStation-MG-clok_centralpovorot_f");
        if (BaseGameObj *pressed = mPressed.Get()) pressed->SetAlpha(0);
        // The button has no picture of its own; it takes layer, position and size from the
        // highlight picture and so catches the mouse there.
        if (BaseGameObj *highlight = mHighlight.Get())
            BaseGameObj::Setup(highlight->mLayer, highlight->mX, highlight->mY, highlight->mWidth,
                               highlight->mHeight);
    }

    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        // Raised already at the press, so no wheel can be turned during the 0.4 seconds before the
        // exchange starts.
        mGame->SetInputLayer(1);
        if (BaseGameObj *pressed = mPressed.Get()) pressed->FadeTo(255, 0.4f, kEaseLinear);
        SetTimer(0.4, 0);
        PlaySfx("CH1-InsideTrainStation-MG-clok/click_center");
    }
    void OnMouseEnter(BaseGameObj *) override {
        if (BaseGameObj *highlight = mHighlight.Get()) {
            highlight->SetAdditive(true);
            highlight->ColorTo(255, 255, 128, 255, 0.4f);
        }
        ShowWorkCursor(mGame);
    }
    void OnMouseLeave(BaseGameObj *) override {
        if (BaseGameObj *highlight = mHighlight.Get()) {
            highlight->SetAdditive(false);
            // Unlike a wheel's highlight, which fades to alpha 0, this picture returns to plain
            // white and stays visible.
            highlight->ColorTo(255, 255, 255, 255, 0.3f);
        }
        ShowArrowCursor(mGame);
    }

    void OnTimer(int timerId) override {
        BaseGameObj::OnTimer(timerId);
        if (timerId != 0) return;
        if (BaseGameObj *pressed = mPressed.Get()) pressed->FadeTo(0, 0.5f, kEaseLinear);
        // The pieces are picked when the timer fires, not at the press. A missing wheel is passed
        // on as a null piece, which StartExchange handles.
        Clock *left = mGame->GetWheel(kLeftKind), *right = mGame->GetWheel(kRightKind);
        StartExchange(left ? left->GetExchangeElement() : nullptr,
                      right ? right->GetExchangeElement() : nullptr, 0.3f);
    }

    // Half a turn about the midpoint of the two pieces carries each to the other's place.
    void StartExchange(ClockElem *left, ClockElem *right, float seconds) {
        if (!left || !right) {
            // Nothing to exchange, but the move still has to be ended: kTimerMoveDone is what
            // lowers the input layer again.
            mGame->QuibScene::SetTimer(kTimerMoveDone, 0.2);
            return;
        }
        // The button must stand on the midpoint before anything is attached, since it is the pivot
        // and the local coordinates depend on it. With pieces at (300, 200) and (400, 200) the
        // pivot is (350, 200), and half a turn lands each on the other's place.
        SetPos((left->mX + right->mX) * 0.5f, (left->mY + right->mY) * 0.5f);
        mLeftPiece = left;
        mRightPiece = right;
        for (ClockElem *piece : {left, right}) {
            const Vec2 at = SceneToLocal(piece->mX, piece->mY);
            piece->AttachToParent(this, false, true, false, false, at.x, at.y);
            // One layer lower for the duration of the turn; Release adds it back.
            piece->SetLayer(piece->mLayer - 1);
        }
        for (BaseGameObj *picture : Pictures()) {
            const Vec2 at = SceneToLocal(picture->mX, picture->mY);
            picture->AttachToParent(this, true, true, false, true, at.x, at.y);
        }
        RotateTo(mRotation - 180, seconds, kEaseLinear);
    }

    void OnRotateDone() override {
        ClockElem *left = mLeftPiece.Get(), *right = mRightPiece.Get();
        // Release empties both handles, so a rotation end reported without an exchange under way
        // does nothing.
        if (!left || !right) return;
        Clock *leftWheel = mGame->GetWheel(kLeftKind), *rightWheel = mGame->GetWheel(kRightKind);
        const int leftSlot = leftWheel ? leftWheel->SlotOf(left) : -1;
        const int rightSlot = rightWheel ? rightWheel->SlotOf(right) : -1;
        Release();
        // The turn has already carried the pictures across, so only slots, codes and kinds are
        // exchanged; moving the pictures here would swap them back.
        if (leftSlot >= 0 && rightSlot >= 0) mGame->ExchangeElements(leftSlot, rightSlot, false);
        mGame->QuibScene::SetTimer(kTimerMoveDone, 0.2);
    }

private:
    std::vector<BaseGameObj *> Pictures() const {
        std::vector<BaseGameObj *> pictures;
        for (BaseGameObj *picture : {mPressed.Get(), mHighlight.Get(), mKnob.Get()})
            if (picture) pictures.push_back(picture);
        return pictures;
    }
    void Release() {
        for (ClockElem *piece : {mLeftPiece.Get(), mRightPiece.Get()}) {
            // Only a piece still attached to this button is detached and raised, so its layer
            // cannot be corrected twice.
            if (!piece || piece->mParent != this) continue;
            piece->DetachFromParent();
            piece->SetLayer(piece->mLayer + 1);
        }
        for (BaseGameObj *picture : Pictures())
            if (picture->mParent == this) picture->DetachFromParent();
        mLeftPiece.Reset();
        mRightPiece.Reset();
    }

    ClocksMiniGame *mGame;
    ObjHandle<ClockElem> mLeftPiece, mRightPiece;
    ObjHandle<BaseGameObj> mHighlight, mPressed, mKnob;
};

// ---- the item hot-spot

class ClocksMiniGame::ApplyObj : public MiniGameApplyObj {
public:
    explicit ApplyObj(ClocksMiniGame *game) : MiniGameApplyObj(game), mGame(game) {}

    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        InventoryPanelBase *panel = mGame->GetInventoryPanel();
        // Without a panel the hand counts as empty, so the branches that use the panel are reached
        // only when there is one.
        const std::wstring held = panel ? panel->GetHeldItemId() : std::wstring(L"NOTHING");
        if (held == L"PLATFORMGEAR") {
            panel->RemoveHeldItem();
            CompleteHintTask(mGame, kTaskCogwheel);
            SetGameVarInt(kCogwheelPlaced, 1);
            PlaySfx("CH1-InsideTrainStation-MG-clok/insert_gear");
            if (VertexAnimObj *gears = mGame->GetUpperGears(true)) gears->FadeTo(255, 0.7f, kEaseLinear);
            // The upper gears start turning with the cogwheel alone; the arrow is not needed for
            // that.
            mGame->StartUpperGears();
        } else if (held == L"ARROW") {
            panel->RemoveHeldItem();
            CompleteHintTask(mGame, kTaskArrow);
            SetGameVarInt(kArrowPlaced, 1);
            PlaySfx("CH1-InsideTrainStation-MG-clok/mg_button");
            if (BaseGameObj *twelfth = mGame->FindObject(kTwelfthNumber))
                twelfth->FadeTo(255, 0.5f, kEaseLinear);
        } else if (held == L"NOTHING") {
            // The hint names the gear only when the arrow is already in; in the other cases the
            // general text is shown.
            HoMsg::ShowText(GetGameVarInt(kArrowPlaced, 0) == 1 ? L"bb_clocks_minigame_i_must_insert_a_gear"
                                                                : L"bb_few_things_missing_here",
                            0);
            return;
        } else {
            HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
            return;
        }
        // Reached only after an item was accepted, in either order, because the other branches
        // return. The hot-spot removes itself with the second item.
        if (AreBothPartsPlaced()) {
            mGame->SetGameState(kStateInPlay);
            Destroy();
        }
    }

private:
    ClocksMiniGame *mGame;
};

// ---- the game

ClocksMiniGame::ClocksMiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {
    // The wheels create their pieces in their constructors, so both must exist before CreateObject
    // is called with the records for them.
    mLeft = new Clock(this, kLeftKind);
    mRight = new Clock(this, kRightKind);
    mCentral = new FakeRotateObj(this);
}

// Any value other than kLeftKind answers the right wheel.
ClocksMiniGame::Clock *ClocksMiniGame::GetWheel(int kind) const {
    return kind == kLeftKind ? mLeft.Get() : mRight.Get();
}

// The identity of the piece now in the slot, not of the slot's own piece; -1 for a slot out of
// range, an empty slot or a missing wheel.
int ClocksMiniGame::GetSlotIdentity(int kind, int slot) const {
    Clock *wheel = GetWheel(kind);
    if (!wheel || slot < 0 || slot >= kSlots) return -1;
    ClockElem *piece = wheel->At(slot);
    return piece ? piece->mIdentity : -1;
}

BaseGameObj *ClocksMiniGame::GetApplyObj() const {
    return mApply.GetLive();
}

BaseGameObj *ClocksMiniGame::GetCentralButton() const {
    return mCentral.Get();
}

VertexAnimObj *ClocksMiniGame::GetUpperGears(bool right) const {
    return right ? mUpperRight.Get() : mUpperLeft.Get();
}

bool ClocksMiniGame::AreBothPartsPlaced() {
    return GetGameVarInt(kCogwheelPlaced, 0) == 1 && GetGameVarInt(kArrowPlaced, 0) == 1;
}

BaseGameObj *ClocksMiniGame::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    const auto slotPiece = [&](Clock *wheel, float *xs, float *ys) -> BaseGameObj * {
        const int slot = GetTwoDigitIndexFromNameEnd(id);
        // A record whose name holds no slot number stays a plain picture.
        if (!wheel || slot < 0 || slot >= kSlots) return nullptr;
        // The slot positions are kept apart from the pieces, since pieces wander; LoadElements
        // needs them to turn saved positions back into slots.
        xs[slot] = record.pos.x;
        ys[slot] = record.pos.y;
        ClockElem *piece = wheel->At(slot);
        if (piece) piece->ApplyRecord(record);
        return piece;
    };
    // Records with a number in the name go to the right wheel, those with a sign to the left.
    if (id.find("_number-") != std::string::npos) return slotPiece(mRight.Get(), mRightSlotX, mRightSlotY);
    if (id.find("sign-") != std::string::npos) return slotPiece(mLeft.Get(), mLeftSlotX, mLeftSlotY);
    if (id.find("_rightwheel_f") != std::string::npos || id.find("_leftwheel_f") != std::string::npos) {
        Clock *wheel = id.find("_rightwheel_f") != std::string::npos ? mRight.Get() : mLeft.Get();
        if (wheel) wheel->ApplyRecord(record);
        return wheel;
    }
    if (id.find("_wheel_f") != std::string::npos) {
        AnimSprite *spare = CreateAnimSpriteFromDesc(this, record);
        mSpareWheel = spare;
        return spare;
    }
    // Every other record is built by its kind: a picture stays a plain picture, and a way out (a catcher
    // has no picture) stays a way out rather than a picture that asks for an image named by no record.
    return MiniGameSceneBase::CreateObject(id, record);
}

VertexAnimObj *ClocksMiniGame::CreateGearAnimation(const std::wstring &name) {
    auto *gear = new VertexAnimObj(this);
    // The animation is loaded, stopped and made invisible, so it shows nothing until a caller
    // raises its alpha and plays it.
    gear->SetListener(this);
    gear->PlayAnimation(name, 0);
    gear->Stop(false);
    gear->SetAlpha(0);
    gear->ApplyAnimationBounds();
    AddToRender(0, gear);
    return gear;
}

void ClocksMiniGame::StartUpperGears() {
    // Starts both sides, whatever their alpha; the right one can run unseen.
    for (VertexAnimObj *gears : {mUpperLeft.Get(), mUpperRight.Get()})
        if (gears && gears->GetAnimation()) gears->Play(0);
}

void ClocksMiniGame::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-InsideTrainStation_amb.ogg", true);
    MiniGameSceneBase::Init();
    if (TextML *tip = GetTipText()) tip->SetTextKey(L"CH1-clocks-minigame");

    if (BaseGameObj *spare = mSpareWheel.Get()) spare->SetAlpha(0);
    if (Clock *right = mRight.Get()) right->Setup();
    if (Clock *left = mLeft.Get()) left->Setup();
    if (FakeRotateObj *central = mCentral.Get()) central->Setup();

    mUpperLeft = CreateGearAnimation(L"SHESTIRENKIUPLEFT01");
    mUpperRight = CreateGearAnimation(L"SHESTIRENKIUPRIGHT01");
    for (VertexAnimObj *gears : {mUpperLeft.Get(), mUpperRight.Get()}) {
        gears->SetLayer(11);
        gears->mLooped = true;
    }
    // The left upper gears are visible in every state, the right ones only once the cogwheel is
    // in.
    mUpperLeft->SetAlpha(255);

    switch (GetGameState()) {
    case kStateNotStarted:
        if (GetGameVarInt(kCogwheelPlaced, 0) == 1) {
            mUpperRight->SetAlpha(255);
            StartUpperGears();
        }
        if (BaseGameObj *twelfth = FindObject(kTwelfthNumber))
            twelfth->SetAlpha(GetGameVarInt(kArrowPlaced, 0) == 1 ? 255 : 0);
        // Runs on every visit until the game starts, from pieces that are still at home, so the
        // layout is the same each time. Saving it right away gives the in-play state a layout to
        // load on a later visit.
        Scramble();
        mApply = new ApplyObj(this);
        SaveElements();
        for (Clock *wheel : {mLeft.Get(), mRight.Get()})
            wheel->TintElements(0, true);
        break;
    case kStateInPlay:
        mUpperRight->SetAlpha(255);
        StartUpperGears();
        LoadElements();
        break;
    case kStateSolved:
        // A solved game is only shown: input stays blocked and the scene leaves after 0.2 seconds.
        SetInputLayer(1);
        CompleteHintTask(this, kTaskSolved);
        mUpperRight->SetAlpha(255);
        StartUpperGears();
        LoadElements();
        QuibScene::SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

void ClocksMiniGame::Scramble() {
    // Expects every piece in its home slot. No slot occurs twice on a side, so the pairs do not
    // affect each other and exactly eight pieces end up misplaced. For {8, 4}, left piece 8 goes
    // to right slot 4 with code kSlots + 4, and the right piece from there goes to left slot 8
    // with code 8.
    for (const auto &pair : kScramble)
        ExchangeElements(pair[0], pair[1], true);
}

void ClocksMiniGame::ExchangeElements(int leftSlot, int rightSlot, bool movePictures) {
    Clock *left = mLeft.Get(), *right = mRight.Get();
    if (!left || !right) return;
    ClockElem *l = left->At(leftSlot), *r = right->At(rightSlot);
    if (!l || !r) return;
    // Codes belong to the slots, so they are swapped along with the pieces; SetSlot then corrects
    // wheel and kind.
    std::swap(l->mCode, r->mCode);
    right->SetSlot(rightSlot, l);
    left->SetSlot(leftSlot, r);
    if (movePictures) {
        // The left piece's position is kept first, because the next line overwrites it.
        const float lx = l->mX, ly = l->mY;
        l->SetPos(r->mX, r->mY);
        r->SetPos(lx, ly);
    }
    left->TintElements(0.5f, true);
    right->TintElements(0.5f, true);
}

void ClocksMiniGame::SaveElements() {
    for (Clock *wheel : {mRight.Get(), mLeft.Get()})
        if (wheel) wheel->SaveElements();
}

void ClocksMiniGame::LoadElements() {
    Clock *left = mLeft.Get(), *right = mRight.Get();
    if (!left || !right) return;
    // Each piece goes to the wheel its saved kind names, in the slot nearest to where it was saved.
    std::vector<ClockElem *> onWheel[2];
    bool intact = true;
    for (Clock *wheel : {right, left})
        for (const ObjHandle<ClockElem> &handle : wheel->GetOwnPieces()) {
            ClockElem *piece = handle.Get();
            if (!piece) continue;
            piece->Load();
            // Four saved bits can hold 0 to 15, but onWheel has two entries, so any other kind
            // must be caught before it is used as an index.
            if (piece->mKind == kRightKind || piece->mKind == kLeftKind)
                onWheel[piece->mKind].push_back(piece);
            else
                intact = false;
        }
    // Both wheels need exactly kSlots pieces. With no save at all every piece reads the same kind,
    // so this check fails and the starting layout is used.
    intact =
        intact && onWheel[kRightKind].size() == size_t(kSlots) && onWheel[kLeftKind].size() == size_t(kSlots);
    if (!intact) {
        // A damaged save would leave a wheel with empty or doubled slots: start from a new game's layout.
        for (Clock *wheel : {left, right}) {
            wheel->TakeOwnPiecesHome();
            for (const ObjHandle<ClockElem> &handle : wheel->GetOwnPieces())
                if (ClockElem *piece = handle.Get()) piece->SetPos(piece->mHomeX, piece->mHomeY);
        }
        // A solved game keeps its pieces at home; otherwise they are swapped again, or the board
        // would be solved from the start. The repaired layout is saved over the damaged one.
        if (GetGameState() != kStateSolved) Scramble();
        SaveElements();
    } else {
        for (Clock *wheel : {right, left}) {
            const bool isLeft = wheel->GetKind() == kLeftKind;
            std::vector<ClockElem *> &pieces = onWheel[wheel->GetKind()];
            std::vector<ObjHandle<ClockElem>> slots(kSlots);
            std::vector<bool> taken(pieces.size(), false);
            // Each slot takes the nearest piece not yet taken. Saved positions have lost their
            // fractions, so a piece from a slot at x 412.6 comes back at 412 and an exact
            // comparison would miss it.
            for (int slot = 0; slot < kSlots; ++slot) {
                const float x = isLeft ? mLeftSlotX[slot] : mRightSlotX[slot];
                const float y = isLeft ? mLeftSlotY[slot] : mRightSlotY[slot];
                int nearest = -1;
                float best = 0;
                for (size_t i = 0; i < pieces.size(); ++i) {
                    if (taken[i]) continue;
                    const float distance = Distance2D(x, y, pieces[i]->mX, pieces[i]->mY);
                    if (nearest < 0 || distance < best) {
                        nearest = int(i);
                        best = distance;
                    }
                }
                // A piece is always found, as there are as many pieces as slots and each slot
                // takes one. Marking it keeps two slots from sharing it.
                taken[size_t(nearest)] = true;
                slots[size_t(slot)] = pieces[size_t(nearest)];
                pieces[size_t(nearest)]->mWheel = wheel;
            }
            wheel->SetSlots(slots);
        }
    }
    left->TintElements(0, true);
    right->TintElements(0, true);
}

bool ClocksMiniGame::IsSolved() const {
    Clock *left = mLeft.Get(), *right = mRight.Get();
    return left && right && left->IsSolved() && right->IsSolved();
}

void ClocksMiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerWin:
        SetGameState(kStateSolved);
        CompleteHintTask(this, kTaskSolved);
        for (Clock *wheel : {mLeft.Get(), mRight.Get()})
            if (wheel) wheel->TintElements(0.7f, false);
        SaveElements();
        QuibScene::SetTimer(kTimerLeave, 1.9);
        break;
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerMoveDone:
        // Saved after every move, with the pictures at rest, so leaving the scene between moves
        // loses nothing.
        SaveElements();
        // A win runs the kTimerWin step directly and leaves the input layer at 1 until the scene
        // closes; otherwise the next move is allowed.
        if (IsSolved())
            OnTimer(kTimerWin);
        else
            SetInputLayer(0);
        break;
    default:
        break;
    }
}

void ClocksMiniGame::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    // Must come before TakeOwnPiecesHome, since it walks the current slot lists, which that call
    // rewrites.
    for (Clock *wheel : {mLeft.Get(), mRight.Get()})
        if (wheel) wheel->ResetElements(0.6f);
    // Every piece also returns to its own wheel, so that the saved solved layout reads back as solved.
    for (Clock *wheel : {mLeft.Get(), mRight.Get()})
        if (wheel) wheel->TakeOwnPiecesHome();
    CompleteHintTask(this, kTaskSolved);
    // The pieces jump home at 0.8 seconds and are faded in by 1.3, so the save in the kTimerWin
    // step records the home positions.
    QuibScene::SetTimer(kTimerWin, 2.4);
}

} // namespace Mire
