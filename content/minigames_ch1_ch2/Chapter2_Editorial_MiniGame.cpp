/*
 * Runs a puzzle of seven geared discs through which a ball must fall from disc 7 to disc 1. The
 * entering ball plays its path and hands over to disc 7; pressing a disc gives it to the rotor,
 * which turns it and its linked discs with the pointer. Each turn ends in a hand-over check that
 * passes the ball to a neighbour, drops it out of disc 7 or releases it from disc 1 as a win.
 * Angles and the ball's place are kept in scene variables, so an angle must reach savedAngle
 * before SaveState runs. Links, rotor and cork are set up only once the base Init has run.
 */
#include "content/minigames_ch1_ch2/Chapter2_Editorial_MiniGame.h"

#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KLog.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <cmath>

namespace Mire {

namespace {

// The scene's own SetTimer takes the timer number first and the seconds second; on discs and the
// entering ball it is the other way round.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;

// Scene timers.
constexpr int kTimerLeave = 0, kTimerBallIn = 1, kTimerSkipLeave = 9;
// Disc timers.
constexpr int kDiscReturn = 0, kDiscFall = 1, kDiscReceive = 2, kDiscPassed = 3, kDiscLatch = 4, kDiscWin = 5;
// Ball timers.
constexpr int kBallStep = 0, kBallCorkOpen = 1, kBallCorkClose = 2;

constexpr int kHintBallIn = 152, kHintWon = 153;

const char kBallPicture[] = "IMAGE_CH2-Editorial-Office-Minigame-typography_sharik1_a";
const char kCork[] = "CH2-Editorial-Office-Minigame-typography_probka_a";
const char kLeftHandle[] = "CH2-Editorial-Office-Minigame-typography_rychkalev1_a";
const char kRightHandle[] = "CH2-Editorial-Office-Minigame-typography_rychkaprav1_a";

// By disc number 1..7.
const float kHoleOffset[8] = {0, -0.63f, -0.77f, -0.84f, -0.86f, -0.88f, -0.89f, -0.89f};
// Neighbouring discs start at least 90 degrees apart, far beyond kLineUp, so a ball resting in
// disc 7 after a reset stays there until the player turns something.
const float kStartAngle[8] = {0, 270, 180, 90, 0, 270, 180, 0};

// Start uses only the position and size of the first entry; its time and alpha are not read. The
// other three take 0.5 + 1.0 + 0.5 seconds, so the ball arrives about 2 seconds after Start.
const Chapter2_Editorial_MiniGame::Ball::Keyframe kKeyframes[4] = {{390, 73, 92, 92, 0, 255},
                                                                   {390, 73, 50, 50, 0.5f, 255},
                                                                   {640, 40, 50, 50, 1.0f, 255},
                                                                   {642, 42, 64, 64, 0.5f, 255}};

// Holes closer than this (in degrees) line up.
constexpr float kLineUp = 5;

// fmod keeps the sign of its argument, hence the correction: -30 gives 330, and 750 gives 30.
float Mod360(float degrees) {
    float m = std::fmod(degrees, 360.0f);
    return m < 0 ? m + 360 : m;
}

// The pointer's angle about a point in degrees: 0 to the right, growing clockwise on the screen.
float PointerAngle(float cx, float cy, float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float length = std::sqrt(dx * dx + dy * dy);
    // At the very centre there is no direction; 0 is returned instead of dividing by zero.
    if (length <= 0) return 0;
    const float nx = dx / length, ny = dy / length;
    // The clamp keeps rounding from handing acos a value outside -1..1. As acos covers only half a
    // turn, points above the centre are mirrored: straight up has nx 0 and ny -1, so 90 becomes
    // 270.
    float angle = nx <= -1 ? float(M_PI) : nx >= 1 ? 0.0f : std::acos(nx);
    if (ny < 0) angle = 2 * float(M_PI) - angle;
    return angle * 57.29578f;
}

void PlaceOn(Sprite *ball, const BaseGameObj *on) {
    ball->SetPos(on->mX, on->mY);
}

} // namespace

// ---- discs

Chapter2_Editorial_MiniGame::Circle::Circle(Chapter2_Editorial_MiniGame *owner,
                                            const SceneObjectRecord &record)
    : MiniGamePiece(owner), game(owner) {
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    SetImageNarrow(record.image);
    owner->AddToRender(0, this);
    // The last character of the id is the disc's number, and the neighbour search depends on it:
    // the win needs that no disc is numbered 0, the drop that none is numbered 8. A missing or
    // unexpected digit falls back to offset 0 and angle 0.
    const char last = record.id.empty() ? '0' : record.id.back();
    number = last >= '0' && last <= '9' ? last - '0' : 0;
    const bool known = number >= 1 && number <= 7;
    // Two sprites show the same ball: holeBall rides in the hole, freeBall moves on its own
    // between places. Both start invisible.
    for (Sprite **ballSprite : {&holeBall, &freeBall}) {
        auto *sprite = new Sprite(owner);
        sprite->Setup(record.layer, mX, mY, 64, 64);
        sprite->SetImageNarrow(kBallPicture);
        sprite->SetColor(mRed, mGreen, mBlue, 0);
        owner->AddToRender(0, sprite);
        *ballSprite = sprite;
    }
    // Being attached, holeBall follows the turning disc, so its mX and mY are the hole's current
    // position, which the passes and drops start from and aim at.
    holeBall->AttachToParent(this, true, true, false, true, 0, known ? kHoleOffset[number] : 0);
    startAngle = known ? kStartAngle[number] : 0;
    savedAngle = startAngle;
    SetRotation(startAngle);
}

// Stores the link on both discs with inverse ratios, so either can be the one dragged. With ratio
// 2 from 7 to 6, 10 degrees on disc 7 give 20 on disc 6, and 10 on disc 6 give 5 on disc 7. The
// ratio must not be 0.
void Chapter2_Editorial_MiniGame::Circle::Link(Circle *a, Circle *b, float ratio) {
    if (!a || !b) return;
    a->links.push_back({b, ratio});
    b->links.push_back({a, 1.0f / ratio});
}

void Chapter2_Editorial_MiniGame::Circle::SetAngle(float degrees) {
    savedAngle = degrees;
    SetRotation(degrees);
}

// savedAngle takes the target at once, so a save during the animation records where the turn ends,
// not an angle on the way.
void Chapter2_Editorial_MiniGame::Circle::TurnTo(float degrees, float seconds) {
    savedAngle = degrees;
    RotateTo(degrees, seconds, kEaseLinear);
}

// Moves only the shown rotation; savedAngle follows when the rotor releases the disc.
void Chapter2_Editorial_MiniGame::Circle::TurnAndCheck(float degrees, float sweep) {
    SetRotation(degrees);
    CheckPass(sweep);
}

void Chapter2_Editorial_MiniGame::Circle::ShowBall(float seconds) {
    holeBall->FadeTo(255, seconds, kEaseLinear);
    holdsBall = true;
}

void Chapter2_Editorial_MiniGame::Circle::HideBall(float seconds) {
    holeBall->FadeTo(0, seconds, kEaseLinear);
    holdsBall = false;
}

void Chapter2_Editorial_MiniGame::Circle::TakeBall() {
    holdsBall = true;
    holeBall->SetAlpha(255);
}

// The ball moves by gravity: with the hole up it goes to the next lower number, with the hole down
// to the next higher. Disc 7 has no higher neighbour and drops it, disc 1 has no lower one and
// releases it as the win.
void Chapter2_Editorial_MiniGame::Circle::CheckPass(float sweep) {
    // The cosine of the rotation: above 0 the hole faces up, below 0 down.
    const float c = std::sin(mRotation * 0.0174533f + 1.5707964f);
    // A hole pointing nearly sideways, within about 6 degrees of 90 or 270, lets nothing through.
    if (std::fabs(c) <= 0.1f) return;
    // Dragged rotations can be negative or exceed a full turn, so both sides are normalised first.
    // The callers here pass sweep 0, which empties the two range tests and leaves the tolerance:
    // 358 and 2 become 718 and 362, 356 apart, and 360 - 356 = 4 is below 5, so they line up.
    const float m = Mod360(mRotation - sweep) + 360;
    const auto linedUp = [m, sweep](const Circle *other) {
        const float b = Mod360(other->mRotation) + 360;
        // Holes either side of 0 degrees line up as well as any others.
        const float apart = std::fabs(b - m);
        return (m < b && b <= m + sweep) || (b < m && b >= m + sweep) ||
               std::min(apart, 360 - apart) < kLineUp;
    };
    if (Circle *next = game->FindDisc(number + 1)) {
        if (linedUp(next)) {
            if (holdsBall && c < 0) PassBall(next, std::fabs(c));
            // The neighbour may be the one holding the ball while this disc is the one that moved,
            // so both directions are tested. A ball passed here is not yet held by this disc, so
            // the tests below do not send it further in the same call.
            if (next->holdsBall && c > 0) next->PassBall(this, std::fabs(c));
        }
    } else if (c < 0 && holdsBall) {
        DropBall();
        return;
    }
    if (Circle *previous = game->FindDisc(number - 1)) {
        if (linedUp(previous)) {
            if (holdsBall && c > 0) PassBall(previous, std::fabs(c));
            if (previous->holdsBall && c < 0) previous->PassBall(this, std::fabs(c));
        }
    } else if (c > 0 && holdsBall) {
        ReleaseBall();
    }
}

void Chapter2_Editorial_MiniGame::Circle::PassBall(Circle *to, float passSpeed) {
    PlaySfx("CH2-EditorialOffice/ball_in");
    // The steeper the hole, the quicker the pass: 0.05 seconds when it points straight up or down,
    // nearly 0.1 at the sideways limit.
    const float seconds = 0.1f - 0.05f * passSpeed;
    // Until the receiver's timer fires, no disc holds the ball, which keeps it from being passed
    // twice.
    holdsBall = false;
    holeBall->SetAlpha(0);
    freeBall->SetAlpha(255);
    PlaceOn(freeBall, holeBall);
    freeBall->SlideTo(kEaseLinear, seconds, to->holeBall->mX, to->holeBall->mY);
    // The receiver's timer and this disc's own run equally long, so freeBall disappears as the
    // ball shows up in the other hole.
    to->SetTimer(seconds, kDiscReceive);
    SetTimer(seconds, kDiscPassed);
}

// The ball leaves the outermost disc: it is pushed out along the line from the centre through the
// hole, then falls, and the timers bring the discs back and a new ball in. holdsBall stays set, so
// a save during the fall still puts the ball in disc 7.
void Chapter2_Editorial_MiniGame::Circle::DropBall() {
    PlaySfx("CH2-EditorialOffice/ball_drop_out");
    turning = false;
    // Ends the drag in the middle of its own event; later drag events then find no held disc.
    game->rotor->Release();
    mScene->SetInputLayer(1);
    holeBall->SetAlpha(0);
    freeBall->SetAlpha(255);
    PlaceOn(freeBall, holeBall);
    const float dx = holeBall->mX - mX, dy = holeBall->mY - mY;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float reach = 1.3f * mHalfWidth;
    const float x = length > 0 ? mX + dx / length * reach : mX,
                y = length > 0 ? mY + dy / length * reach : mY;
    freeBall->SlideTo(kEaseLinear, 0.15f, x, y);
    SetTimer(0.15, kDiscFall);
}

// The winning move: the ball slides to the centre of disc 1, and kDiscLatch and kDiscWin follow
// half a second apart.
void Chapter2_Editorial_MiniGame::Circle::ReleaseBall() {
    PlaySfx("CH2-EditorialOffice/ball_in_latch_open");
    mScene->SetInputLayer(1);
    // Set before the timers run, so that the leave timer started by Skip does not close the scene
    // during the win animation.
    game->finishing = true;
    holdsBall = false;
    holeBall->SetAlpha(0);
    freeBall->SetAlpha(255);
    PlaceOn(freeBall, holeBall);
    freeBall->SlideTo(kEaseLinear, 0.5f, mX, mY);
    SetTimer(0.5, kDiscLatch);
    for (Circle *disc : game->discs)
        disc->EndTurn();
    game->rotor->Release();
}

void Chapter2_Editorial_MiniGame::Circle::BeginTurn(float turnSpeed) {
    turning = true;
    speed = turnSpeed;
}

void Chapter2_Editorial_MiniGame::Circle::EndTurn() {
    turning = false;
    speed = 0;
}

// An animated turn checks for a pass only at its end. This is what sets the ball falling after
// Skip has brought the holes in line.
void Chapter2_Editorial_MiniGame::Circle::OnRotateDone() {
    CheckPass(0);
}

void Chapter2_Editorial_MiniGame::Circle::OnTimer(int timerId) {
    switch (timerId) {
    case kDiscReturn:
        game->ReturnDiscs();
        freeBall->SetAlpha(0);
        break;
    case kDiscFall:
        // The fall is straight down: x stays where the push ended, and the target lies 384 below
        // the hole.
        freeBall->SlideTo(kEaseSineIn, 0.7f, freeBall->mX, holeBall->mY + 384);
        SetTimer(0.7, kDiscReturn);
        break;
    case kDiscReceive:
        holdsBall = true;
        holeBall->SetAlpha(255);
        // Kept at once: a ball that lands after the mouse-up would otherwise be lost on leaving.
        game->SaveState();
        // Checking again at once lets the ball fall on through several lined-up discs without
        // another turn.
        CheckPass(0);
        break;
    case kDiscPassed:
        freeBall->SetAlpha(0);
        break;
    case kDiscLatch:
        freeBall->SizeTo(0.5f, kEaseLinear, 43, 43);
        freeBall->FadeTo(0, 1.0f, kEaseLinear);
        freeBall->SetAdditive(true);
        SetTimer(0.5, kDiscWin);
        break;
    case kDiscWin: {
        game->FinishGame(2.3f);
        freeBall->SetAdditive(false);
        const struct {
            const char *id;
            float width, height, x, y, angle;
        } handles[] = {{kLeftHandle, 218, 260, 400, 588, -25}, {kRightHandle, 206, 266, 898, 578, 24}};
        for (const auto &handle : handles) {
            BaseGameObj *obj = game->FindObject(handle.id);
            if (!obj) continue;
            obj->SizeTo(1.0f, kEaseElastic, handle.width, handle.height);
            obj->SlideTo(kEaseElastic, 1.0f, handle.x, handle.y);
            obj->RotateTo(handle.angle, 1.0f, kEaseElastic);
        }
        break;
    }
    default:
        break;
    }
}

void Chapter2_Editorial_MiniGame::Circle::OnMouseDown(BaseGameObj *, float x, float y, int, int) {
    if (game->GetGameState() == kStateNotStarted) return;
    game->rotor->Grab(this, x, y);
}

void Chapter2_Editorial_MiniGame::Circle::OnMouseEnter(BaseGameObj *) {
    if (game->GetGameState() != kStateNotStarted) ShowWorkCursor(mScene);
}

void Chapter2_Editorial_MiniGame::Circle::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
}

