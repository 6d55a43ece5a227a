// What the train compartment shows, read from the frames the game draws: the box of each tutorial step,
// in the compartment and in its search, leaves the object the step's arrow points at in sight and lies
// over nothing else the player may need while it shows (what is still to be found, the close button,
// every catcher in play), the web that the window's close-up speaks of is drawn there until the glove
// wipes it, and a close-up's close button takes a click wherever it is drawn.
#include "content/chapter1/Chapter1_Compartment.h"
#include "content/hidden_object/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/InventoryPanel.h"
#include "gameui/MotionCatcher.h"
#include "gameui/Tutorial.h"
#include "gameui/TutorialVisuals.h"
#include "platform/KImage.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Chapter1_CompartmentSight_test {

using Mire::Tutorial;

const char kScene[] = "CH1-Compartment";
const char kSearch[] = "CH1-Compartment-ho";

// A frame as the window shows it: rows of red, green, blue, alpha.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Frame Shot(SceneKit::Kit &kit) {
    Frame frame;
    const std::string path = MireTest::MakeTempDir("frame") + "/frame.png";
    if (!kit.SaveFrame(path)) return frame;
    const std::string bytes = MireTest::ReadFileBytes(path);
    KImage image;
    if (!KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                                  &image))
        return frame;
    frame.width = image.width;
    frame.height = image.height;
    frame.pixels.assign(image.pixels, image.pixels + size_t(image.width) * size_t(image.height));
    return frame;
}

// A rectangle of the window, in pixels: the right and bottom edges lie past its last pixel.
struct Rect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    bool Overlaps(const Rect &other) const {
        return !Empty() && !other.Empty() && left < other.right && other.left < right && top < other.bottom &&
               other.top < bottom;
    }
};

// The object's rectangle as the window shows it.
Rect OnScreen(const Mire::BaseGameObj *obj) {
    const bool gui = obj->mGuiLayer > 0;
    const Mire::Vec2 from = obj->mScene->ViewToScreen(obj->mX - obj->mWidth / 2, obj->mY - obj->mHeight / 2, gui);
    const Mire::Vec2 to = obj->mScene->ViewToScreen(obj->mX + obj->mWidth / 2, obj->mY + obj->mHeight / 2, gui);
    return {from.x, from.y, to.x, to.y};
}

// The pixels of the object's rectangle, as the window shows it, that differ between two frames.
int ChangedOver(const Frame &a, const Frame &b, const Mire::BaseGameObj *obj) {
    if (a.pixels.empty() || a.width != b.width || a.height != b.height) return -1;
    const Rect rect = OnScreen(obj);
    int changed = 0;
    for (int y = std::max(0, int(rect.top)); y < std::min(a.height, int(rect.bottom)); ++y)
        for (int x = std::max(0, int(rect.left)); x < std::min(a.width, int(rect.right)); ++x)
            changed += a.pixels[size_t(y) * size_t(a.width) + size_t(x)] != b.pixels[size_t(y) * size_t(a.width) + size_t(x)];
    return changed;
}

// The smallest rectangle that holds every pixel that differs between two frames (empty when none does).
Rect ChangedRect(const Frame &a, const Frame &b) {
    Rect rect;
    if (a.pixels.empty() || a.width != b.width || a.height != b.height) return rect;
    bool any = false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t at = size_t(y) * size_t(a.width) + size_t(x);
            if (a.pixels[at] == b.pixels[at]) continue;
            if (!any) rect = {float(x), float(y), float(x + 1), float(y + 1)};
            rect = {std::min(rect.left, float(x)), std::min(rect.top, float(y)),
                    std::max(rect.right, float(x + 1)), std::max(rect.bottom, float(y + 1))};
            any = true;
        }
    return rect;
}

// The objects and their parts, with the visibility each has now.
void Collect(Mire::BaseGameObj *obj, std::vector<std::pair<Mire::BaseGameObj *, bool>> &parts) {
    parts.emplace_back(obj, obj->mVisible);
    for (Mire::BaseGameObj *child : obj->mChildren)
        Collect(child, parts);
}

// A frame drawn as the game draws it, and one drawn with the objects given (and all their parts) hidden.
struct WithAndWithout {
    Frame with, without;
};

