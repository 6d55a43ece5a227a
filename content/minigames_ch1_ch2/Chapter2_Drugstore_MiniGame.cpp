/*
 * Runs a board puzzle in which a tablet travels between nodes along cords, each usable once, until
 * every bulb has been reached. The graph keeps the used marks, while handles point to the buttons,
 * cords, lights, tablet and lever. A click on a button goes through MoveTo and Travel to the
 * tablet, and its arrival offers the next moves, starts the win or resets a dead end. Input is
 * blocked from the start of a move or reset until its end. Saving and loading share variable names
 * built from list positions, so those orders must not change.
 */
#include "content/minigames_ch1_ch2/Chapter2_Drugstore_MiniGame.h"

#include "content/LocationSteps.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/LightMap.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/SceneScriptOps.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Mire {

namespace {

// A game goes from 2 to 0 when the tablet is put in, and from 0 to 1 when the win timer fires.
constexpr int kStateInPlay = 0, kStateWon = 1, kStateNoTablet = 2;
constexpr int kHintUseTablet = 181, kHintWon = 182;

// Scene timers; the button's and the lever's own.
constexpr int kTimerWin = 0, kTimerLeave = 1;
constexpr int kTimerButtonTravel = 2;
constexpr int kTimerLeverBack = 0;

constexpr float kButtonFade = 0.17f;
constexpr float kPopSeconds = 0.2f, kPopGrowth = 5;
constexpr float kTravelSpeed = 4.0f;
constexpr float kLeverAngle = -45;

const wchar_t kTabletItem[] = L"CH2-METAL-TABLET";
const char kCordPrefix[] = "CH2-Pharmacy-MG-drugstore_";
// The cords the skip lights, by the number in their names: the way from node 0 to node 10 that lights
// every bulb.
const int kSkipCords[] = {22, 19, 7, 6, 2, 5, 12, 11, 18, 26, 30, 29, 28, 36, 35};
constexpr int kSkipNode = 10;
// The move between these two nodes always lights this piece of the cord list.
constexpr int kFixedCordFrom = 0, kFixedCordTo = 16, kFixedCord = 8;

bool IdHas(const std::string &id, const char *part) {
    return id.find(part) != std::string::npos;
}

// Node n in this range owns mBulbs[n - 1]. Node 0, where the tablet starts, has no bulb.
bool IsBulbNode(int node) {
    return node >= 1 && node <= Chapter2_Drugstore_MiniGame::kBulbCount;
}

// Gives null if the scene is of another class, and the callers test for that.
Chapter2_Drugstore_MiniGame *GameOf(QuibScene *scene) {
    return dynamic_cast<Chapter2_Drugstore_MiniGame *>(scene);
}

} // namespace

// ---- the cover the tablet item is used on

class Chapter2_Drugstore_MiniGame::ApplyObj : public MiniGameApplyObj {
public:
    explicit ApplyObj(Chapter2_Drugstore_MiniGame *game) : MiniGameApplyObj(game, true), game(game) {}

    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        const std::wstring held = HeldItem(game);
        if (held == kTabletItem) {
            if (InventoryPanelBase *panel = game->GetInventoryPanel()) panel->RemoveHeldItem();
            // This sets the game in play and clears its handle to the cover; the cover then
            // removes itself, so it takes no second item.
            game->OnItemApplied();
            Destroy();
        } else if (held == L"NOTHING") {
            HoMsg::ShowWrongItemRemark(L"bb_there_is_an_item_missing_here", 0);
        } else {
            HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
        }
    }

    Chapter2_Drugstore_MiniGame *game;
};

// ---- the button of one node

class Chapter2_Drugstore_MiniGame::ButtonDS : public MiniGameCursorPiece {
public:
    ButtonDS(QuibScene *scene, const SceneObjectRecord &record, int node) : MiniGameCursorPiece(scene), node(node) {
        PlaceSpriteFromRecord(this, record);
    }

    void ShowNodeButton() {
        SetMouseEnabled(true);
        FadeTo(255, kButtonFade, kEaseLinear);
    }
    void HideNodeButton() {
        // The scene queues every switch-off: a second one within a frame would outlast a switch-on
        // that follows it (a move that ends in a reset at once), so a button already off is left be.
        if (mMouseEnabled) SetMouseEnabled(false);
        FadeTo(0, kButtonFade, kEaseLinear);
    }

