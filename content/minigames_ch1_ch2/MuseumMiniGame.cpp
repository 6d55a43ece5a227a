/*
 * Runs a puzzle in which three insects, each put in as an inventory item, walk along a graph of
 * way points to their goals and are shut into compartments. Clicking an insect selects it and
 * activates the way points next to its two ends; clicking one of those starts a move. Timer events
 * and UpdateTweens share the move: the step sprite swings round a way point, the body glides after
 * it on a curve, and the last event tells arrival from a normal step. Blocks on crossing tracks
 * must be set before neighbours are activated. Positions go into scene variables, from which Init
 * restores the board.
 */
#include "content/minigames_ch1_ch2/MuseumMiniGame.h"

#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {

// Init branches on this value. OnItemUsed takes the game from 2 to 0 when the last insect is in,
// and kEventWon takes it to 1.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;

// Scene events; 2, 3 and 4 are the steps of a move.
constexpr int kEventWon = 0, kEventLeave = 1, kEventMove = 2, kEventSwingDone = 3, kEventGlideDone = 4,
              kEventClosed = 6, kEventSkipShow = 7, kEventSkipClose = 8, kEventResetDown = 9,
              kEventResetDone = 10;
constexpr int kTaskSolved = 65;

const char kMoveSound[] = "CH1-Museum-minigame-myzei/move_bug";
constexpr float kLoopFade = 5.0f;
// Length of the swing, of the glide and of the fade back home. The delay of kEventResetDone counts
// on it, so a longer phase needs a longer delay there.
constexpr float kPhaseSeconds = 0.3f;
// Stored in place of a tail index. It must stay above the highest way point index, 135, and fit
// the nine bits that LoadInsects masks with 511.
constexpr unsigned kNoTail = 250;
// Flags above the packed indexes: the head takes the low bits and the tail starts at bit 9, so
// neither index reaches these two bits.
constexpr int kFinishedBit = 1 << 30, kFacingBit = 1 << 29;

// Fixed data of one insect. The row number is the insect's index, which also picks its sprites,
// its compartment pictures and its saved variables.
struct InsectInfo {
    const wchar_t *item;
    // Game variable that becomes 1 when the item is put in. It keeps partial progress, since the
    // game state changes only after the third insect.
    const wchar_t *placedKey;
    int putInTask;
    // Indexes into kWayPoints. An insect has arrived when either its head or its tail stands on
    // the goal.
    int start, goal;
    Vec2 finalPlace;
    // The sprite ends at the sum of both angles: the ant at -3 + -33 = -36 degrees. The offset
    // alone is the rotation at the start.
    float finalAngle, rotationOffset;
};
const InsectInfo kInsects[MuseumMiniGame::kInsectCount] = {
    {L"ANT", L"IS_ANT_IN_MUSEUM_MG_PLACED", 62, 61, 6, {996, 61}, -3, -33},
    {L"MANTIS", L"IS_MANTIS_IN_MUSEUM_MG_PLACED", 64, 97, 72, {618, 75}, 38, 0},
    {L"SPIDER", L"IS_SPIDER_IN_MUSEUM_MG_PLACED", 63, 134, 103, {305, 71}, 16, -33},
};

// The position in this table is the way point's number. Chains, crossings, starts, goals and saved
// insects all refer to it, so entries may be added at the end but not reordered.
const Vec2 kWayPoints[MuseumMiniGame::kWayPointCount] = {
    {1093, 212}, {1071, 241}, {1039, 259}, {1046, 187}, {1066, 155}, {1071, 117}, {1034, 125}, {1015, 162},
    {1011, 198}, {1004, 253}, {986, 224},  {979, 163},  {952, 211},  {946, 147},  {920, 194},  {904, 160},
    {895, 125},  {883, 202},  {851, 215},  {846, 251},  {830, 285},  {853, 314},  {888, 304},  {893, 340},
    {819, 198},  {786, 183},  {749, 189},  {714, 201},  {690, 171},  {658, 189},  {621, 197},  {584, 198},
    {547, 187},  {510, 187},  {481, 210},  {449, 226},  {413, 218},  {377, 223},  {349, 245},  {311, 217},
    {289, 188},  {276, 229},  {228, 190},  {199, 214},  {240, 237},  {181, 245},  {172, 283},  {213, 264},
    {252, 282},  {334, 278},  {204, 300},  {213, 335},  {245, 319},  {321, 313},  {272, 343},  {310, 348},
    {328, 380},  {201, 370},  {194, 406},  {211, 440},  {222, 475},  {251, 497},  {273, 467},  {302, 444},
    {330, 420},  {360, 398},  {370, 363},  {401, 381},  {421, 412},  {457, 421},  {492, 430},  {529, 433},
    {567, 154},  {557, 231},  {622, 269},  {681, 207},  {716, 244},  {705, 280},  {643, 141},  {731, 158},
    {787, 216},  {800, 127},  {860, 175},  {911, 231},  {780, 293},  {656, 337},  {731, 352},  {727, 393},
    {788, 403},  {854, 363},  {924, 326},  {976, 270},  {920, 404},  {987, 368},  {1070, 271}, {1093, 344},
    {1052, 408}, {985, 445},  {881, 470},  {742, 468},  {811, 500},  {213, 149},  {270, 160},  {326, 150},
    {358, 198},  {381, 175},  {398, 120},  {425, 132},  {470, 167},  {429, 208},  {377, 252},  {429, 254},
    {472, 238},  {389, 309},  {517, 201},  {515, 276},  {463, 301},  {438, 338},  {495, 345},  {552, 320},
    {602, 291},  {546, 369},  {599, 352},  {646, 383},  {744, 431},  {800, 448},  {851, 420},  {687, 444},
    {630, 438},  {562, 425},  {344, 462},  {395, 487},  {444, 456},  {498, 477},  {587, 475},  {543, 513},
};

