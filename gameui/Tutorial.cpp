/*
 * Keeps the active step numbers and the listener list in file-level variables, so all callers
 * share one tutorial state. ShowStep and HideStep change the set first and then tell the
 * listeners. The finished mark of a step lives apart, in the game variables, so DisableStep alone
 * hides nothing; DisableAll does both.
 */
#include "gameui/Tutorial.h"

#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/QuibScene.h"
#include "platform/MireString.h"

#include <algorithm>
#include <set>
#include <vector>

namespace Mire {

namespace {

std::set<int> gActiveSteps;
// Registration order kept so that a listener that unregisters another while being told is safe.
std::vector<Tutorial::TutorialListener *> gListeners;

std::wstring DisabledKey(int step) {
    return FormatString(L"TUTORIAL_DISABLED_%d", step);
}

// A copy: listeners may register or unregister while they are told.
std::vector<Tutorial::TutorialListener *> ListenersNow() {
    return gListeners;
}

bool IsRegistered(Tutorial::TutorialListener *listener) {
    return std::find(gListeners.begin(), gListeners.end(), listener) != gListeners.end();
}

} // namespace

void Tutorial::ShowStep(int step, const std::string &textKey) {
    PlaySfx("misc/tutorial_app");
    if (IsStepDisabled(step) || IsStepActive(step)) return;
    // Inserted before the listeners are told, so one that asks IsStepActive gets true, and a
    // nested ShowStep for the same step stops at the check above.
    gActiveSteps.insert(step);
    // The copy can still hold a listener that an earlier one has just unregistered, perhaps by
    // deleting it, so each pointer is looked up in the real list before the call.
    for (TutorialListener *listener : ListenersNow())
        if (IsRegistered(listener)) listener->OnStepShown(step, textKey);
}

void Tutorial::HideStep(int step) {
    if (gActiveSteps.erase(step) == 0) return;
    for (TutorialListener *listener : ListenersNow())
        if (IsRegistered(listener)) listener->OnStepHidden(step);
}

bool Tutorial::IsStepActive(int step) {
    return gActiveSteps.count(step) != 0;
}

bool Tutorial::IsRunning() {
    return !gActiveSteps.empty();
}

void Tutorial::ClearActiveSteps() {
    gActiveSteps.clear();
}

void Tutorial::DisableStep(int step) {
    SetGameVarInt(DisabledKey(step), 1);
}

bool Tutorial::IsStepDisabled(int step) {
    return GetGameVarInt(DisabledKey(step), 0) != 0;
}

void Tutorial::DisableAll() {
    // Every step is marked finished before the first is hidden: a listener that answers
    // OnStepHidden by showing another step then finds it disabled.
    for (int step = 0; step < kStepCount; ++step)
        DisableStep(step);
    for (int step = 0; step < kStepCount; ++step)
        HideStep(step);
}

void Tutorial::AddListener(TutorialListener *listener) {
    if (listener && !IsRegistered(listener)) gListeners.push_back(listener);
}

void Tutorial::RemoveListener(TutorialListener *listener) {
    gListeners.erase(std::remove(gListeners.begin(), gListeners.end(), listener), gListeners.end());
}

Tutorial::TutorialListenerObj::TutorialListenerObj(QuibScene *scene) : BaseGameObj(scene) {
    scene->AddToRender(4, this);
    Tutorial::AddListener(this);
}

// A listener object deleted with its scene without having been removed first must not stay registered.
Tutorial::TutorialListenerObj::~TutorialListenerObj() {
    Tutorial::RemoveListener(this);
}

// Removing an absent pointer changes nothing, so the destructor may repeat this later.
void Tutorial::TutorialListenerObj::OnRemoved() {
    Tutorial::RemoveListener(this);
}

} // namespace Mire
