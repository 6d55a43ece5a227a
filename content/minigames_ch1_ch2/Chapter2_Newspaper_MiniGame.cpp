/*
 * Plays a printing press puzzle in four stages: paper, ink and button are applied, letter blocks
 * fill the matrix, the sheet is printed, and a knife cuts it. Applied items are kept as scene
 * variables, and the third one opens the matrix. A press on a loose block passes it to the
 * carrier, which checks on each tween update whether it snaps in; a full matrix unlocks the press
 * button. From there timers and the ends of vertex animations move the game on, down to the win.
 * Init rebuilds any stage from the game state, the item flags and the blocks' saved flags.
 */
#include "content/minigames_ch1_ch2/Chapter2_Newspaper_MiniGame.h"

#include "content/LocationSteps.h"
#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Mire {

namespace {

const std::string kPrefix = "CH2-Printing-Office-MG-newspaper_";
const std::string kButtonUp = kPrefix + "Button_2", kButtonDown = kPrefix + "Button_1";
const std::string kInk = kPrefix + "chernila_a", kUpperRoller = kPrefix + "valikverx_f",
                  kLowerRoller = kPrefix + "valikniz_f";
const char kJarAnim[] = "BANOCKA_VAO", kSheetAnim[] = "GAZETA_01_VAO", kInkRollerAnim[] = "VALKRASKA1_VAO",
           kPaperRollerAnim[] = "VALLIST_VAO", kCutAnim[] = "GAZETANOG_VAO";
// Init registers this id on the jar animation and the marker callbacks compare against it, so both
// must use the same value.
constexpr int kJarMarker = -200;

const wchar_t kPaperItem[] = L"CH2-PAPER-ROLL", kInkItem[] = L"CH2-INK", kButtonItem[] = L"CH2-BUTTON",
              kKnifeItem[] = L"CH2-KNIFE";
// Names of the scene variables. Each applied item has its own flag, so a visit broken off halfway
// finds the items already in the press.
const wchar_t kPaperIn[] = L"Intro_Paper", kInkIn[] = L"Intro_Ink", kButtonIn[] = L"Intro_Buttom",
              kButtonRemarkShown[] = L"ShowMessage_NowButPress", kPrinted[] = L"IsPrint";

// Normal play runs 2, 0, 4, 1: items, matrix, printed sheet, won. Skip goes straight to 4, where
// the knife is still to be used.
constexpr int kStateMatrix = 0, kStateWon = 1, kStateSetup = 2, kStateSkipped = 3, kStatePrinted = 4;
constexpr int kTaskInk = 155, kTaskRoll = 156, kTaskButton = 157, kTaskCut = 158;

// Scene timers.
constexpr int kTimerLeave = 1, kTimerInputBack = 2, kTimerPrintPlaced = 3;
// The drager's and the button's.
constexpr int kTimerTurnDone = 0, kTimerPickedUp = 1, kTimerButtonUp = 0, kTimerPrint = 1;

constexpr float kRadiansPerDegree = 0.01745329238f;
const char kRotationField[] = "-0.295, -1.000, 0.624, -0.688, 0.157, 0.753, -0.781, 0.303";

// Row 0 belongs to block 1; DataOf makes that shift. The poses give where the loose picture lies
// on the table and where the drag picture starts.
const Chapter2_Newspaper_MiniGame::PieceData kPieceData[Chapter2_Newspaper_MiniGame::kPieceCount] = {
    {1084, 190, 90, 1077, 200, 343},  {996, 582, 300, 996, 583, 0},     {906, 580, 300, 888, 572, 15},
    {1045, 303, 30, 1047, 302, 16.5f}, {228, 277, 270, 232, 275, 343},  {930, 489, 30, 959, 494, 15},
    {226, 143, 0, 226, 145, 0},       {949, 563, 0, 945, 564, 0},       {998, 286, 90, 1001, 292, 342.6f},
    {1033, 387, 300, 1058, 409, 341}, {253, 154, 300, 255, 160, 357},  {1058, 165, 60, 1015, 177, 14.8f},
    {916, 484, 300, 915, 486, 12.7f},
};

// Pads to two digits, 3 becoming "03", as the scene ids built in Init need.
std::string Two(int number) {
    return FormatString("%02d", number);
}

// Brings an angle into 0 up to but not including 360: -30 becomes 330, 390 becomes 30 and 360
// becomes 0.
float IntoFullTurn(float degrees) {
    if (degrees < 0 || degrees >= 360) degrees -= std::floor(degrees / 360) * 360;
    return degrees;
}

// A null object is passed over, which lets a block that lacks a picture go through the same fades
// as a whole one.
void Fade(BaseGameObj *obj, int alpha, float seconds) {
    if (obj) obj->FadeTo(alpha, seconds, kEaseLinear);
}

} // namespace

// ---- a letter block: the piece in its place in the matrix, owning its loose picture on the table