// The edges as chains: a-b-c joins a with b and b with c.
const std::vector<std::vector<int>> kChains = {
    {61, 62, 63, 64, 65},
    {61, 60, 59, 58, 57, 51, 50, 47, 44, 41, 39, 40},
    {50, 46, 45, 43, 42},
    {65, 56, 55, 54, 52, 48},
    {65, 66, 67, 68, 69, 70, 71},
    {55, 53, 49, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 18, 17},
    {18, 19, 20, 21, 22, 23},
    {17, 14, 12},
    {14, 15, 16},
    {12, 10, 9, 2, 1, 0},
    {10, 8, 7, 11, 13},
    {8, 3, 4, 5, 6},
    {134, 135, 133, 132, 131, 130},
    {134, 128, 127, 124, 125, 126},
    {128, 123, 122, 119, 120},
    {119, 115, 116, 111},
    {115, 112, 114, 108, 107},
    {108, 109, 105, 106},
    {134, 129, 121, 118, 117, 113, 110, 104, 103, 102, 101},
    {97, 96, 95, 94},
    {96, 93, 90, 91, 83, 82, 81, 79},
    {97, 92, 98, 100, 99, 87},
    {92, 89, 88, 86, 84, 80, 76},
    {86, 85, 74, 73},
    {86, 77, 75, 78, 72},
};

// Way points of other tracks that a way point blocks while an insect's head or tail stands on it.
const struct {
    // A second value of -1 means that only one way point is blocked; Init then adds no second
    // link.
    int wayPoint, first, second;
} kCrossings[] = {{14, 83, 82},   {17, 83, 82},   {18, 83, 82},  {28, 75, 78},  {29, 75, 78},
                  {32, 114, -1},  {33, 114, 108}, {34, 112, -1}, {35, 112, -1}, {37, 110, 104},
                  {38, 104, 110}, {75, 29, 28},   {78, 29, 28},  {82, 17, 14},  {83, 17, 14},
                  {87, 127, 124}, {99, 124, 127}, {104, 37, 38}, {108, 33, -1}, {110, 38, 37},
                  {112, 34, 35},  {114, 33, 32},  {124, 87, 99}, {127, 87, 99}};

bool NameHas(const std::string &id, const char *part) {
    return id.find(part) != std::string::npos;
}

Vec2 Midpoint(const Vec2 &a, const Vec2 &b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

Vec2 PosOf(const BaseGameObj *obj) {
    return {obj->mX, obj->mY};
}

} // namespace

// Returns the cubic's coefficients with the highest power first, as Evaluate expects. The curve
// runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the directions at the two ends.
std::array<float, 4> CatmullRomCoefficients(float p0, float p1, float p2, float p3) {
    return {0.5f * (p3 - p0) + 1.5f * (p1 - p2), p0 - 2.5f * p1 + 2 * p2 - 0.5f * p3, 0.5f * (p2 - p0), p1};
}

// acos gives only 0 to 180 degrees, so the sign comes from y. From (0, 0) to (0, 10) the result is
// 90, and to (0, -10) it is -90. The clamp keeps rounding errors from giving acos a value outside
// its domain.
float HeadingDegrees(const Vec2 &from, const Vec2 &to) {
    Vec2 v;
    Vec2Normalized(v, Vec2{to.x - from.x, to.y - from.y});
    const float degrees = std::acos(std::clamp(v.x, -1.0f, 1.0f)) * 180.0f / 3.14159265358979f;
    return from.y > to.y ? -degrees : degrees;
}

// Measures the distance from b, not from a. A negative distance goes past b, away from a: with a =
// (0, 0), b = (10, 0) and -40 the result is (50, 0).
Vec2 PointTowards(const Vec2 &a, const Vec2 &b, float distance) {
    const float length = Distance2D(a.x, a.y, b.x, b.y);
    // The two points coincide: no direction to go in.
    if (length == 0) return b;
    return {b.x + (a.x - b.x) * distance / length, b.y + (a.y - b.y) * distance / length};
}

MuseumMiniGame::MuseumMiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false), graph(std::make_unique<TrackGraph>(this)),
      path(std::make_unique<CatmullRomPath>()) {
    // The insects and the reset button exist before any scene record is read, because CreateObject
    // does not make them but only applies records to them.
    for (int i = 0; i < kInsectCount; ++i)
        insects[i] = new InsectObj(i, this);
    resetButton = new ActionObj(&MuseumMiniGame::OnResetPressed, this, 0);
}

