/*
 * Runs a puzzle of spider legs set in a ring: a press on one leg flips it and its two neighbours,
 * and the casket opens once every leg is up. Clicks on the leg pictures go to PressLeg, which
 * flips the SpiderLeg objects, saves them in scene variables and, on a win, starts the timer that
 * leads to OpenCasket. Scene timers then swap the pictures and bring out the prize, whose click
 * hands over the key, marks the game solved and leaves. The game state carries this progress
 * between visits, and Init rebuilds the scene from it.
 */
#include "content/minigames_ch1_ch2/Chapter2_Skatylka_MiniGame.h"

#include "content/LocationSteps.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/LightMap.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kPrefix[] = "CH2-Morgana-room-mg-shkatulka_";
// A full game passes through the values in the order 2, 0, 4, 1: the part is missing, the legs can
// be turned, the casket is open with the prize waiting, the prize is taken. Init switches on them
// when the scene is entered again.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2, kStateOpen = 4;
constexpr int kTaskPartIn = 183, kTaskWon = 184;
// Seconds for one leg's fade. The wait before the casket opens uses the same value, so the last
// flip is seen to its end first.
constexpr float kFlip = 0.34f;

// Scene timers.
constexpr int kTimerWin = 0, kTimerLeave = 1, kTimerLid = 2, kTimerOpen = 3, kTimerMedallion = 4;

const char kResetPolygon[] = "-0.776, -0.990, -0.142, -0.780, 0.850, -0.245, 1.000, 0.012, 0.904, 0.186, "
                             "0.624, 0.146, -0.196, -0.448, -0.737, -0.746";
// The leg pictures' outlines: a slanted leg, up and down, fitted to the placeholder pictures.
const char kLegUpPolygon[] = "-0.900, 0.900, -0.700, 1.000, 0.100, 0.200, 0.950, -0.700, 0.800, -1.000, "
                             "-0.050, -0.200, -1.000, 0.650";
// The up outline with the sign of every second number changed, so -0.900, 0.900 becomes -0.900,
// -0.900. A change to one outline needs the same change in the other.
const char kLegDownPolygon[] = "-0.900, -0.900, -0.700, -1.000, 0.100, -0.200, 0.950, 0.700, 0.800, 1.000, "
                               "-0.050, 0.200, -1.000, -0.650";

Chapter2_Skatylka_MiniGame *GameOf(QuibScene *scene) {
    return dynamic_cast<Chapter2_Skatylka_MiniGame *>(scene);
}

// Visibility and mouse go together so that a faded-out picture does not keep catching clicks. The
// mouse switches at once, while the alpha takes the given seconds.
void ShowAndListen(BaseGameObj *obj, bool on, float seconds) {
    if (!obj) return;
    obj->FadeTo(on ? 255 : 0, seconds, kEaseLinear);
    obj->SetMouseEnabled(on);
}

} // namespace

// ---- a leg picture

class Chapter2_Skatylka_MiniGame::UpOrDownLeg : public MiniGameCursorPiece {
public:
    UpOrDownLeg(QuibScene *scene, int leg, const SceneObjectRecord &record)
        : MiniGameCursorPiece(scene), mLeg(leg) {
        PlaceSpriteFromRecord(this, record);
    }
    // Both pictures of a leg carry the same index, so a press means the same whichever of the two
    // is showing.
    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        if (Chapter2_Skatylka_MiniGame *game = GameOf(mScene)) game->PressLeg(mLeg);
    }

private:
    const int mLeg;
};

// ---- a leg: its two pictures and the timer of its flip

class Chapter2_Skatylka_MiniGame::SpiderLeg : public BaseGameObj {
public:
    explicit SpiderLeg(QuibScene *scene) : BaseGameObj(scene) { scene->AddToRender(0, this); }