class Chapter2_Newspaper_MiniGame::Pazzle : public Sprite, public ObjMouseListener {
public:
    // The block itself is the picture in the matrix, so it starts invisible and without mouse; its
    // loose picture is attached later, in Init.
    Pazzle(Chapter2_Newspaper_MiniGame *game, const std::string &id, const SceneObjectRecord &record, int number,
           const PieceData &data)
        : Sprite(game), game(game), number(number), data(data) {
        PlaceSpriteFromRecord(this, record);
        SetName(id);
        game->AddToRender(0, this);
        SetMouseEnabled(false);
        SetAlpha(0);
        // The goal is copied because Skip moves this very sprite to its drag pose and needs to
        // know where to send it back.
        goalX = mX;
        goalY = mY;
        goalRotation = mRotation;
    }

    void SetGoalShadow(BaseGameObj *shadow) {
        goalShadow = shadow;
        if (shadow) shadow->SetAlpha(0);
    }
    // Both arguments must be non-null; Init checks them. The loose picture reports its mouse
    // events to this block, which is why the handlers compare the object they get with loose. The
    // positions from the table replace those of the scene file.
    void AttachLooseSprites(BaseGameObj *piece, BaseGameObj *shadow) {
        loose = piece;
        looseShadow = shadow;
        piece->SetMouseListener(this);
        piece->SetMouseEnabled(true);
        for (BaseGameObj *obj : {piece, shadow}) {
            obj->SetPos(data.looseX, data.looseY);
            obj->SetRotation(data.looseRotation);
        }
    }
    // A block missing any of its three companion pictures can't be played; Init then counts it as
    // placed.
    bool IsPlayable() const { return loose && looseShadow && goalShadow; }

    // placed is set first, since both the saving and the test of the full matrix read it. Loading
    // passes 0 seconds and no save, so the block appears at once and the stored data isn't
    // rewritten.
    void Place(float seconds, bool save) {
        placed = true;
        Fade(this, 255, seconds);
        Fade(goalShadow, 255, seconds);
        Fade(loose, 0, seconds);
        Fade(looseShadow, 0, seconds);
        if (loose) loose->SetMouseEnabled(false);
        if (save) game->SavePazzleData();
        game->CheckAllPlaced();
    }
    void ShowLoose(float seconds) {
        Fade(loose, 255, seconds);
        Fade(looseShadow, 255, seconds);
    }
    void HideLoose(float seconds) {
        Fade(loose, 0, seconds);
        Fade(looseShadow, 0, seconds);
    }
    void HideGoal(float seconds) {
        Fade(this, 0, seconds);
        Fade(goalShadow, 0, seconds);
    }

    // Loose pictures can lie in view before the matrix stage begins; the state test refuses them
    // until then.
    bool TakesPress(BaseGameObj *obj) const {
        return game->GetGameState() == kStateMatrix && obj == loose && !placed;
    }
    void OnMouseDown(BaseGameObj *obj, float x, float y, int, int) override;
    void OnMouseEnter(BaseGameObj *obj) override {
        if (!TakesPress(obj)) return;
        ShowWorkCursor(mScene);
        obj->SetAdditive(true);
    }
    // Unlike entering, leaving doesn't ask whether the block is placed, so a block that has just
    // snapped in can still lose its highlight and give the arrow cursor back.
    void OnMouseLeave(BaseGameObj *obj) override {
        if (game->GetGameState() != kStateMatrix || obj != loose) return;
        ShowArrowCursor(mScene);
        obj->SetAdditive(false);
    }

    Chapter2_Newspaper_MiniGame *game;
    BaseGameObj *goalShadow = nullptr, *looseShadow = nullptr, *loose = nullptr;
    float goalX = 0, goalY = 0, goalRotation = 0;
    const int number;
    const PieceData data;
    bool placed = false;
};

// ---- the carrier: over the whole screen while a piece is carried

class Chapter2_Newspaper_MiniGame::GlobalDrager : public BaseGameObj, public ObjMouseListener {
public:
    // The carrier spans the screen and takes the mouse only during a carry. The drag picture
    // starts at a nominal 10 by 10 and gets the block's image and size in StartDrag.
    explicit GlobalDrager(Chapter2_Newspaper_MiniGame *game) : BaseGameObj(game), game(game), image(new Sprite(game)) {
        Setup(1, 640, 384, 1280, 768);
        game->AddToRender(0, this);
        SetMouseListener(this);
        SetMouseEnabled(false);
        image->Setup(2, 640, 384, 10, 10);
        game->AddToRender(0, image);
        image->SetMouseEnabled(false);
        image->SetAlpha(0);
    }

