/*
 * Drives scenes through the window with clicks and mouse moves, and reads back what the player
 * would see. The Kit adds a profile reset and a count of credits requests to the base kit, taking
 * a look after each step. Readers answer a missing object with null, -1, false or an empty value,
 * so a test can state that case as a plain expectation. Waits have a step limit, so a stuck scene
 * ends in a failure and not in a hang. The hint checks rest on HintFor, which asks for hints until
 * the wanted object comes up and tells new flights from old ones by their life tokens.
 */
#include "tests/content/ContentKit.h"

#include "content/ContentScenes.h"
#include "content/MiniGameHelpers.h"
#include "content/hidden_object/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "framework/MireWidgetManager.h"
#include "frontend/MirethorneApp.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/HoMsg.h"
#include "gameui/MotionCatcher.h"
#include "host/HostUtf8.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "platform/MireString.h"
#include "scenes/GameUiFactory.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/MiniGameSceneBase.h"
#include "scenes/SceneManager.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

namespace ContentKit {

void RegisterScenes() {
    Mire::RegisterContentScenes();
}

// The application's state that shows the credits next.
constexpr int kCreditsState = 4;

Kit::Kit(std::string dataDir) : SceneKit::Kit(std::move(dataDir)) {}

// The profile is reset after the start, with the application running. A test that wants to keep
// its variables over a restart calls Start alone.
bool Kit::FreshStart() {
    if (!Start()) return false;
    Mire::ResetCurrentProfile();
    return true;
}

// Counts entries into the credits state, not the steps spent in it: states 2, 4, 4, 2, 4 seen in
// turn count as 2. Without an application the state is taken as 0, so a stopped game also ends a
// stay in the credits. A visit that begins and ends between two looks isn't counted, which is why
// the stepping methods look each time.
void Kit::WatchCredits() {
    Mire::MirethorneApp *game = App();
    const int state = game ? game->GetAppScreenState() : 0;
    if (state == kCreditsState && lastAppState != kCreditsState) ++creditsRequests;
    lastAppState = state;
}

// Looks once more before answering, so a change since the last step is included.
int Kit::CreditsRequests() {
    WatchCredits();
    return creditsRequests;
}

// The base kit is stepped one at a time, since a single look after a batch could miss a short stay
// in the credits state.
void Kit::Step(int steps) {
    for (int i = 0; i < steps; ++i) {
        SceneKit::Kit::Step();
        WatchCredits();
    }
}

bool Kit::StepUntil(const std::function<bool()> &condition, int maxSteps) {
    // The condition is asked after every step, and before the first.
    return SceneKit::Kit::StepUntil(
        [&] {
            // The look comes before the condition, so a condition that reads the credits count
            // sees the present state.
            WatchCredits();
            return condition();
        },
        maxSteps);
}

// Null for no scene and for a scene that isn't a search; the panel and hint helpers rely on this.
Mire::HidenSceneBase *HoScene(const SceneKit::Kit &kit) {
    return dynamic_cast<Mire::HidenSceneBase *>(kit.Scene());
}

// A slot keeps a collection of ids, so one line can stand for several objects. The answer turns to
// -1 when the id leaves its slot, which is what Find waits for.
int PanelLineOf(const SceneKit::Kit &kit, const std::string &objectId) {
    Mire::HidenSceneBase *scene = HoScene(kit);
    if (!scene) return -1;
    for (int line = 0; line < Mire::HidenSceneBase::kPanelLines; ++line)
        if (scene->GetPanelSlot(line).members.count(objectId)) return line;
    return -1;
}

namespace {

// The line is checked against the panel's size before the slot is asked for, so callers may pass
// any number.
Mire::Text *PanelLineText(const SceneKit::Kit &kit, int line) {
    Mire::HidenSceneBase *scene = HoScene(kit);
    if (!scene || line < 0 || line >= Mire::HidenSceneBase::kPanelLines) return nullptr;
    return scene->GetPanelSlot(line).text.GetLive();
}

} // namespace

std::string PanelText(const SceneKit::Kit &kit, int line) {
    Mire::Text *text = PanelLineText(kit, line);
    return text ? Host::WideToUtf8(text->GetText()) : std::string();
}

// Has one entry per panel line, with an empty string for a line without text, so an index into the
// result is the line number.
std::vector<std::string> PanelTexts(const SceneKit::Kit &kit) {
    std::vector<std::string> lines;
    for (int line = 0; line < Mire::HidenSceneBase::kPanelLines; ++line)
        lines.push_back(PanelText(kit, line));
    return lines;
}

// The order is red, green, blue, alpha. An empty vector, and not four zeros, means that the line
// has no text object.
std::vector<int> PanelColor(const SceneKit::Kit &kit, int line) {
    Mire::Text *text = PanelLineText(kit, line);
    if (!text) return {};
    return {text->mRed, text->mGreen, text->mBlue, text->mAlpha};
}

// False also when the UI factory or the object is missing, or when the object isn't a catcher.
bool InPlay(const SceneKit::Kit &kit, const std::string &catcherId) {
    Mire::GameUiFactory *ui = Mire::GetGameUiFactory();
    Mire::BaseGameObj *obj = kit.Object(catcherId);
    Mire::MotionCatcher *catcher = ui && obj ? ui->AsCatcher(obj) : nullptr;
    return catcher && !catcher->IsDisabled();
}

int Alpha(const SceneKit::Kit &kit, const std::string &objectId) {
    Mire::BaseGameObj *obj = kit.Object(objectId);
    return obj ? obj->mAlpha : -1;
}

bool Shown(const SceneKit::Kit &kit, const std::string &id) {
    Mire::BaseGameObj *obj = kit.Object(id);
    return obj && obj->mVisible && obj->mAlpha > 0;
}

// Asks only whether the object takes the mouse, so a fully transparent one can still count.
// Reachable also demands that it can be seen.
bool Clickable(const SceneKit::Kit &kit, const std::string &id) {
    Mire::BaseGameObj *obj = kit.Object(id);
    return obj && obj->IsMouseActive();
}

// A carried piece is an object of its own that points back to the scene object it was made from.
// The object list is searched for that link, and the first match is returned.
Mire::DreamInteractiveObj *Piece(const SceneKit::Kit &kit, const std::string &id) {
    Mire::BaseGameObj *source = kit.Object(id);
    Mire::HoGameScene *scene = kit.Scene();
    if (!source || !scene) return nullptr;
    for (Mire::BaseGameObj *obj : scene->GetObjectList())
        if (auto *piece = dynamic_cast<Mire::DreamInteractiveObj *>(obj); piece && piece->GetSource() == source)
            return piece;
    return nullptr;
}

// The piece comes first, because it is what stands in the scene for its source object once it has
// been made.
Mire::BaseGameObj *ShownObject(const SceneKit::Kit &kit, const std::string &id) {
    if (Mire::DreamInteractiveObj *piece = Piece(kit, id)) return piece;
    return kit.Object(id);
}

// Three cases: -1 for no object, 0 for a hidden one whatever its alpha, otherwise the alpha. A
// hidden object with alpha 255 gives 0 here, while Alpha gives 255.
int ShownAlpha(const SceneKit::Kit &kit, const std::string &id) {
    Mire::BaseGameObj *obj = ShownObject(kit, id);
    return !obj ? -1 : obj->mVisible ? obj->mAlpha : 0;
}

bool Reachable(const SceneKit::Kit &kit, const std::string &id) {
    Mire::BaseGameObj *obj = ShownObject(kit, id);
    return obj && obj->IsMouseActive() && obj->mAlpha > 0 && obj->mVisible;
}

std::string RemarkText() {
    Mire::HoMsg *msg = Mire::HoMsg::GetCurrent();
    Mire::TextML *text = msg ? msg->GetTextObject() : nullptr;
    return text ? Host::WideToUtf8(text->GetText()) : std::string();
}

std::string RemarkOn(SceneKit::Kit &kit, const std::string &catcher) {
    // An older message is taken down first, so its text can't be mistaken for the answer to this
    // click. A refused click returns "no click", which differs from the empty text of a click
    // without a remark.
    Mire::HoMsg::HideMessage();
    if (!kit.Click(catcher)) return "no click";
    kit.Step(5);
    return RemarkText();
}

bool SceneFlag(const std::string &sceneId, const std::string &name) {
    return Mire::GetGameVarBool(Host::Utf8ToWide(sceneId + "_" + name));
}

// Marks every hint task but the open ones as done by setting its variable to 1. For {5, 7} that is
// 1 to 423 without 5 and 7. The open ones are left as they are and not set back to 0, so a task
// done earlier stays done.
void OnlyTasksLeft(SceneKit::Kit &kit, std::initializer_list<int> open) {
    const int lastTask = 423; // the hint table's highest task
    for (int task = 1; task <= lastTask; ++task)
        if (std::find(open.begin(), open.end(), task) == open.end())
            kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
}

std::vector<std::string> BoxesNaming(const SceneKit::Kit &kit, const std::vector<std::string> &words) {
    return kit.BoxesNaming(words);
}

Mire::VertexAnimObj *Anim(const SceneKit::Kit &kit, const std::string &id) {
    return dynamic_cast<Mire::VertexAnimObj *>(kit.Object(id));
}

// Frames count from 0, so 24 frames end at 23. The exact comparison is sound because whole numbers
// this small are exact in a float. An animation still playing doesn't count, even on its last
// frame.
bool AtLastFrame(const SceneKit::Kit &kit, const std::string &id) {
    Mire::VertexAnimObj *anim = Anim(kit, id);
    const Mire::VertexAnimation *animation = anim ? anim->GetAnimation() : nullptr;
    return animation && !anim->IsPlaying() && anim->mFrame == float(animation->frameCount - 1);
}

bool Heard(const SceneKit::Kit &kit, const std::string &sound) {
    return kit.SfxVolume(sound) > 0;
}

bool FallsSilent(SceneKit::Kit &kit, const std::string &sound, int maxSteps) {
    return kit.StepUntil([&] { return !Heard(kit, sound); }, maxSteps);
}

// An accepted click isn't enough: the object counts as found when its id has left the panel,
// within 100 steps. The line is checked first, since an id that was never listed would meet that
// condition at once.
bool Find(SceneKit::Kit &kit, const std::string &objectId) {
    const int line = PanelLineOf(kit, objectId);
    if (line < 0 || !kit.Click(objectId)) return false;
    return kit.StepUntil([&] { return PanelLineOf(kit, objectId) < 0; }, 100);
}

// The two clicks are made in this order, and the first refusal ends the chain.
bool UseTool(SceneKit::Kit &kit, const std::string &toolCatcherId, const std::string &targetCatcherId) {
    return kit.Click(toolCatcherId) && kit.Click(targetCatcherId) && WaitForInput(kit);
}

// The variable keeps its value after the window has shown, so a second pass must go through
// RearmScene before this can be used again.
bool WaitForCompletion(SceneKit::Kit &kit) {
    return kit.StepUntil([&] { return kit.GameVarInt("HIDEN_COMPLETE_WINDOW") == 1; }, 300);
}

// The scene is fetched anew and tested for null at each step, because it can change while waiting.
bool WaitForInput(SceneKit::Kit &kit) {
    return kit.StepUntil([&] { return kit.Scene() && kit.Scene()->GetInputLayer() == 0; }, 500);
}

bool DropOn(SceneKit::Kit &kit, Mire::DreamInteractiveObj *carried, const std::string &catcherId) {
    int tx = 0, ty = 0, x = 0, y = 0;
    // Once the object is carried its cover lies over everything: the drop lands where the catcher lies.
    if (!carried || !kit.SpotOf(catcherId, tx, ty) || !kit.PointOfObject(carried, x, y)) return false;
    kit.ClickAt(x, y);
    kit.Step(5);
    // Stops here if the click didn't pick the object up; the second click would otherwise land on
    // the target with nothing carried.
    if (carried->GetState() != Mire::DreamInteractiveObj::kCarried) return false;
    for (int i = 1; i <= 5; ++i) {
        // Five moves carry the object across, so the scene sees it travel. Multiplying before
        // dividing keeps the whole-number steps even and the last one exact: from 100 to 203 they
        // are 120, 141, 161, 182, 203.
        kit.MoveMouse(x + (tx - x) * i / 5, y + (ty - y) * i / 5);
        kit.Step();
    }
    kit.ClickAt(tx, ty);
    // True says that the object was carried and the drop click made, not that the target took it.
    return true;
}

bool Carry(SceneKit::Kit &kit, Mire::DreamInteractiveObj *piece, const std::string &catcherId) {
    if (!DropOn(kit, piece, catcherId)) return false;
    // WaitForInput asks its condition before its first step as well. This step gives the drop a
    // chance to take the input, so the wait doesn't end on the state from before it.
    kit.Step();
    if (!WaitForInput(kit)) return false;
    // Time for what still fades or moves after the input is back.
    kit.Step(60);
    return true;
}

// Collects the live hint effects from the object layers and from the GUI layers starting at 1. The
// scene must not be null. The pointers belong to the scene, so use them before the next step.
std::vector<Mire::HintParticleEffect *> HintEffects(const Mire::HidenSceneBase *scene) {
    std::vector<Mire::HintParticleEffect *> effects;
    auto take = [&](Mire::BaseGameObj *obj) {
        if (auto *effect = dynamic_cast<Mire::HintParticleEffect *>(obj); effect && !effect->IsDead())
            effects.push_back(effect);
    };
    for (int layer = 0; layer < Mire::QuibScene::kObjectLayers; ++layer)
        for (Mire::BaseGameObj *obj : scene->GetObjectLayer(layer))
            take(obj);
    for (int gui = 1; gui < Mire::QuibScene::kGuiLayers; ++gui)
        for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(gui))
            take(obj);
    return effects;
}