    // The target node's button only serves as a clock here. MoveTo arms it while the tablet pops
    // up, although the button itself is already being hidden.
    void OnTimer(int timerId) override {
        if (timerId != kTimerButtonTravel) return;
        if (Chapter2_Drugstore_MiniGame *game = GameOf(mScene)) game->StartTravel();
    }
    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        if (Chapter2_Drugstore_MiniGame *game = GameOf(mScene)) game->MoveTo(node);
    }

    const int node;
};

// ---- one cord piece

class Chapter2_Drugstore_MiniGame::Shnyr : public Sprite {
public:
    Shnyr(QuibScene *scene, const std::string &id, const SceneObjectRecord &record) : Sprite(scene) {
        PlaceSpriteFromRecord(this, record);
        SetName(id);
    }

    // The edges are in the same coordinates as the graph's nodes, with y growing downwards, so
    // ChooseCord can measure from one to the other.
    CordRect Rect() const { return {mX - mHalfWidth, mY - mHalfHeight, mX + mHalfWidth, mY + mHalfHeight}; }

    // This mark is what gets saved. The picture's alpha is set separately, so code that changes
    // one must take care of the other.
    bool lit = false;
};

// ---- the tablet

class Chapter2_Drugstore_MiniGame::Tablet : public Sprite {
public:
    Tablet(QuibScene *scene, const SceneObjectRecord &record) : Sprite(scene) { PlaceSpriteFromRecord(this, record); }

    // The chosen cord shows up to the tablet while it travels.
    void UpdateTweens(float ticks) override {
        // The base moves the tablet first, so the cord is cut at this frame's position and not at
        // the last one's.
        Sprite::UpdateTweens(ticks);
        Chapter2_Drugstore_MiniGame *game = GameOf(mScene);
        // Outside a travel the cord must keep the part it shows; ResetBoard clears mMoving for the
        // same reason, while the cords fade out.
        if (!game || !game->mMoving) return;
        Shnyr *cord = game->GetCord(game->mChosenCord);
        if (!cord) return;
        const float left = cord->mX - cord->mHalfWidth, right = cord->mX + cord->mHalfWidth;
        const float top = cord->mY - cord->mHalfHeight, bottom = cord->mY + cord->mHalfHeight;
        // A node may lie beyond the end of its cord, so the share is clamped. For a piece 200 high
        // with its top at 100, a tablet at y 150 gives 0.25, at 90 gives 0 and at 310 gives 1. A
        // piece without length counts as fully shown, which avoids dividing by zero.
        auto part = [](float length, float whole) { return whole > 0 ? std::clamp(length / whole, 0.0f, 1.0f) : 1.0f; };
        // The cord grows from the end the tablet has left: moving down shows it from the top, up
        // from the bottom, right from its left side and left from its right side. The numbers are
        // those returned by Direction.
        switch (game->mDirection) {
        case 1:
            cord->ShowTopPart(part(mY - top, cord->mHeight));
            break;
        case 2:
            cord->ShowBottomPart(part(bottom - mY, cord->mHeight));
            break;
        case 3:
            cord->ShowLeftPart(part(mX - left, cord->mWidth));
            break;
        default:
            cord->ShowRightPart(part(right - mX, cord->mWidth));
            break;
        }
    }
    void OnMoveDone() override {
        if (Chapter2_Drugstore_MiniGame *game = GameOf(mScene)) game->OnTabletArrived();
    }
};

// ---- the reset lever

class Chapter2_Drugstore_MiniGame::ResetBtn : public MiniGameCursorPiece {
public:
    ResetBtn(QuibScene *scene, const SceneObjectRecord &record) : MiniGameCursorPiece(scene) {
        PlaceSpriteFromRecord(this, record);
    }

    // Fires when the lever has finished its swing, which is also when the cords and the tablet
    // have faded out.
    void OnTimer(int) override {
        if (Chapter2_Drugstore_MiniGame *game = GameOf(mScene)) game->FinishReset();
    }
    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        if (Chapter2_Drugstore_MiniGame *game = GameOf(mScene)) game->ResetBoard();
    }
};

// ---- the board without a scene

