/*
 * Runs a puzzle in which blue and pink butterflies trade ends by moving along paths between
 * positions. Each node's type is the real state of the board, and SetType makes picture, lamp and
 * bolt follow it. Clicking a butterfly marks the empty neighbours, clicking a marker starts
 * MoveTo, and the node's timer then changes the types, saves them and tests for the solution.
 * Resets and skips fly only the pictures and leave the rest to a scene timer. Input sits on layer
 * 1 during these animations, and Init wires lamps, paths and bolts before it restores a saved
 * board.
 */
#include "content/minigames_ch3_bonus/Chapter3_Seafront_Butterflies_MiniGame.h"

#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <cmath>

namespace Mire {

namespace {

using Game = Chapter3_Seafront_Butterflies_MiniGame;

constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;
// Scene timer ids, handled in Game::OnTimer. kTimerFinish serves both a solved board and a skip,
// so both end in FinishGame.
constexpr int kTimerLeave = 1, kTimerResetDone = 2, kTimerFinish = 3;
// Timer ids of a single node. They overlap the scene's numbers (kTimerLeave and kNodeRefused are
// both 1) without clashing, because nodes and scene each have their own OnTimer.
constexpr int kNodeArrived = 0, kNodeRefused = 1, kNodeFlightHalf = 2;
constexpr int kHintBlue = 255, kHintPink = 256, kHintSolved = 257;
constexpr int kReplaySlot = 3;
constexpr float kLayoutFlight = 2.0f;

const char kSelecter[] = "IMAGE_CH3-Seafront-ButterfliesMG_selecter";
const wchar_t kTakePink[] = L"IS_TAKE_PINK_BATERBLY";
const wchar_t kTakeBlue[] = L"IS_TAKE_BLUE_BATERBLY";

// The paths, in the order the neighbour lists are filled (the order in which target markers appear).
const int kPaths[][2] = {{8, 3},  {9, 3},  {9, 7}, {10, 7}, {11, 1}, {12, 1}, {12, 5}, {13, 5},
                         {1, 11}, {1, 12}, {1, 2}, {1, 4},  {2, 1},  {2, 3},  {3, 8},  {3, 9},
                         {3, 2},  {3, 4},  {4, 1}, {4, 3},  {4, 5},  {4, 7},  {5, 12}, {5, 13},
                         {5, 4},  {5, 6},  {6, 5}, {6, 7},  {7, 4},  {7, 6},  {7, 9},  {7, 10}};

// The end positions: lamp and bolt, the type that lights the lamp, and how far the bolt slides then.
const struct {
    int position;
    const char *lamp;
    int type;
    const char *bolt;
    float offsetX;
} kEnds[] = {
    {8, "CH3-Seafront-ButterfliesMG_lamp-right_1", Game::kPink, "CH3-Seafront-ButterfliesMG_bolt-right_1",
     100},
    {9, "CH3-Seafront-ButterfliesMG_lamp-right_2", Game::kPink, "CH3-Seafront-ButterfliesMG_bolt-right_2",
     100},
    {10, "CH3-Seafront-ButterfliesMG_lamp-right_3", Game::kPink, "CH3-Seafront-ButterfliesMG_bolt-right_3",
     100},
    {11, "CH3-Seafront-ButterfliesMG_lamp-left_1", Game::kBlue, "CH3-Seafront-ButterfliesMG_bolt-left_1",
     -100},
    {12, "CH3-Seafront-ButterfliesMG_lamp-left_2", Game::kBlue, "CH3-Seafront-ButterfliesMG_bolt-left_2",
     -100},
    {13, "CH3-Seafront-ButterfliesMG_lamp-left_3", Game::kBlue, "CH3-Seafront-ButterfliesMG_bolt-left_3",
     -100},
};

Sprite *MakeSprite(QuibScene *scene, int layer, float x, float y, float width, float height) {
    auto *sprite = new Sprite(scene);
    sprite->Setup(layer, x, y, width, height);
    scene->AddToRender(0, sprite);
    return sprite;
}

} // namespace

// ---- BaterflyNode

Game::BaterflyNode::BaterflyNode(Game *owner, const std::string &id, const SceneObjectRecord &record)
    : BaseGameObj(owner), game(owner), index(GetIndexFromNameEndN(id, 2, 2) + 1) {
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    SetName(id);
    owner->AddToRender(0, this);
    // The three pictures share the node's position and start unseen. Ring and marker are hidden by
    // alpha instead of visibility, because Select and ShowTarget bring them in with fades.
    butterfly = MakeSprite(owner, record.layer, mX, mY, 150, 182);
    butterfly->SetVisible(false);
    ring = MakeSprite(owner, record.layer + 1, mX, mY, ringSize.x, ringSize.y);
    ring->SetImageNarrow(kSelecter);
    ring->SetAlpha(0);
    marker = MakeSprite(owner, record.layer + 1, mX, mY, 50, 50);
    marker->SetImageNarrow(kSelecter);
    marker->SetAlpha(0);
}

Game::BaterflyNode::~BaterflyNode() = default;

// Sets what the position holds and brings picture, mouse input, lamp and bolt into line with it.
// Calling it again with the same colour is normal, as when a board is restored: size, place and
// alpha are simply written afresh.
void Game::BaterflyNode::SetType(int newType, float seconds) {
    type = newType;
    if (type == kBlue || type == kPink) {
        butterfly->SetVisible(true);
        butterfly->SetAlpha(255);
        if (type == kBlue)
            butterfly->SetSize(150, 182);
        else
            butterfly->SetSize(158, 180);
        // After a flight the picture may lie over another node, so it has to come home before it
        // can stand for this node's butterfly.
        butterfly->SetPos(mX, mY);
        butterfly->SetImageNarrow(type == kBlue ? "IMAGE_CH3-Seafront-ButterfliesMG_butterfly-blue"
                                                : "IMAGE_CH3-Seafront-ButterfliesMG_butterfly-rose");
        butterfly->SetMouseListener(this);
        butterfly->SetMouseBlocking(true);
    } else if (type == kEmpty) {
        butterfly->SetVisible(false);
        butterfly->SetMouseListener(ObjMouseListener::GetNullListener());
        butterfly->SetMouseEnabled(false);
        FadeLinear(ring, 0, seconds);
    }
    // Init gives lamps to the end positions only, so for the inner ones the work is done here.
    if (!lamp) return;
    const bool lit = type == lampType;
    FadeLinear(lamp, lit ? 255 : 0, 0.3f);
    if (!bolt) return;
    // Both goals are worked out from boltHome, so repeated calls do not add up: a right-hand bolt
    // goes to home x + 100 when pink arrives and back to home x when it leaves.
    const Vec2 to = lit ? Vec2{boltHome.x + boltOffset.x, boltHome.y + boltOffset.y} : boltHome;
    bolt->SlideTo(kEaseLinear, 1.0f, to.x, to.y);
    PlaySfx("CH3-Seafront/planka_move");
}

// Fades the lamp out without looking at the type already held, so the lamp has to be attached
// before the position gets its butterfly.
void Game::BaterflyNode::SetLamp(Sprite *newLamp, int litBy) {
    lamp = newLamp;
    lampType = litBy;
    FadeLinear(lamp, 0, 0.3f);
}

// The bolt's place at this moment becomes its home, so this must run before anything has slid it.
void Game::BaterflyNode::SetBolt(Sprite *newBolt, float offsetX, float offsetY) {
    bolt = newBolt;
    if (bolt) boltHome = {bolt->mX, bolt->mY};
    boltOffset = {offsetX, offsetY};
}

// Marks the node and works out its possible moves. Empty neighbours become targets, and each is
// judged by its own neighbours: with a blue butterfly selected on 9, a pink one on 4 touches both
// 3 and 7, so both markers turn red.
void Game::BaterflyNode::Select() {
    FadeLinear(ring, 255, 0.3f);
    // Passing the ring's current alpha back in sets the colour alone and leaves the fade just
    // begun to run on.
    ring->SetColor(0, 255, 0, ring->mAlpha);
    selected = pulsing = true;
    for (BaterflyNode *n : neighbours)
        if (n->type == kEmpty) n->ShowTarget(!n->HasNeighbourOfType(OtherType(type)));
}

void Game::BaterflyNode::Deselect() {
    FadeLinear(ring, 0, 0.3f);
    selected = pulsing = false;
}

// A red marker can be clicked as well; safe is kept so that OnMouseDown can turn such a click into
// a refused move.
void Game::BaterflyNode::ShowTarget(bool isSafe) {
    FadeLinear(marker, 255, 0.3f);
    marker->SetMouseListener(this);
    marker->SetMouseBlocking(true);
    safe = isSafe;
    if (safe)
        marker->SetColor(0, 255, 0, marker->mAlpha);
    else
        marker->SetColor(255, 0, 0, marker->mAlpha);
}

void Game::BaterflyNode::HideTarget() {
    FadeLinear(marker, 0, 0.3f);
    marker->SetMouseEnabled(false);
}

bool Game::BaterflyNode::HasNeighbourOfType(int wanted) const {
    for (const BaterflyNode *n : neighbours)
        if (n->type == wanted) return true;
    return false;
}

int Game::BaterflyNode::OtherType(int t) {
    return t == kBlue ? kPink : t == kPink ? kBlue : kEmpty;
}

// A position missing from the layout is nobody's home, so a butterfly on an inner node gives
// false.
bool Game::BaterflyNode::IsAtHome(const Layout &layout) const {
    const auto it = layout.find(index);
    return it != layout.end() && it->second == type;
}

// Slides only the picture. The types stay as they are until the timer fires after the same second,
// when OnTimer either hands the butterfly over or sends it back.
void Game::BaterflyNode::MoveTo(BaterflyNode *target, bool refused) {
    PlaySfx("CH3-Seafront/move_butterfly");
    game->SetInputLayer(1);
    moveTarget = target;
    butterfly->SlideTo(kEaseSineOut, 1.0f, target->mX, target->mY);
    // A node's SetTimer takes the delay first and the id second, the reverse of the scene's
    // SetTimer.
    SetTimer(1.0, refused ? kNodeRefused : kNodeArrived);
    game->ClearSelection();
}

// Flies in two straight legs of half the time each; kNodeFlightHalf starts the second. A blue
// picture of 150 by 182 grows to 195 by about 237 at the midpoint and then shrinks back.
// normalSize is read from the picture as it stands, so a flight must begin with the picture at
// rest.
void Game::BaterflyNode::FlyTo(BaterflyNode *target, float seconds) {
    if (type == kEmpty) return;
    flightTarget = {target->mX, target->mY};
    flightSeconds = seconds;
    normalSize = {butterfly->mWidth, butterfly->mHeight};
    butterfly->SlideTo(kEaseLinear, seconds / 2, (mX + target->mX) / 2, (mY + target->mY) / 2);
    butterfly->SizeTo(seconds / 2, kEaseLinear, 1.3f * normalSize.x, 1.3f * normalSize.y);
    SetTimer(seconds / 2, kNodeFlightHalf);
}

void Game::BaterflyNode::Update(double t) {
    BaseGameObj::Update(t);
    if (!pulsing) return;
    const float swing = float(std::cos(3.0 * t));
    // The cosine runs from -1 to 1, so with the default sizes the ring swings between 190 and 210.
    ring->SetSize(ringSize.x + ringPulse.x * swing, ringSize.y + ringPulse.y * swing);
}

void Game::BaterflyNode::OnTimer(int timerId) {
    switch (timerId) {
    case kNodeArrived:
        // The target takes the type before this node is emptied, because SetType overwrites the
        // very value being passed on.
        if (moveTarget) moveTarget->SetType(type, 0);
        SetType(kEmpty, 0);
        game->SetInputLayer(0);
        butterfly->SetPos(mX, mY);
        game->SaveButterflies();
        game->CheckSolved();
        break;
    case kNodeRefused:
        // No type has changed, so there is nothing to save or test. Input returns when the half
        // second of the way back is over.
        butterfly->SlideTo(kEaseLogistic, 0.5f, mX, mY);
        game->SetInputLayerDelayed(0, 0.5);
        break;
    case kNodeFlightHalf:
        butterfly->SlideTo(kEaseLinear, flightSeconds / 2, flightTarget.x, flightTarget.y);
        butterfly->SizeTo(flightSeconds / 2, kEaseLinear, normalSize.x, normalSize.y);
        break;
    default:
        break;
    }
}

void Game::BaterflyNode::OnMouseDown(BaseGameObj *obj, float, float, int, int) {
    if (obj == butterfly) {
        game->SelectNode(this);
    } else if (obj == marker) {
        // The move belongs to the selected node, and this node is its target. Without a selection
        // the click does nothing.
        if (BaterflyNode *selectedNode = game->GetSelectedNode()) selectedNode->MoveTo(this, !safe);
    }
}

void Game::BaterflyNode::OnMouseEnter(BaseGameObj *obj) {
    if (obj != butterfly && obj != marker) return;
    ShowWorkCursor(mScene);
    obj->SetAdditive(true);
}

void Game::BaterflyNode::OnMouseLeave(BaseGameObj *obj) {
    if (obj != butterfly && obj != marker) return;
    ShowArrowCursor(mScene);
    obj->SetAdditive(false);
}

// ---- ApplyObj

Game::ApplyObj::ApplyObj(Game *owner) : MiniGameApplyObj(owner), game(owner) {}

// Accepts the two inventory butterflies in either order. Each goes to an end where it does not
// belong, pink to 11 and blue to 8, which completes the start layout. The types are saved after
// each one, so a first butterfly placed alone is still there when Init restores the board.
void Game::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    InventoryPanelBase *panel = game->GetInventoryPanel();
    const std::wstring held = panel ? panel->GetHeldItemId() : std::wstring(L"NOTHING");
    const bool pink = held == L"CH3-FIGURE-2-BUTTERFLY", blue = held == L"CH3-FIGURE-1-BUTTERFLY";
    if (pink || blue) {
        SetSceneVarBool(pink ? kTakePink : kTakeBlue, true);
        CompleteHintTask(game, pink ? kHintPink : kHintBlue);
        // Read after this butterfly's own flag has been set, so the second one placed finds both
        // true and opens the board.
        const bool both = GetSceneVarBool(kTakePink, false) && GetSceneVarBool(kTakeBlue, false);
        // The panel cannot be null here: without one, held is NOTHING and matches neither
        // butterfly.
        panel->RemoveHeldItem();
        if (BaterflyNode *node = game->FindNode(pink ? 11 : 8)) node->SetType(pink ? kPink : kBlue, 0);
        game->SaveButterflies();
        PlaySfx("CH3-Seafront/insert_butterfly");
        if (both) {
            game->SetGameState(kStateInPlay);
            Destroy();
        }
    } else if (held == L"NOTHING") {
        HoMsg::ShowWrongItemRemark(L"bb_there_is_an_item_missing_here", 0);
    } else {
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
    }
}