// Tokens are kept in place of pointers because they are compared after a step. An effect may be
// gone by then and its address taken by a new one.
std::vector<Mire::ObjLifeToken> HintFlights(const Mire::HidenSceneBase *scene) {
    std::vector<Mire::ObjLifeToken> tokens;
    for (const Mire::HintParticleEffect *effect : HintEffects(scene))
        tokens.push_back(effect->GetLifeToken());
    return tokens;
}

// Returns where the effects that aren't in `before` are heading, in the order of the layers, which
// need not be the order they were started in.
std::vector<Mire::Vec2> NewHintFlights(const Mire::HidenSceneBase *scene,
                                       const std::vector<Mire::ObjLifeToken> &before) {
    std::vector<Mire::Vec2> targets;
    for (const Mire::HintParticleEffect *effect : HintEffects(scene))
        if (std::find(before.begin(), before.end(), effect->GetLifeToken()) == before.end())
            targets.push_back(effect->mTarget);
    return targets;
}

// A request can name any open object, so it is repeated, up to 500 times, until the scene's
// current object is the wanted one. It fails at once if the scene gives no hint. After a failure
// `target` may hold another object's point, so read it only on true.
bool HintFor(SceneKit::Kit &kit, const std::string &objectId, Mire::Vec2 &target,
             std::vector<Mire::Vec2> *secondFlights) {
    Mire::HidenSceneBase *scene = HoScene(kit);
    if (!scene) return false;
    for (int i = 0; i < 500; ++i) {
        bool flight = false;
        target = Mire::Vec2{0, 0};
        // Taken anew for each request, so the flights left over from earlier tries aren't counted
        // for the wanted object.
        const auto before = HintFlights(scene);
        if (!scene->OnHintRequested(&flight, &target)) return false;
        // New objects join their layers at the next update.
        kit.Step();
        if (scene->GetCurrentObjectName() != objectId) continue;
        if (secondFlights) *secondFlights = NewHintFlights(scene, before);
        return true;
    }
    return false;
}

