/*
 * Runs a sliding puzzle: coloured cogwheels are dragged along tracks between nodes until each one
 * stands on a node of its own colour. Pressing a piece switches on its screen-wide cover, which
 * passes the drag and the release back to the piece. Each change of a piece's state goes through
 * CheckWin, which refreshes the lamps and compares colours. A win locks the input and starts a
 * chain of scene timers that ends with the clockwork in the inventory and the leave. Init must
 * build the nodes before the pieces, and it takes up saved places and the game state again.
 */
#include "content/minigames_ch3_bonus/CE_WatchmasterWorkshop_MiniGame.h"

#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/LightMap.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {

using Game = CE_WatchmasterWorkshop_MiniGame;
using Piece = CE_WatchmasterWorkshop_MiniGame::CheckObj;

// Solved is set as soon as all colours match, won only when the clockwork has been handed over.
// Init treats them differently: solved replays the ending so that the item still arrives, won
// leaves at once.
constexpr int kStateInPlay = 0, kStateWon = 1, kStateSolved = 4;
// Scene events: the leave, the catches breaking, the big cogwheel flying out.
constexpr int kEventLeave = 0, kEventBreak = 1, kEventFly = 2;
// A piece's event: settled on its node.
constexpr int kEventSettled = 0;
// The reset button's flash.
constexpr int kFlashIn = 0, kFlashOut = 1;
constexpr int kTaskComplete = 347;
// The tie tolerance compares cosines of angles in ChooseTrack, not pixels.
constexpr float kLampSeconds = 0.3f, kSettleSeconds = 0.1f, kTieTolerance = 1e-5f;

struct NodeRow {
    float x, y;
    int colour;
};
// The index is the node's identity in the tracks, the start nodes and the saved places, so
// reordering rows moves pieces in existing saves. Nodes 0 to 4 are blue, 5 to 9 red and 10 to 14
// green, which lets piece k use node k as its target. Nodes 15 to 18 have no colour and start
// empty, giving the pieces room to move.
constexpr NodeRow kNodeTable[Game::kNodes] = {
    {405, 237, Game::kBlue},  {405, 323, Game::kBlue},  {405, 409, Game::kBlue},  {405, 496, Game::kBlue},
    {405, 582, Game::kBlue},  {644, 234, Game::kRed},   {644, 320, Game::kRed},   {644, 406, Game::kRed},
    {644, 494, Game::kRed},   {644, 579, Game::kRed},   {874, 232, Game::kGreen}, {874, 320, Game::kGreen},
    {874, 409, Game::kGreen}, {874, 498, Game::kGreen}, {874, 586, Game::kGreen}, {522, 323, Game::kNoColour},
    {522, 496, Game::kNoColour}, {756, 323, Game::kNoColour}, {756, 496, Game::kNoColour}};

// Each track is listed once, since LinkNodes records it at both ends. The order counts too: it
// sets the order of a node's neighbours, and ChooseTrack keeps the earlier one on a tie.
constexpr int kTracks[][2] = {{0, 1},  {1, 2},  {2, 3},  {3, 4},   {1, 15},  {3, 16},  {15, 6},
                              {16, 8}, {5, 6},  {6, 7},  {7, 8},   {8, 9},   {6, 17},  {8, 18},
                              {17, 11}, {18, 13}, {10, 11}, {11, 12}, {12, 13}, {13, 14}};

// Piece k's start node; its colour is blue for 0 to 4, red for 5 to 9, green for 10 to 14.
constexpr int kStartNodes[Game::kPieces] = {11, 7, 1, 13, 14, 0, 10, 3, 6, 5, 12, 4, 8, 9, 2};

struct PieceLook {
    const char *name;
    float width, height;
};
// Indexed by a piece's colour, so the rows must follow the order of the colour constants; the
// empty first row keeps that index in step.
constexpr PieceLook kLooks[] = {{"", 0, 0}, {"blue", 90, 88}, {"red", 96, 90}, {"green", 94, 94}};