// ---- the rotor

Chapter2_Editorial_MiniGame::MainRotor::MainRotor(Chapter2_Editorial_MiniGame *owner)
    : BaseGameObj(owner), game(owner) {
    Setup(0, 640, 384, 1280, 768);
    SetMouseListener(this);
    owner->AddToRender(0, this);
}

// Notes the pointer angle and the rotations at the press; the drag computes every angle from
// these, so rounding does not add up over many events. Blocking the mouse with this screen-wide
// piece keeps the drag going when the pointer leaves the disc.
void Chapter2_Editorial_MiniGame::MainRotor::Grab(Circle *disc, float x, float y) {
    startAngle = PointerAngle(disc->mX, disc->mY, x, y);
    discStartRotation = disc->mRotation;
    lastAngle = startAngle;
    turns = 0;
    held = disc;
    for (Circle::LinkedDisc &link : disc->links)
        link.base = link.disc->mRotation;
    SetMouseBlocking(true);
    if (!mScene->AddToMouseEventList(this))
        KLog::write("BaseGameObj::SetMouseListener- Failed add obj to MouseEventSceneList");
}

void Chapter2_Editorial_MiniGame::MainRotor::Release() {
    // A drop or win releases the disc before the button comes up, so the mouse-up then finds
    // nothing held.
    if (!held) return;
    held->EndTurn();
    for (const Circle::LinkedDisc &link : held->links)
        link.disc->EndTurn();
    // The discs keep where the hand left them, also for a later visit.
    held->savedAngle = held->mRotation;
    for (const Circle::LinkedDisc &link : held->links)
        link.disc->savedAngle = link.disc->mRotation;
    held = nullptr;
    SetMouseBlocking(false);
}