    // Shows the drag picture at the block's drag pose and starts following the pointer. The
    // picture is not centred on the pointer: the distance between them is kept for the whole
    // carry.
    void StartDrag(Pazzle *piece, float x, float y) {
        carried = piece;
        image->SetImage(piece->GetImageId());
        Fade(image, 255, 0.3f);
        image->SetSize(piece->mWidth, piece->mHeight);
        image->SetPos(piece->data.dragX, piece->data.dragY);
        image->SetRotation(piece->data.dragRotation);
        piece->HideLoose(0.3f);
        dragged = image;
        // With the picture at (200, 300) and the press at (190, 310) the offset is (10, -10), so
        // the first update leaves the picture where it is.
        offsetX = image->mX - x;
        offsetY = image->mY - y;
        pointerX = x;
        pointerY = y;
        turn = 0;
        SetMouseEnabled(true);
        image->SetAdditive(overField);
        // Presses are ignored for the first 0.3 s, while the picture is still fading in.
        justPicked = true;
        SetTimer(0.3, kTimerPickedUp);
    }
    // Clears the carry but not the drag picture, which goes on fading or sliding by itself.
    // Callers that still need dragged or carried must use them before this call.
    void EndDrag() {
        dragged = nullptr;
        carried = nullptr;
        SetMouseEnabled(false);
    }
    // The flag is kept even when nothing is carried, because StartDrag and the next press read it.
    void SetOverRotationField(bool over) {
        overField = over;
        if (dragged) dragged->SetAdditive(over);
    }
    Sprite *GetDragged() const { return dragged; }

    // The carry step replaces the tweens: the drag picture follows the pointer, its grab point turning
    // with it, and locks the moment it lies upright over its goal.
    void UpdateTweens(float) override {
        if (!dragged || !carried) return;
        // The angle turned since the pick-up rotates the offset: an offset of (10, 0) after a 90
        // degree turn becomes (0, 10), so the picture swings around the pointer.
        const float a = (dragged->mRotation - carried->data.dragRotation) * kRadiansPerDegree;
        dragged->SetPos(pointerX + std::cos(a) * offsetX - std::sin(a) * offsetY,
                        pointerY + std::sin(a) * offsetX + std::cos(a) * offsetY);
        // Tested on each update, so a block can also snap in halfway through a turn.
        if (!Snaps(dragged->mX, dragged->mY, dragged->mRotation, carried->goalX, carried->goalY)) return;
        Pazzle *piece = carried;
        Fade(dragged, 0, 0.3f);
        piece->Place(0.3f, true);
        EndDrag();
        PlaySfx("CH2-PrintingOffice/matrix_insert");
    }

    // Stores the pointer only; UpdateTweens moves the picture, so that a turn without mouse
    // movement also shifts it.
    void OnMouseMove(BaseGameObj *, float x, float y) override {
        if (!dragged) return;
        pointerX = x;
        pointerY = y;
    }

    // In the rotation field a press turns the piece by 30 degrees; elsewhere it puts the piece
    // back on the table. The latch is asked last, so a press that the other tests refuse doesn't
    // use it up.
    void OnMouseDown(BaseGameObj *, float, float, int button, int) override {
        if (button != 0 || turning || !dragged || justPicked || !latch.Take()) return;
        if (overField) {
            turning = true;
            // The total turn is counted apart from the sprite's angle, so each click aims at an
            // exact multiple: the third one at the drag angle plus 90. Further presses wait out
            // the 0.3 s of the turn.
            turn += 30;
            dragged->RotateTo(turn + carried->data.dragRotation, 0.3f, kEaseLogistic);
            SetTimer(0.3, kTimerTurnDone);
            return;
        }
        dragged->SlideTo(kEaseLinear, 0.2f, carried->data.dragX, carried->data.dragY);
        // Renames the present angle before the tween so that the picture turns back by the shorter
        // way, not through all its clicks.
        dragged->SetRotation(TurnBackFrom(dragged->mRotation, carried->data.dragRotation));
        dragged->RotateTo(carried->data.dragRotation, 0.2f, kEaseLinear);
        Fade(dragged, 0, 0.4f);
        carried->ShowLoose(0.4f);
        EndDrag();
    }

    void OnTimer(int timerId) override {
        BaseGameObj::OnTimer(timerId);
        if (timerId == kTimerTurnDone) turning = false;
        if (timerId == kTimerPickedUp) justPicked = false;
    }

    Chapter2_Newspaper_MiniGame *game;
    Sprite *dragged = nullptr;
    float offsetX = 0, offsetY = 0;
    float turn = 0;
    float pointerX = 0, pointerY = 0;
    bool justPicked = false, turning = false, overField = false;
    Sprite *image;
    Pazzle *carried = nullptr;
    // The press that drops a piece must not pick one up again, nor the pick-up drop it.
    CarryPressLatch latch;
};

// Starts a carry only if none is running. The latch is shared with the carrier's own presses.
void Chapter2_Newspaper_MiniGame::Pazzle::OnMouseDown(BaseGameObj *obj, float x, float y, int, int) {
    GlobalDrager *drager = game->mDrager;
    if (!TakesPress(obj) || !drager || drager->GetDragged() || !drager->latch.Take()) return;
    drager->StartDrag(this, x, y);
}