MuseumMiniGame::~MuseumMiniGame() = default;

// Ties scene records to the game's objects by parts of their names. An insect takes two kinds of
// record, one for the body and one for the step sprite; ApplyRecord tells them apart.
BaseGameObj *MuseumMiniGame::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (NameHas(id, "_tochka_a")) {
        AnimSprite *dot = CreateAnimSpriteFromDesc(this, record);
        dotTemplate = dot;
        return dot;
    }
    if (NameHas(id, "murav")) return insects[0]->ApplyRecord(record);
    if (NameHas(id, "bogomol_")) return insects[1]->ApplyRecord(record);
    if (NameHas(id, "payk_a")) return insects[2]->ApplyRecord(record);
    if (NameHas(id, "setka")) {
        AnimSprite *picture = CreateAnimSpriteFromDesc(this, record);
        const int a = GetNumberFromNameEnd(id, 4), b = GetNumberFromNameEnd(id, 3);
        // The number in the name counts against the insect index: 0 belongs to insect 2 and 2 to
        // insect 0. A picture outside that range is still created but not remembered.
        const int insect = 2 - a;
        if (insect >= 0 && insect < kInsectCount) (b != 0 ? closedPictures : openPictures)[insect] = picture;
        return picture;
    }
    if (NameHas(id, "reset")) {
        if (GetNumberFromNameEnd(id, 3) == 1) {
            resetButton->ApplyRecord(record);
            return resetButton;
        }
        AnimSprite *pressed = CreateAnimSpriteFromDesc(this, record);
        resetPressed = pressed;
        return pressed;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

void MuseumMiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-Museum_amb.ogg", true);
    if (TextML *tip = GetTipText()) tip->SetTextKey(L"CH1-museum-minigame");
    // Must come before the crossings and before any SetHead or LoadInsects, because these look way
    // points up by index and silently skip those that do not exist yet. The way points also copy
    // their image and layer from the dot template here.
    graph->Build();
    for (int i = 0; i < kInsectCount; ++i)
        if (AnimSprite *closed = GetClosedPicture(i)) closed->FadeTo(0, 0, kEaseLinear);
    for (const auto &c : kCrossings) {
        graph->AddCrossing(c.wayPoint, c.first);
        if (c.second >= 0) graph->AddCrossing(c.wayPoint, c.second);
    }
    if (AnimSprite *pressed = resetPressed.GetLive()) pressed->FadeTo(0, 0, kEaseLinear);

    switch (GetGameState()) {
    case kStateNotStarted:
        for (InsectObj *insect : insects) {
            const InsectInfo &info = kInsects[insect->index];
            insect->SetHead(info.start);
            insect->SetRotation(info.rotationOffset);
            insect->step->SetRotation(info.rotationOffset);
        }
        // Insects already put in on an earlier visit show at once; the others stay invisible until
        // their item is used.
        for (InsectObj *insect : insects)
            insect->FadeWithStep(GetGameVarInt(kInsects[insect->index].placedKey, 0) != 0 ? 255 : 0, 0);
        new ApplyObj(this);
        SaveInsects();
        break;
    case kStateInPlay:
        LoadInsects();
        break;
    case kStateSolved:
        SetInputLayer(1);
        CompleteHintTask(this, kTaskSolved);
        LoadInsects();
        SetTimer(kEventLeave, 0.4);
        break;
    default:
        break;
    }
}

void MuseumMiniGame::OnItemUsed(ApplyObj *spot) {
    InventoryPanelBase *panel = GetInventoryPanel();
    if (!panel) return;
    // Taken as a copy before the item is removed, so the loop and the MECHSPIDER test still see
    // what the player was holding.
    const std::wstring held = panel->GetHeldItemId();
    for (InsectObj *insect : insects) {
        const InsectInfo &info = kInsects[insect->index];
        if (held != info.item) continue;
        panel->RemoveHeldItem();
        insect->FadeWithStep(255, 0.4f);
        CompleteHintTask(this, info.putInTask);
        PlaySfx("CH1-Museum-minigame-myzei/insert_bug");
        SetGameVarInt(info.placedKey, 1);
        // The last insect starts play. The spot is destroyed, so the method returns at once and
        // shows no message.
        if (AreAllInsectsPlaced()) {
            SetGameState(kStateInPlay);
            WalkInsectsToStart(0.6f);
            spot->Destroy();
            return;
        }
        // A placed insect that is not the last one leaves the loop here and goes on to the
        // messages below, which now count it as well.
        break;
    }
    if (held == L"MECHSPIDER") {
        HoMsg::ShowText(L"BB_C1_MUSEUM_MECHSPIDER_MSG", 0);
        return;
    }
    if (CountPlacedInsects() == 2)
        HoMsg::ShowText(L"bb_there_are_not_enough_one_item", 0);
    else if (panel->GetHeldItemId() == L"NOTHING")
        HoMsg::ShowWrongItemRemark(L"bb_there_is_an_item_missing_here", 0);
    else
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
}

