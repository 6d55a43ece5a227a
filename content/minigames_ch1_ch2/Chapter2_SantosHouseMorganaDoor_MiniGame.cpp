/*
 * Runs a puzzle in which six flies step by turns along the threads of a spider web until every one
 * stands on its own target crossing; play starts once the key item has been used on the scene.
 * Init builds the web as a graph whose ring radii come from the flies' picture records, so those
 * records have to be applied first. Pressing the active fly hands it to a carrier that covers the
 * view, which slides it along one thread to a free neighbouring crossing. A landing goes through
 * EndMove to a scene timer that either passes the turn on and saves, or starts the win. The
 * crossings' occupied flags and the flies' current ids describe the same positions and must change
 * together.
 */
#include "content/minigames_ch1_ch2/Chapter2_SantosHouseMorganaDoor_MiniGame.h"

#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "objects/Easing.h"
#include "objects/LightMap.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <cmath>

namespace Mire {

namespace {

const char kCaughtFlies[] = "CH2-SantosHouse-MGMorgana-door_myxivnytri_f";
const char kWhisker1[] = "CH2-SantosHouse-MGMorgana-door_ys1_a";
const char kWhisker2[] = "CH2-SantosHouse-MGMorgana-door_ys2_a";
const char kMarker[] = "CH2-SantosHouse-MGMorgana-door_select_f";

const wchar_t kKeyItem[] = L"CH2-SPIDER-KEY";
const wchar_t kKeyPlaced[] = L"IS_KEY_IN_MORGANADOOR_MINI_GAME_PLACED";

// The values are not in order of progress: a game goes from 2 through 0 to 1.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;
constexpr int kTaskPutSpider = 144, kTaskComplete = 145;

// Scene events.
constexpr int kEventWin = 0, kEventLeave = 1, kEventMoveDone = 2, kEventResetDone = 3, kEventWhiskerUp = 4,
              kEventWhiskerDown = 5;
// Fly events of the skip: out of sight, then in again on the target crossing.
constexpr int kFlyFadeOut = 0, kFlyShowOnTarget = 1;
// Reset button events: into its pressed picture and back.
constexpr int kButtonDown = 0, kButtonUp = 1;

const Vec2 kWebCentre{647, 314};
// Indexed by spoke number, in degrees. The spacing is uneven, so a spoke's angle has to be looked
// up and cannot be computed from its number.
constexpr float kSpokeAngles[SpiderWeb::kSpokes] = {0,     22,    44,  66,    88.5,  112.5, 135.5, 158,
                                                    181,   204.5, 226.5, 248.5, 271.5, 293.5, 315.5, 337.5};
// How close to either end of its thread a dragged fly counts as standing on that crossing.
constexpr float kSnap = 10;

// The key is the fly's place in the order of turns; target and start are crossing ids, 16 * ring +
// spoke.
struct FlyPlan {
    int key, target, start;
};
// The row is the fly's index, which also names its ring, its records and its saved variable; it
// differs from the key. In the first row, start 41 = 16 * 2 + 9 is ring 2, spoke 9, and target 15
// is ring 0, spoke 15. The keys must stay a gapless 0..5, because a turn starts over at key 0.
constexpr FlyPlan kFlies[Chapter2_SantosHouseMorganaDoor_MiniGame::kFlyCount] = {
    {2, 15, 41}, {3, 4, 29}, {4, 10, 68}, {5, 12, 57}, {0, 2, 13}, {1, 7, 32}};

bool NameHas(const std::string &id, const char *part) {
    return id.find(part) != std::string::npos;
}

// Built from the list index and not the key, so index 0 gives "Obj-000". Reordering the fly table
// would attach saved crossings to other flies.
std::wstring FlyKey(int index) {
    return FormatString(L"Obj-%03d", index);
}

// The signed angle, in degrees, from the direction of the web centre to that of the point, both seen from
// the scene's origin.
float CrossingRotation(float x, float y) {
    // For the point (647, 214) the centre's direction is about 25.9 degrees and the point's about
    // 18.3, so the result is about -7.6.
    const float cl = std::sqrt(kWebCentre.x * kWebCentre.x + kWebCentre.y * kWebCentre.y);
    const float pl = std::sqrt(x * x + y * y);
    if (cl <= 0 || pl <= 0) return 0;
    const float cx = kWebCentre.x / cl, cy = kWebCentre.y / cl, px = x / pl, py = y / pl;
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const float dot = std::fmax(-1.0f, std::fmin(1.0f, cx * px + cy * py));
    const float degrees = std::acos(dot) * 180.0f / 3.14159265f;
    // acos gives only the size of the angle; the sign of the cross product tells to which side the
    // point lies.
    return cx * py - cy * px < 0 ? -degrees : degrees;
}

} // namespace

// ---- the web ------------------------------------------------------------------------------------------

void SpiderWeb::Build(Vec2 centre, const std::vector<float> &radii) {
    nodes.clear();
    edges.clear();
    const int rings = int(radii.size());
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < kSpokes; ++j) {
            // A quarter turn is taken off, so angle 0 points towards smaller y: spoke 0 of a ring
            // with radius 60 lies at (centre.x, centre.y - 60).
            const float t = kSpokeAngles[j] * 3.14159265f / 180.0f - 1.5708f;
            WebNode node;
            node.id = kSpokes * i + j;
            node.x = centre.x + radii[i] * std::cos(t);
            node.y = centre.y + radii[i] * std::sin(t);
            node.rotation = CrossingRotation(node.x, node.y);
            nodes.push_back(node);
        }
    }
    // Edges come in a second pass because AddEdge looks up both ends and drops an edge whose node
    // does not exist yet. With six rings, crossing 41 is joined to 40 and 42 on its ring and to 25
    // and 57 along its spoke; the modulo closes a ring, joining 15 to 0.
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < kSpokes; ++j)
            AddEdge(kSpokes * i + j, kSpokes * i + (j + 1) % kSpokes);
        if (i + 1 < rings)
            for (int j = 0; j < kSpokes; ++j)
                AddEdge(kSpokes * i + j, kSpokes * (i + 1) + j);
    }
}