// ---- where a click turns the carried piece: the press and the space around it

class Chapter2_Newspaper_MiniGame::RotationField : public BaseGameObj, public ObjMouseListener {
public:
    // Turns nothing itself: it reports whether the pointer is inside the polygon, and the carrier
    // acts on that at the next press.
    explicit RotationField(Chapter2_Newspaper_MiniGame *game) : BaseGameObj(game), game(game) {
        Setup(0, 640, 384, 1280, 768);
        SetHitPolygon(kRotationField);
        game->AddToRender(0, this);
        SetMouseListener(this);
    }
    void OnMouseEnter(BaseGameObj *) override {
        if (game->mDrager) game->mDrager->SetOverRotationField(true);
    }
    void OnMouseLeave(BaseGameObj *) override {
        if (game->mDrager) game->mDrager->SetOverRotationField(false);
    }

    Chapter2_Newspaper_MiniGame *game;
};

// ---- the catcher of the items: the paper, the ink and the button, later the knife

class Chapter2_Newspaper_MiniGame::ApplyObj : public MiniGameApplyObj {
public:
    // One class serves two stages; the flag, fixed at creation, tells ApplyItem whether to expect
    // the three press items or the knife.
    ApplyObj(Chapter2_Newspaper_MiniGame *game, bool knifeStage)
        : MiniGameApplyObj(game, true), game(game), knifeStage(knifeStage) {
        Setup(1, 640, 480, 1280, 768);
    }
    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (IsSingleLeftClick(button, clickCount)) game->ApplyItem(knifeStage);
    }

    Chapter2_Newspaper_MiniGame *game;
    const bool knifeStage;
};

// ---- the press button

class Chapter2_Newspaper_MiniGame::Buttom : public Sprite, public ObjMouseListener {
public:
    Buttom(Chapter2_Newspaper_MiniGame *game, const std::string &id, const SceneObjectRecord &record)
        : Sprite(game), game(game) {
        PlaceSpriteFromRecord(this, record);
        SetName(id);
        game->AddToRender(0, this);
        SetMouseListener(this);
    }

    void SetPartner(BaseGameObj *sprite) {
        partner = sprite;
        if (sprite) sprite->SetAlpha(0);
    }
    void SetLocked(bool on) { locked = on; }

    // A click swaps to the pressed picture, the button comes up after 0.15 s, and printing starts
    // 0.3 s after that.
    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (locked || !IsSingleLeftClick(button, clickCount)) return;
        Fade(this, 0, 0.05f);
        Fade(partner, 255, 0.05f);
        SetTimer(0.15, kTimerButtonUp);
    }
    void OnMouseEnter(BaseGameObj *) override {
        if (locked) return;
        ShowWorkCursor(mScene);
        SetAdditive(true);
    }
    void OnMouseLeave(BaseGameObj *) override {
        if (locked) return;
        ShowArrowCursor(mScene);
        SetAdditive(false);
    }
    // State and input layer change as the button comes up, before printing starts. The input is
    // then already shut for the 0.3 s wait, and a scene left in that time is rebuilt as printed.
    void OnTimer(int timerId) override {
        Sprite::OnTimer(timerId);
        if (timerId == kTimerButtonUp) {
            Fade(this, 255, 0.05f);
            Fade(partner, 0, 0.05f);
            SetTimer(0.3, kTimerPrint);
            game->SetGameState(kStatePrinted);
            game->SetInputLayer(1);
        } else if (timerId == kTimerPrint) {
            game->StartPrint();
        }
    }

    Chapter2_Newspaper_MiniGame *game;
    BaseGameObj *partner = nullptr;
    bool locked = false;
};

// ---- the ink in the tray, shown up to the pouring jar's marker

class Chapter2_Newspaper_MiniGame::MutSpr : public Sprite {
public:
    MutSpr(Chapter2_Newspaper_MiniGame *game, const std::string &id, const SceneObjectRecord &record) : Sprite(game) {
        PlaceSpriteFromRecord(this, record);
        SetName(id);
        game->AddToRender(0, this);
    }
    void SetTarget(BaseGameObj *obj) { target = obj; }
    // Until a marker has been set no clip is applied and the ink shows whole. The marker is held
    // by handle, so one that is gone reads as null and no new clip is set.
    void Update(double t) override {
        Sprite::Update(t);
        BaseGameObj *marker = target.Get();
        if (!marker) return;
        float centreX = 0, width = 0;
        InkClip(mX, mWidth, marker->mX, centreX, width);
        SetClipRect(centreX, mY, width, mHeight);
    }

    ObjHandle<BaseGameObj> target;
};

// ---- the game

const Chapter2_Newspaper_MiniGame::PieceData *Chapter2_Newspaper_MiniGame::DataOf(int number) {
    // Numbers start at 1, so the 0 that CreateObject gets from an id without a number gives null.
    return number >= 1 && number <= kPieceCount ? &kPieceData[number - 1] : nullptr;
}

