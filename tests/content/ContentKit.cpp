#include "tests/content/ContentKit.h"

#include "content/ContentScenes.h"
#include "content/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "gameui/MotionCatcher.h"
#include "host/HostUtf8.h"
#include "objects/Text.h"
#include "objects/VertexAnimationManager.h"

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

bool WaitForCompletion(SceneKit::Kit &kit) {
    return kit.StepUntil([&] { return kit.GameVarInt("HIDEN_COMPLETE_WINDOW") == 1; }, 300);
}

bool WaitForInput(SceneKit::Kit &kit) {
    return kit.StepUntil([&] { return kit.Scene() && kit.Scene()->GetInputLayer() == 0; }, 500);
}

} // namespace ContentKit
