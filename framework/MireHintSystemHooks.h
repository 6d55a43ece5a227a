// Mire::HintSystemHooks: what the scenes, catchers and location bases ask of the hint system. The hint
// system lives in a layer above the framework; it implements this interface and the application object
// hands it out through QuibApp::GetHintSystem, so no library links upward. Main thread.
#pragma once

#include "platform/MireMatrix.h"

#include <string>

namespace Mire {

class InventoryPanelBase;

class HintSystemHooks {
public:
    virtual ~HintSystemHooks() = default;

    // Empty and rebuild the task table and the scene graph; a playable scene runs the four in this order.
    virtual void Clear() = 0;
    virtual void BuildTaskTable() = 0;
    virtual void BuildTransitionPoints() = 0;
    virtual void OpenInitialPaths() = 0;

    // The point a hint shows for the scene (or its open close-up; empty when none). elsewhere is set
    // when the point is an exit towards another scene with work left. False when there is nothing to hint.
    virtual bool FindHint(Vec2 &out, const std::wstring &sceneId, const std::wstring &closeUpId,
                          bool &elsewhere, InventoryPanelBase *panel) = 0;

    // Store the game variable "HINT_GRAPH|<from>|<to>" as 1 (open) or 0 (closed) and tell the graph's
    // listeners.
    virtual void OpenPath(const std::wstring &from, const std::wstring &to) = 0;
    virtual void ClosePath(const std::wstring &from, const std::wstring &to) = 0;
};

} // namespace Mire
