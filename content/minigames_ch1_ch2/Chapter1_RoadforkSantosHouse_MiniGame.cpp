/*
 * Runs a number puzzle: ten chips in two groups trade places until nine lines of numbers each add
 * up to 12. The scene builder fills in chips the constructor has already made, and Init then
 * attaches their parts and scrambles, restores or leaves according to the game state. The player
 * first has to use an inventory item, after which clicks pair up chips of one group and timers
 * carry each move to its end. The scene judges and saves the layout after a move, and a solved
 * layout turns two gears and leaves. Chip places, kept in scene variables, are all that is stored
 * of the layout.
 */
#include "content/minigames_ch1_ch2/Chapter1_RoadforkSantosHouse_MiniGame.h"

#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/LightMap.h"
#include "objects/SceneObjectRecord.h"
#include "objects/Text.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kPlate[] = "CH1-Roadfork-MG-house-Santosa_bym615_f";
const char kCover[] = "CH1-Roadfork-MG-house-Santosa_detal1_f";
const char kPlatePart[] = "CH1-Roadfork-MG-house-Santosa_detal2_f";
const char kLeftGear[] = "CH1-Roadfork-MG-house-Santosa_shesterlev_a";
const char kRightGear[] = "CH1-Roadfork-MG-house-Santosa_shesterprav_a";

const wchar_t kPlateItem[] = L"CH2-615-NUMBER";
const wchar_t kPlatePlaced[] = L"IS_615_SANTOS_HOUSE_MG_PLACED";

// Play runs through these values in the order 2, 0, 1: waiting for the plate, in play, solved.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;
constexpr int kTaskPutPlate = 148, kTaskComplete = 149;

// Scene events.
constexpr int kEventOpen = 0, kEventSwapDone = 1, kEventLeave = 3;
// Chip events: the three steps of a move, and the selection lights going out.
constexpr int kChipFadeFace = 0, kChipFadeBack = 1, kChipArrive = 2, kChipSelectionOff = 3;

// A move is three steps: face out, back out, then both in at the new spot. That makes 0.9 s, which
// has to stay below the 1.2 s that kEventSwapDone and Skip wait; a step of 0.4 s would already use
// up the whole margin.
constexpr float kStepSeconds = 0.3f;
constexpr float kSwapSeconds = 3 * kStepSeconds;
// Parking spot for selection lights that mark no chip.
constexpr Vec2 kAway{-1000, -1000};

// The number each chip carries when solved, by chip index. The first four form the upper group and
// the other six the lower one. No number occurs twice within a group, though 2, 3, 4 and 7 occur
// in both.
constexpr int kOwnNumbers[Chapter1_RoadforkSantosHouse_MiniGame::kChipCount] = {3, 7, 2, 4, 2, 3, 7, 4, 8, 0};
constexpr int kUpperChips = 4;

// The lines: three chips, or two chips and a fixed number (the third entry -1), adding up to 12.
struct Line {
    int a, b, c, fixed;
};
constexpr Line kLines[Chapter1_RoadforkSantosHouse_MiniGame::kLineCount] = {
    {0, 1, 2, 0},  {3, 0, -1, 5}, {3, 1, -1, 1}, {3, 2, -1, 6}, {4, 5, 6, 0},
    {7, 4, -1, 6}, {8, 5, -1, 1}, {7, 8, 9, 0},  {9, 6, -1, 5}};
constexpr int kLineSum = 12;

// The first visit's scramble of the solved layout, as pairs of chip indices.
constexpr int kScramble[][2] = {{3, 0}, {2, 1}, {1, 1}, {7, 4}, {6, 9},
                                {5, 8}, {4, 6}, {6, 4}, {9, 8}, {9, 4}};

// Three digits with leading zeros: chip 7 is stored under "Obj-007".
std::wstring ChipKey(int index) {
    return FormatString(L"Obj-%03d", index);
}

bool NameHas(const std::string &id, const char *part) {
    return id.find(part) != std::string::npos;
}

} // namespace

