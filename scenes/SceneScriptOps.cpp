/*
 * Carries out show, hide and start operations on objects the caller has already looked up, and
 * keeps no state of its own. The show and hide functions mirror each other and skip a null object
 * or shadow, while the two start functions need a valid pointer. The start functions set alpha to
 * 0 before fading to 255, so the fade begins from nothing even if the object was visible.
 */
#include "scenes/SceneScriptOps.h"

#include "objects/LightMap.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "scenes/GameUiFactory.h"

namespace Mire {

void ShowObjectAndShadow(BaseGameObj *obj, BaseGameObj *shadow, float seconds) {
    if (obj) {
        if (auto *light = dynamic_cast<SceneLightMap *>(obj)) light->Resume();
        if (GameUiFactory *ui = GetGameUiFactory()) ui->SetPickUpGlint(obj, true);
        obj->FadeTo(255, seconds, 0);
        obj->SetMouseEnabled(true);
    }
    if (shadow) shadow->FadeTo(255, seconds, 0);
}

void HideObjectAndShadow(BaseGameObj *obj, BaseGameObj *shadow, float seconds) {
    if (obj) {
        // The light keeps its level while hidden.
        if (auto *light = dynamic_cast<SceneLightMap *>(obj)) light->Pause();
        if (GameUiFactory *ui = GetGameUiFactory()) ui->SetPickUpGlint(obj, false);
        obj->FadeTo(0, seconds, 0);
        obj->SetMouseEnabled(false);
    }
    if (shadow) shadow->FadeTo(0, seconds, 0);
}

void StartVertexAnim(VertexAnimObj *obj, float seconds, int stopFrame) {
    obj->SetAlpha(0);
    obj->FadeTo(255, seconds, 0);
    obj->PlayAnimation(obj->GetAnimationName(), 0);
    if (stopFrame == kVertexAnimPlayOn) return;
    if (stopFrame == kVertexAnimLastFrame) {
        const VertexAnimation *animation = obj->GetAnimation();
        // A frameCount of 24 gives frame 23; no animation, or one without frames, gives 0 instead
        // of -1.
        obj->mFrame = animation && animation->frameCount > 0 ? float(animation->frameCount - 1) : 0.0f;
    } else {
        obj->mFrame = float(stopFrame);
    }
    obj->Stop(false);
}

void StartMovie(MovieObj *movie, float seconds) {
    movie->SetAlpha(0);
    movie->FadeTo(255, seconds, 0);
    movie->PlayMovie(movie->GetFileName());
}

} // namespace Mire