WithAndWithout DrawnAndHidden(SceneKit::Kit &kit, const std::vector<Mire::BaseGameObj *> &drawn) {
    Shot(kit); // a text takes its size and shows on its second drawn frame
    WithAndWithout frames;
    frames.with = Shot(kit);
    std::vector<std::pair<Mire::BaseGameObj *, bool>> parts;
    for (Mire::BaseGameObj *obj : drawn)
        Collect(obj, parts);
    for (const auto &[part, visible] : parts)
        part->SetVisible(false);
    frames.without = Shot(kit);
    for (const auto &[part, visible] : parts)
        part->SetVisible(visible);
    return frames;
}

// For each object, the pixels of its rectangle that the drawn objects change.
std::vector<int> ChangedBy(SceneKit::Kit &kit, const std::vector<Mire::BaseGameObj *> &drawn,
                           const std::vector<Mire::BaseGameObj *> &objects) {
    const WithAndWithout frames = DrawnAndHidden(kit, drawn);
    std::vector<int> changed;
    for (const Mire::BaseGameObj *obj : objects)
        changed.push_back(ChangedOver(frames.with, frames.without, obj));
    return changed;
}

// What the player may need while a step shows, by name: the close button of the close-up on top, the
// objects of a search still to be found, and every catcher that takes the player's click (of the
// close-up on top, else of the place): ways on and back, doors, drawers, close-ups.
std::vector<std::pair<std::string, Mire::BaseGameObj *>> NeededInView(const SceneKit::Kit &kit) {
    std::vector<std::pair<std::string, Mire::BaseGameObj *>> needed;
    Mire::HoGameScene *scene = kit.Scene();
    if (!scene) return needed;
    const auto shown = [](const Mire::BaseGameObj *obj) { return obj && !obj->IsDead() && obj->mVisible; };
    std::vector<Mire::BaseGameObj *> objects(scene->GetObjectList().begin(), scene->GetObjectList().end());
    if (!scene->mOpenCloseUps.empty()) {
        const Mire::CloseUpLoaderBase *top = scene->mOpenCloseUps.back();
        if (Mire::Sprite *button = top->GetCloseButton(); shown(button))
            needed.emplace_back("the close-up's close button", button);
        objects = top->GetObjects();
    }
    if (auto *search = dynamic_cast<Mire::HidenSceneBase *>(scene))
        for (Mire::BaseGameObj *obj : search->GetFindableSet())
            if (shown(obj)) needed.emplace_back(obj->GetName() + " (to be found)", obj);
    for (Mire::BaseGameObj *obj : objects) {
        auto *catcher = dynamic_cast<Mire::MotionCatcher *>(obj);
        if (shown(catcher) && !catcher->IsDisabled() && catcher->IsMouseActive())
            needed.emplace_back(catcher->GetName(), catcher);
    }
    return needed;
}

// The tutorial's boxes on screen in the current scene.
std::vector<Mire::BaseGameObj *> TutorialBoxes(const SceneKit::Kit &kit) {
    std::vector<Mire::BaseGameObj *> boxes;
    Mire::HoGameScene *scene = kit.Scene();
    if (!scene) return boxes;
    std::vector<Mire::BaseGameObj *> all(scene->GetObjectList().begin(), scene->GetObjectList().end());
    for (int layer = 1; layer < Mire::QuibScene::kGuiLayers; ++layer)
        all.insert(all.end(), scene->GetGuiLayerList(layer).begin(), scene->GetGuiLayerList(layer).end());
    for (Mire::BaseGameObj *obj : all)
        if (dynamic_cast<Tutorial::TutorialInfoDlg *>(obj) && !obj->IsDead()) boxes.push_back(obj);
    return boxes;
}

class Chapter1_CompartmentSight : public ContentKit::SceneFixture<Mire::Chapter1_Compartment> {
protected:
    Chapter1_CompartmentSight() : SceneFixture(kScene) {}

