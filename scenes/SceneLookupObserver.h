// Mire::SceneLookupObserver: told of every lookup by object id that a scene or one of its close-ups
// makes and that its folder can't answer (no object of that id came from its scene file). The
// scene test kit records them, so that an id misspelt in a scene's code or in its folder fails the
// scene's tests. Process-wide; null for none. Main thread only.
#pragma once

#include <string>

namespace Mire {

class SceneLookupObserver {
public:
    virtual ~SceneLookupObserver() = default;
    // closeUpId is empty for a lookup among the scene's own objects.
    virtual void OnUnansweredLookup(const std::string &sceneId, const std::string &closeUpId,
                                    const std::string &objectId) = 0;
};

void SetSceneLookupObserver(SceneLookupObserver *observer);
SceneLookupObserver *GetSceneLookupObserver();

} // namespace Mire