::testing::AssertionResult HintShows(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                                     const std::vector<Mire::Vec2> &second) {
    Mire::Vec2 target;
    std::vector<Mire::Vec2> flights;
    if (!HintFor(kit, objectId, target, &flights))
        return ::testing::AssertionFailure() << "no hint for " << objectId;
    auto point = [](const Mire::Vec2 &p) {
        return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    };
    // The points are compared as text with six decimals, so 12.5 reads 12.500000, and the flights
    // must come in the same order as `second`. The same two strings then serve as the failure
    // message.
    std::string shown = point(target) + " +", wanted = point(Mire::Vec2{x, y}) + " +";
    for (const Mire::Vec2 &p : flights)
        shown += " " + point(p);
    for (const Mire::Vec2 &p : second)
        wanted += " " + point(p);
    if (shown != wanted)
        return ::testing::AssertionFailure()
               << "hint for " << objectId << " shows " << shown << ", not " << wanted;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HintShowsItself(SceneKit::Kit &kit, const std::string &objectId) {
    Mire::BaseGameObj *obj = kit.Object(objectId);
    if (!obj) return ::testing::AssertionFailure() << "no object " << objectId;
    return HintShows(kit, objectId, obj->mX, obj->mY);
}

// The flights are compared without regard to order but with their number: two flights to one
// object need that object twice in `extra`. HintShows is the stricter one, since it also checks
// the order.
void ExpectHintAt(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                  std::initializer_list<const Mire::BaseGameObj *> extra) {
    Mire::Vec2 target{0, 0};
    std::vector<Mire::Vec2> flights;
    ASSERT_TRUE(HintFor(kit, objectId, target, &flights)) << objectId;
    EXPECT_FLOAT_EQ(target.x, x) << objectId;
    EXPECT_FLOAT_EQ(target.y, y) << objectId;
    // Flight targets, as many times as flights go there.
    std::multiset<std::pair<float, float>> added, expected;
    for (const Mire::Vec2 &to : flights)
        added.insert({to.x, to.y});
    for (const Mire::BaseGameObj *obj : extra) {
        ASSERT_NE(obj, nullptr) << objectId;
        expected.insert({obj->mX, obj->mY});
    }
    EXPECT_EQ(added, expected) << objectId;
}

void ExpectHintAt(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                  const Mire::BaseGameObj *second) {
    // Both overloads accept {second}, but C++ prefers the one taking an initializer_list, so this
    // doesn't call itself. The empty case names the list type in full for the same reason.
    if (second)
        ExpectHintAt(kit, objectId, x, y, {second});
    else
        ExpectHintAt(kit, objectId, x, y, std::initializer_list<const Mire::BaseGameObj *>{});
}

// Takes the expected place from an object, so the test doesn't repeat coordinates. The null check
// has to come before its position is read.
void ExpectHint(SceneKit::Kit &kit, const std::string &objectId, const Mire::BaseGameObj *to,
                const Mire::BaseGameObj *second) {
    ASSERT_NE(to, nullptr) << objectId;
    ExpectHintAt(kit, objectId, to->mX, to->mY, second);
}

// Checks the main target only; further flights are neither collected nor compared.
void ExpectHintPoint(SceneKit::Kit &kit, const std::string &id, float x, float y) {
    Mire::Vec2 target;
    ASSERT_TRUE(HintFor(kit, id, target)) << id;
    EXPECT_FLOAT_EQ(target.x, x) << id;
    EXPECT_FLOAT_EQ(target.y, y) << id;
}

// For a hint that points at something other than the named object, such as the catcher its tool is
// for.
void ExpectHintAtObject(SceneKit::Kit &kit, const std::string &id, const std::string &targetId) {
    Mire::BaseGameObj *obj = kit.Object(targetId);
    ASSERT_NE(obj, nullptr) << targetId;
    ExpectHintPoint(kit, id, obj->mX, obj->mY);
}

// The window variable is cleared as well as the scene. If it stayed at 1 from the pass before,
// WaitForCompletion would succeed before the new pass was played.
void RearmScene(SceneKit::Kit &kit, const std::string &sceneId, const std::wstring &passVariable, int value) {
    kit.SetGameVarInt("HIDEN_COMPLETE_WINDOW", 0);
    Mire::HidenSceneBase::RearmScene(sceneId, passVariable, value);
}

template <> Mire::HidenSceneBase *SceneFixture<Mire::HidenSceneBase>::Scene() const {
    return HoScene(kit);
}

// Returns the first apply object that isn't dead, so one that is waiting to be removed isn't
// clicked.
Mire::BaseGameObj *ApplyObject(const SceneKit::Kit &kit) {
    Mire::HoGameScene *scene = kit.Scene();
    if (!scene) return nullptr;
    for (Mire::BaseGameObj *obj : scene->GetObjectList())
        if (dynamic_cast<Mire::MiniGameApplyObj *>(obj) && !obj->IsDead()) return obj;
    return nullptr;
}

void GiveItem(SceneKit::Kit &kit, const std::string &item) {
    ASSERT_NE(kit.Inventory(), nullptr) << item;
    kit.Inventory()->AddItem(Mire::WidenString(item), 0, 0, 0, 0, true);
    // Having the item isn't enough: the panel must also be idle, so that the next HoldItem doesn't
    // meet it in motion.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem(item) && kit.Inventory()->IsIdle(); }, 300)) << item;
}

namespace {

// Shared by the two functions below, which differ only in how the spot is found. "NOTHING" skips
// taking an item, but doesn't put down one already held. The spot is asked for after the item is
// in hand.
void ClickWithItemAt(SceneKit::Kit &kit, const std::string &item, const std::function<bool(int &, int &)> &spot) {
    if (item != "NOTHING") {
        ASSERT_TRUE(kit.HoldItem(item)) << item << ": " << kit.refusal;
    }
    int x = 0, y = 0;
    ASSERT_TRUE(spot(x, y)) << kit.refusal;
    // Moving one pixel aside and back makes sure that the pointer really moves, even if it was
    // already on the spot. The steps let the scene see it there before the click.
    kit.MoveMouse(x + 1, y);
    kit.MoveMouse(x, y);
    kit.Step(5);
    kit.ClickAt(x, y);
    kit.Step(5);
}

} // namespace

void ClickWithItem(SceneKit::Kit &kit, const std::string &item, Mire::BaseGameObj *target) {
    ClickWithItemAt(kit, item, [&](int &x, int &y) { return kit.PointOfObject(target, x, y); });
}

void ClickWithItemWhere(SceneKit::Kit &kit, const std::string &item, const std::string &objectId) {
    ClickWithItemAt(kit, item, [&](int &x, int &y) { return kit.SpotOf(objectId, x, y); });
}

// Makes the button ready at once, without waiting for it to charge. It must be in its skip role
// and not its hint role. Without such a button the failure is recorded here and null returned, so
// callers have to check.
Mire::HintPanelBtn *ChargeSkipButton(SceneKit::Kit &kit, Mire::MiniGameSceneBase *game) {
    auto *button = game ? dynamic_cast<Mire::HintPanelBtn *>(game->GetButton()) : nullptr;
    if (!button) {
        ADD_FAILURE() << "the game has no hint-panel button";
        return nullptr;
    }
    EXPECT_FALSE(button->IsHintButton());
    button->MakeReady();
    kit.Step(40);
    return button;
}

void PressSkipButton(SceneKit::Kit &kit, Mire::MiniGameSceneBase *game) {
    Mire::HintPanelBtn *button = ChargeSkipButton(kit, game);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(kit.ClickObject(button));
    kit.Step();
}

// Waits for the game's scene to be left, then compares the id the manager was asked for. It
// doesn't wait for the parent scene to be entered.
void ExpectLeavesFor(SceneKit::Kit &kit, const std::string &gameId, const std::string &parentId) {
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() != gameId; }, 400));
    EXPECT_EQ(kit.Manager()->GetRequestedId(), parentId);
}