Chapter1_RoadforkSantosHouse_MiniGame::Chapter1_RoadforkSantosHouse_MiniGame(QuibApp *app,
                                                                             const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {
    // Chips exist before any record is read, because CreateObject only looks them up and fills
    // them in. Each one's position in the vector equals its index, which lets the scramble and the
    // lines address chips directly.
    for (int i = 0; i < kChipCount; ++i)
        chips.push_back(new Fishka(kOwnNumbers[i], this, i, i < kUpperChips));
}

BaseGameObj *Chapter1_RoadforkSantosHouse_MiniGame::CreateObject(const std::string &id,
                                                                 const SceneObjectRecord &record) {
    // Records are told apart by parts of their names. A chip number that matches no chip falls
    // through to the base class at the end.
    if (NameHas(id, "_kn")) {
        if (Fishka *chip = FindChip(GetNumberFromNameEnd(id, 3))) return chip->ApplyRecord(record, false);
    } else if (NameHas(id, "_back-")) {
        if (Fishka *chip = FindChip(GetNumberFromNameEnd(id, 3))) return chip->ApplyRecord(record, true);
    } else if (NameHas(id, "_verno_lm")) {
        // One record serves as the pattern for ten lights, one per chip. Only the first can be
        // returned; the others are reached through their chips.
        for (Fishka *chip : chips)
            chip->CreateLight(record);
        return chips[0]->light;
    } else if (NameHas(id, "viborknopup_lm") || NameHas(id, "viborknopdown_lm")) {
        const int first = NameHas(id, "viborknopup_lm") ? 0 : 2;
        // Two lights come from the one record because two chips of a group can be marked at once.
        // Slots 0 and 1 belong to the upper group, 2 and 3 to the lower.
        selectionLights[first] = CreateLightMapFromDesc(this, record);
        selectionLights[first + 1] = CreateLightMapFromDesc(this, record);
        return selectionLights[first];
    } else if (NameHas(id, "_svet")) {
        const int k = GetNumberFromNameEnd(id, 4);
        if (k < kLineCount) return lineLights[k] = CreateLightMapFromDesc(this, record);
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

void Chapter1_RoadforkSantosHouse_MiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/apteka_entrance.ogg", true);
    if (TextML *tip = GetTipText()) tip->SetTextKey(L"CH1-roadfork_santos_house-minigame");
    plate = FindAnimSprite(kPlate);
    cover = FindAnimSprite(kCover);
    leftGear = FindAnimSprite(kLeftGear);
    rightGear = FindAnimSprite(kRightGear);
    // Has to come before the scramble and LoadChips: those move only the chip itself, and its back
    // and light come along because they are attached by then.
    for (Fishka *chip : chips)
        chip->AttachParts();
    for (SceneLightMap *light : selectionLights)
        if (light) light->SetPos(kAway.x, kAway.y);

    switch (GetGameState()) {
    case kStateNotStarted:
        if (AnimSprite *c = cover.GetLive()) c->SetAlpha(255);
        if (AnimSprite *p = plate.GetLive()) p->SetAlpha(0);
        if (BaseGameObj *part = FindObject(kPlatePart)) part->SetAlpha(0);
        // A time of -1 swaps at once, without animation. The pairs stay within a group and leave
        // no chip at home: chips 0 to 3 end at places 3, 2, 1, 0 and chips 4 to 9 at 5, 8, 9, 4,
        // 6, 7. The pair {1, 1} changes nothing, and {6, 4} undoes {4, 6}.
        for (const auto &pair : kScramble)
            chips[pair[0]]->SwapWith(chips[pair[1]], -1);
        for (Fishka *chip : chips)
            if (chip->light) chip->light->SetLit(false, 0);
        for (SceneLightMap *light : lineLights)
            if (light) light->SetLit(false, 0);
        new ApplyObj(this);
        // Saved even before the first move: a player who puts the plate in and leaves without
        // swapping comes back through LoadChips, which would otherwise read the default place 0
        // for every chip.
        SaveChips();
        break;
    case kStateInPlay:
        LoadChips();
        RefreshLights();
        // The solved chips are saved before the state: a game left in that gap opens now.
        if (IsSolved()) {
            SetInputLayer(1);
            SetTimer(kEventOpen, 0.6);
        }
        break;
    case kStateSolved:
        SetInputLayer(1);
        LoadChips();
        // Already solved, so the visit only shows the final layout briefly and leaves.
        SetTimer(kEventLeave, 0.2);
        break;
    default:
        break;
    }
}

void Chapter1_RoadforkSantosHouse_MiniGame::OnItemUsed(ApplyObj *spot) {
    InventoryPanelBase *panel = GetInventoryPanel();
    // A missing panel counts as an empty hand, so the two branches that use the panel are reached
    // only when there is one.
    const std::wstring held = panel ? panel->GetHeldItemId() : L"NOTHING";
    if (held == kPlateItem) {
        SetGameVarInt(kPlatePlaced, 1);
        PlaySfx("Chapter1-roadfork/insert_paper");
        CompleteHintTask(this, kTaskPutPlate);
        panel->RemoveHeldItem();
        if (AnimSprite *p = plate.GetLive()) p->FadeTo(255, 0.5f, 0);
        if (BaseGameObj *part = FindObject(kPlatePart)) part->FadeTo(255, 0.5f, 0);
        RefreshLights();
        SetGameState(kStateInPlay);
        // Comes last because this call runs inside the spot's own mouse handler.
        spot->Destroy();
    } else if (held == L"NOTHING") {
        HoMsg::ShowWrongItemRemark(L"bb_there_is_an_item_missing_here", 0);
    } else {
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
        panel->MarkClickHandled(); // the item stays in the hand
    }
}

// The first click marks a chip and a second on the same chip unmarks it. A second click on another
// chip of the same group starts the swap, while one in the other group only drops the first mark;
// the chip just clicked isn't selected.
void Chapter1_RoadforkSantosHouse_MiniGame::OnChipClicked(Fishka *chip) {
    if (!firstSelected) {
        chip->ShowSelection(true);
        firstSelected = chip;
        PlaySfx("Chapter1-roadfork/click_number");
    } else if (chip == firstSelected) {
        chip->ShowSelection(false);
        firstSelected = nullptr;
    } else if (chip->upperGroup == firstSelected->upperGroup) {
        chip->ShowSelection(true);
        secondSelected = chip;
        // Input stays raised until kEventSwapDone, which lowers it again only if the puzzle isn't
        // solved yet.
        SetInputLayer(1);
        firstSelected->SwapWith(chip, kSwapSeconds);
        SetTimer(kEventSwapDone, 1.2);
    } else {
        firstSelected->ShowSelection(false);
        firstSelected = nullptr;
    }
}

void Chapter1_RoadforkSantosHouse_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kEventOpen:
        // The state is set before the gears turn, so a visit broken off during the animation still
        // counts as solved. The turn takes 2 s and the scene leaves after 3 s.
        SetGameState(kStateSolved);
        CompleteHintTask(this, kTaskComplete);
        if (AnimSprite *gear = rightGear.GetLive()) gear->RotateTo(180, 2.0f, 0);
        if (AnimSprite *gear = leftGear.GetLive()) gear->RotateTo(-180, 2.0f, 0);
        PlaySfx("Chapter1-roadfork/open_mechanism");
        SetTimer(kEventLeave, 3.0);
        break;
    case kEventSwapDone:
        RefreshLights();
        SaveChips();
        if (firstSelected) firstSelected->ShowSelection(false);
        if (secondSelected) secondSelected->ShowSelection(false);
        // Cleared only after ShowSelection(false) has handed both lights back, so the next click
        // starts a fresh pair.
        firstSelected = secondSelected = nullptr;
        if (IsSolved())
            SetTimer(kEventOpen, 0.6);
        else
            SetInputLayer(0);
        break;
    case kEventLeave:
        LeaveThroughBackCatcher(this);
        break;
    default:
        break;
    }
}