// Ignores unknown ends, an edge from a node to itself and a pair already joined in either
// direction, so a neighbour is listed once per crossing.
void SpiderWeb::AddEdge(int a, int b) {
    WebNode *na = FindNode(a), *nb = FindNode(b);
    if (!na || !nb || a == b) return;
    for (int e : na->edges) {
        const WebEdge &edge = edges[size_t(e)];
        if ((edge.a == a && edge.b == b) || (edge.a == b && edge.b == a)) return;
    }
    edges.push_back(WebEdge{a, b});
    // Nodes keep the index of the edge, since the vector may move its elements as it grows and
    // pointers into it would dangle.
    const int e = int(edges.size()) - 1;
    na->edges.push_back(e);
    nb->edges.push_back(e);
}

// Returns null for an unknown id, including the -1 used for "no crossing". The pointer leads into
// the vector and is valid only until the next Build.
WebNode *SpiderWeb::FindNode(int id) {
    for (WebNode &node : nodes)
        if (node.id == id) return &node;
    return nullptr;
}

const WebNode *SpiderWeb::FindNode(int id) const {
    return const_cast<SpiderWeb *>(this)->FindNode(id);
}

std::vector<int> SpiderWeb::Neighbours(int id) const {
    std::vector<int> out;
    if (const WebNode *node = FindNode(id))
        for (int e : node->edges) {
            const WebEdge &edge = edges[size_t(e)];
            // An edge stores its ends in the order they were added, so the far end is whichever
            // one is not the id asked for.
            out.push_back(edge.a == id ? edge.b : edge.a);
        }
    return out;
}