// Reads the doors from the hall's scene text. An id line sets the current door and a later sceneId
// line completes it: id "door_a" followed by sceneId "ROOM" gives {hall, door_a, ROOM}. An object
// without a sceneId adds nothing. The patterns demand exactly two leading spaces, so deeper lines
// don't match.
std::vector<HallDoor> HallDoorsOf(const std::string &hall) {
    std::vector<HallDoor> doors;
    std::istringstream lines(MireTest::ReadFileBytes(MireTest::SourceDir() + "/data/scenes/" + hall + ".txt"));
    const std::regex id("^  id \"([^\"]+)\""), scene("^  sceneId \"([^\"]+)\"");
    std::string door;
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, m, id)) door = m[1];
        if (std::regex_search(line, m, scene)) doors.push_back({hall, door, m[1]});
    }
    return doors;
}

// Each entry reads like "CH2-HAMMER x1". A count that is missing or 0 is shown as 1, since an item
// that holds a position is there at least once.
std::vector<std::string> CarriedItems(const SceneKit::Kit &kit) {
    std::vector<std::string> items;
    const int count = kit.GameVarInt("INVENTORY_ITEMS_COUNT");
    for (int i = 0; i < count; ++i) {
        const std::string id = kit.GameVarString("INVENTORY_POS_" + std::to_string(i));
        items.push_back(id + " x" + std::to_string(std::max(1, kit.GameVarInt("INVENTORY_ITEM_COUNTQQ_" + id))));
    }
    return items;
}