// Brings each body from where its scene record put it to the place of its own step sprite, so that
// both start their first move from the same point.
void MuseumMiniGame::WalkInsectsToStart(float speed) {
    for (InsectObj *insect : insects)
        insect->MoveTo(speed, true, insect->step->mX, insect->step->mY);
}

bool MuseumMiniGame::AreAllInsectsDone() const {
    return std::all_of(insects.begin(), insects.end(), [](const InsectObj *i) { return i->finished; });
}

bool MuseumMiniGame::AreAllInsectsPlaced() const {
    return std::all_of(std::begin(kInsects), std::end(kInsects),
                       [](const InsectInfo &info) { return GetGameVarInt(info.placedKey, 0) == 1; });
}

int MuseumMiniGame::CountPlacedInsects() const {
    int count = 0;
    for (const InsectInfo &info : kInsects)
        count += GetGameVarIntIn(info.placedKey, 0, 0, 1);
    return count;
}

// Cross-fades the two pictures of a compartment, each with its own duration. A picture that the
// scene does not have is skipped.
void MuseumMiniGame::ShowCompartment(int insect, bool closed, float closedSeconds, float openSeconds) {
    if (AnimSprite *picture = GetClosedPicture(insect))
        picture->FadeTo(closed ? 255 : 0, closedSeconds, kEaseLinear);
    if (AnimSprite *picture = GetOpenPicture(insect))
        picture->FadeTo(closed ? 0 : 255, openSeconds, kEaseLinear);
}

// Packs each insect into one integer: head in the low bits, tail from bit 9, finished flag in bit
// 30. Head 96 with tail 97 gives 96 + 97 * 512 = 49760. The two angles are stored separately, and
// positions are not stored, since LoadInsects works them out from the way points.
void MuseumMiniGame::SaveInsects() {
    for (const InsectObj *insect : insects) {
        const int i = insect->index;
        const unsigned tail = insect->tail ? unsigned(insect->tail->index) : kNoTail;
        // The facing flag is not stored: a loaded insect faces the default way.
        int v = (insect->head ? insect->head->index : 0) | int(tail << 9);
        if (insect->finished) v |= kFinishedBit;
        SetSceneVarInt(FormatString(L"Insect-%d", i), v);
        SetSceneVarFloat(FormatString(L"InsectAngle-%d", i), insect->step->mRotation);
        SetSceneVarFloat(FormatString(L"InsectAngle2-%d", i), insect->mRotation);
    }
}

// Reverses the packing of SaveInsects. The graph must be built, because head and tail are looked
// up in it.
void MuseumMiniGame::LoadInsects() {
    for (InsectObj *insect : insects) {
        const int i = insect->index;
        const int v = GetSceneVarInt(FormatString(L"Insect-%d", i), 0);
        const float stepAngle = GetSceneVarFloat(FormatString(L"InsectAngle-%d", i), 0);
        insect->step->SetRotation(stepAngle);
        insect->SetRotation(GetSceneVarFloat(FormatString(L"InsectAngle2-%d", i), 0));
        insect->SetHead(v & 255);
        const unsigned t = (unsigned(v) >> 9) & 511;
        WayPoint *tail = t != kNoTail ? graph->Get(int(t)) : nullptr;
        // With both ends known, body and step stand in the middle of the edge between them, which
        // is where a glide leads. Without a tail the insect has not moved yet, and the body goes
        // to the step sprite's place from the scene record.
        if (tail && insect->head) {
            const Vec2 middle = Midpoint(PosOf(insect->head), PosOf(tail));
            insect->SetPos(middle.x, middle.y);
            insect->step->SetPos(middle.x, middle.y);
        } else {
            // A tail that names no way point is read as none.
            insect->SetPos(insect->step->mX, insect->step->mY);
        }
        insect->tail = tail;
        insect->facing = (v & kFacingBit) != 0;
        if (insect->facing) insect->SetRotation(stepAngle);
        // A finished insect is hidden and takes no clicks, because the closed compartment picture
        // stands in for it. It is still moved to its final place with the step attached.
        if (v & kFinishedBit) {
            insect->finished = true;
            insect->SetMouseEnabled(false);
            insect->AttachStep();
            insect->FadeWithStep(0, 0);
            const InsectInfo &info = kInsects[i];
            insect->SetPos(info.finalPlace.x, info.finalPlace.y);
            ShowCompartment(i, true, 0, 0);
        }
    }
}

// Rebuilds all way point flags from scratch. The reset clears old blocks, ShowMoves(false) sets
// the current ones, and only then does ShowMoves(true) activate neighbours, since SetActive
// refuses a blocked way point.
void MuseumMiniGame::SelectInsect(InsectObj *insect) {
    graph->ResetWayPoints();
    ShowMoves(false);
    if (selected && selected != insect) selected->SetAdditive(false);
    insect->SetAdditive(true);
    selected = insect;
    ShowMoves(true);
}