    // Puts the leg in position with no fade, timer or change of input layer; used for the start
    // pattern and for saved positions.
    void SetDown(bool down) {
        ShowAndListen(up.Get(), !down, 0);
        ShowAndListen(downPicture.Get(), down, 0);
        mDown = down;
    }
    // mDown changes at once while the pictures are still crossing over, so a caller can test or
    // save the new position straight after the call. The input layer stays raised until this leg's
    // own timer fires.
    void Toggle() {
        mScene->SetInputLayer(1);
        SetTimer(kFlip, 0);
        mDown = !mDown;
        ShowAndListen(up.Get(), !mDown, kFlip);
        ShowAndListen(downPicture.Get(), mDown, kFlip);
    }
    bool IsDown() const { return mDown; }
    // Hides both pictures but leaves mDown as it was, so IsDown still answers with the last
    // position.
    void Hide() {
        ShowAndListen(up.Get(), false, 0);
        ShowAndListen(downPicture.Get(), false, 0);
    }

    void OnTimer(int timerId) override {
        BaseGameObj::OnTimer(timerId);
        if (timerId == 0) mScene->SetInputLayer(0);
    }

    ObjHandle<UpOrDownLeg> up, downPicture;

private:
    bool mDown = false;
};

// ---- the reset button and the prize

class Chapter2_Skatylka_MiniGame::ResetBtn : public MiniGameCursorPiece {
public:
    ResetBtn(QuibScene *scene, const SceneObjectRecord &record) : MiniGameCursorPiece(scene) {
        PlaceSpriteFromRecord(this, record);
    }

    // The legs are sent back first, then the button swaps with its pressed picture over 0.1 s.
    // Timer 0 swaps them back after 1 s and timer 1 ends the sequence 0.1 s later, about 1.1 s in
    // all.
    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        Chapter2_Skatylka_MiniGame *game = GameOf(mScene);
        if (!game) return;
        game->ResetLegs();
        FadeTo(0, 0.1f, kEaseLinear);
        if (BaseGameObj *pressed = pressedPicture.Get()) pressed->FadeTo(255, 0.1f, kEaseLinear);
        SetTimer(1.0, 0);
        mScene->SetInputLayer(1);
    }
    void OnTimer(int timerId) override {
        MiniGameCursorPiece::OnTimer(timerId);
        if (timerId == 0) {
            FadeTo(255, 0.1f, kEaseLinear);
            if (BaseGameObj *pressed = pressedPicture.Get()) pressed->FadeTo(0, 0.1f, kEaseLinear);
            SetTimer(0.1, 1);
        } else if (timerId == 1) {
            mScene->SetInputLayer(0);
        }
    }

    ObjHandle<BaseGameObj> pressedPicture;
};

// Takes only the construction from the reset button: click, cursor and timer are all replaced.
class Chapter2_Skatylka_MiniGame::Lom : public ResetBtn {
public:
    using ResetBtn::ResetBtn;

    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        // Turning the mouse off here, before the key is given, keeps a second click during the
        // fade from adding another key.
        ShowAndListen(this, false, kFlip);
        Chapter2_Skatylka_MiniGame *game = GameOf(mScene);
        if (!game) return;
        if (InventoryPanelBase *panel = game->GetInventoryPanel())
            panel->AddItem(L"CH2-WORKSHOP-KEY", 0, 0, 0, 0, false);
        game->QuibScene::SetTimer(kTimerWin, 0);
    }
    void OnMouseEnter(BaseGameObj *) override { mScene->SetCursor(L"ANIM_CURSOR_TAKE", 28, 29); }
    // Left empty so that the reset button's timer steps cannot fade the prize back in.
    void OnTimer(int) override {}
};

// ---- the cover that waits for the spider's part

class Chapter2_Skatylka_MiniGame::ApplyObj : public MiniGameApplyObj {
public:
    explicit ApplyObj(Chapter2_Skatylka_MiniGame *game) : MiniGameApplyObj(game, true), mGame(game) {}

    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        // With any other item, or none, in hand the cover answers and stays in place, so the
        // player can try again.
        if (HeldItem(mGame) != L"CH2-PART-OF-SPIDER") {
            AnswerUnusedItem(mGame, L"bb_there_is_an_item_missing_here");
            return;
        }
        SetGameVarBool(L"IsInsertCH2-PART-OF-SPIDER", true);
        if (InventoryPanelBase *panel = mGame->GetInventoryPanel()) panel->RemoveHeldItem();
        PlaySfx("CH2-MorganaRoom/insert_spider_part");
        CompleteHintTask(mGame, kTaskPartIn);
        if (BaseGameObj *part = mGame->FindObject(std::string(kPrefix) + "detalpayka_a"))
            part->FadeTo(255, kFlip, kEaseLinear);
        if (auto *light =
                dynamic_cast<SceneLightMap *>(mGame->FindObject(std::string(kPrefix) + "svetpayk1_lm")))
            light->Resume();
        // The legs already stand in the start pattern that Init set, so changing the state is
        // enough to begin play. From now on Init loads the saved legs instead of making this
        // cover.
        mGame->SetGameState(kStateInPlay);
        Destroy();
    }