void Chapter2_Editorial_MiniGame::MainRotor::OnMouseDown(BaseGameObj *, float x, float y, int, int) {
    pressX = x;
    pressY = y;
}

void Chapter2_Editorial_MiniGame::MainRotor::OnMouseUp(BaseGameObj *, float, float, int, int) {
    // Release must come first: it copies the shown rotations into savedAngle, which is what
    // SaveState writes.
    Release();
    game->SaveState();
}

void Chapter2_Editorial_MiniGame::MainRotor::OnMouseDrag(BaseGameObj *, float x, float y) {
    Circle *disc = held;
    if (!disc) return;
    const float a = PointerAngle(disc->mX, disc->mY, x, y);
    const float now = Mod360(a), last = Mod360(lastAngle);
    // A jump of more than 180 degrees means the pointer crossed the 0 line. With a start at 340,
    // going from 350 to 10 raises turns to 1, and turned is 10 + 360 - 340 = 30 rather than -330.
    if (std::fabs(now - last) > 180) turns += now <= last ? 1 : -1;
    lastAngle = a;
    const float turned = a + 360.0f * float(turns) - startAngle;
    disc->TurnAndCheck(discStartRotation + turned, 0);
    // Copied: a hand-over may release the disc (and clear the list's owner) on the way.
    const std::vector<Circle::LinkedDisc> links = disc->links;
    // Only direct neighbours turn; their own links are not followed. Where a disc is listed more
    // than once, each entry sets its angle afresh from base, so the last entry decides where it
    // ends up.
    for (const Circle::LinkedDisc &link : links)
        link.disc->TurnAndCheck(link.base + link.ratio * turned, 0);
}