void Chapter1_RoadforkSantosHouse_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    for (Fishka *chip : chips)
        chip->GoHome();
    // GoHome changes places and numbers at once and only the pictures lag behind, so the solved
    // layout can be saved right away. The 1.2 s covers the 0.9 s move.
    SaveChips();
    SetTimer(kEventOpen, 1.2);
}

void Chapter1_RoadforkSantosHouse_MiniGame::RefreshLights() {
    for (Fishka *chip : chips)
        if (chip->light) chip->light->SetLit(chip->IsOnOwnPlace(), 0.5f);
    for (int k = 0; k < kLineCount; ++k)
        if (lineLights[k]) lineLights[k]->SetLit(LineHolds(k), 0.5f);
    for (SceneLightMap *light : selectionLights)
        if (light) light->SetPos(kAway.x, kAway.y);
}

// Gathers the numbers the chips currently hold, in index order, and leaves the sum to
// LineHoldsFor.
bool Chapter1_RoadforkSantosHouse_MiniGame::LineHolds(int line) const {
    if (chips.size() < size_t(kChipCount)) return false;
    std::array<int, kChipCount> numbers{};
    for (int k = 0; k < kChipCount; ++k)
        numbers[size_t(k)] = chips[size_t(k)]->number;
    return LineHoldsFor(line, numbers);
}