// With false nothing is hidden: the call only marks the way points that cross the tracks of
// unfinished insects as blocked. With true it activates the way points the selected insect can
// step to. With its head on 97 and no tail, these are 96 and 92, unless blocked.
void MuseumMiniGame::ShowMoves(bool shown) {
    if (!shown) {
        for (InsectObj *insect : insects)
            if (!insect->finished) insect->BlockCrossings(true);
        return;
    }
    if (!selected) return;
    if (selected->tail) graph->ActivateNeighbours(selected->tail->index, true);
    // Runs after the tail's pass, so a way point next to both ends loses its tail mark and counts
    // as a head move.
    if (selected->head) graph->ActivateNeighbours(selected->head->index, false);
    // Head and tail are neighbours of each other, so the passes above have activated them too.
    // They are switched off again because the insect already stands there.
    if (selected->head) selected->head->SetActive(false);
    if (selected->tail) selected->tail->SetActive(false);
}

// Only remembers the target and starts the move through the timer; kEventMove does the work.
void MuseumMiniGame::OnWayPointClicked(WayPoint *point) {
    clicked = point;
    SetTimer(kEventMove, 0);
}

// Shows the button being pressed for 0.4 seconds and leaves the real reset to kEventResetDown,
// just after both fades have ended.
void MuseumMiniGame::OnResetPressed(ActionObj *) {
    if (selected) selected->SetAdditive(false);
    resetButton->FadeTo(0, 0.4f, kEaseLinear);
    if (AnimSprite *pressed = resetPressed.GetLive()) pressed->FadeTo(255, 0.35f, kEaseLinear);
    SetTimer(kEventResetDown, 0.41);
}

// Sets the heads back to the starts, then lets each insect fade out and return home by its own
// timer. ResetHome clears the tails and the finished flags.
void MuseumMiniGame::ResetInsects(float seconds) {
    for (InsectObj *insect : insects) {
        insect->SetHead(kInsects[insect->index].start);
        insect->SetMouseEnabled(true);
    }
    for (InsectObj *insect : insects)
        insect->ResetHome(seconds);
    graph->ResetWayPoints();
}

// Fades the insects out on the track, then kEventSkipShow shows them in their compartments,
// kEventSkipClose closes these, and kEventWon ends the game as a normal win would. Each delay is
// at least as long as the insects' fade before it.
void MuseumMiniGame::Skip() {
    MiniGameSceneBase::Skip();
    CompleteHintTask(this, kTaskSolved);
    SetInputLayer(1);
    for (InsectObj *insect : insects) {
        insect->SetHead(kInsects[insect->index].goal);
        insect->FadeWithStep(0, 0.6f);
    }
    SaveInsects();
    SetTimer(kEventSkipShow, 0.6);
}