// ---- the entering ball

Chapter2_Editorial_MiniGame::Ball::Ball(Chapter2_Editorial_MiniGame *owner, const SceneObjectRecord &record)
    : Sprite(owner), game(owner) {
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    SetImageNarrow(record.image);
    SetAlpha(0);
}

// The open position lies one cork width to the left of where the cork stands at this call, so it
// must be called while the cork is closed. A null cork is allowed; the ball then runs without it.
void Chapter2_Editorial_MiniGame::Ball::SetCork(AnimSprite *sprite) {
    cork = sprite;
    if (!cork) return;
    corkClosed = {cork->mX, cork->mY};
    corkOpen = {cork->mX - cork->mWidth, cork->mY};
}

// Starts two chains of timers side by side: the keyframes, and the cork, which opens at 1.0 second
// and closes from 1.5 while the ball makes its last move.
void Chapter2_Editorial_MiniGame::Ball::Start() {
    PlaySfx("CH2-EditorialOffice/ball_insert");
    SetAlpha(0);
    keyframe = 0;
    SetPos(kKeyframes[0].x, kKeyframes[0].y);
    SetSize(kKeyframes[0].width, kKeyframes[0].height);
    SetTimer(0, kBallStep);
    if (cork) cork->SlideTo(kEaseSineOut, 0.5f, corkClosed.x, corkClosed.y);
    SetTimer(1.0, kBallCorkOpen);
    SetLayer(24);
}