    void SetFlag(const std::string &name) {
        Mire::SetGameVarBool(Mire::WidenString(std::string(kScene) + "_" + name), true);
    }
    // Finishes the step shown, shows the step, as the scene's order would in its turn, and lets its box
    // fade in; then no target of the step may change under the box, and the box may lie over nothing
    // the player may need.
    void ExpectTargetsInSight(int step, const std::vector<std::string> &targetIds,
                              const std::vector<Mire::BaseGameObj *> &otherTargets = {}) {
        for (int shown = 0; shown < Tutorial::kStepCount; ++shown)
            if (shown != step && Tutorial::IsStepActive(shown)) {
                Tutorial::HideStep(shown);
                Tutorial::DisableStep(shown);
            }
        kit.Step(40);
        Tutorial::ShowStep(step, "");
        kit.Step(40);
        ASSERT_TRUE(Tutorial::IsStepActive(step)) << step;
        const std::vector<Mire::BaseGameObj *> boxes = TutorialBoxes(kit);
        ASSERT_EQ(boxes.size(), 1u) << step;
        Mire::BaseGameObj *box = boxes.front();
        std::vector<Mire::BaseGameObj *> targets = otherTargets;
        for (const std::string &id : targetIds) {
            targets.push_back(kit.Object(id));
            ASSERT_NE(targets.back(), nullptr) << step << " " << id;
        }
        const WithAndWithout frames = DrawnAndHidden(kit, {box});
        auto targetName = [&](size_t i) {
            return i < otherTargets.size() ? std::string("its target") : targetIds[i - otherTargets.size()];
        };
        for (size_t i = 0; i < targets.size(); ++i)
            EXPECT_EQ(ChangedOver(frames.with, frames.without, targets[i]), 0)
                << "step " << step << ": its box covers " << targetName(i);
        // The box as drawn, with its caption, text, gears and button, lies over nothing the player may
        // need while it shows.
        const Rect drawn = ChangedRect(frames.with, frames.without);
        ASSERT_FALSE(drawn.Empty()) << step;
        std::vector<std::pair<std::string, Mire::BaseGameObj *>> needed = NeededInView(kit);
        for (size_t i = 0; i < targets.size(); ++i)
            needed.emplace_back(targetName(i), targets[i]);
        for (const auto &[name, obj] : needed) {
            const Rect rect = OnScreen(obj);
            EXPECT_FALSE(drawn.Overlaps(rect))
                << "step " << step << ": its box (" << drawn.left << ", " << drawn.top << ")-(" << drawn.right
                << ", " << drawn.bottom << ") lies over " << name << " (" << rect.left << ", " << rect.top
                << ")-(" << rect.right << ", " << rect.bottom << ")";
        }
    }
};

// Every step the compartment and its search teach, each with the objects its arrows point at.
TEST_F(Chapter1_CompartmentSight, NoTutorialBoxCoversWhatThePlayerMayNeedWhileItShows) {
    ASSERT_TRUE(kit.StepUntil([&] { return kit.AnswerDialog(SceneKit::Kit::DialogAnswer::Yes); }, 900));
    kit.Step(40);
    ExpectTargetsInSight(2, {"CATCHER_CLICK_TO_KEY"});
    // The key falls, as the step teaches: the key's close-up opens later.
    ASSERT_TRUE(kit.Click("CATCHER_CLICK_TO_KEY"));
    kit.Step(40);
    ASSERT_TRUE(kit.EndMovie("TRAIN_STOP_MOVIE"));
    kit.Step(60);
    ExpectTargetsInSight(0, {"inv_BEDSHEET_o"});
    auto *panel = dynamic_cast<Mire::InventoryPanel *>(kit.Inventory());
    ASSERT_NE(panel, nullptr);
    ExpectTargetsInSight(9, {}, {panel->GetSpider()});
    ExpectTargetsInSight(1, {"CATCHER_KEYCU"});
    ExpectTargetsInSight(3, {"CATCHER_COMPARTMENT_HO_OPEN_CLICK"});
    ExpectTargetsInSight(8, {"CATCHER_STREET_BEFORE_STATION"});
    Tutorial::HideStep(8);
    Tutorial::DisableStep(8);
    kit.Step(40);
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_KEYCU", "Chapter1-Compartment-keyCU"));
    ExpectTargetsInSight(7, {"CATCHER_GET_THE_KEY"});

    // The search teaches its finds, its tools and the hint.
    Tutorial::HideStep(7);
    Tutorial::DisableStep(7);
    ASSERT_TRUE(kit.EnterScene(kSearch));
    kit.Step(60);
    ExpectTargetsInSight(4, {"CH1-Compartment-ho_apple_o"});
    ExpectTargetsInSight(5, {"CATCHER_RAZOR", "CATCHER_SADDLE_MSG"});
    auto *search = dynamic_cast<Mire::HidenSceneBase *>(kit.Scene());
    ASSERT_NE(search, nullptr);
    ExpectTargetsInSight(6, {}, {search->GetHintButton()});
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
}