// Holds the steps of a move, of the win, of skipping and of a reset. It is also called directly by
// UpdateTweens when a swing ends, and not only by timers.
void MuseumMiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    InsectObj *s = selected;
    switch (timerId) {
    case kEventWon:
        SetGameState(kStateSolved);
        CompleteHintTask(this, kTaskSolved);
        SaveInsects();
        for (int i = 0; i < kInsectCount; ++i)
            if (AnimSprite *closed = GetClosedPicture(i)) closed->OscillateAlpha(128, 255, 0.4f, 0);
        SetTimer(kEventLeave, 3.0);
        break;
    case kEventLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kEventMove: {
        WayPoint *t = clicked;
        if (!s || !t) break;
        LoopSfx(kMoveSound, kLoopFade);
        // A tail move needs a tail; before its first move an insect can only go forward from its
        // head.
        const bool back = t->tailSide && s->tail;
        WayPoint *p = nullptr;
        // The insect moves on by one edge and keeps the way point it turns on. With head 96 and
        // tail 97, a tail move to 92 makes 97 the head and 92 the tail; a head move to 95 makes 96
        // the tail.
        if (back) {
            p = s->tail;
            s->head = p;
            s->tail = t;
        } else {
            p = s->head;
            s->tail = p;
            s->head = t;
        }
        // The positions are read before anything moves: the body's place is the start of the
        // glide, and the step's distance from the pivot is the swing radius.
        const Vec2 pivot = PosOf(p), target = PosOf(t), q = PosOf(s->step), b = PosOf(s);
        s->pivot = pivot;
        const float d = Distance2D(pivot.x, pivot.y, q.x, q.y);
        s->radius = d;
        const float e = Distance2D(pivot.x, pivot.y, target.x, target.y);
        path->Clear();
        // Four control points for one curve segment. The body travels from its present place, the
        // second point, to the middle of the new edge, the third. The outer two only bend the
        // path: each lies on the line from the pivot through the step or the target, 2.5 times as
        // far out as that point.
        path->Add(Midpoint(pivot, PointTowards(pivot, q, -4 * d)));
        path->Add(b);
        path->Add(Midpoint(pivot, target));
        path->Add(Midpoint(pivot, PointTowards(pivot, target, -4 * e)));
        path->BuildSegment();
        const float h = HeadingDegrees(pivot, target);
        s->heading = h;
        // Chosen so that the step sprite always ends on the line from pivot to target. For a
        // heading of 30, facing and forward, the angle is -60, and the quarter turn added in
        // UpdateTweens gives 30. Facing and backward, it is 120, giving 210, which the negative
        // radius turns back to 30.
        s->swingTo = (s->facing != back) ? h - 90 : h + 90;
        s->backward = back;
        s->swingFrom = s->step->mRotation;
        s->duration = kPhaseSeconds;
        s->restart = true;
        s->swinging = true;
        // Deactivates every way point, so no second target can be clicked during the move.
        graph->ResetWayPoints();
        SetInputLayer(1);
        break;
    }
    case kEventSwingDone:
        if (!s) break;
        // UpdateTweens runs the glide from its next call on; restart makes it begin with a fresh
        // clock.
        s->gliding = true;
        s->restart = true;
        s->duration = kPhaseSeconds;
        break;
    case kEventGlideDone: {
        if (!s) break;
        // The facing changes with every move, and the next swing uses it to choose the side of its
        // quarter turn.
        s->facing = !s->facing;
        s->backward = false;
        FadeOutSfx(kMoveSound, kLoopFade);
        graph->ResetWayPoints();
        const InsectInfo &info = kInsects[s->index];
        const bool arrived =
            (s->head && s->head->index == info.goal) || (s->tail && s->tail->index == info.goal);
        // A normal step: the insect stays selected and its next moves are shown at once, with the
        // blocks worked out anew from the new positions.
        if (!arrived) {
            ShowMoves(false);
            ShowMoves(true);
            SetInputLayerDelayed(0, 0.2);
            SaveInsects();
            break;
        }
        // The step sprite is attached before the slide so that the body carries it along into the
        // compartment.
        s->AttachStep();
        s->SlideTo(kEaseLinear, 0.7f, info.finalPlace.x, info.finalPlace.y);
        s->RotateTo(info.finalAngle + info.rotationOffset, 0.7f, kEaseLinear);
        s->finished = true;
        // Lifts the insect's own blocks. ShowMoves skips finished insects, so it holds up the
        // others no longer.
        s->BlockCrossings(false);
        s->SetMouseEnabled(false);
        SetTimer(kEventClosed, 0.8);
        SaveInsects();
        break;
    }
    // Runs after the 0.7 second slide has ended. The picture of the closed compartment replaces
    // the insect, then either the win follows or input returns for the remaining insects.
    case kEventClosed:
        if (s) {
            s->FadeWithStep(0, 0.5f);
            PlaySfx("CH1-Museum-minigame-myzei/close_bug");
            ShowCompartment(s->index, true, 0.7f, 0.6f);
        }
        if (AreAllInsectsDone())
            SetTimer(kEventWon, 0.2);
        else
            SetInputLayerDelayed(0, 0.6);
        SaveInsects();
        selected = nullptr;
        clicked = nullptr;
        break;
    case kEventSkipShow:
        for (InsectObj *insect : insects) {
            const InsectInfo &info = kInsects[insect->index];
            insect->AttachStep();
            insect->SetPos(info.finalPlace.x, info.finalPlace.y);
            insect->SetRotation(info.finalAngle + info.rotationOffset);
            insect->FadeWithStep(255, 0.4f);
        }
        SetTimer(kEventSkipClose, 0.41);
        break;
    case kEventSkipClose:
        for (int i = 0; i < kInsectCount; ++i)
            ShowCompartment(i, true, 0.4f, 0.3f);
        for (InsectObj *insect : insects)
            insect->FadeWithStep(0, 0.2f);
        SetTimer(kEventWon, 0.41);
        break;
    case kEventResetDown:
        resetButton->FadeTo(255, 0.4f, kEaseLinear);
        if (AnimSprite *pressed = resetPressed.GetLive()) pressed->FadeTo(0, 0.3f, kEaseLinear);
        ResetInsects(0.15f);
        SetTimer(kEventResetDone, 0.51);
        break;
    // The insects fade out for 0.15 seconds and then turn and fade in for 0.3, so by 0.51 they are
    // at rest and the saved angles are the final ones.
    case kEventResetDone:
        SaveInsects();
        SetInputLayer(0);
        break;
    default:
        break;
    }
}

// The cast relies on the base class handing this same object back to the callback. The unnamed
// last parameter is not used.
MuseumMiniGame::ActionObj::ActionObj(void (MuseumMiniGame::*callback)(ActionObj *), MuseumMiniGame *game, int)
    : MiniGameActionObj(game, [game, callback](MiniGameActionObj *obj) {
          (game->*callback)(static_cast<ActionObj *>(obj));
      }) {
    Activate();
}

MuseumMiniGame::ApplyObj::ApplyObj(MuseumMiniGame *game) : MiniGameApplyObj(game, true), game(game) {}

void MuseumMiniGame::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (IsSingleLeftClick(button, clickCount)) game->OnItemUsed(this);
}

// Without a dot template the way point gets no image and layer 0 but keeps its place and its mouse
// handling. It starts inactive.
MuseumMiniGame::WayPoint::WayPoint(int index, MuseumMiniGame *game)
    : AnimSprite(game), game(game), index(index) {
    game->AddToRender(0, this);
    const AnimSprite *dot = game->GetDotTemplate();
    if (dot) SetStaticImage(dot->GetImageId());
    const Vec2 &p = kWayPoints[index];
    Setup(dot ? dot->mLayer : 0, p.x, p.y, 14, 18);
    SetMouseListener(this);
    SetMouseBlocking(true);
    SetActive(false);
}

