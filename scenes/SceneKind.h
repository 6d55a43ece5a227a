// Scene identifiers are narrow texts, the names of the scene folders under "Res/Scenes/", compared as
// written. A coded scene class records its kind, which also decides its music.
#pragma once

namespace Mire {

enum SceneKind : int {
    kSceneLocation = 0,
    kSceneMiniGame = 1,
    kSceneHiddenObject = 2,
    kSceneOther = -1, // a playable scene of none of the three classes
};

} // namespace Mire