// The position must be less than 20 off on both axes. The cosine allows up to about 18 degrees
// either way and the sine cuts the positive side to just under 3, so 345 passes and 15 does not.
bool Chapter2_Newspaper_MiniGame::Snaps(float x, float y, float rotationDegrees, float goalX, float goalY) {
    const float r = rotationDegrees * kRadiansPerDegree;
    return std::fabs(x - goalX) < 20 && std::fabs(y - goalY) < 20 && std::cos(r) > 0.95f && std::sin(r) < 0.05f;
}

// Gives the same angle within half a turn of the start. From 343, one click leads to 373, which
// folds to 13 and comes back as 373, a turn of 30. For 345 with a start of 15 the result is -15,
// again 30 away.
float Chapter2_Newspaper_MiniGame::TurnBackFrom(float rotation, float dragStartRotation) {
    float r = IntoFullTurn(rotation);
    if (r - dragStartRotation > 180) r -= 360;
    else if (dragStartRotation - r > 180) r += 360;
    return r;
}

// An empty string means nothing is missing.
std::wstring Chapter2_Newspaper_MiniGame::MissingItemsRemark(bool paper, bool ink, bool button) {
    const int missing = (paper ? 0 : 1) + (ink ? 0 : 1) + (button ? 0 : 1);
    if (missing == 0) return std::wstring();
    if (missing == 3) return L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_ALL_OBJECTS";
    if (missing == 1)
        return !paper ? L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_ONLY_PAPER"
               : !ink ? L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_ONLY_INK"
                      : L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_ONLY_BUTTOM";
    // Exactly one item is present here, so naming that one tells which two are missing.
    return button ? L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_INK_PAPER_OBJECTS"
           : ink  ? L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_BUTTOM_PAPER_OBJECTS"
                  : L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_BUTTOM_INK_OBJECTS";
}

// The visible strip runs from the ink's left edge to the marker. With x 640 and width 400 the edge
// is 440: a marker at 500 gives width 60 and centre 470, and one left of 440 gives width 0.
void Chapter2_Newspaper_MiniGame::InkClip(float ownX, float ownWidth, float markerX, float &centreX, float &width) {
    const float left = ownX - ownWidth / 2;
    width = std::clamp(markerX - left, 0.0f, 1280.0f);
    centreX = left + width / 2;
}

Chapter2_Newspaper_MiniGame::Chapter2_Newspaper_MiniGame(QuibApp *app, const std::string &parentSceneId, bool skipAs3)
    : MiniGameSceneBase(app, parentSceneId, skipAs3) {}

void Chapter2_Newspaper_MiniGame::MissingObject(const std::string &what) {
    KMiscTools::showMessageBox("Chapter2_Newspaper_MiniGame", (what + " is missing from the scene file").c_str());
}

