/*
 * Marks a hint task done, doing nothing without a scene, application or hint system, and leaves a
 * scene by handing its back catcher's listener a single press at the catcher's own position.
 */
#include "content/MiniGameEndings.h"

#include "framework/QuibApp.h"
#include "hints/HintSystem.h"
#include "objects/ObjMouseListener.h"
#include "scenes/HoGameScene.h"

namespace Mire {

void CompleteMiniGameHintTask(HoGameScene *scene, int number) {
    QuibApp *app = scene ? scene->GetApp() : nullptr;
    if (auto *hints = dynamic_cast<HintSystem *>(app ? app->GetHintSystem() : nullptr))
        hints->CompleteTask(number);
}

void LeaveThroughBackCatcher(HoGameScene *scene) {
    BaseGameObj *back = scene ? scene->GetBackCatcher() : nullptr;
    if (back && back->IsMouseActive()) back->GetMouseListener()->OnMouseDown(back, back->mX, back->mY, 0, 1);
}

} // namespace Mire
