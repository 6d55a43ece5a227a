#include "tests/content/HoSharedKit.h"

#include "content/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/HoMsg.h"
#include "gameui/MotionCatcher.h"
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
    const auto collect = [&](Mire::BaseGameObj *obj) {
        if (auto *effect = dynamic_cast<Mire::HintParticleEffect *>(obj); effect && !effect->IsDead())
            targets.insert({effect->mTarget.x, effect->mTarget.y});
    };
    for (int layer = 0; layer < Mire::QuibScene::kObjectLayers; ++layer)
        for (Mire::BaseGameObj *obj : scene->GetObjectLayer(layer))
            collect(obj);
    for (int gui = 1; gui <= Mire::QuibScene::kGuiLayers; ++gui)
        for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(gui))
            collect(obj);
    return targets;
}

} // namespace

void Carry(SceneKit::Kit &kit, Mire::DreamInteractiveObj *piece, const std::string &catcher) {
    ASSERT_NE(piece, nullptr) << catcher;
    int tx = 0, ty = 0, x = 0, y = 0;
    ASSERT_TRUE(kit.PointOf(catcher, tx, ty)) << catcher;
    ASSERT_TRUE(kit.PointOfObject(piece, x, y)) << catcher;
    kit.ClickAt(x, y);
    kit.Step(5);
    ASSERT_EQ(piece->GetState(), Mire::DreamInteractiveObj::kCarried) << catcher;
    for (int i = 1; i <= 5; ++i) {
        kit.MoveMouse(x + (tx - x) * i / 5, y + (ty - y) * i / 5);
        kit.Step();
    }
    kit.ClickAt(tx, ty);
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

bool InPlay(const SceneKit::Kit &kit, const std::string &catcher) {
    Mire::HoGameScene *scene = kit.Scene();
    Mire::MotionCatcher *obj = scene ? scene->FindCatcher(catcher) : nullptr;
    return obj && !obj->IsDisabled();
}

int Alpha(const SceneKit::Kit &kit, const std::string &id) {
    Mire::BaseGameObj *obj = kit.Object(id);
    return obj ? obj->mAlpha : -1;
}

bool Shown(const SceneKit::Kit &kit, const std::string &id) {
    Mire::BaseGameObj *obj = kit.Object(id);
    return obj && obj->mVisible && obj->mAlpha > 0;
}

bool Clickable(const SceneKit::Kit &kit, const std::string &id) {
    Mire::BaseGameObj *obj = kit.Object(id);
    return obj && obj->IsMouseActive();
}

bool SceneFlag(const std::string &sceneId, const std::string &name) {
    return Mire::Profile::GetInstance()->GetBool(Host::Utf8ToWide(sceneId + "_" + name), false);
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
