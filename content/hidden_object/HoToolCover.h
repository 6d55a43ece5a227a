// Mire::HoToolCover: the full-screen cover of a hidden-object scene that carries a tool with the pointer.
// Picking a tool up takes its catcher out of play and puts input on GUI layer 1, where the cover (and the
// catchers the scene moved there) take every click; a click that hits no target has the scene's timer
// event 0 shake the tool and send it home (events 0, 1, 2 through ReturnStep). Owned by the scene's GUI
// layer 1; main thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/ObjMouseListener.h"

#include <map>
#include <string>

namespace Mire {

class HidenSceneBase;

class HoToolCover : public AnimSprite, public ObjMouseListener {
public:
    explicit HoToolCover(HidenSceneBase *scene);

    // The tool of a mode (1 and up): its sprite, whose present position is its home, and the catcher
    // that picks it up.
    void SetTool(int mode, AnimSprite *sprite, const std::string &catcherId);
    AnimSprite *GetTool(int mode) const;
    Vec2 GetToolHome(int mode) const;
    // The tool follows the pointer: its catcher out of play, the tool on object layer 0, the cover in
    // front of its layer, input on GUI layer 1.
    void PickUpTool(int mode);
    // The tool was used up: nothing carried, mode 0.
    void ReleaseTool();
    // Step 0, 1 or 2 of a tool's way home after a missed click: it turns to -15, +15 and 0 degrees over
    // 0.15 s each (steps 0 and 1 schedule the scene's next event); step 0 sets the mode to 0 and step 2
    // sends the tool home at `speed` and leaves the hand empty, giving the travel time and the tool's
    // mode. False (nothing done) when no tool is carried.
    bool ReturnStep(int step, float speed, float *travelSeconds = nullptr, int *mode = nullptr);

    int GetToolMode() const { return toolMode; }
    AnimSprite *GetCarriedTool() const { return carriedTool.GetLive(); }
    int GetCarriedMode() const { return carriedMode; }

    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseMove(BaseGameObj *obj, float x, float y) override;
    void OnMouseDrag(BaseGameObj *obj, float x, float y) override { OnMouseMove(obj, x, y); }

private:
    struct Tool {
        ObjHandle<AnimSprite> sprite;
        Vec2 home{0, 0};
        std::string catcherId;
    };

    HidenSceneBase *scene;
    std::map<int, Tool> tools;
    ObjHandle<AnimSprite> carriedTool;
    int toolMode = 0;
    int carriedMode = 0; // the carried tool's mode, kept while it shakes with toolMode 0
};

} // namespace Mire