const char kBrokenLeft[] = "CE-WatchmasterWorkshopMG_broken-left-catch_f";
const char kBrokenRight[] = "CE-WatchmasterWorkshopMG_broken-right-catch_f";
const char kLeftCatch[] = "CE-WatchmasterWorkshopMG_left-catch_f";
const char kRightCatch[] = "CE-WatchmasterWorkshopMG_right-catch_f";
const char kBigCogwheel[] = "CE-WatchmasterWorkshopMG_cogwheel_o";
const char kBlueLight[] = "CE-WatchmasterWorkshopMG_blue-light-buttom-5_f";

// The key names the piece and the stored value is the node it rests on, so piece 7 saves under
// CHECK_POS_INDEX_7. Changing the order of the pieces would hand saved places to other pieces.
std::wstring PositionKey(int k) {
    return WidenString(FormatString("CHECK_POS_INDEX_%d", k));
}

std::string PieceImage(int colour, const char *what) {
    return FormatString("IMAGE_CE-WatchmasterWorkshopMG_%s-%s", kLooks[colour].name, what);
}

// A part that follows the piece from its centre, fades on its own and goes with it.
template <class Part> Part *AttachPart(Game *game, Piece *piece, int layer, float width, float height,
                                       const std::string &image) {
    auto *part = new Part(game);
    game->AddToRender(0, part);
    part->Setup(layer, piece->mX, piece->mY, width, height);
    part->SetStaticImageNarrow(image);
    part->AttachToParent(piece, false, true, false, true, 0, 0);
    return part;
}

// Null is passed over, so a picture that the lookup did not find needs no check at the call.
void SetAlphaOf(BaseGameObj *obj, int alpha) {
    if (obj) obj->SetAlpha(alpha);
}

} // namespace

// ---- a piece

Piece::ReCover::ReCover(CheckObj *owner) : BaseGameObj(owner->game), piece(owner) {
    Setup(0, 640, 384, 1280, 768);
    SetMouseListener(this);
    SetMouseBlocking(true);
    owner->game->AddToRender(0, this);
    SetMouseEnabled(false);
}

void Piece::ReCover::OnMouseDrag(BaseGameObj *, float x, float y) {
    piece->Drag(x, y);
}

void Piece::ReCover::OnMouseUp(BaseGameObj *, float x, float y, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    // Switched off before the piece is released, so the board takes the mouse again even when
    // Release returns early for a piece that is not moving.
    SetMouseEnabled(false);
    if (!IsInsidePiece(x, y)) ShowArrowCursor(piece->game);
    piece->Release(x, y);
}

bool Piece::ReCover::IsInsidePiece(float x, float y) const {
    // The edges count as inside: a blue piece of 90 by 88 takes offsets up to 45 across and 44
    // down.
    return std::fabs(x - piece->mX) <= piece->mWidth / 2 && std::fabs(y - piece->mY) <= piece->mHeight / 2;
}

// Needs the game's nodes to be filled already, as the start node gives the position. The lamp and
// its unlit picture get no meaningful state here; Init's forced UpdateLamps sets it once the saved
// places are known.
Piece::CheckObj(Game *owner, int pieceIndex, int pieceColour, int start)
    : AnimSprite(owner), game(owner), index(pieceIndex), colour(pieceColour), targetNode(pieceIndex),
      startNode(start), node(start) {
    const PieceLook &look = kLooks[colour];
    const Node &home = owner->GetNodes()[size_t(start)];
    Setup(5, home.x, home.y, look.width, look.height);
    SetMouseListener(this);
    SetMouseBlocking(true);
    owner->AddToRender(0, this);
    cogwheel = AttachPart<AnimSprite>(owner, this, 10, look.width, look.height, PieceImage(colour, "cogwheel1_a"));
    SceneLightMap *light = AttachPart<SceneLightMap>(owner, this, 9, 32, 32, PieceImage(colour, "light_lm"));
    light->SetPulse(220, 100, 1.3f, 0.5f);
    light->Pause();
    lamp = light;
    AnimSprite *dark =
        AttachPart<AnimSprite>(owner, this, 9, 30, 32, PieceImage(colour, "without-light-buttom-1_f"));
    dark->SetAlpha(0);
    unlitLamp = dark;
    dragCover = new ReCover(this);
}