// Returns -1 when the crossing is unknown or its neighbours are all occupied. Of two equally near
// neighbours the first one added wins.
int SpiderWeb::NearestFreeNeighbour(int id, float x, float y) const {
    int best = -1;
    // Also a limit: a neighbour 1000 units or more from the point is not taken.
    float bestDistance = 1000;
    for (int n : Neighbours(id)) {
        const WebNode *node = FindNode(n);
        if (!node || node->occupied) continue;
        const float d = Distance2D(node->x, node->y, x, y);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

// ---- the scene ----------------------------------------------------------------------------------------

Chapter2_SantosHouseMorganaDoor_MiniGame::Chapter2_SantosHouseMorganaDoor_MiniGame(QuibApp *app,
                                                                                   const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {
    // The flies exist before any record is read, because CreateObject indexes this list to hand a
    // record to its fly.
    for (int i = 0; i < kFlyCount; ++i)
        flies.push_back(new FlyObj(this, i, kFlies[i].key, kFlies[i].target, kFlies[i].start));
    carrier = new FakeDragObj(this);
}

BaseGameObj *Chapter2_SantosHouseMorganaDoor_MiniGame::CreateObject(const std::string &id,
                                                                    const SceneObjectRecord &record) {
    const bool picture = NameHas(id, "myxa_a"), glow = !picture && NameHas(id, "_svmyx");
    if (picture || glow) {
        // A number outside the six flies is a fault of the folder: say so and leave the record to the
        // default loader rather than index past the list.
        const int index = GetIndexFromNameEnd(id, picture ? 7 : 4);
        if (index < 0 || index >= kFlyCount) {
            KMiscTools::showMessageBox("Error", (id + ": no fly has this number").c_str());
            return nullptr;
        }
        return picture ? flies[index]->ApplyPictureRecord(record) : flies[index]->ApplyGlowRecord(record);
    }
    if (NameHas(id, "_lapapol1_f")) return (leg1 = CreateAnimSpriteFromDesc(this, record)).Get();
    if (NameHas(id, "_lapapol2_f")) return (leg2 = CreateAnimSpriteFromDesc(this, record)).Get();
    if (NameHas(id, "_payk_f")) return (spider = CreateAnimSpriteFromDesc(this, record)).Get();
    // The two button records may come in either order: whichever is first creates the button, and
    // the other finds it there.
    if (NameHas(id, "reset1_a")) {
        if (!resetButton) resetButton = new ActionObj(this);
        resetButton->ApplyRecord(record);
        return resetButton;
    }
    if (NameHas(id, "reset2_a")) {
        if (!resetButton) resetButton = new ActionObj(this);
        resetButton->pressed = AddCoverObjectFromDesc(new AnimSprite(this), record);
        return resetButton->pressed;
    }
    // Every other record is built by its kind: the way back stays a way back rather than a picture that
    // asks for an image no record names.
    return MiniGameSceneBase::CreateObject(id, record);
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/ingeneer_fireplace.ogg", true);
    MiniGameSceneBase::Init();
    if (TextML *tip = GetTipText()) tip->SetTextKey(L"CH1-SantosHouseMorganaDoor-minigame");
    caughtFlies = FindAnimSprite(kCaughtFlies);
    whisker1 = FindAnimSprite(kWhisker1);
    whisker2 = FindAnimSprite(kWhisker2);
    marker = FindAnimSprite(kMarker);
    if (AnimSprite *m = marker.GetLive()) m->SetColor(176, 222, 56, 0);
    if (AnimSprite *w = whisker2.GetLive()) w->SetAlpha(0);
    // Must come before the switch below: MoveToStart and LoadState place flies on crossings and do
    // nothing while the web has no nodes.
    BuildWeb();
    if (AnimSprite *l = leg1.GetLive()) l->SetAlpha(0);
    if (AnimSprite *c = caughtFlies.GetLive()) c->SetAlpha(0);

    switch (GetGameState()) {
    case kStateNotStarted:
        if (resetButton) resetButton->SetActive(false);
        for (FlyObj *fly : flies) {
            fly->FadeTo(0, 0, kEaseLinear);
            fly->MoveToStart();
        }
        SetTimer(kEventWhiskerUp, RandomFloat(0.5f));
        if (AnimSprite *s = spider.GetLive()) s->SetAlpha(0);
        // The cover that takes the key item is created only in this state and destroyed once the
        // key is accepted, so later visits have none.
        new ApplyObj(this);
        SaveState();
        break;
    case kStateInPlay:
        if (AnimSprite *m = marker.GetLive()) m->SetAlpha(255);
        if (resetButton) resetButton->SetActive(true);
        LoadState();
        break;
    case kStateSolved:
        if (resetButton) resetButton->SetActive(false);
        SetInputLayer(1);
        if (AnimSprite *c = caughtFlies.GetLive()) c->SetAlpha(255);
        LoadState();
        // A solved game only shows its final picture briefly and then leaves again.
        SetTimer(kEventLeave, 0.2);
        break;
    default:
        break;
    }
}

// Ring i gets the distance of fly i's picture from the web centre as its radius, so moving a
// picture in the scene data moves a whole ring of crossings.
void Chapter2_SantosHouseMorganaDoor_MiniGame::BuildWeb() {
    std::vector<float> radii;
    for (FlyObj *fly : flies) {
        // A fly whose picture the folder lacks has no ring of its own: it gets one beyond the last.
        const float fallback = radii.empty() ? 60.0f : radii.back() + 45.0f;
        // If the first two flies both lacked a picture, their rings would get radii 60 and 105.
        radii.push_back(fly->placed ? Distance2D(fly->recordPos.x, fly->recordPos.y, kWebCentre.x, kWebCentre.y)
                                    : fallback);
    }
    web.Build(kWebCentre, radii);
}

bool Chapter2_SantosHouseMorganaDoor_MiniGame::IsKeyPlaced() const {
    return GetGameVarInt(kKeyPlaced, 0) == 1;
}

Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj *Chapter2_SantosHouseMorganaDoor_MiniGame::FindFlyByKey(int key) const {
    for (FlyObj *fly : flies)
        if (fly->key == key) return fly;
    return nullptr;
}

// Leaves exactly one fly active, the only one that reacts to a press, and moves the marker onto
// it. The marker is placed once and does not follow the fly, so call this after the flies have
// been positioned.
void Chapter2_SantosHouseMorganaDoor_MiniGame::SelectFly(int key) {
    // A stored key that names no fly would leave every fly idle: the turn starts over instead.
    if (!FindFlyByKey(key)) key = 0;
    selectedKey = key;
    for (FlyObj *fly : flies) {
        fly->active = fly->key == key;
        if (fly->active)
            if (AnimSprite *m = marker.GetLive()) m->SetPos(fly->mX, fly->mY);
    }
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::SelectNext() {
    SelectFly(NextKey(selectedKey));
}

bool Chapter2_SantosHouseMorganaDoor_MiniGame::AllAtTargets() const {
    for (const FlyObj *fly : flies)
        if (!fly->IsAtTarget()) return false;
    return true;
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::SaveState() {
    for (FlyObj *fly : flies)
        fly->SaveFly();
    SetSceneVarInt(L"currentObjActive", selectedKey);
}

// The flies are placed first because SelectFly reads the position of the chosen one for the
// marker.
void Chapter2_SantosHouseMorganaDoor_MiniGame::LoadState() {
    for (FlyObj *fly : flies)
        fly->LoadFly();
    SelectFly(GetSceneVarInt(L"currentObjActive", 0));
}

// Tells three cases apart: the key, an empty hand and any other item. Without a panel the hand
// counts as empty, so the branches that use the panel run only when there is one.
void Chapter2_SantosHouseMorganaDoor_MiniGame::OnItemUsed(ApplyObj *cover) {
    InventoryPanelBase *panel = GetInventoryPanel();
    const std::wstring held = panel ? panel->GetHeldItemId() : L"NOTHING";
    if (held == kKeyItem) {
        panel->RemoveHeldItem();
        CompleteHintTask(this, kTaskPutSpider);
        SetGameVarInt(kKeyPlaced, 1);
        if (IsKeyPlaced()) {
            FadeLinear(spider.GetLive(), 255, 0.6f);
            FadeLinear(marker.GetLive(), 255, 0.5f);
            // Key 0 belongs to the fly at index 4, which starts on crossing 13; the marker goes
            // there.
            SelectFly(0);
            for (FlyObj *fly : flies)
                FadeLinear(fly, 255, 0.6f);
            SetGameState(kStateInPlay);
            // The reset button is the only way on when the fly whose turn it is has nowhere to go: it
            // must work from the first play on, not only from the next visit.
            if (resetButton) resetButton->SetActive(true);
        }
        cover->Destroy();
    } else if (held == L"NOTHING") {
        HoMsg::ShowWrongItemRemark(L"bb_there_is_an_item_missing_here", 0);
    } else {
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
        panel->MarkClickHandled(); // the item stays in the hand
    }
}

// Called once per landing, from the drag or from the release. The raised input layer stays until
// the timer has decided between the next turn and the win.
void Chapter2_SantosHouseMorganaDoor_MiniGame::EndMove() {
    SetInputLayer(1);
    SetTimer(kEventMoveDone, 0.1);
}

// First half of a reset: the pictures fade out, and the timer of the same length moves the flies
// once they can no longer be seen.
void Chapter2_SantosHouseMorganaDoor_MiniGame::OnReset() {
    for (FlyObj *fly : flies)
        FadeLinear(fly->picture, 0, 0.6f);
    SetTimer(kEventResetDone, 0.6);
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kEventWin:
        FadeLinear(marker.GetLive(), 0, 0.4f);
        for (FlyObj *fly : flies)
            FadeLinear(fly->picture, 0, 0.6f);
        SetGameState(kStateSolved);
        CompleteHintTask(this, kTaskComplete);
        FadeLinear(leg1.GetLive(), 255, 0.5f);
        FadeLinear(leg2.GetLive(), 0, 0.5f);
        FadeLinear(caughtFlies.GetLive(), 255, 0.9f);
        SaveState();
        SetTimer(kEventLeave, 1.9);
        break;
    case kEventLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kEventMoveDone:
        // The input layer is lowered only in the other branch; after the last move it stays raised
        // through the second before the win.
        if (AllAtTargets()) {
            if (resetButton) resetButton->SetActive(false);
            SetTimer(kEventWin, 1.0);
        } else {
            SelectNext();
            SetInputLayer(0);
        }
        // Saved after the turn has passed on, so a later visit resumes with the next fly and not
        // the one that just moved.
        SaveState();
        break;
    case kEventResetDone:
        // Every crossing is cleared before the flies land: a fly's start may be where another stood.
        for (WebNode &node : web.nodes)
            node.occupied = false;
        for (FlyObj *fly : flies)
            fly->MoveToStart();
        // Has to follow the moves, or the marker would be put where the first fly stood before the
        // reset.
        SelectFly(0);
        for (FlyObj *fly : flies) {
            FadeLinear(fly->picture, 255, 0.6f);
            // LoadFly switches the mouse off for a fly found on its target; after a reset that fly
            // has to be movable again.
            fly->SetMouseEnabled(true);
            // A glow lit by a visit that found the fly on its target goes out with the fly leaving it.
            if (fly->glow) fly->glow->SetAlpha(0);
        }
        SetInputLayerDelayed(0, 0.6);
        break;
    case kEventWhiskerUp:
    case kEventWhiskerDown: {
        const bool up = timerId == kEventWhiskerUp;
        FadeLinear(whisker2.GetLive(), up ? 0 : 255, 0.5f);
        FadeLinear(whisker1.GetLive(), up ? 255 : 0, 0.5f);
        // Each whisker event arms the opposite one, so the two pictures keep alternating at
        // irregular intervals of at least half a second.
        SetTimer(up ? kEventWhiskerDown : kEventWhiskerUp, 0.5 + RandomFloat(0.5f));
        break;
    }
    default:
        break;
    }
}

// Drops a drag in progress, sends the flies to their targets and then reuses the normal win event.
void Chapter2_SantosHouseMorganaDoor_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    carrier->SetEnabled(false);
    FadeLinear(marker.GetLive(), 0, 0.4f);
    for (FlyObj *fly : flies)
        fly->ShowAtTarget(1.0f);
    CompleteHintTask(this, kTaskComplete);
    // Leaves time for the slowest fly, which needs 0.6 s to fade out and 0.5 s to fade in, before
    // the win hides the pictures.
    SetTimer(kEventWin, 3.4);
}

// ---- a fly --------------------------------------------------------------------------------------------

Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj::FlyObj(Chapter2_SantosHouseMorganaDoor_MiniGame *game, int index,
                                                         int key, int target, int start)
    : BaseGameObj(game), game(game), index(index), key(key), target(target), start(start) {
    // The fly itself is an invisible 50 by 50 hit area; the picture, when its record arrives, is
    // attached to it and follows its moves and fades.
    Setup(3, 0, 0, 50, 50);
    SetMouseListener(this);
    SetMouseBlocking(true);
    game->AddToRender(0, this);
    label = new Text(game);
    game->AddToRender(0, label);
    label->Setup(2, 0, 0, 120, 44);
    label->SetFont(L"FONT_SUMMERTIME36", 36);
    label->SetLetterSpacing(8);
    label->mAlignment = 1;
    label->SetColor(233, 255, 232, 255);
    label->mInheritAlphaOnly = true;
    label->AttachToParent(this, false, true, true, true, 0, 0);
}

BaseGameObj *Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj::ApplyPictureRecord(const SceneObjectRecord &record) {
    if (picture) return nullptr; // a second record of the same fly stays a plain picture
    picture = new AnimSprite(game);
    game->AddToRender(0, picture);
    picture->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    picture->SetStaticImageNarrow(record.image);
    // The fly is put on the picture's spot before the two are attached, so that the kept offset
    // between them is zero.
    SetPos(record.pos.x, record.pos.y);
    SetRotation(record.rotateAngle);
    // BuildWeb takes the ring radius from this copy, as the fly's own position changes as soon as
    // it is put on a crossing.
    recordPos = record.pos;
    placed = true;
    AttachKeepingPosition(this, picture);
    picture->mInheritColor = true;
    return picture;
}

BaseGameObj *Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj::ApplyGlowRecord(const SceneObjectRecord &record) {
    if (glow) return nullptr;
    glow = CreateLightMapFromDesc(game, record);
    glow->SetPulse(220, 32, 0.5f, 0.4f);
    glow->Pause();
    glow->SetAlpha(0);
    return glow;
}

// Moves the fly and its occupied flag together. An unknown id changes nothing, not even the
// crossing the fly holds.
void Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj::MoveToNode(int nodeId) {
    WebNode *node = game->web.FindNode(nodeId);
    if (!node) return;
    // The old crossing is freed before the new one is taken, so moving to the crossing already
    // held leaves it occupied.
    if (WebNode *old = game->web.FindNode(current)) old->occupied = false;
    node->occupied = true;
    current = nodeId;
    SetPos(node->x, node->y);
    SetRotation(node->rotation);
    if (label) label->SetText(FormatString(L"%d/%d", key, current));
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj::MoveToStart() {
    // Forgetting the old crossing keeps MoveToNode from freeing it. During a reset another fly may
    // already have landed there, and its flag would be lost; the caller clears old flags
    // beforehand.
    current = -1;
    MoveToNode(start);
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj::SaveFly() {
    SetSceneVarInt(FlyKey(index), current);
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj::LoadFly() {
    // Without a stored crossing, or with one the web lacks, the fly stands where a new game starts it.
    int stored = GetSceneVarInt(FlyKey(index), start);
    if (!game->web.FindNode(stored)) stored = start;
    MoveToNode(stored);
    // A fly loaded on its target is shown by its glow in place of its picture and no longer takes
    // the mouse.
    if (!IsAtTarget()) return;
    active = false;
    if (picture) picture->SetAlpha(0);
    SetMouseEnabled(false);
    if (glow) glow->SetAlpha(255);
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj::ShowAtTarget(float seconds) {
    (void)seconds;
    SetMouseEnabled(false);
    // Runs the timer step directly to start at once: a fly already on its target skips the fade
    // out.
    OnTimer(IsAtTarget() ? kFlyShowOnTarget : kFlyFadeOut);
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj::OnTimer(int timerId) {
    if (timerId == kFlyFadeOut) {
        FadeLinear(this, 0, 0.6f);
        // An object's SetTimer takes the seconds first and the id second, the reverse of the
        // scene's SetTimer.
        SetTimer(0.6, kFlyShowOnTarget);
    } else if (timerId == kFlyShowOnTarget) {
        // Moves only the visible object; the current crossing and the occupied flags stay as they
        // were.
        if (const WebNode *node = game->web.FindNode(target)) SetPos(node->x, node->y);
        FadeLinear(this, 255, 0.5f);
    }
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj::OnMouseDown(BaseGameObj *, float, float, int button,
                                                                   int clickCount) {
    if (!IsSingleLeftClick(button, clickCount) || !active) return;
    // The fly has to be set first, because enabling the carrier at once looks for a target around
    // it.
    game->carrier->fly = this;
    game->carrier->SetEnabled(true);
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj::OnMouseEnter(BaseGameObj *) {
    if (active) ShowWorkCursor(game);
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::FlyObj::OnMouseLeave(BaseGameObj *) {
    if (active) ShowArrowCursor(game);
}

// ---- the drag carrier ---------------------------------------------------------------------------------

Chapter2_SantosHouseMorganaDoor_MiniGame::FakeDragObj::FakeDragObj(Chapter2_SantosHouseMorganaDoor_MiniGame *game)
    : BaseGameObj(game), game(game) {
    // Covers the whole 1280 by 768 view so the drag continues when the pointer leaves the small
    // fly. It takes the mouse only while a fly is carried, otherwise it would block everything
    // beneath.
    Setup(1, 640, 384, 1280, 768);
    SetMouseListener(this);
    SetMouseBlocking(true);
    game->AddToRender(0, this);
    SetMouseEnabled(false);
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::FakeDragObj::SetEnabled(bool e) {
    enabled = e;
    moved = false;
    SetMouseEnabled(e);
    // A trial pick around the fly's own position: if no neighbour is free, PickTarget switches the
    // carrier off again and the press has no effect.
    if (e && fly) PickTarget(0, fly->mX, fly->mY);
}

// Chooses the thread to slide along, from the fly's present position to the free neighbour nearest
// the given point. Mode 0 means the choice is provisional and the next drag event picks again;
// mode 1 means it is fixed.
void Chapter2_SantosHouseMorganaDoor_MiniGame::FakeDragObj::PickTarget(int newMode, float x, float y) {
    mode = newMode;
    if (!fly) return;
    startPos = Vec2{fly->mX, fly->mY};
    targetNode = game->web.NearestFreeNeighbour(fly->current, x, y);
    if (const WebNode *node = game->web.FindNode(targetNode)) {
        targetPos = Vec2{node->x, node->y};
        return;
    }
    // No free neighbour: the drag ends here. This does not recurse, since SetEnabled picks a
    // target only when switching on.
    SetEnabled(false);
    fly = nullptr;
}

void Chapter2_SantosHouseMorganaDoor_MiniGame::FakeDragObj::OnMouseDrag(BaseGameObj *, float x, float y) {
    if (!enabled || !fly) return;
    // The first drag event only settles the direction, by the neighbour nearest the pointer; the
    // fly starts to slide with the next one.
    if (mode == 0) {
        PickTarget(1, x, y);
        return;
    }
    const float length = Distance2D(startPos.x, startPos.y, targetPos.x, targetPos.y);
    if (length <= 0) return;
    const float dx = (targetPos.x - startPos.x) / length, dy = (targetPos.y - startPos.y) / length;
    // Projects the pointer onto the thread, so sideways movement is ignored. On a thread 60 units
    // long, a pointer 25 along and 30 aside puts the fly at 25; up to 10 it snaps back to the
    // start, from 50 on it lands.
    const float along = dx * (x - startPos.x) + dy * (y - startPos.y);
    moved = false;
    if (along <= kSnap) {
        // Put back exactly before the new pick, which takes the fly's position as the start of the
        // next thread. Returning here is how the player changes direction.
        fly->SetPos(startPos.x, startPos.y);
        PickTarget(0, x, y);
    } else if (along >= length - kSnap) {
        fly->MoveToNode(targetNode);
        // Clearing the carrier ends the drag on landing, so the button release that follows cannot
        // call EndMove a second time.
        SetEnabled(false);
        fly = nullptr;
        game->EndMove();
    } else {
        // Set only while the fly is between the two snap zones, where targetNode is the crossing
        // it is heading for; the release relies on that.
        moved = true;
        fly->SetPos(startPos.x + dx * along, startPos.y + dy * along);
    }
}

// Releasing another button leaves the drag running. If the fly has not left its crossing, the turn
// is not used up.
void Chapter2_SantosHouseMorganaDoor_MiniGame::FakeDragObj::OnMouseUp(BaseGameObj *, float, float, int button, int) {
    if (button != 0) return;
    if (fly && moved) {
        // Let go halfway: the fly finishes the way to the crossing it was heading for.
        fly->MoveToNode(targetNode);
        game->EndMove();
    }
    mode = 0;
    SetEnabled(false);
    fly = nullptr;
}

// ---- the reset button and the key's cover -------------------------------------------------------------

Chapter2_SantosHouseMorganaDoor_MiniGame::ActionObj::ActionObj(Chapter2_SantosHouseMorganaDoor_MiniGame *game)
    : MiniGameActionObj(game, [game](MiniGameActionObj *button) {
          // The input layer is raised before the reset starts and lowered by the reset's second
          // half, so the flies are not picked up while they fade and move.
          game->SetInputLayer(1);
          button->OnTimer(kButtonDown);
          game->OnReset();
      }) {}

// Crossfades the normal and the pressed picture. The press arms the way back after 0.5 s, and the
// way back arms nothing, so the sequence ends there.
void Chapter2_SantosHouseMorganaDoor_MiniGame::ActionObj::OnTimer(int timerId) {
    if (timerId != kButtonDown && timerId != kButtonUp) return;
    const bool down = timerId == kButtonDown;
    FadeLinear(this, down ? 0 : 255, 0.5f);
    FadeLinear(pressed, down ? 255 : 0, 0.5f);
    if (down) SetTimer(0.5, kButtonUp);
}

Chapter2_SantosHouseMorganaDoor_MiniGame::ApplyObj::ApplyObj(Chapter2_SantosHouseMorganaDoor_MiniGame *game)
    : MiniGameApplyObj(game, false), game(game) {}

void Chapter2_SantosHouseMorganaDoor_MiniGame::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button,
                                                                     int clickCount) {
    // Has to stay the last step, since OnItemUsed destroys this cover when the key is accepted.
    if (IsSingleLeftClick(button, clickCount)) game->OnItemUsed(this);
}

} // namespace Mire
