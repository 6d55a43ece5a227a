#include "tests/content/ContentKit.h"

#include "content/ContentScenes.h"
#include "content/hidden_object/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/MotionCatcher.h"
#include "host/HostUtf8.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/Text.h"
#include "objects/VertexAnimationManager.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <memory>

namespace ContentKit {

void RegisterScenes() {
    Mire::RegisterContentScenes();
}

Kit::Kit(std::string dataDir) : SceneKit::Kit(std::move(dataDir)) {}

Kit::~Kit() {
    // The application first: its scene releases the animations it plays.
    Stop();
    animations.reset();
}

bool Kit::Start() {
    if (Running()) return true;
    animations.reset();
    animations = std::make_unique<Mire::VertexAnimationManager>();
    return SceneKit::Kit::Start();
}

bool Kit::FreshStart() {
    if (!Start()) return false;
    Mire::ResetCurrentProfile();
    return true;
}

Mire::HidenSceneBase *HoScene(const SceneKit::Kit &kit) {
    return dynamic_cast<Mire::HidenSceneBase *>(kit.Scene());
}

int PanelLineOf(const SceneKit::Kit &kit, const std::string &objectId) {
    Mire::HidenSceneBase *scene = HoScene(kit);
    if (!scene) return -1;
    for (int line = 0; line < Mire::HidenSceneBase::kPanelLines; ++line)
        if (scene->GetPanelSlot(line).members.count(objectId)) return line;
    return -1;
}

std::string PanelText(const SceneKit::Kit &kit, int line) {
    Mire::HidenSceneBase *scene = HoScene(kit);
    if (!scene || line < 0 || line >= Mire::HidenSceneBase::kPanelLines) return std::string();
    Mire::Text *text = scene->GetPanelSlot(line).text.GetLive();
    return text ? Host::WideToUtf8(text->GetText()) : std::string();
}

std::vector<int> PanelColor(const SceneKit::Kit &kit, int line) {
    Mire::HidenSceneBase *scene = HoScene(kit);
    if (!scene || line < 0 || line >= Mire::HidenSceneBase::kPanelLines) return {};
    Mire::Text *text = scene->GetPanelSlot(line).text.GetLive();
    if (!text) return {};
    return {text->mRed, text->mGreen, text->mBlue, text->mAlpha};
}

bool InPlay(const SceneKit::Kit &kit, const std::string &catcherId) {
    Mire::HoGameScene *scene = kit.Scene();
    Mire::MotionCatcher *catcher = scene ? scene->FindCatcher(catcherId) : nullptr;
    return catcher && !catcher->IsDisabled();
}

int Alpha(const SceneKit::Kit &kit, const std::string &objectId) {
    Mire::BaseGameObj *obj = kit.Object(objectId);
    return obj ? obj->mAlpha : -1;
}

bool Find(SceneKit::Kit &kit, const std::string &objectId) {
    const int line = PanelLineOf(kit, objectId);
    if (line < 0 || !kit.Click(objectId)) return false;
    return kit.StepUntil([&] { return PanelLineOf(kit, objectId) < 0; }, 100);
}

bool UseTool(SceneKit::Kit &kit, const std::string &toolCatcherId, const std::string &targetCatcherId) {
    return kit.Click(toolCatcherId) && kit.Click(targetCatcherId) && WaitForInput(kit);
}

bool WaitForCompletion(SceneKit::Kit &kit) {
    return kit.StepUntil([&] { return kit.GameVarInt("HIDEN_COMPLETE_WINDOW") == 1; }, 300);
}

bool DropOn(SceneKit::Kit &kit, Mire::DreamInteractiveObj *carried, const std::string &catcherId) {
    int tx = 0, ty = 0, x = 0, y = 0;
    // The target's point first: once the object is carried its cover lies over everything.
    if (!carried || !kit.PointOf(catcherId, tx, ty) || !kit.PointOfObject(carried, x, y)) return false;
    kit.ClickAt(x, y);
    kit.Step(5);
    if (carried->GetState() != Mire::DreamInteractiveObj::kCarried) return false;
    for (int i = 1; i <= 5; ++i) {
        kit.MoveMouse(x + (tx - x) * i / 5, y + (ty - y) * i / 5);
        kit.Step();
    }
    kit.ClickAt(tx, ty);
    return true;
}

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

std::vector<Mire::ObjLifeToken> HintFlights(const Mire::HidenSceneBase *scene) {
    std::vector<Mire::ObjLifeToken> tokens;
    for (const Mire::HintParticleEffect *effect : HintEffects(scene))
        tokens.push_back(effect->GetLifeToken());
    return tokens;
}

std::vector<Mire::Vec2> NewHintFlights(const Mire::HidenSceneBase *scene,
                                       const std::vector<Mire::ObjLifeToken> &before) {
    std::vector<Mire::Vec2> targets;
    for (const Mire::HintParticleEffect *effect : HintEffects(scene))
        if (std::find(before.begin(), before.end(), effect->GetLifeToken()) == before.end())
            targets.push_back(effect->mTarget);
    return targets;
}

bool SceneFlag(const std::string &sceneId, const std::string &name) {
    return Mire::GetGameVarBool(Host::Utf8ToWide(sceneId + "_" + name));
}

std::string TreeOfText(const std::string &tag, const std::string &sceneText) {
    const std::string dir = MireTest::MakeTempDir(tag.c_str());
    std::string error;
    if (!MireTest::WriteFileBytes(dir + "/rooms.txt", sceneText)) error = "can't write the scene text";
    if (error.empty() && SceneKit::Kit::MakeTree(dir + "/rooms.txt", dir, error)) return dir;
    ADD_FAILURE() << tag << ": " << error;
    return std::string();
}

bool WaitForInput(SceneKit::Kit &kit) {
    return kit.StepUntil([&] { return kit.Scene() && kit.Scene()->GetInputLayer() == 0; }, 500);
}

} // namespace ContentKit