Chapter2_Drugstore_MiniGame::Graph Chapter2_Drugstore_MiniGame::MakeGraph() {
    struct Row {
        float x, y;
        std::vector<int> neighbours;
    };
    // The row's place is the node's number. Every link has to be listed at both of its ends, as 0
    // lists 14 and 14 lists 0, because UseCord refuses a move that lacks either entry. The order
    // of the neighbours is part of the saved variable names, so reordering them would mix up
    // stored boards.
    const Row rows[kNodeCount] = {
        {654, 339, {14, 16, 17, 20}},  {837, 62, {11, 5, 14, 15}},    {292, 288, {12, 5, 3, 16, 19}},
        {527, 259, {2, 14}},           {848, 219, {18, 7}},           {523, 93, {11, 1, 2, 12}},
        {509, 451, {8, 19, 16, 20}},   {959, 401, {22, 20, 4, 18}},   {348, 535, {19, 6, 9}},
        {656, 575, {21, 8, 22}},       {978, 551, {16, 22}},          {676, 28, {5, 1}},
        {330, 130, {5, 2}},            {600, 178, {14}},              {707, 206, {1, 17, 0, 3, 13}},
        {970, 141, {1, 18}},           {437, 343, {2, 0, 10, 6}},     {785, 330, {22, 20, 0, 14, 18}},
        {1030, 288, {7, 17, 4, 15}},   {255, 439, {2, 6, 8}},         {702, 477, {21, 6, 0, 17, 7}},
        {488, 599, {9, 20}},           {833, 569, {9, 17, 7, 10}},
    };
    Graph graph;
    for (const Row &row : rows) {
        Node node;
        node.x = row.x;
        node.y = row.y;
        for (int neighbour : row.neighbours)
            node.edges.push_back({neighbour, false});
        graph.push_back(node);
    }
    return graph;
}

// Returns 1 for down, 2 for up, 3 for right and 4 for left, by the larger of the two distances; a
// tie counts as sideways. Node 0 to node 20 is 48 across and 138 down, which gives 1, and node 0
// to node 16 is 217 to the left and 4 down, which gives 4.
int Chapter2_Drugstore_MiniGame::Direction(const Node &from, const Node &to) {
    if (std::fabs(to.y - from.y) > std::fabs(to.x - from.x)) return to.y > from.y ? 1 : 2;
    return to.x > from.x ? 3 : 4;
}

// Finds the piece whose corners lie closest to the two ends of a move. The first of equal scores
// wins, and if no piece qualifies the result is 0, which is also a real index.
int Chapter2_Drugstore_MiniGame::ChooseCord(const std::vector<CordRect> &cords, float fromX, float fromY,
                                            float toX, float toY) {
    int best = 100000, chosen = 0;
    for (size_t i = 0; i < cords.size(); ++i) {
        const CordRect &r = cords[i];
        // Tells which edge a point is nearer to, -1 for left or bottom and 1 for right or top. Two
        // ends on the same side add up to 2 or -2, and that rules the piece out.
        auto sideX = [&](float x) { return std::fabs(x - r.left) <= std::fabs(x - r.right) ? -1 : 1; };
        auto sideY = [&](float y) { return std::fabs(y - r.bottom) <= std::fabs(y - r.top) ? -1 : 1; };
        // Both ends must lie towards opposite sides of the piece, across and along.
        if (std::abs(sideX(fromX) + sideX(toX)) == 2 || std::abs(sideY(fromY) + sideY(toY)) == 2) continue;
        auto nearX = [&](float x) { return std::min(std::fabs(x - r.left), std::fabs(x - r.right)); };
        auto nearY = [&](float y) { return std::min(std::fabs(y - r.top), std::fabs(y - r.bottom)); };
        // For a piece from 660 to 700 across and 210 to 330 down, a move from (707, 206) to (654,
        // 339) scores 7 + 4 + 6 + 9 = 26.
        const int score = int(nearX(fromX) + nearY(fromY) + nearX(toX) + nearY(toY));
        if (score < best) {
            best = score;
            chosen = int(i);
        }
    }
    return chosen;
}

int Chapter2_Drugstore_MiniGame::CordForMove(const Graph &graph, const std::vector<CordRect> &cords, int from,
                                             int to) {
    // These nodes stand at heights 339 and 343, so the general rule would accept a piece only if
    // its middle fell within those 4 units. The pair is therefore answered directly, in both
    // directions.
    if ((from == kFixedCordFrom && to == kFixedCordTo) || (from == kFixedCordTo && to == kFixedCordFrom))
        return kFixedCord;
    const Node &a = graph[size_t(from)], &b = graph[size_t(to)];
    return ChooseCord(cords, a.x, a.y, b.x, b.y);
}

