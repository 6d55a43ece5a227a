// Mire::PlaceholderHall: the second location of the placeholder world. Its locked door takes the key from
// the yard; once open, the doorway leads back to the hall of doors. Without the key the heroine says the
// door is locked. The door's state is the game variable "PH_HALL_DOOR_OPEN" (1 opening, 2 open).
#pragma once

#include "scenes/SceneDefault.h"

namespace Mire {

class PlaceholderHall : public SCENE_DEFAULT {
public:
    PlaceholderHall(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnImagePlayerEnd(ImagePlayer *player) override;

private:
    void ShowDoorway(float seconds);
};

} // namespace Mire