bool Chapter1_RoadforkSantosHouse_MiniGame::LineHoldsFor(int line, const std::array<int, kChipCount> &numbers) {
    if (line < 0 || line >= kLineCount) return false;
    const Line &l = kLines[line];
    const int third = l.c >= 0 ? numbers[size_t(l.c)] : l.fixed;
    return numbers[size_t(l.a)] + numbers[size_t(l.b)] + third == kLineSum;
}

// Judged by sums, not by chips being home. The upper group has one solution, but the lower has
// two: chips 4 to 9 holding 2, 3, 7, 4, 8, 0 or 4, 8, 0, 2, 3, 7. Requiring every chip at its own
// index would reject the second.
bool Chapter1_RoadforkSantosHouse_MiniGame::IsSolved() const {
    for (int k = 0; k < kLineCount; ++k)
        if (!LineHolds(k)) return false;
    return true;
}

void Chapter1_RoadforkSantosHouse_MiniGame::SaveChips() {
    for (Fishka *chip : chips)
        chip->Save();
}

void Chapter1_RoadforkSantosHouse_MiniGame::LoadChips() {
    for (Fishka *chip : chips)
        chip->Load();
}

Chapter1_RoadforkSantosHouse_MiniGame::Fishka *
Chapter1_RoadforkSantosHouse_MiniGame::FindChip(int index) const {
    for (Fishka *chip : chips)
        if (chip->index == index) return chip;
    return nullptr;
}

// A light counts as taken while some chip's selectionLight points to it; no separate list is kept.
// Returns null when both lights of the group are in use or were never created.
SceneLightMap *Chapter1_RoadforkSantosHouse_MiniGame::TakeSelectionLight(const Fishka *chip) const {
    // The upper group's chips are marked by the two lights of the "up" record, the lower group's by the
    // two of the "down" record.
    const int first = chip->upperGroup ? 0 : 2;
    for (int i = first; i < first + 2; ++i) {
        SceneLightMap *light = selectionLights[i];
        if (!light) continue;
        bool taken = false;
        for (const Fishka *other : chips)
            taken = taken || other->selectionLight == light;
        if (!taken) return light;
    }
    return nullptr;
}

void Chapter1_RoadforkSantosHouse_MiniGame::SwitchOffSelectionLights(float seconds) {
    for (SceneLightMap *light : selectionLights)
        if (light) light->SetLit(false, seconds);
}

Chapter1_RoadforkSantosHouse_MiniGame::Fishka::Fishka(int ownNumber,
                                                      Chapter1_RoadforkSantosHouse_MiniGame *game, int index,
                                                      bool upperGroup)
    : AnimSprite(game), index(index), place(index), number(ownNumber), ownNumber(ownNumber),
      upperGroup(upperGroup), game(game) {
    game->AddToRender(0, this);
    SetMouseListener(this);
    SetMouseBlocking(true);
    back = new AnimSprite(game);
    game->AddToRender(0, back);
}

BaseGameObj *Chapter1_RoadforkSantosHouse_MiniGame::Fishka::ApplyRecord(const SceneObjectRecord &record,
                                                                        bool isBack) {
    AnimSprite *target = isBack ? back : this;
    target->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    target->SetStaticImageNarrow(record.image);
    // Only the face's record sets home, the spot that GoHome returns to and that Load uses for
    // whichever chip stands there.
    if (!isBack) home = record.pos;
    return target;
}

void Chapter1_RoadforkSantosHouse_MiniGame::Fishka::CreateLight(const SceneObjectRecord &record) {
    light = CreateLightMapFromDesc(mScene, record);
}

void Chapter1_RoadforkSantosHouse_MiniGame::Fishka::AttachParts() {
    // Mirroring and visibility follow the chip; rotation and colour don't, so the face fades alone.
    if (back) {
        // The back keeps its offset from the face, so both must already have their record
        // positions when this runs.
        const Vec2 local = SceneToLocal(back->mX, back->mY);
        back->AttachToParent(this, false, true, false, true, local.x, local.y);
    }
    if (light) {
        light->SetPos(mX, mY);
        light->AttachToParent(this, false, true, false, true, 0, 0);
    }
}