SceneLightMap *Piece::GetLamp() const {
    return lamp.GetLive();
}

// Changes the node and the position only. Nothing is saved and no win is checked, so callers that
// need either must do it themselves.
void Piece::PlaceAt(int nodeIndex) {
    node = nodeIndex;
    const Node &at = game->GetNodes()[size_t(nodeIndex)];
    SetPos(at.x, at.y);
}

void Piece::SetState(int newState) {
    state = newState;
    // Only a resting place is saved. While a piece moves, its node may change back and forth in
    // the middle of a track, and the last saved node stays in force.
    if (state == kIdle) SetSceneVarInt(PositionKey(index), node);
    game->CheckWin(false);
}

void Piece::SetLamp(bool on, float seconds) {
    FadeLinear(unlitLamp.GetLive(), on ? 0 : 255, seconds);
    // The sound and the light's change happen only on a real change of state, though CheckWin
    // calls this for each move of a drag. A zero duration switches silently, which Init uses for
    // the first picture.
    if (on == lit) return;
    lit = on;
    if (SceneLightMap *light = lamp.GetLive()) light->SetLit(on, seconds);
    if (on && seconds > 0) PlaySfx("CE_clock_master/mg_light_on");
}

// Picks the free neighbour whose track makes the smallest angle with the drag, by comparing
// cosines, and returns -1 when all neighbours are occupied. From node 1 a drag of (20, 5) gives
// about -0.24 towards node 0, 0.24 towards node 2 and 0.97 towards node 15, so 15 wins if free.
// The drag must not have zero length; Drag makes sure by first asking for more than kSnap.
int Piece::ChooseTrack(float dx, float dy) const {
    const float length = std::sqrt(dx * dx + dy * dy);
    const Node &from = game->GetNodes()[size_t(node)];
    int best = -1;
    float bestDot = 0;
    for (int next : from.neighbours) {
        // Occupancy goes by each piece's current node, so a piece past the middle of its track
        // already blocks the far end and has freed the near one.
        if (game->IsNodeOccupied(next)) continue;
        const Node &to = game->GetNodes()[size_t(next)];
        const float tx = to.x - from.x, ty = to.y - from.y;
        const float trackLength = std::sqrt(tx * tx + ty * ty);
        const float dot = (tx * dx + ty * dy) / (trackLength * length);
        // Clearly better only: on equal values (rounding aside) the earlier track stays.
        if (best < 0 || dot > bestDot + kTieTolerance) {
            best = next;
            bestDot = dot;
        }
    }
    return best;
}

void Piece::MoveAlongTrack(float x, float y) {
    const Node &a = game->GetNodes()[size_t(node)];
    const Node &b = game->GetNodes()[size_t(moveTarget)];
    const float ux0 = b.x - a.x, uy0 = b.y - a.y;
    const float length = std::sqrt(ux0 * ux0 + uy0 * uy0);
    const float ux = ux0 / length, uy = uy0 / length;
    // Projects the pointer onto the line through both nodes, so sideways movement has no effect.
    // On the track from node 0 (405, 237) to node 1 (405, 323), a pointer at (420, 300) lies 63
    // along a length of 86 and gives the point (405, 300).
    const float along = (x - a.x) * ux + (y - a.y) * uy;
    const float px = a.x + along * ux, py = a.y + along * uy;
    const float toA = std::sqrt((px - a.x) * (px - a.x) + (py - a.y) * (py - a.y));
    const float toB = std::sqrt((px - b.x) * (px - b.x) + (py - b.y) * (py - b.y));
    const float inner = length - kSnap;
    // Both distances are below the length less kSnap only between the ends and more than kSnap
    // from either. Nearer to an end, the piece snaps onto that node and becomes idle, which lets
    // the next drag choose a new track.
    if (toA < inner && toB < inner) {
        SetPos(px, py);
        // Past the middle the piece belongs to the far node and the track leads back.
        if (toB < toA) std::swap(node, moveTarget);
        state = kMoving;
    } else if (toA < inner) {
        PlaceAt(node);
        state = kIdle;
    } else if (toB < toA) {
        PlaceAt(moveTarget);
        state = kIdle;
    }
}