// Marks the link at both ends, so a cord used one way is also closed the other way. Both entries
// are found before either is marked, so a refused move leaves the graph unchanged.
bool Chapter2_Drugstore_MiniGame::UseCord(Graph &graph, int from, int to) {
    auto freeEdge = [&](int node, int neighbour) -> Edge * {
        for (Edge &edge : graph[size_t(node)].edges)
            if (edge.neighbour == neighbour && !edge.used) return &edge;
        return nullptr;
    };
    Edge *back = freeEdge(to, from), *forth = freeEdge(from, to);
    if (!back || !forth) return false;
    back->used = forth->used = true;
    return true;
}

bool Chapter2_Drugstore_MiniGame::HasFreeCord(const Graph &graph, int node) {
    const auto &edges = graph[size_t(node)].edges;
    return std::any_of(edges.begin(), edges.end(), [](const Edge &edge) { return !edge.used; });
}

// Expects two digits followed by two more characters, as in an id ending in 07_a. Returns -1 for
// any other shape and for a number outside the board.
int Chapter2_Drugstore_MiniGame::NodeNumberOfId(const std::string &id) {
    if (id.size() < 4) return -1;
    const char tens = id[id.size() - 4], ones = id[id.size() - 3];
    if (!std::isdigit(static_cast<unsigned char>(tens)) || !std::isdigit(static_cast<unsigned char>(ones)))
        return -1;
    // The helper's index is one less than the node number, so an index of -1 is still valid here
    // and means node 0.
    const int node = GetTwoDigitIndexFromName(id) + 1;
    return node >= 0 && node < kNodeCount ? node : -1;
}

// ---- the scene

Chapter2_Drugstore_MiniGame::Chapter2_Drugstore_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false), mGraph(MakeGraph()), mButtons(kNodeCount),
      mBulbs(kBulbCount) {}

Chapter2_Drugstore_MiniGame::~Chapter2_Drugstore_MiniGame() = default;