// A blocked way point stays inactive even when on is true. Setting blocked later does not switch
// off a way point that is already active.
void MuseumMiniGame::WayPoint::SetActive(bool on) {
    active = on && !blocked;
    SetMouseEnabled(active);
    if (active)
        ColorTo(64, 255, 0, 255, 0.1f);
    else
        ColorTo(255, 255, 255, 255, 0.1f);
}

void MuseumMiniGame::WayPoint::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (IsSingleLeftClick(button, clickCount) && active) game->OnWayPointClicked(this);
}

void MuseumMiniGame::WayPoint::OnMouseEnter(BaseGameObj *) {
    if (active) SetAdditive(true);
}

// Clears the highlight without asking for active, because the way point may have been deactivated
// while the mouse was over it.
void MuseumMiniGame::WayPoint::OnMouseLeave(BaseGameObj *) {
    SetAdditive(false);
}

// Does nothing on a second call, so way points and edges are not doubled. All way points are made
// before the chains are read, because Connect ignores an index that has none.
void MuseumMiniGame::TrackGraph::Build() {
    if (!wayPoints.empty()) return;
    for (int i = 0; i < kWayPointCount; ++i)
        AddWayPoint(i);
    for (const std::vector<int> &chain : kChains)
        for (size_t i = 1; i < chain.size(); ++i)
            Connect(chain[i - 1], chain[i]);
}

void MuseumMiniGame::TrackGraph::AddWayPoint(int index) {
    wayPoints.push_back(new WayPoint(index, game));
}

MuseumMiniGame::WayPoint *MuseumMiniGame::TrackGraph::Get(int index) const {
    return index >= 0 && size_t(index) < wayPoints.size() ? wayPoints[size_t(index)] : nullptr;
}

// Enters the edge on both sides, so insects can walk it in either direction.
void MuseumMiniGame::TrackGraph::Connect(int a, int b) {
    WayPoint *pa = Get(a), *pb = Get(b);
    if (!pa || !pb) return;
    pa->neighbours.push_back(pb);
    pb->neighbours.push_back(pa);
}

// Fills the first free link, where -1 means free. There is room for two; a third crossing would
// replace the second.
void MuseumMiniGame::TrackGraph::AddCrossing(int index, int link) {
    WayPoint *point = Get(index);
    if (!point || !Get(link)) return;
    if (point->links[0] == -1)
        point->links[0] = link;
    else
        point->links[1] = link;
}

// Unused links of -1 find no way point and are ignored. The flag is a plain bool, not a count, so
// clearing it also clears a block that another insect has set; SelectInsect sets all blocks again.
void MuseumMiniGame::TrackGraph::SetCrossingsBlocked(int a, int b, bool blocked) {
    if (WayPoint *pa = Get(a)) pa->blocked = blocked;
    if (WayPoint *pb = Get(b)) pb->blocked = blocked;
}

// Marks which end of the insect would make the move; kEventMove reads the mark to choose between a
// head and a tail move.
void MuseumMiniGame::TrackGraph::ActivateNeighbours(int index, bool tailSide) {
    WayPoint *point = Get(index);
    if (!point) return;
    for (WayPoint *n : point->neighbours) {
        n->SetActive(true);
        n->tailSide = tailSide;
    }
}

void MuseumMiniGame::TrackGraph::ResetWayPoints() {
    for (WayPoint *point : wayPoints) {
        point->blocked = false; // first, so that SetActive is not held back by an old block
        point->SetActive(false);
        point->tailSide = false;
    }
}

// An insect is two sprites: this object is the body, which takes the clicks, and step is the
// second picture that swings ahead of it during a move.
MuseumMiniGame::InsectObj::InsectObj(int index, MuseumMiniGame *game)
    : AnimSprite(game), game(game), index(index) {
    step = new AnimSprite(game);
    game->AddToRender(0, step);
    game->AddToRender(0, this);
    SetMouseListener(this);
    SetMouseBlocking(true);
}

// An index without a way point leaves the earlier head in place.
void MuseumMiniGame::InsectObj::SetHead(int wayPoint) {
    if (WayPoint *point = game->GetTrackGraph().Get(wayPoint)) head = point;
}

void MuseumMiniGame::InsectObj::FadeWithStep(int alpha, float seconds) {
    FadeTo(alpha, seconds, kEaseLinear);
    step->FadeTo(alpha, seconds, kEaseLinear);
}

// A name with "_shag" goes to the step sprite, any other to the body. Only the step's record sets
// home, the place to which a reset returns both sprites.
BaseGameObj *MuseumMiniGame::InsectObj::ApplyRecord(const SceneObjectRecord &record) {
    AnimSprite *target = NameHas(record.id, "_shag") ? step : this;
    target->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    target->SetStaticImageNarrow(record.image);
    if (target == step) home = record.pos;
    return target;
}

void MuseumMiniGame::InsectObj::AttachStep() {
    step->AttachToParent(this, true, true, false, true, 0, 0);
}