void Piece::Drag(float x, float y) {
    // Once the game is won, a drag still in progress is ended here: the piece slides to its node
    // and a made-up left release switches its cover off.
    if (game->GetGameState() == kStateWon) {
        const Node &at = game->GetNodes()[size_t(node)];
        SlideTo(kEaseSineOut, kSettleSeconds, at.x, at.y);
        if (ReCover *cover = dragCover.GetLive()) cover->OnMouseUp(cover, x, y, 0, 1);
        return;
    }
    if (state == kIdle) {
        PlaceAt(node);
        const Node &at = game->GetNodes()[size_t(node)];
        const float dx = x - at.x, dy = y - at.y;
        // Small movements around the node choose no track, so the direction is taken only once the
        // pointer is clearly off the centre.
        if (std::sqrt(dx * dx + dy * dy) <= kSnap) return;
        const int next = ChooseTrack(dx, dy);
        if (next < 0) return;
        moveTarget = next;
        state = kMoving;
    }
    if (state != kMoving) return;
    MoveAlongTrack(x, y);
    // MoveAlongTrack sets the state directly; passing it through SetState saves a snapped place
    // and checks for a win. A win can therefore come during a drag, as soon as the piece passes
    // the middle towards a matching node.
    SetState(state);
}

// A piece let go between nodes slides to its node, which is the nearer end because MoveAlongTrack
// swaps them at the middle. While it settles it can be neither pressed nor dragged; the timer then
// makes it idle, and that saves its place.
void Piece::Release(float, float) {
    if (state != kMoving) return;
    ShowArrowCursor(game);
    SetState(kSettling);
    SetTimer(kSettleSeconds, kEventSettled);
    const Node &at = game->GetNodes()[size_t(node)];
    SlideTo(kEaseSineOut, kSettleSeconds, at.x, at.y);
}

void Piece::OnTimer(int timerId) {
    if (timerId == kEventSettled) SetState(kIdle);
}

void Piece::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount) || state == kSettling) return;
    PlaySfx("CE_clock_master/move_symbol");
    if (ReCover *cover = dragCover.GetLive()) cover->SetMouseEnabled(true);
    ShowWorkCursor(game);
}

void Piece::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(game);
}

void Piece::OnMouseLeave(BaseGameObj *) {
    const ReCover *cover = dragCover.GetLive();
    // While the cover is active the piece is being dragged, so the working cursor stays although
    // the pointer has left the picture.
    if (!cover || !cover->IsMouseActive()) ShowArrowCursor(game);
}

// ---- the reset button

Game::ActionObj::ActionObj(Game *game, Callback onClick) : MiniGameBlinkButton(game, std::move(onClick)) {
    SetGlowOnHover(true);
}

void Game::ActionObj::OnTimer(int timerId) {
    // The flash takes one second: half a second in, then the second timer starts the half second
    // out.
    if (timerId == kFlashIn) {
        FadeLinear(this, 255, 0.5f);
        SetTimer(0.5, kFlashOut);
    } else if (timerId == kFlashOut) {
        FadeLinear(this, 0, 0.5f);
    }
}

void Game::ActionObj::OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) {
    if (IsSingleLeftClick(button, clickCount) && IsActive() && mCallback) FadeLinear(pressPicture.GetLive(), 0, 0.1f);
    MiniGameBlinkButton::OnMouseDown(obj, x, y, button, clickCount);
}

// ---- the game

Game::CE_WatchmasterWorkshop_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, true) {
    // The button is made before the scene's records are read, so that CreateObject can give it the
    // first matching record instead of making a new object.
    resetButton = new ActionObj(this, [this](MiniGameActionObj *button) { Reset(static_cast<ActionObj *>(button)); });
}