void Chapter2_Editorial_MiniGame::Ball::OnTimer(int timerId) {
    switch (timerId) {
    case kBallStep:
        if (++keyframe < 4) {
            const Keyframe &to = kKeyframes[keyframe];
            SlideTo(kEaseLinear, to.seconds, to.x, to.y);
            SizeTo(to.seconds, kEaseLinear, to.width, to.height);
            FadeTo(to.alpha, to.seconds, kEaseLinear);
            SetTimer(to.seconds, kBallStep);
        } else {
            // The disc shows its own ball before this one fades, so the ball does not seem to
            // vanish in between.
            game->OnBallArrived();
            FadeTo(0, 0.1f, kEaseLinear);
        }
        break;
    case kBallCorkOpen:
        if (cork) cork->SlideTo(kEaseSineIn, 0.5f, corkOpen.x, corkOpen.y);
        SetTimer(0.5, kBallCorkClose);
        break;
    case kBallCorkClose:
        SetLayer(22);
        if (cork) cork->SlideTo(kEaseSineIn, 0.5f, corkClosed.x, corkClosed.y);
        break;
    default:
        break;
    }
}

// ---- the reset button

Chapter2_Editorial_MiniGame::ResetValve::ResetValve(Chapter2_Editorial_MiniGame *owner,
                                                    const SceneObjectRecord &record)
    : MiniGameGlowPiece(owner), game(owner) {
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    SetImageNarrow(record.image);
    mPivotU = 0.87f;
    mPivotV = -0.65f;
    SetRotation(record.rotateAngle);
    owner->AddToRender(0, this);
    // The place and size from the record are kept because a press moves and shrinks the button;
    // the way back needs them.
    home = {record.pos.x, record.pos.y};
    homeSize = {record.size.x, record.size.y};
}