BaseGameObj *Chapter2_Newspaper_MiniGame::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id.find("GoalPazz") != std::string::npos) {
        // The block's number is the last two characters of the id; if they are not digits atoi
        // gives 0 and the block is reported as unknown.
        const int number = id.size() >= 2 ? std::atoi(id.substr(id.size() - 2).c_str()) : 0;
        const PieceData *data = DataOf(number);
        if (!data) {
            // A block the press has no place data for is drawn as it stands and takes no part in the game.
            KMiscTools::showMessageBox("Chapter2_Newspaper_MiniGame",
                                       (id + ": no block of the thirteen has this number").c_str());
            return MiniGameSceneBase::CreateObject(id, record);
        }
        auto *piece = new Pazzle(this, id, record, number, *data);
        // mPieces follows the order of the records, not the block numbers. The saved data is
        // indexed by this position, so reordering the records changes which block a saved flag
        // belongs to.
        mPieces.push_back(piece);
        return piece;
    }
    if (id == kButtonUp) {
        mButton = new Buttom(this, id, record);
        return mButton;
    }
    if (id == kInk) {
        auto *ink = new MutSpr(this, id, record);
        mInk = ink;
        return ink;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

Chapter2_Newspaper_MiniGame::MutSpr *Chapter2_Newspaper_MiniGame::Ink() const {
    return mInk.Get();
}

void Chapter2_Newspaper_MiniGame::Init() {
    MiniGameSceneBase::Init();
    mApply = nullptr;
    PlayAmbientMusic(L"Res/Sounds/Music/print_machine.ogg", true);
    if (TextML *tip = GetTipText()) {
        tip->SetTextKey(L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_HINT");
        tip->SetLetterSpacing(1.8f);
        tip->mLineSpacing = 0.9f;
    }
    if (VertexAnimObj *jar = FindVertexAnimObj(kJarAnim)) jar->AddMarker(kJarMarker);
    else KLog::write("%s: %s not found, the ink shows whole", GetSceneId().c_str(), kJarAnim);

    for (int number = 1; number <= kPieceCount; ++number) {
        Pazzle *piece = nullptr;
        for (Pazzle *p : mPieces)
            if (p->number == number) piece = p;
        BaseGameObj *goalShadow = FindStepObject(this, kPrefix + "GoalPaSh_" + Two(number));
        BaseGameObj *loose = FindStepObject(this, kPrefix + "Pazzle_" + Two(number));
        BaseGameObj *looseShadow = FindStepObject(this, kPrefix + "PazzSh_" + Two(number));
        // A block without a record isn't in mPieces at all, so after the message it doesn't hold
        // up the full-matrix test.
        if (!piece) {
            MissingObject("block " + Two(number));
            continue;
        }
        piece->SetGoalShadow(goalShadow);
        if (loose && looseShadow) piece->AttachLooseSprites(loose, looseShadow);
        if (!piece->IsPlayable()) {
            // A block that can't be carried would keep the matrix from ever filling: it counts as placed.
            MissingObject("a picture of block " + Two(number));
            piece->placed = true;
        }
    }
    if (mButton) {
        mButton->SetPartner(FindStepObject(this, kButtonDown));
        // Locking must come before the switch below: loading the blocks may fill the matrix, and
        // that unlocks the button.
        mButton->SetLocked(true);
    } else {
        MissingObject("the press button");
    }
    mDrager = new GlobalDrager(this);
    new RotationField(this);

    switch (GetGameState()) {
    case kStateMatrix:
        LoadPazzleData();
        break;
    case kStateWon:
        // The game is already won; the input stays shut for the 0.2 s until the scene leaves.
        SetInputLayer(1);
        LoadPazzleData();
        QuibScene::SetTimer(kTimerLeave, 0.2);
        break;
    case kStateSetup:
        mApply = new ApplyObj(this, false);
        SavePazzleData();
        for (Pazzle *piece : mPieces) {
            piece->HideGoal(0);
            piece->HideLoose(0);
            piece->SetMouseEnabled(false);
        }
        // The loose blocks appear once the button is in, even if paper or ink is still missing;
        // RefreshItemStage does the same during play.
        if (GetSceneVarBool(kButtonIn, false))
            for (Pazzle *piece : mPieces)
                piece->ShowLoose(0);
        if (!GetSceneVarBool(kPaperIn, false)) HideObject(kUpperRoller, 0);
        if (!GetSceneVarBool(kInkIn, false)) HideObject(kInk, 0);
        break;
    case kStatePrinted:
        LoadPazzleData();
        mApply = new ApplyObj(this, true);
        ShowPrintResult(false);
        // Needed again because LoadPazzleData has just placed the blocks, and the full matrix
        // unlocked the button.
        if (mButton) mButton->SetLocked(true);
        break;
    case kStateSkipped:
    default:
        break;
    }
}

// Writes 1 for a placed block and 0 for a loose one, under its position in mPieces.
void Chapter2_Newspaper_MiniGame::SavePazzleData() {
    for (size_t i = 0; i < mPieces.size(); ++i)
        SetSceneVarInt(FormatString(L"PAZZLE_DATA_%d", int(i)), mPieces[i]->placed ? 1 : 0);
}

void Chapter2_Newspaper_MiniGame::LoadPazzleData() {
    for (size_t i = 0; i < mPieces.size(); ++i)
        if (GetSceneVarInt(FormatString(L"PAZZLE_DATA_%d", int(i)), 0) != 0) mPieces[i]->Place(0, false);
}

// Runs from each Place, so a load can unlock the button too. The remark about pressing it is given
// once and remembered in a scene variable.
bool Chapter2_Newspaper_MiniGame::CheckAllPlaced() {
    for (const Pazzle *piece : mPieces)
        if (!piece->placed) return false;
    if (mButton) mButton->SetLocked(false);
    if (!GetSceneVarBool(kButtonRemarkShown, false)) {
        HoMsg::ShowWrongItemRemark(L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_BUTTON_PRESS", 0);
        SetSceneVarBool(kButtonRemarkShown, true);
    }
    // Without a button the full matrix could never be printed: it prints at once.
    if (!mButton && GetGameState() == kStateMatrix) StartPrint();
    return true;
}

// The three items may come in any order. Each sets its flag before RefreshItemStage, which reads
// the flags to decide whether the matrix opens.
void Chapter2_Newspaper_MiniGame::ApplyItem(bool knifeStage) {
    InventoryPanelBase *panel = GetInventoryPanel();
    const std::wstring held = HeldItem(this);
    if (knifeStage) {
        if (held == kKnifeItem) return ApplyKnife();
        if (held == L"NOTHING") return HoMsg::ShowWrongItemRemark(L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_KNIFE", 0);
        return HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
    }
    if (held == kPaperItem) {
        CompleteHintTask(this, kTaskRoll);
        SetSceneVarBool(kPaperIn, true);
        if (panel) panel->RemoveHeldItem();
        PlaySfx("CH2-PrintingOffice/insert_roll");
        ShowObject(kUpperRoller, 1.0f);
        RefreshItemStage();
    } else if (held == kInkItem) {
        CompleteHintTask(this, kTaskInk);
        SetSceneVarBool(kInkIn, true);
        if (panel) panel->RemoveHeldItem();
        PlayVertexAnim(kJarAnim, 0);
        PlaySfx("CH2-PrintingOffice/pour_ink");
        ShowObject(kInk, 1.0f);
        RefreshItemStage();
        // The input is shut for 3 s while the ink pours, even if the ink was the last item and the
        // matrix is already open.
        SetInputLayer(1);
        SetInputLayerDelayed(0, 3.0);
    } else if (held == kButtonItem) {
        CompleteHintTask(this, kTaskButton);
        PlaySfx("CH2-PrintingOffice/mg_button");
        SetSceneVarBool(kButtonIn, true);
        if (panel) panel->RemoveHeldItem();
        RefreshItemStage();
    } else if (held == L"NOTHING") {
        const std::wstring remark = MissingItemsRemark(GetSceneVarBool(kPaperIn, false), GetSceneVarBool(kInkIn, false),
                                                       GetSceneVarBool(kButtonIn, false));
        if (!remark.empty()) HoMsg::ShowWrongItemRemark(remark, 0);
    } else {
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
    }
}

// The knife is hidden, not removed: CutDone decides whether it is used up or handed back. The
// still roller returns in place of its animation, and the cut animation's end then calls CutDone.
void Chapter2_Newspaper_MiniGame::ApplyKnife() {
    if (auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel())) panel->HideHeldItem(0.25f);
    ShowObject(kUpperRoller, 0);
    HideObject(kPaperRollerAnim, 0);
    HideObject(kSheetAnim, 0);
    const bool cut = FindVertexAnimObj(kCutAnim) != nullptr;
    if (cut) PlayVertexAnim(kCutAnim, 0);
    SetInputLayer(1);
    PlaySfx("CH2-PrintingOffice/knife_cut");
    if (cut) return;
    // Without the cut to wait for, the cut is over at once.
    MissingObject(kCutAnim);
    CutDone();
}

// Runs at the end of the cut animation, or straight from ApplyKnife if there is none.
void Chapter2_Newspaper_MiniGame::CutDone() {
    // The knife serves in three places: it comes back unless this was the last of its uses.
    UseUpOrGiveBack(this, RecordKnifeUse(StoryKeys::kKnifeUsedInPrinting));
    Win();
}

void Chapter2_Newspaper_MiniGame::RefreshItemStage() {
    if (GetSceneVarBool(kButtonIn, false))
        for (Pazzle *piece : mPieces)
            piece->ShowLoose(1.0f);
    if (!GetSceneVarBool(kPaperIn, false) || !GetSceneVarBool(kInkIn, false) || !GetSceneVarBool(kButtonIn, false))
        return;
    SetGameState(kStateMatrix);
    // This runs inside the catcher's own mouse handler, so its end is requested through
    // DestroyAfter. Once it is gone it no longer lies over the blocks.
    if (ApplyObj *apply = mApply.Get()) apply->DestroyAfter(0);
    mApply = nullptr;
    for (Pazzle *piece : mPieces) {
        piece->ShowLoose(1.0f);
        piece->SetMouseEnabled(true);
    }
}

// Reached from the button's timer, from a full matrix without a button, and from the skip's timer.
// It sets up the knife stage at once, but the input stays shut until the sheet animation ends.
void Chapter2_Newspaper_MiniGame::StartPrint() {
    SetGameState(kStatePrinted);
    SetInputLayer(1);
    ShowPrintResult(true);
    SetSceneVarBool(kPrinted, true);
    mApply = new ApplyObj(this, true);
    if (mButton) mButton->SetLocked(true);
}

// Both ways hide the still ink and rollers and show the animations instead: played from the start
// when printing now, or set to their last frame when the scene is reopened after printing.
void Chapter2_Newspaper_MiniGame::ShowPrintResult(bool animate) {
    if (animate) {
        SetInputLayer(1);
        for (const std::string &id : {kInk, kLowerRoller, kUpperRoller})
            HideObject(id, 0.3f);
        for (const char *anim : {kSheetAnim, kInkRollerAnim, kPaperRollerAnim})
            PlayVertexAnim(anim, 0);
        PlaySfx("CH2-PrintingOffice/printing");
        // The input comes back when the sheet is printed; without that animation, at once.
        if (!FindVertexAnimObj(kSheetAnim)) QuibScene::SetTimer(kTimerInputBack, 0);
        return;
    }
    for (const std::string &id : {kInk, kLowerRoller, kUpperRoller})
        HideObject(id, 0);
    for (const char *anim : {kSheetAnim, kInkRollerAnim, kPaperRollerAnim})
        ShowVertexAnimLastFrame(anim, 0);
}

// The state is stored before the 1.5 s wait, so a scene left early reopens as won.
void Chapter2_Newspaper_MiniGame::Win() {
    CompleteHintTask(this, kTaskCut);
    SetGameState(kStateWon);
    SavePazzleData();
    QuibScene::SetTimer(kTimerLeave, 1.5);
}

// The end of the sheet gives the input back for the knife; the end of the cut wins the game. A
// null object yields an empty name, which matches neither.
void Chapter2_Newspaper_MiniGame::OnVertexAnimEnd(VertexAnimObj *obj) {
    MiniGameSceneBase::OnVertexAnimEnd(obj);
    const std::string name = obj ? GetObjectId(obj) : std::string();
    if (name == kSheetAnim) {
        SetInputLayer(0);
    } else if (name == kCutAnim) {
        CutDone();
    }
}

void Chapter2_Newspaper_MiniGame::OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId,
                                                        int frame) {
    OnVertexAnimMarkerHide(obj, marker, markerId, frame);
}

// Both marker events lead here, and each passes the marker on to the ink, which then clips itself
// to it in its own Update.
void Chapter2_Newspaper_MiniGame::OnVertexAnimMarkerHide(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int) {
    if (!obj || GetObjectId(obj) != kJarAnim || markerId != kJarMarker) return;
    if (MutSpr *ink = Ink()) ink->SetTarget(marker);
}

void Chapter2_Newspaper_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerInputBack:
        SetInputLayer(0);
        break;
    case kTimerPrintPlaced:
        // After the skip's flights this brings in the goal shadows. The state is already printed,
        // so the full-matrix test inside Place can't start a second print.
        for (Pazzle *piece : mPieces)
            piece->Place(0, false);
        StartPrint();
        break;
    default:
        break;
    }
}