BaseGameObj *Game::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    ActionObj *button = resetButton.GetLive();
    // The placed flag lets one record dress the button; a further match falls through to the base
    // class.
    if (button && id.find("_button-target_f") != std::string::npos && !button->placed) {
        button->ApplyRecord(record);
        button->Activate();
        button->placed = true;
        return button;
    }
    if (button && id.find("-target-pressed_a") != std::string::npos && !button->pressPicture.GetLive()) {
        AnimSprite *cover = AddCoverObjectFromDesc(new AnimSprite(this), record);
        button->pressPicture = cover;
        return cover;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

// Stores the track in both nodes, so a piece can travel it either way. Listing a pair twice would
// duplicate the neighbours.
void Game::LinkNodes(int a, int b) {
    nodes[size_t(a)].neighbours.push_back(b);
    nodes[size_t(b)].neighbours.push_back(a);
}

bool Game::IsNodeOccupied(int nodeIndex) const {
    for (const ObjHandle<CheckObj> &slot : pieces)
        if (const CheckObj *piece = slot.GetLive(); piece && piece->node == nodeIndex) return true;
    return false;
}

void Game::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_clock_master.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"CE_WatchmasterWorkshop_MiniGame");
    ActionObj *button = resetButton.GetLive();
    // A reset button whose record the folder lacks never joined the scene.
    if (button && !button->placed) {
        DestroyObject(button);
        resetButton = nullptr;
        button = nullptr;
    }
    // Returns before nodes and pieces exist, so code that may run during the leave has to cope
    // with empty handles.
    if (GetGameState() == kStateWon) {
        LeaveThroughBackCatcher(this);
        return;
    }

    SetAlphaOf(FindObject(kBrokenLeft), 0);
    SetAlphaOf(FindObject(kBrokenRight), 0);
    // The order matters from here: nodes, then tracks, then pieces, whose constructor reads the
    // node positions, then the saved places.
    nodes.clear();
    for (const NodeRow &row : kNodeTable) {
        Node at;
        at.x = row.x;
        at.y = row.y;
        at.colour = row.colour;
        nodes.push_back(at);
    }
    if (button) {
        auto *label = new Text(this);
        AddToRender(0, label);
        // The caption goes one layer below the button, but not below layer 0.
        label->Setup(std::max(0, button->mLayer - 1), button->mX, button->mY, button->mWidth, button->mHeight);
        label->SetFont(L"FONT_SUMMERTIME36", 36);
        label->mAlignment = 1;
        label->SetColor(187, 232, 186, 255);
        label->SetTextKey(L"TT_RESET");
        label->SetLetterSpacing(8);
    }
    blueLight = FindAnimSprite(kBlueLight);
    SetAlphaOf(blueLight.GetLive(), 0);
    for (const auto &track : kTracks)
        LinkNodes(track[0], track[1]);
    for (int k = 0; k < kPieces; ++k) {
        auto *piece = new CheckObj(this, k, kBlue + k / 5, kStartNodes[k]);
        piece->PlaceAt(kStartNodes[k]);
        pieces[size_t(k)] = piece;
    }
    for (int k = 0; k < kPieces; ++k) {
        const int saved = GetSceneVarInt(PositionKey(k), kStartNodes[k]);
        // A saved index outside the node table falls back to the start node, since it would be
        // used to index the nodes unchecked.
        pieces[size_t(k)]->PlaceAt(saved >= 0 && saved < kNodes ? saved : kStartNodes[k]);
    }
    // The lamps show the placement at once, before any piece moves.
    UpdateLamps(0, true);

    if (GetGameState() == kStateSolved) {
        // A game left after solving but before the item was given picks up at the breaking
        // catches, so the timers run on to the clockwork.
        OnTimer(kEventBreak);
        SetInputLayer(1);
        CheckWin(true);
    } else {
        SetGameState(kStateInPlay);
    }
}