private:
    Chapter2_Skatylka_MiniGame *mGame;
};

// ---- the game

uint8_t Chapter2_Skatylka_MiniGame::PressOnRing(uint8_t downLegs, int leg) {
    // Adding kLegCount - 1 instead of subtracting 1 keeps the remainder from going negative at leg
    // 0. With eight legs, leg 0 has neighbours 7 and 1, so a press on it turns 00000000 into
    // 10000011. The same press again restores the old value.
    const int before = (leg + kLegCount - 1) % kLegCount, after = (leg + 1) % kLegCount;
    return uint8_t(downLegs ^ (1u << before) ^ (1u << leg) ^ (1u << after));
}

Chapter2_Skatylka_MiniGame::Chapter2_Skatylka_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, true) {
    // The legs must exist before CreateObject runs, because it hangs each leg picture on its entry
    // in mLegs.
    for (SpiderLeg *&leg : mLegs)
        leg = new SpiderLeg(this);
}

BaseGameObj *Chapter2_Skatylka_MiniGame::CreateObject(const std::string &id,
                                                      const SceneObjectRecord &record) {
    if (id.find("lapa") != std::string::npos) {
        const int leg = GetIndexFromNameEnd(id, 7);
        if (leg < 0 || leg >= kLegCount) {
            // A picture of no leg is drawn as it stands and takes no part in the game.
            KMiscTools::showMessageBox("Chapter2_Skatylka_MiniGame",
                                       ("leg picture " + id + " names no leg of the eight").c_str());
            return MiniGameSceneBase::CreateObject(id, record);
        }
        auto *picture = new UpOrDownLeg(this, leg, record);
        // The id holds two numbers: the one read with 7 names the leg, the one read with 3 the
        // position. Zero there is the down picture, anything else the up picture.
        if (GetIndexFromNameEnd(id, 3) == 0)
            mLegs[size_t(leg)]->downPicture = picture;
        else
            mLegs[size_t(leg)]->up = picture;
        return picture;
    }
    if (id.find("reset1") != std::string::npos) {
        auto *button = new ResetBtn(this, record);
        mReset = button;
        return button;
    }
    // The part's own picture, "detalpayka_a", does not contain "detal_a", so it goes on to the
    // base class and stays a plain picture.
    if (id.find("detal_a") != std::string::npos) {
        auto *prize = new Lom(this, record);
        mPrize = prize;
        return prize;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

void Chapter2_Skatylka_MiniGame::FadePicture(const char *suffix, int alpha, float seconds) {
    if (BaseGameObj *obj = FindStepObject(this, std::string(kPrefix) + suffix))
        obj->FadeTo(alpha, seconds, kEaseLinear);
}

void Chapter2_Skatylka_MiniGame::ResumeLight(const char *suffix, bool on) {
    auto *light = dynamic_cast<SceneLightMap *>(FindStepObject(this, std::string(kPrefix) + suffix));
    if (!light) return;
    if (on)
        light->Resume();
    else
        light->Pause();
}

void Chapter2_Skatylka_MiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/ingeneer_fireplace.ogg", true);
    if (TextML *tip = GetTipText()) tip->SetTextKey(L"CH2_Skatylka_MiniGame");
    // Everything that belongs to a later stage is hidden first; the state switch below brings back
    // what the current state needs.
    for (const char *hidden : {"open_f", "payk2final_a", "zamok2_a"})
        FadePicture(hidden, 0, 0);
    ResumeLight("svetmedalion_lm", false);
    FadePicture("medalionpoz2_a", 0, 0);
    ShowAndListen(mPrize.Get(), false, 0);
    if (auto *reset = dynamic_cast<ResetBtn *>(mReset.Get())) {
        // The pressed picture is looked up here and not when the button is made, as the scene file
        // may list it after the button.
        reset->pressedPicture = FindStepObject(this, std::string(kPrefix) + "reset2_a");
        if (BaseGameObj *pressed = reset->pressedPicture.Get()) pressed->SetAlpha(0);
        reset->SetHitPolygon(kResetPolygon);
    }
    for (SpiderLeg *leg : mLegs) {
        if (UpOrDownLeg *up = leg->up.Get()) up->SetHitPolygon(kLegUpPolygon);
        if (UpOrDownLeg *down = leg->downPicture.Get()) down->SetHitPolygon(kLegDownPolygon);
    }

    switch (GetGameState()) {
    case kStateNotStarted:
        ResumeLight("svetpayk1_lm", false);
        FadePicture("detalpayka_a", 0, 0);
        SetStartPattern();
        new ApplyObj(this);
        // Saved at once so that a player who inserts the part and leaves without a press finds the
        // start pattern again. Without it LoadState would read every leg as down.
        SaveState();
        break;
    case kStateInPlay:
        LoadState();
        // Covers a scene left after the winning press was saved but before the opening timer
        // fired: the casket opens on return.
        if (AllLegsUp()) OpenCasket();
        break;
    case kStateSolved:
        SetInputLayer(1);
        // The prize was already taken, so the open casket is shown only briefly before the scene
        // closes by itself.
        QuibScene::SetTimer(kTimerLeave, 0.2);
        ShowOpenCasket();
        break;
    case kStateOpen:
        AddBlocker();
        ShowOpenCasket();
        // The casket was opened earlier but the key not yet taken, so the prize is clickable at
        // once and the end pictures are set with no fade.
        ShowAndListen(mPrize.Get(), true, 0);
        FadePicture("medalionpoz1_a", 0, 0);
        FadePicture("medalionpoz2_a", 255, 0);
        ResumeLight("svetmedalion_lm", true);
        break;
    default:
        break;
    }
}

void Chapter2_Skatylka_MiniGame::ShowOpenCasket() {
    for (SpiderLeg *leg : mLegs)
        leg->Hide();
    FadePicture("open_f", 255, 0);
    FadePicture("fon2_f", 0, 0);
}

void Chapter2_Skatylka_MiniGame::AddBlocker() {
    // Both ways into the open state need this, the opening itself and a return to a scene saved as
    // open, so that clicks no longer reach the puzzle under it.
    auto *blocker = new BaseGameObj(this);
    AddToRender(0, blocker);
    blocker->SetMouseBlocking(true);
    blocker->Setup(14, 640, 300, 1280, 645);
    mBlocker = blocker;
}

void Chapter2_Skatylka_MiniGame::SaveState() {
    for (int i = 0; i < kLegCount; ++i)
        SetSceneVarBool(FormatString(L"IsLegDown-%d", i), mLegs[size_t(i)]->IsDown());
}

void Chapter2_Skatylka_MiniGame::LoadState() {
    // A variable that was never saved counts as down, so missing data cannot pass for a solved
    // puzzle.
    for (int i = 0; i < kLegCount; ++i)
        mLegs[size_t(i)]->SetDown(GetSceneVarBool(FormatString(L"IsLegDown-%d", i), true));
}

bool Chapter2_Skatylka_MiniGame::AllLegsUp() const {
    return LegsDown() == 0;
}

void Chapter2_Skatylka_MiniGame::SetStartPattern() {
    for (int i = 0; i < kLegCount; ++i)
        mLegs[size_t(i)]->SetDown(kStartPattern[size_t(i)]);
}

bool Chapter2_Skatylka_MiniGame::IsLegDown(int index) const {
    return index >= 0 && index < kLegCount && mLegs[size_t(index)]->IsDown();
}

// Bit i is set while leg i is down, the layout PressOnRing takes. Legs 0 and 2 down give 00000101,
// and zero means solved.
uint8_t Chapter2_Skatylka_MiniGame::LegsDown() const {
    uint8_t down = 0;
    for (int i = 0; i < kLegCount; ++i)
        if (mLegs[size_t(i)]->IsDown()) down = uint8_t(down | (1u << i));
    return down;
}

BaseGameObj *Chapter2_Skatylka_MiniGame::GetLegPicture(int index, bool down) const {
    if (index < 0 || index >= kLegCount) return nullptr;
    const SpiderLeg *leg = mLegs[size_t(index)];
    return down ? leg->downPicture.Get() : leg->up.Get();
}

BaseGameObj *Chapter2_Skatylka_MiniGame::GetPrize() const {
    return mPrize.Get();
}

void Chapter2_Skatylka_MiniGame::PressLeg(int index) {
    if (index < 0 || index >= kLegCount) return;
    // The ring's rule says which legs flip; each of them turns with its own animation.
    const uint8_t before = LegsDown(), flipped = uint8_t(before ^ PressOnRing(before, index));
    // The flipped mask holds just the three legs of the ring rule, whatever their positions. If
    // legs 7, 0 and 1 are the ones down, a press on leg 0 raises them all and wins.
    for (int i = 0; i < kLegCount; ++i)
        if (flipped & (1u << i)) mLegs[size_t(i)]->Toggle();
    PlaySfx("CH2-MorganaRoom/change_spider_leg");
    // Has to come after the flips, as it stores each leg's new position; the win test below relies
    // on the same order.
    SaveState();
    if (AllLegsUp()) QuibScene::SetTimer(kTimerOpen, kFlip);
}

void Chapter2_Skatylka_MiniGame::ResetLegs() {
    PlaySfx("CH2-MorganaRoom/reset_spider");
    // Only legs that differ from the start pattern turn, so after a reset with nothing changed no
    // leg moves.
    for (int i = 0; i < kLegCount; ++i)
        if (mLegs[size_t(i)]->IsDown() != kStartPattern[size_t(i)]) mLegs[size_t(i)]->Toggle();
    SaveState();
}

void Chapter2_Skatylka_MiniGame::OpenCasket() {
    AddBlocker();
    // Stored before the animation starts, so a player who leaves during it finds the casket open
    // on return.
    SetGameState(kStateOpen);
    for (SpiderLeg *leg : mLegs) {
        ShowAndListen(leg->up.Get(), false, kFlip);
        ShowAndListen(leg->downPicture.Get(), false, kFlip);
    }
    FadePicture("payk1_f", 0, kFlip);
    FadePicture("payk2final_a", 255, kFlip);
    FadePicture("zamok1_a", 0, kFlip);
    FadePicture("zamok2_a", 255, kFlip);
    PlaySfx("CH2-MorganaRoom/open_box_02");
    QuibScene::SetTimer(kTimerLid, 2.5);
    // A zero delay still goes through OnTimer, so the medallion turns at the start of the opening
    // while the lid waits 2.5 s.
    QuibScene::SetTimer(kTimerMedallion, 0);
}

void Chapter2_Skatylka_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerWin:
        // The state is set before the 1.5 s wait. If the scene is left during it, Init finds the
        // solved state and closes the scene itself.
        SetGameState(kStateSolved);
        CompleteHintTask(this, kTaskWon);
        QuibScene::SetTimer(kTimerLeave, 1.5);
        break;
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerLid:
        FadePicture("open_f", 255, kFlip);
        FadePicture("fon2_f", 0, kFlip);
        FadePicture("payk2final_a", 0, kFlip);
        // Init switched the prize's mouse off; it comes on only here, so the key cannot be taken
        // before the lid is up.
        ShowAndListen(mPrize.Get(), true, kFlip);
        break;
    case kTimerOpen:
        OpenCasket();
        break;
    case kTimerMedallion:
        FadePicture("medalionpoz1_a", 0, kFlip);
        FadePicture("medalionpoz2_a", 255, kFlip);
        ResumeLight("svetmedalion_lm", true);
        break;
    default:
        break;
    }
}

void Chapter2_Skatylka_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    // Raises the legs that are down one by one, without the ring rule, then lets the usual timer
    // open the casket after the flip.
    for (SpiderLeg *leg : mLegs)
        if (leg->IsDown()) leg->Toggle();
    QuibScene::SetTimer(kTimerOpen, kFlip);
    // Set now and again in OpenCasket, so a skip followed by leaving at once still counts as
    // opened. The raised legs need no saving, since the open state does not load them.
    SetGameState(kStateOpen);
}

} // namespace Mire
