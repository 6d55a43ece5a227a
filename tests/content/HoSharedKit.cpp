#include "tests/content/HoSharedKit.h"

#include "content/HidenSceneBase.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/HoMsg.h"
#include "host/HostUtf8.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace HoSharedKit {

namespace {

// A multiset: an earlier flight to the same point may still be under way.
using Flights = std::multiset<std::pair<float, float>>;

// The targets of the hint flights under way.
Flights FlightsOf(const Mire::HidenSceneBase *scene) {
    Flights targets;
    for (const Mire::HintParticleEffect *effect : ContentKit::HintEffects(scene))
        targets.insert({effect->mTarget.x, effect->mTarget.y});
    return targets;
}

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
    Mire::HidenSceneBase *scene = ContentKit::HoScene(kit);
    ASSERT_NE(scene, nullptr) << objectId;
    bool chosen = false;
    Mire::Vec2 target{0, 0};
    Flights added;
    for (int i = 0; i < 500 && !chosen; ++i) {
        const Flights before = FlightsOf(scene);
        bool flight = false;
        target = Mire::Vec2{0, 0};
        ASSERT_TRUE(scene->OnHintRequested(&flight, &target)) << objectId;
        chosen = scene->GetCurrentObjectName() == objectId;
        // A new flight joins the scene's lists at the next update.
        kit.Step();
        const Flights after = FlightsOf(scene);
        added.clear();
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::inserter(added, added.end()));
    }
    ASSERT_TRUE(chosen) << objectId;
    EXPECT_FLOAT_EQ(target.x, x) << objectId;
    EXPECT_FLOAT_EQ(target.y, y) << objectId;
    Flights expected;
    for (const Mire::BaseGameObj *obj : extra) {
        ASSERT_NE(obj, nullptr) << objectId;
        expected.insert({obj->mX, obj->mY});
    }
    EXPECT_EQ(added, expected) << objectId;
}

void ExpectHintAt(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                  const Mire::BaseGameObj *second) {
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
    Mire::HoMsg::HideMessage();
    if (!kit.Click(catcher)) return "no click";
    kit.Step(5);
    return Remark();
}

} // namespace HoSharedKit