BaseGameObj *Chapter2_Drugstore_MiniGame::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (IdHas(id, "light")) {
        const int node = NodeNumberOfId(id);
        // A number outside the board is a fault of the folder: say so and leave the record to the
        // default loader rather than index past the buttons.
        if (node < 0) {
            KMiscTools::showMessageBox("Error", (id + ": no node of the board has this number").c_str());
            return MiniGameSceneBase::CreateObject(id, record);
        }
        auto *button = new ButtonDS(this, record, node);
        mButtons[size_t(node)] = button;
        return button;
    }
    if (IdHas(id, "tabletka_a")) {
        auto *tablet = new Tablet(this, record);
        mTablet = tablet;
        // Kept because the pops change the tablet's size on the way, and FinishReset needs the
        // original to go back to.
        mTabletWidth = tablet->mWidth;
        mTabletHeight = tablet->mHeight;
        return tablet;
    }
    if (IdHas(id, "shnyr")) {
        auto *cord = new Shnyr(this, id, record);
        // The position in this list is the cord number used by ChooseCord, kFixedCord and the
        // saved variables, so it depends on the order in which the records arrive.
        mCords.emplace_back(cord);
        return cord;
    }
    if (IdHas(id, "reset1_a")) {
        auto *lever = new ResetBtn(this, record);
        mLever = lever;
        return lever;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

void Chapter2_Drugstore_MiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/apteka.ogg", true);
    if (TextML *tip = GetTipText()) tip->SetTextKey(L"CH2_Drugstore_MiniGame");
    mCurrentNode = 0;
    mMoving = false;
    mDirection = 1;
    mChosenCord = 0;

    Tablet *tablet = mTablet.Get();
    if (GetGameState() == kStateNoTablet && tablet) {
        tablet->SetAlpha(100);
        tablet->SetAdditive(true);
        // Swings between 178 and 50 every 2 s, from 114 on its way down.
        tablet->OscillateAlpha(50, 178, -0.5f, 0);
    }
    for (int i = 1; i <= kBulbCount; ++i) {
        // The light names count from 1, like the nodes, and the list from 0: green1_lm and red1_lm
        // belong to mBulbs[0] and node 1.
        Bulb &bulb = mBulbs[size_t(i - 1)];
        bulb.lit = false;
        bulb.green = dynamic_cast<SceneLightMap *>(FindStepObject(this, FormatString("%sgreen%d_lm", kCordPrefix, i)));
        bulb.red = dynamic_cast<SceneLightMap *>(FindStepObject(this, FormatString("%sred%d_lm", kCordPrefix, i)));
        if (SceneLightMap *green = bulb.green.Get()) {
            green->Pause();
            HideObjectAndShadow(green, nullptr, 0);
        }
    }
    // Everything starts hidden and unlit here, so LoadBoard only has to bring back what was lit.
    for (const ObjHandle<Shnyr> &handle : mCords)
        if (Shnyr *cord = handle.Get()) {
            cord->SetAlpha(0);
            cord->lit = false;
        }
    for (const ObjHandle<ButtonDS> &handle : mButtons)
        if (ButtonDS *button = handle.Get()) {
            button->SetAlpha(0);
            button->SetMouseEnabled(false);
        }
    // A missing button is not fatal: GetButton returns null for it and EnableMoves passes it over,
    // so that node is never offered.
    for (int node = 0; node < kNodeCount; ++node)
        if (!mButtons[size_t(node)].Get())
            KLog::write("%s: no button for node %d, its moves are skipped", GetSceneId().c_str(), node);

    switch (GetGameState()) {
    case kStateNoTablet:
        if (tablet) tablet->SetAlpha(0);
        mApplyObj = new ApplyObj(this);
        // Stores the untouched board. OnItemApplied switches the game to in play without saving,
        // so a return before the first move loads this one.
        SaveBoard();
        break;
    case kStateInPlay:
        LoadBoard();
        // A board saved at a dead end (the move into it is saved, the reset after it is not) would come
        // back with no move left and nothing said: start it over as the move would have.
        if (!AllBulbsLit()) CheckNoMoves();
        break;
    case kStateWon:
        // A won board is only shown for a moment; input stays off until the scene leaves.
        SetInputLayer(1);
        LoadBoard();
        QuibScene::SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

BaseGameObj *Chapter2_Drugstore_MiniGame::GetApplyObj() const {
    return mApplyObj.Get();
}

// Null for a number outside the board as well as for a node without a button, so callers need just
// one test.
Chapter2_Drugstore_MiniGame::ButtonDS *Chapter2_Drugstore_MiniGame::GetButton(int node) const {
    return node >= 0 && node < kNodeCount ? mButtons[size_t(node)].Get() : nullptr;
}

Chapter2_Drugstore_MiniGame::Shnyr *Chapter2_Drugstore_MiniGame::GetCord(int cord) const {
    return cord >= 0 && cord < GetCordCount() ? mCords[size_t(cord)].Get() : nullptr;
}

Sprite *Chapter2_Drugstore_MiniGame::GetCordSprite(int cord) const {
    return GetCord(cord);
}

bool Chapter2_Drugstore_MiniGame::IsCordLit(int cord) const {
    const Shnyr *piece = GetCord(cord);
    return piece && piece->lit;
}

// Takes the position in the bulb list, not the node number: node 1 is bulb 0.
bool Chapter2_Drugstore_MiniGame::IsBulbLit(int bulb) const {
    return bulb >= 0 && bulb < kBulbCount && mBulbs[size_t(bulb)].lit;
}

bool Chapter2_Drugstore_MiniGame::AllBulbsLit() const {
    return std::all_of(mBulbs.begin(), mBulbs.end(), [](const Bulb &bulb) { return bulb.lit; });
}

void Chapter2_Drugstore_MiniGame::OnItemApplied() {
    PlaySfx("CH2-Pharmacy/insert_tablet");
    CompleteHintTask(this, kHintUseTablet);
    if (Tablet *tablet = mTablet.Get()) {
        // The pulse begun in Init is stopped first, so that it does not work against the fade to
        // full alpha.
        tablet->mAlphaPulse.active = false;
        tablet->SetAdditive(false);
        tablet->FadeTo(255, 0.34f, kEaseLinear);
    }
    EnableMoves();
    SetGameState(kStateInPlay);
    mApplyObj = nullptr;
}

// Only switches buttons on. Those of the previous node have to be hidden beforehand, as MoveTo and
// ResetBoard do.
void Chapter2_Drugstore_MiniGame::EnableMoves() {
    for (const Edge &edge : mGraph[size_t(mCurrentNode)].edges)
        if (!edge.used)
            if (ButtonDS *button = GetButton(edge.neighbour)) button->ShowNodeButton();
}

void Chapter2_Drugstore_MiniGame::HideAllButtons() {
    for (const ObjHandle<ButtonDS> &handle : mButtons)
        if (ButtonDS *button = handle.Get()) button->HideNodeButton();
}

// Records the whole move first and animates it afterwards: cord, bulb and current node are all set
// before the tablet starts. Input stays blocked until OnTabletArrived, or a reset that follows it,
// gives it back.
void Chapter2_Drugstore_MiniGame::MoveTo(int node) {
    const int from = mCurrentNode;
    HideAllButtons();
    // A button shows only over a free cord; one that lost it has nothing to travel on.
    if (!UseCord(mGraph, from, node)) {
        EnableMoves();
        return;
    }
    SetInputLayer(1);
    mDirection = Direction(mGraph[size_t(from)], mGraph[size_t(node)]);
    std::vector<CordRect> rects;
    for (const ObjHandle<Shnyr> &handle : mCords) {
        const Shnyr *cord = handle.Get();
        // A cord that is gone still gets an entry, so that the chosen index fits mCords.
        rects.push_back(cord ? cord->Rect() : CordRect{});
    }
    mChosenCord = CordForMove(mGraph, rects, from, node);
    if (Shnyr *cord = GetCord(mChosenCord)) cord->lit = true;
    if (IsBulbNode(node)) mBulbs[size_t(node - 1)].lit = true;

    // Set before the travel because Travel takes its target from here; the old node lives on in
    // from.
    mCurrentNode = node;
    Tablet *tablet = mTablet.Get();
    ButtonDS *button = GetButton(node);
    if (IsBulbNode(from) && tablet && button) {
        // The tablet pops up off the bulb before it sets off.
        tablet->SizeTo(kPopSeconds, kEaseLinear, tablet->mWidth + kPopGrowth, tablet->mHeight + kPopGrowth);
        button->SetTimer(kPopSeconds, kTimerButtonTravel);
    } else {
        Travel();
    }
    // Saved without waiting for the arrival, so a scene left in mid-travel comes back with the
    // move completed.
    SaveBoard();
    PlaySfx("CH2-Pharmacy/move_tablet");
}

void Chapter2_Drugstore_MiniGame::StartTravel() {
    Travel();
}

void Chapter2_Drugstore_MiniGame::Travel() {
    Tablet *tablet = mTablet.Get();
    // Visible from the start of the travel; the tablet's UpdateTweens then limits it to the part
    // already covered.
    if (Shnyr *cord = GetCord(mChosenCord)) cord->SetAlpha(255);
    if (!tablet) {
        // Without a tablet nothing travels: the move arrives at once, so that the input comes back.
        OnTabletArrived();
        return;
    }
    const Node &target = mGraph[size_t(mCurrentNode)];
    // Lets the tablet's UpdateTweens draw the cord along with it until the arrival or a reset.
    mMoving = true;
    tablet->MoveTo(kTravelSpeed, true, target.x, target.y);
}

void Chapter2_Drugstore_MiniGame::OnTabletArrived() {
    // Must come before the checks below, since StartWin and ResetBoard block input again.
    SetInputLayer(0);
    EnableMoves();
    if (IsBulbNode(mCurrentNode)) {
        Bulb &bulb = mBulbs[size_t(mCurrentNode - 1)];
        if (Tablet *tablet = mTablet.Get())
            tablet->SizeTo(kPopSeconds, kEaseLinear, tablet->mWidth - kPopGrowth, tablet->mHeight - kPopGrowth);
        SceneLightMap *red = bulb.red.Get();
        // The red light still runs only on the first visit, so coming back to a lit bulb makes no
        // sound. The test has to precede ShowBulbGreen, which pauses the red light.
        if (red && !red->IsPaused()) PlaySfx("CH2-Pharmacy/mg_light_on");
        ShowBulbGreen(bulb);
    }
    mMoving = false;
    // The win is tested first, so a last bulb that lies at a dead end wins and does not reset the
    // board.
    if (AllBulbsLit())
        StartWin();
    else
        CheckNoMoves();
}

void Chapter2_Drugstore_MiniGame::ShowBulbGreen(Bulb &bulb) {
    if (SceneLightMap *red = bulb.red.Get()) {
        red->Pause();
        HideObjectAndShadow(red, nullptr, 0);
        red->SetAlpha(0);
    }
    if (SceneLightMap *green = bulb.green.Get()) green->Resume();
}

void Chapter2_Drugstore_MiniGame::ShowBulbRed(Bulb &bulb) {
    if (SceneLightMap *red = bulb.red.Get()) red->Resume();
    if (SceneLightMap *green = bulb.green.Get()) {
        green->Pause();
        HideObjectAndShadow(green, nullptr, 0);
        green->SetAlpha(0);
    }
}

// The short wait keeps input off until OnTimer stores the win. If the scene is left before that,
// the saved board has every bulb lit and LoadBoard starts the win again.
void Chapter2_Drugstore_MiniGame::StartWin() {
    QuibScene::SetTimer(kTimerWin, 0.2);
    SetInputLayer(1);
}

// Called after the current node's moves have been offered, and does nothing while at least one
// unused cord leaves it.
void Chapter2_Drugstore_MiniGame::CheckNoMoves() {
    if (HasFreeCord(mGraph, mCurrentNode)) return;
    ResetBoard();
    HoMsg::ShowText(L"bb_ch2_Drugstore_MiniGame_no_more_moves", 0);
}

// First half of a reset, for the lever as well as for a dead end. It clears the marks at once and
// starts the fades, and FinishReset brings the tablet home when the lever's timer fires 0.17 s
// later.
void Chapter2_Drugstore_MiniGame::ResetBoard() {
    PlaySfx("CH2-Pharmacy/reset");
    Tablet *tablet = mTablet.Get();
    // A tablet already at the start stays visible, as it has nowhere to jump to.
    if (mCurrentNode != 0) {
        if (tablet) tablet->FadeTo(0, kButtonFade, kEaseLinear);
        mCurrentNode = 0;
    }
    ResetBtn *lever = mLever.Get();
    if (lever) {
        lever->RotateTo(kLeverAngle, kButtonFade, kEaseLinear);
        lever->SetTimer(kButtonFade, kTimerLeverBack);
    }
    SetInputLayer(1);
    mChosenCord = 0;
    mMoving = false;
    for (const ObjHandle<Shnyr> &handle : mCords)
        if (Shnyr *cord = handle.Get()) {
            cord->FadeTo(0, kButtonFade, kEaseLinear);
            cord->lit = false;
        }
    for (Bulb &bulb : mBulbs) {
        ShowBulbRed(bulb);
        bulb.lit = false;
    }
    // The buttons go before the marks are cleared, and FinishReset then offers the moves of node 0
    // on a free graph.
    HideAllButtons();
    for (Node &node : mGraph)
        for (Edge &edge : node.edges)
            edge.used = false;
    // Without a lever nothing swings back to end the reset: it ends at once, so that the input comes back.
    if (!lever) FinishReset();
}

// Second half of a reset, run while the tablet is faded out so that its jump to node 0 is not
// seen.
void Chapter2_Drugstore_MiniGame::FinishReset() {
    if (Tablet *tablet = mTablet.Get()) {
        const Node &home = mGraph[0];
        // A path left from a broken-off travel would otherwise carry the tablet away from the
        // start again.
        tablet->ClearPath();
        tablet->SetPos(home.x, home.y);
        // The tablet may have been caught on a bulb, where it is 5 smaller, or in the middle of a
        // pop.
        tablet->SetSize(mTabletWidth, mTabletHeight);
        tablet->FadeTo(255, kButtonFade, kEaseLinear);
    }
    EnableMoves();
    SetInputLayer(0);
    if (ResetBtn *lever = mLever.Get()) lever->RotateTo(0, kButtonFade, kEaseLinear);
}

// Writes one variable for each end of a link, each bulb and each cord, and one for the current
// node. The names have to match those in LoadBoard letter for letter.
void Chapter2_Drugstore_MiniGame::SaveBoard() {
    for (size_t n = 0; n < mGraph.size(); ++n)
        for (size_t e = 0; e < mGraph[n].edges.size(); ++e)
            SetSceneVarBool(FormatString(L"Graph-[%d][%d]", int(n), int(e)), mGraph[n].edges[e].used);
    SetSceneVarInt(L"mCurPos-", mCurrentNode);
    for (size_t b = 0; b < mBulbs.size(); ++b)
        SetSceneVarBool(FormatString(L"Bulb[%d]-", int(b)), mBulbs[b].lit);
    for (size_t c = 0; c < mCords.size(); ++c)
        if (const Shnyr *cord = mCords[c].Get()) SetSceneVarBool(FormatString(L"Shnur[%d]-", int(c)), cord->lit);
}

// Relies on the hidden, unlit board that Init has just set up. Variables never written read as
// false or 0, which gives a fresh board with the tablet at node 0.
void Chapter2_Drugstore_MiniGame::LoadBoard() {
    for (size_t n = 0; n < mGraph.size(); ++n)
        for (size_t e = 0; e < mGraph[n].edges.size(); ++e)
            mGraph[n].edges[e].used = GetSceneVarBool(FormatString(L"Graph-[%d][%d]", int(n), int(e)), false);
    mCurrentNode = GetSceneVarInt(L"mCurPos-", 0);
    // A node outside the board is no place for the tablet: it starts at the first one.
    if (mCurrentNode < 0 || mCurrentNode >= kNodeCount) mCurrentNode = 0;
    for (size_t b = 0; b < mBulbs.size(); ++b) {
        mBulbs[b].lit = GetSceneVarBool(FormatString(L"Bulb[%d]-", int(b)), false);
        if (!mBulbs[b].lit) continue;
        if (SceneLightMap *green = mBulbs[b].green.Get()) green->Resume();
        if (SceneLightMap *red = mBulbs[b].red.Get()) {
            red->Pause();
            HideObjectAndShadow(red, nullptr, 0);
        }
    }
    for (size_t c = 0; c < mCords.size(); ++c)
        if (Shnyr *cord = mCords[c].Get()) {
            cord->lit = GetSceneVarBool(FormatString(L"Shnur[%d]-", int(c)), false);
            if (cord->lit) cord->SetAlpha(255);
        }
    if (Tablet *tablet = mTablet.Get()) tablet->SetPos(mGraph[size_t(mCurrentNode)].x, mGraph[size_t(mCurrentNode)].y);
    // Needs both the used marks and the current node, so it follows their loading.
    EnableMoves();
    if (AllBulbsLit()) StartWin();
}

void Chapter2_Drugstore_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerWin:
        // The state turns won only here, and the leave timer then shows the lit board for 1.5 s.
        CompleteHintTask(this, kHintWon);
        SetGameState(kStateWon);
        SaveBoard();
        QuibScene::SetTimer(kTimerLeave, 1.5);
        break;
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    default:
        break;
    }
}

