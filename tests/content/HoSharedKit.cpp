/*
 * Carries pieces, checks hints and reads remarks in a running kit, reporting through GoogleTest.
 * The hint checks form a chain: ExpectHint turns an object into a point, the overload with one
 * optional object turns that into a list, and the list overload asks for the hint and compares.
 */
#include "tests/content/HoSharedKit.h"

#include "tests/content/HoSharedTestKit.h"

#include "content/hidden_object/HidenSceneBase.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/HoMsg.h"
#include "host/HostUtf8.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/Text.h"

#include <gtest/gtest.h>

#include <set>

namespace HoSharedKit {

namespace {

// Flight targets, as many times as flights go there.
using Flights = std::multiset<std::pair<float, float>>;

} // namespace

void Carry(SceneKit::Kit &kit, Mire::DreamInteractiveObj *piece, const std::string &catcher) {
    ASSERT_NE(piece, nullptr) << catcher;
    ASSERT_TRUE(ContentKit::DropOn(kit, piece, catcher)) << catcher;
    kit.Step();
    ASSERT_TRUE(ContentKit::WaitForInput(kit)) << catcher;
    kit.Step(40);
}

void ExpectHintAt(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                  std::initializer_list<const Mire::BaseGameObj *> extra) {
    Mire::Vec2 target{0, 0};
    std::vector<Mire::Vec2> flights;
    ASSERT_TRUE(HoSharedTestKit::HintFor(kit, objectId, target, &flights)) << objectId;
    EXPECT_FLOAT_EQ(target.x, x) << objectId;
    EXPECT_FLOAT_EQ(target.y, y) << objectId;
    // Multisets ignore the order of the flights but count repeats: with extras at (10, 20) and
    // (30, 40), the flights may come in either order, but a second one to (10, 20) fails. These
    // points must match exactly, while the main target above has the small tolerance of
    // EXPECT_FLOAT_EQ.
    Flights added, expected;
    for (const Mire::Vec2 &to : flights)
        added.insert({to.x, to.y});
    // The extras' positions are read after the hint search, which steps the kit, so a moving
    // object counts where it is now.
    for (const Mire::BaseGameObj *obj : extra) {
        ASSERT_NE(obj, nullptr) << objectId;
        expected.insert({obj->mX, obj->mY});
    }
    EXPECT_EQ(added, expected) << objectId;
}

void ExpectHintAt(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                  const Mire::BaseGameObj *second) {
    // The braces select the list overload; passing the bare pointer would call this function again
    // without end.
    if (second)
        ExpectHintAt(kit, objectId, x, y, {second});
    else
        ExpectHintAt(kit, objectId, x, y, std::initializer_list<const Mire::BaseGameObj *>{});
}

void ExpectHint(SceneKit::Kit &kit, const std::string &objectId, const Mire::BaseGameObj *to,
                const Mire::BaseGameObj *second) {
    ASSERT_NE(to, nullptr) << objectId;
    ExpectHintAt(kit, objectId, to->mX, to->mY, second);
}

std::string Remark() {
    Mire::HoMsg *msg = Mire::HoMsg::GetCurrent();
    Mire::TextML *text = msg ? msg->GetTextObject() : nullptr;
    return text ? Host::WideToUtf8(text->GetText()) : std::string();
}

bool Shown(const SceneKit::Kit &kit, const std::string &id) {
    Mire::BaseGameObj *obj = kit.Object(id);
    return obj && obj->mVisible && obj->mAlpha > 0;
}

// Visibility plays no part here, so an invisible object can be clickable; a missing one gives
// false.
bool Clickable(const SceneKit::Kit &kit, const std::string &id) {
    Mire::BaseGameObj *obj = kit.Object(id);
    return obj && obj->IsMouseActive();
}

std::vector<std::string> PanelTexts(const SceneKit::Kit &kit) {
    std::vector<std::string> lines;
    for (int line = 0; line < Mire::HidenSceneBase::kPanelLines; ++line)
        lines.push_back(ContentKit::PanelText(kit, line));
    return lines;
}

std::string RemarkOn(SceneKit::Kit &kit, const std::string &catcher) {
    // Hidden first, so that a remark already on screen isn't taken for the one this click brings
    // up.
    Mire::HoMsg::HideMessage();
    if (!kit.Click(catcher)) return "no click";
    kit.Step(5);
    return Remark();
}

} // namespace HoSharedKit