// Setting the state first makes the loose blocks refuse presses. Blocks not yet placed fly from
// their drag pose to their goal, and printing follows by timer.
void Chapter2_Newspaper_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    SetGameState(kStatePrinted);
    SetInputLayer(1);
    if (mDrager) {
        // The picture has to be faded before EndDrag, after which GetDragged returns null.
        Fade(mDrager->GetDragged(), 0, 0.3f);
        mDrager->EndDrag();
    }
    bool moved = false;
    for (Pazzle *piece : mPieces) {
        if (piece->placed) continue;
        moved = true;
        piece->SetPos(piece->data.dragX, piece->data.dragY);
        // Both ends of the turn are brought into 0 to 360, so the flight makes less than one full
        // turn.
        piece->SetRotation(IntoFullTurn(piece->data.dragRotation));
        Fade(piece, 255, 0.2f);
        piece->SlideTo(kEaseLinear, 1.5f, piece->goalX, piece->goalY);
        piece->RotateTo(IntoFullTurn(piece->goalRotation), 1.5f, kEaseLinear);
        // Set directly and not through Place, so the goal shadow and the full-matrix test wait
        // until the block has landed.
        piece->placed = true;
        piece->HideLoose(0.3f);
    }
    // The wait matches the 1.5 s flight; with nothing to move, 0.3 s are enough for the carried
    // picture's fade.
    QuibScene::SetTimer(kTimerPrintPlaced, moved ? 1.5 : 0.3);
    SetSceneVarBool(kPrinted, true);
    SavePazzleData();
}