// Puts up a finished board without playing the moves, then goes through the same win timer as a
// played game.
void Chapter2_Drugstore_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    for (Bulb &bulb : mBulbs) {
        bulb.lit = true;
        ShowBulbGreen(bulb);
    }
    if (Tablet *tablet = mTablet.Get()) tablet->SetPos(mGraph[kSkipNode].x, mGraph[kSkipNode].y);
    // The lit way ends at this node, so the saved position matches the picture.
    mCurrentNode = kSkipNode;
    for (const ObjHandle<Shnyr> &handle : mCords)
        if (Shnyr *cord = handle.Get()) {
            cord->lit = false;
            cord->SetAlpha(0);
        }
    for (int number : kSkipCords) {
        // The cords are found by name because their place in the list depends on the scene
        // records: 22 gives CH2-Pharmacy-MG-drugstore_22shnyr_a. A name that is not there is
        // passed over.
        const std::string name = FormatString("%s%dshnyr_a", kCordPrefix, number);
        for (const ObjHandle<Shnyr> &handle : mCords) {
            Shnyr *cord = handle.Get();
            if (!cord || cord->GetName() != name) continue;
            cord->lit = true;
            // A cord may have been left partly shown by a travel, so the full picture is restored.
            cord->SetCrop(0, 0, 1, 1);
            cord->SetAlpha(255);
            break;
        }
    }
    HideAllButtons();
    QuibScene::SetTimer(kTimerWin, 0.2);
    SetInputLayer(1);
    // Stores the lit bulbs right away, so a game in play that is left before the win timer fires
    // still comes back as won.
    SaveBoard();
}

} // namespace Mire