void MuseumMiniGame::InsectObj::BlockCrossings(bool blocked) {
    TrackGraph &graph = game->GetTrackGraph();
    if (head) graph.SetCrossingsBlocked(head->links[0], head->links[1], blocked);
    if (tail) graph.SetCrossingsBlocked(tail->links[0], tail->links[1], blocked);
}

// Starts the way back; OnTimer finishes it after the fade-out. The compartment is opened before
// the finished flag is cleared, because that flag tells whether it was closed. Clearing the motion
// flags also stops a move in progress.
void MuseumMiniGame::InsectObj::ResetHome(float seconds) {
    FadeWithStep(0, seconds);
    if (finished) game->ShowCompartment(index, false, 0.6f, 0.7f);
    // A finished insect carried its step sprite into the compartment; on the track again, the step
    // sprite swings on its own.
    step->DetachFromParent();
    // The object's timer takes the delay first and the id second, the other way round from the
    // scene's SetTimer.
    SetTimer(seconds, 0);
    finished = swinging = gliding = restart = false;
    tail = nullptr;
    facing = true;
}

// Second half of ResetHome: with the insect faded out, both sprites jump home, turn to the
// starting angle and fade in again.
void MuseumMiniGame::InsectObj::OnTimer(int timerId) {
    if (timerId != 0) return;
    SetPos(home.x, home.y);
    step->SetPos(home.x, home.y);
    const float offset = kInsects[index].rotationOffset;
    RotateTo(offset, kPhaseSeconds, kEaseLinear);
    step->RotateTo(offset, kPhaseSeconds, kEaseLinear);
    FadeWithStep(255, kPhaseSeconds);
}

// Advances the move by one frame: first the swing of the step sprite, then the glide of the body.
// An insect at rest leaves early, so its clock stands still.
void MuseumMiniGame::InsectObj::UpdateTweens(float ticks) {
    AnimSprite::UpdateTweens(ticks);
    if (swinging) {
        // The clock still holds the time of the phase before; without this reset the new phase
        // would end in its first frame.
        if (restart) {
            clock = 0;
            restart = false;
        }
        if (clock >= duration) {
            clock = duration;
            swinging = false;
            // Called directly, so the glide is ready for the next frame. The call also sets
            // duration again, and t below comes out as 1 only because both phases have the same
            // length; different lengths would leave the step sprite off its end position.
            game->OnTimer(kEventSwingDone);
        }
        const float t = duration > 0 ? clock / duration : 1;
        swingAngle = EaseInterpolate(kEaseLinear, swingFrom, swingTo, t);
        // A quarter turn in radians, to one side or the other, between the sprite's own angle and
        // the direction from the pivot to the sprite.
        const float beta = facing ? 1.5708f : -1.5708f;
        // A negative radius puts the sprite on the opposite side of the pivot, which suits a tail
        // move, where swingTo is half a turn away from the forward case.
        const float rho = backward ? -radius : radius;
        const float theta = swingAngle * 3.141592653589793f / 180.0f;
        step->SetPos(pivot.x + rho * std::cos(theta + beta), pivot.y + rho * std::sin(theta + beta));
        step->SetRotation(swingAngle);
    } else if (gliding) {
        if (restart) {
            clock = 0;
            swingFrom = mRotation;
            swingTo = step->mRotation;
            restart = false;
        }
        if (clock >= duration) {
            clock = duration;
            gliding = false;
            // Ends the move through a timer, so kEventGlideDone runs outside this update.
            game->SetTimer(kEventGlideDone, 0.01);
            return;
        }
        // Cannot divide by zero: with a duration of 0 the test above has already ended the glide.
        const float t = clock / duration;
        pathPoint = game->GetPath().Evaluate(EaseInterpolate(kEaseLinear, 0, 1, t));
        SetPos(pathPoint.x, pathPoint.y);
        SetRotation(EaseInterpolate(kEaseLinear, swingFrom, heading + 90, t));
    } else {
        return;
    }
    // One tick counts as 0.01, so a phase of 0.3 lasts about 30 ticks.
    clock += ticks * 0.01f;
}

void MuseumMiniGame::InsectObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (IsSingleLeftClick(button, clickCount)) game->SelectInsect(this);
}

void MuseumMiniGame::CatmullRomPath::Clear() {
    points.clear();
    segment = 0;
}

// Uses the first four points only. With fewer the old coefficients remain, so Evaluate would still
// follow the curve before.
void MuseumMiniGame::CatmullRomPath::BuildSegment() {
    segment = 0;
    if (points.size() < 4) return;
    xs = CatmullRomCoefficients(points[0].x, points[1].x, points[2].x, points[3].x);
    ys = CatmullRomCoefficients(points[0].y, points[1].y, points[2].y, points[3].y);
}

// Evaluates both cubics in Horner form; t is expected from 0, the body's old place, to 1, the
// middle of the new edge.
Vec2 MuseumMiniGame::CatmullRomPath::Evaluate(float t) const {
    return {((xs[0] * t + xs[1]) * t + xs[2]) * t + xs[3], ((ys[0] * t + ys[1]) * t + ys[2]) * t + ys[3]};
}

} // namespace Mire