// A copy of the list, so a caller can go through it while widgets come and go. The widgets
// themselves aren't owned by the result.
std::vector<Mire::Widget *> ScreenWidgets(const SceneKit::Kit &kit) {
    if (!kit.App()) return {};
    const auto &widgets = kit.App()->GetWidgetManager()->mWidgets;
    return std::vector<Mire::Widget *>(widgets.begin(), widgets.end());
}

// The object list comes first, then the GUI layers from 1 upwards. The scene must not be null.
std::vector<Mire::BaseGameObj *> ObjectsOf(Mire::QuibScene *scene) {
    std::vector<Mire::BaseGameObj *> all(scene->GetObjectList().begin(), scene->GetObjectList().end());
    for (int layer = 1; layer < Mire::QuibScene::kGuiLayers; ++layer)
        all.insert(all.end(), scene->GetGuiLayerList(layer).begin(), scene->GetGuiLayerList(layer).end());
    return all;
}

// The type is part of the key: an Integer entry with id A and value 3 becomes "Integer A" -> "3".
// The same id under two types thus stays two entries, while a repeat under one type keeps the last
// value.
std::map<std::string, std::string> PlayerFileEntries(const std::string &path) {
    std::map<std::string, std::string> entries;
    const std::string text = MireTest::ReadFileBytes(path);
    const std::regex entry("<(Integer|Float|String|Bool) id=\"([^\"]*)\" value=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        entries[(*it)[1].str() + " " + (*it)[2].str()] = (*it)[3];
    return entries;
}

std::vector<std::string> EntriesDiffering(const std::map<std::string, std::string> &before,
                                          const std::map<std::string, std::string> &after,
                                          const std::set<std::string> &keysLeftOut) {
    // Names from both sides are gathered, so entries that were added or removed are seen as well
    // as changed ones. The set also puts the result in sorted order.
    std::set<std::string> names;
    for (const auto *entries : {&before, &after})
        for (const auto &[name, value] : *entries)
            names.insert(name);
    std::vector<std::string> differing;
    for (const std::string &name : names) {
        // The keys left out are given without their type, so the part up to the first space is cut
        // off: "Integer A" is looked up as "A".
        if (keysLeftOut.count(name.substr(name.find(' ') + 1))) continue;
        const auto was = before.find(name), is = after.find(name);
        const std::string a = was == before.end() ? "(none)" : was->second;
        const std::string b = is == after.end() ? "(none)" : is->second;
        // A missing side is tested through the iterators and not through the text, so an entry
        // whose real value is "(none)" still differs from one that isn't there. A change reads
        // "Integer A: 3 -> 4".
        if (was == before.end() || is == after.end() || a != b) differing.push_back(name + ": " + a + " -> " + b);
    }
    return differing;
}

// GoogleTest allows only letters, digits and underscores in the names of parameterized tests, so
// CH2-Workshop-HO becomes CH2_Workshop_HO. Ids that differ only in such characters get the same
// name. The cast is needed because isalnum is undefined for negative values.
std::string TestNameOf(const std::string &sceneId) {
    std::string name = sceneId;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// Writes the text into a new temporary directory and builds the tree beside it. The tree is tried
// only if the text was written, so the first error is the one reported. On failure the test is
// marked as failed and an empty string returned, which the caller must check for.
std::string TreeOfText(const std::string &tag, const std::string &sceneText) {
    const std::string dir = MireTest::MakeTempDir(tag.c_str());
    std::string error;
    if (!MireTest::WriteFileBytes(dir + "/rooms.txt", sceneText)) error = "can't write the scene text";
    if (error.empty() && SceneKit::Kit::MakeTree(dir + "/rooms.txt", dir, error)) return dir;
    ADD_FAILURE() << tag << ": " << error;
    return std::string();
}

} // namespace ContentKit