// ---- Valve

Game::Valve::Valve(Game *owner, const SceneObjectRecord &record) : MiniGamePiece(owner), game(owner) {
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    SetImageNarrow(record.image);
    SetRotation(record.rotateAngle);
    mPivotU = -6;
    mPivotV = -1;
    mRotateAboutCentre = false;
    owner->AddToRender(0, this);
}

void Game::Valve::OnMouseDown(BaseGameObj *, float, float, int, int) {
    game->ResetLayout();
    RotateTo(30, 0.5f, kEaseLogistic);
}

// Runs at the end of the pull and of the return alike. Only an angle of about 30 starts another
// turn, so arriving at 0 ends the cycle.
void Game::Valve::OnRotateDone() {
    // Pulled down, the lever springs back up.
    if (std::fabs(mRotation - 30) < 0.01f) RotateTo(0, 0.5f, kEaseLogistic);
}

// ---- Chapter3_Seafront_Butterflies_MiniGame

Game::Chapter3_Seafront_Butterflies_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {}

// Objects whose id contains MovingPos become board positions, listed in the order of their
// creation.
BaseGameObj *Game::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id.find("MovingPos") != std::string::npos) {
        auto *node = new BaterflyNode(this, id, record);
        nodes.push_back(node);
        return node;
    }
    if (id == "Valve") {
        valve = new Valve(this, record);
        return valve;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

Game::BaterflyNode *Game::FindNode(int index) const {
    for (BaterflyNode *node : nodes)
        if (node->index == index) return node;
    return nullptr;
}

Game::BaterflyNode *Game::GetSelectedNode() const {
    for (BaterflyNode *node : nodes)
        if (node->selected) return node;
    return nullptr;
}

void Game::ClearSelection() {
    for (BaterflyNode *node : nodes) {
        node->Deselect();
        node->HideTarget();
    }
}

// Clearing first leaves one node selected at most, which GetSelectedNode relies on when it returns
// the first it finds.
void Game::SelectNode(BaterflyNode *node) {
    ClearSelection();
    node->Select();
}

void Game::SaveButterflies() {
    // The number in the key is the place in nodes, counted from 0, not the node's index. Creating
    // the scene objects in another order would give saved colours to other positions.
    for (size_t i = 0; i < nodes.size(); ++i)
        SetSceneVarInt(FormatString(L"BateflyType_%d", int(i)), nodes[i]->type);
}

void Game::RestoreButterflies() {
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int saved = GetSceneVarInt(FormatString(L"BateflyType_%d", int(i)), kEmpty);
        // A damaged value names no colour: the position is empty.
        nodes[i]->SetType(saved == kBlue || saved == kPink ? saved : kEmpty, 0);
    }
}