// Takes a position in mPieces, which follows the scene file; GetPieceNumber gives the block's own
// number for it, or 0, which no block has.
Chapter2_Newspaper_MiniGame::Pazzle *Chapter2_Newspaper_MiniGame::GetPiece(int position) const {
    return position >= 0 && position < int(mPieces.size()) ? mPieces[size_t(position)] : nullptr;
}

int Chapter2_Newspaper_MiniGame::GetPieceNumber(int position) const {
    const Pazzle *piece = GetPiece(position);
    return piece ? piece->number : 0;
}

bool Chapter2_Newspaper_MiniGame::IsPlaced(int position) const {
    const Pazzle *piece = GetPiece(position);
    return piece && piece->placed;
}

BaseGameObj *Chapter2_Newspaper_MiniGame::GetLooseSprite(int position) const {
    const Pazzle *piece = GetPiece(position);
    return piece ? piece->loose : nullptr;
}

BaseGameObj *Chapter2_Newspaper_MiniGame::GetDragImage() const {
    return mDrager ? mDrager->image : nullptr;
}

Chapter2_Newspaper_MiniGame::Pazzle *Chapter2_Newspaper_MiniGame::GetCarried() const {
    return mDrager ? mDrager->carried : nullptr;
}

BaseGameObj *Chapter2_Newspaper_MiniGame::GetApplyObject() const {
    return mApply.Get();
}

// A missing button counts as locked.
bool Chapter2_Newspaper_MiniGame::IsButtonLocked() const {
    return !mButton || mButton->locked;
}

} // namespace Mire
