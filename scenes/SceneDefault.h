// Mire::SCENE_DEFAULT: the generic location that serves every scene folder without a class of its own:
// it shows exactly what its scene file describes, with the inventory panel and the hint button.
#pragma once

#include "scenes/KeySceneBase.h"

namespace Mire {

class SCENE_DEFAULT : public KeySceneBase {
public:
    SCENE_DEFAULT(QuibApp *app, const std::string &parentSceneId);
};

} // namespace Mire