// Positions missing from the layout become empty. After a reset this is where the colours really
// change, since the flights moved only pictures.
void Game::ApplyLayout(const Layout &layout) {
    for (BaterflyNode *node : nodes) {
        const auto it = layout.find(node->index);
        node->SetType(it == layout.end() ? kEmpty : it->second, 0);
    }
}

// Empty positions are passed over, so the test is that no butterfly stands outside the ends of its
// colour. A blue one on 3 fails because solvedLayout has no entry for 3.
bool Game::CheckSolved() {
    for (const BaterflyNode *node : nodes)
        if (node->type != kEmpty && !node->IsAtHome(solvedLayout)) return false;
    SetTimer(kTimerFinish, 0);
    return true;
}

int Game::ReserveHome(const Layout &layout, int type, std::set<int> &reserved) {
    // The insert fails for a key already in the set, so finding and reserving are one step and no
    // two butterflies get the same place.
    for (const auto &[key, value] : layout)
        if (value == type && reserved.insert(key).second) return key;
    return -1;
}

// Places that already hold the right colour are reserved first, so nobody flies to them. With blue
// on 9, 10 and 3 and the start layout as the goal, 9 and 10 are taken and the one on 3 flies to 8.
void Game::FlyToLayout(const Layout &layout, float seconds) {
    std::set<int> reserved;
    for (const auto &[key, value] : layout)
        if (const BaterflyNode *node = FindNode(key); node && node->type == value) reserved.insert(key);
    for (BaterflyNode *node : nodes) {
        if (node->type == kEmpty || node->IsAtHome(layout)) continue;
        // A saved board with more butterflies of a colour than the layout has places for leaves the
        // extra ones where they are.
        BaterflyNode *target = FindNode(ReserveHome(layout, node->type, reserved));
        if (target) node->FlyTo(target, seconds);
    }
}