void Game::UpdateLamps(float seconds, bool force) {
    for (const ObjHandle<CheckObj> &slot : pieces) {
        CheckObj *piece = slot.GetLive();
        if (!piece) continue;
        const bool matched = piece->colour == nodes[size_t(piece->node)].colour;
        // Sets the flag to the opposite of the wanted state, so that SetLamp does not return early
        // and the light is really set.
        if (force) piece->lit = !matched;
        piece->SetLamp(matched, seconds);
    }
}

// Refreshes the lamps in every case, even when no win can follow. Any node of the right colour
// will do, not just the piece's own target. With fromInit set it never starts the ending.
void Game::CheckWin(bool fromInit) {
    UpdateLamps(kLampSeconds, false);
    bool allMatched = true;
    for (const ObjHandle<CheckObj> &slot : pieces)
        if (const CheckObj *piece = slot.GetLive())
            allMatched = allMatched && piece->colour == nodes[size_t(piece->node)].colour;
    // A win already under way is not started again (a settling piece's state change may follow it).
    const int gameState = GetGameState();
    if (!allMatched || fromInit || gameState == kStateSolved || gameState == kStateWon) return;
    SetGameState(kStateSolved);
    // Order of the ending: the board is locked now, the catches break after 1 second, the cogwheel
    // flies 1 second later and the scene is left 2 seconds after that. The scene's timer takes the
    // id first, while the pieces and the button pass the seconds first.
    SetInputLayer(1);
    SetTimer(kEventBreak, 1.0);
}

void Game::Reset(ActionObj *) {
    SetInputLayerDelayed(0, 1.0);
    for (int k = 0; k < kPieces; ++k) {
        CheckObj *piece = pieces[size_t(k)].GetLive();
        if (!piece) continue;
        piece->PlaceAt(piece->startNode);
        // Written here because PlaceAt does not save; without it, a reopened game would bring back
        // the places from before the reset.
        SetSceneVarInt(PositionKey(k), piece->startNode);
    }
    // The lamps follow the pieces home at once, not at their next move.
    UpdateLamps(kLampSeconds, false);
}

void Game::OnTimer(int timerId) {
    if (timerId == kEventBreak) {
        for (const ObjHandle<CheckObj> &slot : pieces) {
            CheckObj *piece = slot.GetLive();
            if (!piece) continue;
            FadeLinear(piece->GetCogwheel(), 0, 0.5f);
            // Marked as lit so that SetLamp carries out the switch-off for each piece, whatever
            // its lamp showed before.
            piece->lit = true;
            piece->SetLamp(false, 0.2f);
        }
        FadeLinear(FindObject(kLeftCatch), 0, 1.0f);
        FadeLinear(FindObject(kRightCatch), 0, 1.0f);
        FadeLinear(FindObject(kBrokenLeft), 255, 1.0f);
        FadeLinear(FindObject(kBrokenRight), 255, 1.0f);
        FadeLinear(blueLight.GetLive(), 255, 0.5f);
        SetTimer(kEventFly, 1.0);
    } else if (timerId == kEventFly) {
        if (BaseGameObj *big = FindObject(kBigCogwheel)) {
            big->SizeTo(2.0f, kEaseLogistic, big->mWidth * 2, big->mHeight * 2);
            big->MoveTo(3.0f, false, 640, 100);
            big->FadeTo(0, 2.5f, kEaseLinear);
        }
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CE-CLOCKWORK", 0, 0, 0, 0, false);
        // Set in the same event that adds the clockwork, so a reopened game leaves at once instead
        // of giving the item again.
        SetGameState(kStateWon);
        SetTimer(kEventLeave, 2.0);
    } else if (timerId == kEventLeave) {
        CompleteHintTask(this, kTaskComplete);
        LeaveThroughBackCatcher(this);
    }
}

void Game::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    // The solved picture is shown, not saved: a game left now comes back as it was played.
    for (const ObjHandle<CheckObj> &slot : pieces)
        if (CheckObj *piece = slot.GetLive()) piece->PlaceAt(piece->targetNode);
    CheckWin(false);
}

} // namespace Mire