// "A thick web covers the window": each of the web's three pieces is drawn in the window's close-up
// before the glove has wiped it.
TEST_F(Chapter1_CompartmentSight, TheWebTheWindowCloseUpSpeaksOfIsDrawn) {
    Tutorial::DisableAll();
    kit.SetGameVarInt("IS_TUTORIAL_DLG_SHOWED", 1);
    for (const char *flag : {"IS_ALREADY_AWAKENING", "IS_COMPARTMENT_KEY_SECOND_TURN_DONE", "IS_DOOR_OPEN",
                             "IS_BAG_ON_THE_SIT", "IS_WEB_AT_THE_COMPARTMENT"})
        SetFlag(flag);
    Reenter();
    kit.Step(100);
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_WINDOW_CU", "CH1-Compartment-CUwindow"));
    EXPECT_EQ(Remark(), "BB_C1_COMPARTMENT_WINDOW_CU_OPEN");
    std::vector<Mire::BaseGameObj *> pieces;
    for (const char *id : {"paytina1_VAO", "paytina2_VAO", "paytina3_VAO"}) {
        pieces.push_back(kit.Object(id));
        ASSERT_NE(pieces.back(), nullptr) << id;
    }
    for (size_t piece = 0; piece < pieces.size(); ++piece)
        EXPECT_GT(ChangedBy(kit, {pieces[piece]}, {pieces[piece]})[0], 0) << "web piece " << piece + 1;
}

// The key's close-up (a square frame) closes on the first click anywhere on its drawn close button: the
// button takes the mouse only within its hit polygon, so the picture must lie inside it.
TEST_F(Chapter1_CompartmentSight, TheCloseButtonTakesAClickWhereverItIsDrawn) {
    Tutorial::DisableAll();
    kit.SetGameVarInt("IS_TUTORIAL_DLG_SHOWED", 1);
    for (const char *flag : {"IS_ALREADY_AWAKENING", "IS_KEY_DOWN"})
        SetFlag(flag);
    Reenter();
    kit.Step(100);
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_KEYCU", "Chapter1-Compartment-keyCU"));
    Mire::HoGameScene *scene = kit.Scene();
    ASSERT_FALSE(scene->mOpenCloseUps.empty());
    Mire::Sprite *button = scene->mOpenCloseUps.back()->GetCloseButton();
    ASSERT_NE(button, nullptr);
    Shot(kit);
    const Frame with = Shot(kit);
    button->SetVisible(false);
    const Frame without = Shot(kit);
    button->SetVisible(true);
    ASSERT_FALSE(with.pixels.empty());
    ASSERT_EQ(with.pixels.size(), without.pixels.size());
    // Every pixel the button draws, and the one of them farthest down and left (where a hand coming
    // from the close-up's middle lands first).
    int drawn = 0, missed = 0, farX = 0, farY = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const size_t at = size_t(y) * size_t(with.width) + size_t(x);
            if (with.pixels[at] == without.pixels[at]) continue;
            ++drawn;
            const Mire::Vec2 view = scene->ScreenToView(x + 0.5f, y + 0.5f, button->mGuiLayer > 0);
            if (!button->HitTestWindow(x + 0.5f, y + 0.5f, view.x, view.y)) ++missed;
            if (drawn == 1 || y - x > farY - farX) farX = x, farY = y;
        }
    ASSERT_GT(drawn, 200);
    EXPECT_LE(missed * 20, drawn) << missed << " of the " << drawn << " pixels the button draws take no click";
    const size_t open = scene->mOpenCloseUps.size();
    kit.ClickAt(farX, farY);
    EXPECT_TRUE(kit.StepUntil([&] { return kit.Scene() && kit.Scene()->mOpenCloseUps.size() < open; }, 100))
        << "a click at (" << farX << ", " << farY << ") on the drawn button left the close-up open";
}

} // namespace Chapter1_CompartmentSight_test