void Game::ResetLayout() {
    SetInputLayer(1);
    FlyToLayout(startLayout, kLayoutFlight);
    // Fires a tenth of a second after the flights end. Any earlier, ApplyLayout would cut them
    // short by putting the pictures home.
    SetTimer(kTimerResetDone, 2.1);
}

void Game::FinishGame() {
    CompleteHintTask(this, kHintSolved);
    SetGameState(kStateSolved);
    SaveButterflies();
    SetTimer(kTimerLeave, 2.0);
}

void Game::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/firestation_entrance.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"BB_CH3_SEAFRONT_BATERFLY_MG_HELP");
    for (const auto &end : kEnds)
        if (BaterflyNode *node = FindNode(end.position)) node->SetLamp(FindAnimSprite(end.lamp), end.type);
    // Positions 8 and 11 stay empty here and wait for the two inventory butterflies.
    for (const auto &[position, type] : {std::pair{9, kBlue}, {10, kBlue}, {12, kPink}, {13, kPink}})
        if (BaterflyNode *node = FindNode(position)) node->SetType(type, 0);
    for (const auto &path : kPaths) {
        BaterflyNode *node = FindNode(path[0]), *neighbour = FindNode(path[1]);
        if (node && neighbour) node->AddNeighbour(neighbour);
    }
    // Bolts come after the first butterflies: those placings then neither slide a bolt nor play
    // its sound, and boltHome is taken from an unmoved picture.
    for (const auto &end : kEnds)
        if (BaterflyNode *node = FindNode(end.position))
            node->SetBolt(FindAnimSprite(end.bolt), end.offsetX, 0);
    // The right-hand ends 8 to 10 start blue and finish pink, the left-hand ends 11 to 13 the
    // reverse. Positions 1 to 7 are in neither map, which counts as empty.
    for (int position = 8; position <= 13; ++position) {
        const bool right = position <= 10;
        solvedLayout[position] = right ? kPink : kBlue;
        startLayout[position] = right ? kBlue : kPink;
    }
    HideObject("CH3-Seafront-ButterfliesMG_final-picture_f", 0);

    switch (GetGameState()) {
    case kStateNotStarted:
        applyObj = new ApplyObj(this);
        // The first visit writes the opening board out; later ones read it back, which keeps a
        // single butterfly already placed from the inventory.
        if (!GetSceneVarBool(L"firstIteration", false)) {
            SaveButterflies();
            SetSceneVarBool(L"firstIteration", true);
        } else {
            RestoreButterflies();
        }
        break;
    case kStateInPlay:
        if (!GetSceneVarBool(L"firstIteration", false) &&
            Profile::GetInstance()->GetSaveSlot() == kReplaySlot) {
            // The bonus menu's replay places both butterflies of the inventory for the player.
            if (BaterflyNode *node = FindNode(8)) node->SetType(kBlue, 0);
            if (BaterflyNode *node = FindNode(11)) node->SetType(kPink, 0);
            // RestoreButterflies below reads every position back from the scene variables, so the
            // board must be stored first.
            SaveButterflies();
            SetSceneVarBool(L"firstIteration", true);
        }
        RestoreButterflies();
        break;
    case kStateSolved:
        SetInputLayer(1);
        RestoreButterflies();
        SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

void Game::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerResetDone:
        ApplyLayout(startLayout);
        SaveButterflies();
        SetInputLayer(0);
        break;
    case kTimerFinish:
        FinishGame();
        break;
    default:
        break;
    }
}

void Game::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    FlyToLayout(solvedLayout, kLayoutFlight);
    // Leads to FinishGame without asking CheckSolved, once the flights have had their two seconds.
    SetTimer(kTimerFinish, 2.1);
}

} // namespace Mire
