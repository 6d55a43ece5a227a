// What the station clocks, the drugstore lock and the ferry panel do alike: a hint task marked done
// through the application's hint system, and the way back to the parent scene taken as if the player had
// clicked the back catcher. Main thread only.
#pragma once

namespace Mire {

class HoGameScene;

void CompleteMiniGameHintTask(HoGameScene *scene, int number);
// Nothing while the back catcher takes no mouse input.
void LeaveThroughBackCatcher(HoGameScene *scene);

} // namespace Mire
