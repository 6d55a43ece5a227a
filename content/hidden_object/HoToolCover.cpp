/*
 * Carries one registered tool at a time with the pointer and sends it home after a missed click.
 * PickUpTool puts a tool in the hand and moves input to GUI layer 1, where mouse moves drag it. A
 * click that no raised catcher takes sets the scene's timer 0; the scene must answer its events 0,
 * 1 and 2 by calling ReturnStep, which does one part of the way home per call.
 */
#include "content/hidden_object/HoToolCover.h"

#include "content/hidden_object/HidenSceneBase.h"
#include "gameui/MotionCatcher.h"

namespace Mire {

namespace {

constexpr float kShakeSeconds = 0.15f;
constexpr int kShakeEasing = 2;

} // namespace

HoToolCover::HoToolCover(HidenSceneBase *owner) : AnimSprite(owner), scene(owner) {
    owner->AddToRender(1, this);
    Setup(4, 640, 384, 1280, 768);
    SetMouseListener(this);
}

void HoToolCover::SetTool(int mode, AnimSprite *sprite, const std::string &catcherId) {
    Tool &tool = tools[mode];
    tool.sprite = sprite;
    // Home is read at this moment, so the sprite must already stand in its resting place.
    tool.home = sprite ? Vec2{sprite->mX, sprite->mY} : Vec2{0, 0};
    tool.catcherId = catcherId;
}

AnimSprite *HoToolCover::GetTool(int mode) const {
    const auto it = tools.find(mode);
    return it == tools.end() ? nullptr : it->second.sprite.GetLive();
}

Vec2 HoToolCover::GetToolHome(int mode) const {
    const auto it = tools.find(mode);
    return it == tools.end() ? Vec2{0, 0} : it->second.home;
}

void HoToolCover::PickUpTool(int mode) {
    const auto it = tools.find(mode);
    if (it == tools.end()) return;
    toolMode = mode;
    carriedMode = mode;
    // Nothing in this class enables the catcher again. ReturnStep hands back the mode so that the
    // caller knows which tool is on its way home.
    if (MotionCatcher *catcher = scene->FindCatcher(it->second.catcherId)) catcher->Disable(true);
    carriedTool = it->second.sprite.GetLive();
    if (AnimSprite *tool = carriedTool.GetLive()) tool->SetLayer(0);
    scene->BringToFront(this);
    scene->SetInputLayer(1);
}

void HoToolCover::ReleaseTool() {
    toolMode = 0;
    carriedMode = 0;
    carriedTool.Reset();
}

bool HoToolCover::ReturnStep(int step, float speed, float *travelSeconds, int *mode) {
    AnimSprite *tool = carriedTool.GetLive();
    if (!tool) return false;
    switch (step) {
    case 0:
        // With mode 0 the pointer no longer moves the tool and further clicks are ignored, while
        // carriedMode still names the tool for step 2.
        toolMode = 0;
        tool->RotateTo(-15, kShakeSeconds, kShakeEasing);
        scene->SetTimer(1, kShakeSeconds);
        break;
    case 1:
        tool->RotateTo(15, kShakeSeconds, kShakeEasing);
        scene->SetTimer(2, kShakeSeconds);
        break;
    case 2: {
        tool->RotateTo(0, kShakeSeconds, kShakeEasing);
        const Vec2 home = GetToolHome(carriedMode);
        const float travel = tool->MoveTo(speed, true, home.x, home.y);
        if (travelSeconds) *travelSeconds = travel;
        if (mode) *mode = carriedMode;
        // Comes last because it clears carriedMode, which the home lookup and the reported mode
        // need.
        ReleaseTool();
        break;
    }
    default:
        return false;
    }
    return true;
}

void HoToolCover::OnMouseDown(BaseGameObj *, float x, float y, int, int) {
    if (toolMode == 0) return;
    // A catcher the scene raised to this layer takes the click instead: a wrong tool stays in the hand.
    for (BaseGameObj *obj : scene->GetGuiLayerList(1)) {
        auto *catcher = dynamic_cast<MotionCatcher *>(obj);
        if (catcher && !catcher->IsDisabled() && catcher->IsMouseActive() && catcher->HitTest(x, y)) return;
    }
    scene->SetTimer(0, 0.1);
}

void HoToolCover::OnMouseMove(BaseGameObj *, float x, float y) {
    if (toolMode == 0) return;
    if (AnimSprite *tool = carriedTool.GetLive()) tool->SetPos(x, y);
}

} // namespace Mire