void Chapter2_Editorial_MiniGame::ResetValve::OnMouseDown(BaseGameObj *, float, float, int, int) {
    game->ResetPuzzle();
    SlideTo(kEaseLogistic, 0.5f, 966, 137);
    SizeTo(0.5f, kEaseLogistic, homeSize.x * 0.95f, homeSize.y * 0.95f);
}

void Chapter2_Editorial_MiniGame::ResetValve::OnMoveDone() {
    SlideTo(kEaseLogistic, 0.5f, home.x, home.y);
    SizeTo(0.5f, kEaseLogistic, homeSize.x, homeSize.y);
}

// ---- the item hot-spot

Chapter2_Editorial_MiniGame::ApplyObj::ApplyObj(Chapter2_Editorial_MiniGame *owner)
    : MiniGameApplyObj(owner), game(owner) {}

void Chapter2_Editorial_MiniGame::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button,
                                                        int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    InventoryPanelBase *panel = game->GetInventoryPanel();
    // Without a panel the held item reads as NOTHING, so the branch that takes the item away can
    // rely on panel being there.
    const std::wstring held = panel ? panel->GetHeldItemId() : std::wstring(L"NOTHING");
    if (held == L"CH2-RED-GLOB") {
        CompleteHintTask(game, kHintBallIn);
        panel->RemoveHeldItem();
        game->SetGameState(kStateInPlay);
        Destroy();
        // Input layer 1 stays on while the ball is under way; OnBallArrived sets it back to 0.
        mScene->SetInputLayer(1);
        if (game->ball) game->ball->Start();
    } else if (held == L"NOTHING") {
        HoMsg::ShowWrongItemRemark(L"bb_there_is_an_item_missing_here", 0);
    } else {
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
    }
}

void Chapter2_Editorial_MiniGame::ApplyObj::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(mScene);
}

void Chapter2_Editorial_MiniGame::ApplyObj::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
}

// ---- the game

Chapter2_Editorial_MiniGame::Chapter2_Editorial_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {}