// Place and number are exchanged at once, in both modes, so number remains the ownNumber of the
// chip whose home is at place. The pictures follow immediately, or in timed steps when seconds is
// positive; its size doesn't set the speed, which comes from kStepSeconds.
void Chapter1_RoadforkSantosHouse_MiniGame::Fishka::SwapWith(Fishka *other, float seconds) {
    std::swap(place, other->place);
    std::swap(number, other->number);
    if (seconds > 0) {
        PlaySfx("Chapter1-roadfork/change_number");
        // One timer for the pair is enough, as the event dims all the selection lights. They fade
        // from 0.5 s to 1.0 s, before kEventSwapDone parks them at 1.2 s.
        other->SetTimer(0.5, kChipSelectionOff);
        // Both targets are noted before either chip moves; read later, one chip could get the
        // other's new position.
        moveTarget = Vec2{other->mX, other->mY};
        other->moveTarget = Vec2{mX, mY};
        other->OnTimer(kChipFadeFace);
        OnTimer(kChipFadeFace);
        return;
    }
    const Vec2 mine{mX, mY}, theirs{other->mX, other->mY};
    other->SetPos(mine.x, mine.y);
    SetPos(theirs.x, theirs.y);
}

// A chip already in place is skipped, so it doesn't fade out and in for nothing.
void Chapter1_RoadforkSantosHouse_MiniGame::Fishka::GoHome() {
    if (IsOnOwnPlace()) return;
    place = index;
    number = ownNumber;
    moveTarget = home;
    OnTimer(kChipFadeFace);
}

void Chapter1_RoadforkSantosHouse_MiniGame::Fishka::ShowSelection(bool show) {
    if (show) {
        if (selectionLight) return;
        selectionLight = game->TakeSelectionLight(this);
        // With no free light the chip simply goes unmarked; the selection itself is kept by the
        // scene.
        if (!selectionLight) return;
        selectionLight->SetPos(mX, mY);
        selectionLight->Resume();
        return;
    }
    if (!selectionLight) return;
    selectionLight->Pause();
    selectionLight->SetPos(kAway.x, kAway.y);
    // Dropping the pointer is what makes the light available to TakeSelectionLight again.
    selectionLight = nullptr;
}

void Chapter1_RoadforkSantosHouse_MiniGame::Fishka::Save() {
    SetSceneVarInt(ChipKey(index), place);
}

// Rebuilds position and number from the stored place alone. A chip 0 stored at place 3 goes to
// chip 3's home and holds 4. For a place no chip has, position and number stay as they were.
void Chapter1_RoadforkSantosHouse_MiniGame::Fishka::Load() {
    place = GetSceneVarInt(ChipKey(index), 0);
    Fishka *owner = game->FindChip(place);
    if (!owner) return;
    SetPos(owner->home.x, owner->home.y);
    number = owner->ownNumber;
}

void Chapter1_RoadforkSantosHouse_MiniGame::Fishka::OnTimer(int timerId) {
    switch (timerId) {
    case kChipFadeFace:
        FadeTo(0, kStepSeconds, 0);
        // A chip's timer takes the seconds first and the event second, the reverse of the scene's
        // SetTimer calls above.
        SetTimer(kStepSeconds, kChipFadeBack);
        break;
    case kChipFadeBack:
        if (back) back->FadeTo(0, kStepSeconds, 0);
        SetTimer(kStepSeconds, kChipArrive);
        break;
    case kChipArrive:
        // The jump happens while face and back are both faded out, so the chip is not seen
        // crossing the plate.
        SetPos(moveTarget.x, moveTarget.y);
        if (back) back->FadeTo(255, kStepSeconds, 0);
        FadeTo(255, kStepSeconds, 0);
        break;
    case kChipSelectionOff:
        game->SwitchOffSelectionLights(0.5f);
        break;
    default:
        break;
    }
}

void Chapter1_RoadforkSantosHouse_MiniGame::Fishka::OnMouseDown(BaseGameObj *, float, float, int button,
                                                                int clickCount) {
    if (IsSingleLeftClick(button, clickCount)) game->OnChipClicked(this);
}

Chapter1_RoadforkSantosHouse_MiniGame::ApplyObj::ApplyObj(Chapter1_RoadforkSantosHouse_MiniGame *game)
    : MiniGameApplyObj(game, false), game(game) {}

void Chapter1_RoadforkSantosHouse_MiniGame::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button,
                                                                  int clickCount) {
    if (IsSingleLeftClick(button, clickCount)) game->OnItemUsed(this);
}

} // namespace Mire