BaseGameObj *Chapter2_Editorial_MiniGame::CreateObject(const std::string &id,
                                                       const SceneObjectRecord &record) {
    // The first matching word in the id decides, so an id must not contain more than one of them.
    // Ids with none go to the base class.
    if (id.find("Ball") != std::string::npos) {
        ball = new Ball(this, record);
        return ball;
    }
    if (id.find("Circle") != std::string::npos) {
        auto *disc = new Circle(this, record);
        discs.push_back(disc);
        return disc;
    }
    if (id.find("Reset") != std::string::npos) {
        resetValve = new ResetValve(this, record);
        return resetValve;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

// Returns null for a number no disc has; CheckPass takes that as the end of the row.
Chapter2_Editorial_MiniGame::Circle *Chapter2_Editorial_MiniGame::FindDisc(int number) const {
    for (Circle *disc : discs)
        if (disc->number == number) return disc;
    return nullptr;
}

void Chapter2_Editorial_MiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/print_office.ogg", true);
    if (TextML *caption = GetTipText())
        caption->SetTextKey(L"CH2_CH2_EDITORIAL_OFFICE_MINIGAME_TYPOGRAPHY_HINT");
    if (ball) ball->SetCork(FindAnimSprite(kCork));
    rotor = new MainRotor(this);
    // Link adds both directions for each row, so pairs listed again get several entries. Disc 6
    // holds 0.5, -0.5 and -0.5 for disc 5: turning disc 6 by 40 leaves disc 5 at its base minus
    // 20, as the last entry wins.
    const struct {
        int a, b;
        float ratio;
    } links[] = {{7, 6, 2.0f}, {6, 5, 0.5f},       {6, 5, -0.5f}, {5, 6, -2.0f},
                 {5, 4, 1.5f}, {4, 5, 0.6666667f}, {4, 3, -2.5f}, {3, 4, -0.4f},
                 {3, 2, 0.7f}, {2, 3, 1.4285715f}, {2, 1, -1.6f}, {1, 2, -0.625f}};
    for (const auto &link : links)
        Circle::Link(FindDisc(link.a), FindDisc(link.b), link.ratio);
    switch (GetGameState()) {
    case kStateInPlay:
        LoadState();
        break;
    case kStateSolved:
        SetInputLayer(1);
        LoadState();
        SetTimer(kTimerLeave, 0.2);
        break;
    case kStateNotStarted:
        applyObj = new ApplyObj(this);
        // Writes the start angles before the first play, since LoadState would read a missing
        // angle as 0 and not as the disc's own start angle.
        SaveState();
        break;
    default:
        break;
    }
}

void Chapter2_Editorial_MiniGame::SaveState() {
    // The variables are numbered by the order in which the discs were created, not by disc number;
    // changing that order would give old saves to the wrong discs.
    for (size_t i = 0; i < discs.size(); ++i) {
        SetSceneVarFloat(FormatString(L"CIRCLE_DATA_%d", int(i)), discs[i]->savedAngle);
        SetSceneVarBool(FormatString(L"BALL_DATA_%d", int(i)), discs[i]->holdsBall);
    }
}

void Chapter2_Editorial_MiniGame::LoadState() {
    for (size_t i = 0; i < discs.size(); ++i) {
        discs[i]->SetAngle(GetSceneVarFloat(FormatString(L"CIRCLE_DATA_%d", int(i)), 0.0f));
        if (GetSceneVarBool(FormatString(L"BALL_DATA_%d", int(i)), false)) discs[i]->ShowBall(0);
    }
}

void Chapter2_Editorial_MiniGame::OnBallArrived() {
    if (Circle *disc = FindDisc(7)) disc->TakeBall();
    SetInputLayer(0);
    // Kept at once, so that leaving before the first turn does not lose the ball.
    SaveState();
}

void Chapter2_Editorial_MiniGame::ReturnDiscs() {
    for (Circle *disc : discs)
        disc->TurnTo(disc->startAngle, 1.0f);
    // The new ball starts just as the discs finish their one-second turn.
    SetTimer(kTimerBallIn, 1.0);
}

void Chapter2_Editorial_MiniGame::ResetPuzzle() {
    PlaySfx("CH2-EditorialOffice/reset");
    SetInputLayer(1);
    for (Circle *disc : discs) {
        if (disc->holdsBall) disc->HideBall(0.5f);
        disc->TurnTo(disc->startAngle, 1.0f);
    }
    SetTimer(kTimerBallIn, 1.0);
    // Must follow the loop, where HideBall clears the flag. Disc 7 counts as holding the ball
    // before it is seen there, so the save below keeps it even if the player leaves during the
    // animation.
    if (Circle *disc = FindDisc(7)) disc->holdsBall = true;
    SaveState();
}

void Chapter2_Editorial_MiniGame::FinishGame(float delay) {
    CompleteHintTask(this, kHintWon);
    // The solved state makes a later Init show the saved board and leave after 0.2 seconds.
    SetGameState(kStateSolved);
    SaveState();
    SetTimer(kTimerLeave, delay);
}

void Chapter2_Editorial_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerBallIn:
        if (ball) ball->Start();
        break;
    case kTimerSkipLeave:
        // No ball reached the latch after the skip's turns: leave as a win does.
        if (!finishing) LeaveThroughBackCatcher(this);
        break;
    default:
        break;
    }
}

// Turns every disc to 0 within 2 seconds, so that all holes point up in one line and the ball
// falls through to the normal win. From disc 7 that takes six passes of 0.05 seconds, so finishing
// is set at about 2.3 seconds, ahead of the leave timer at 3.0.
void Chapter2_Editorial_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    for (Circle *disc : discs) {
        disc->savedAngle = 0;
        disc->TurnTo(0, 2.0f);
    }
    // Without a ball in a disc the turns end nowhere; the scene then leaves by itself.
    SetTimer(kTimerSkipLeave, 3.0);
}

} // namespace Mire
