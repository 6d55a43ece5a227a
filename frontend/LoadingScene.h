// Mire::LoadingScene: the screen between the logo splash and the main menu. A progress bar fills in
// three seconds while the second resource list and the strategy guide are read; then a left click hands
// over to the main menu. Built in code (no scene file); the application creates it and GoToStartScene
// deletes it. Main thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/ObjMouseListener.h"
#include "scenes/XmlScene.h"

namespace Mire {

class Sprite;
class Text;

class LoadingScene : public XmlScene {
public:
    // The bar, drawn up to the slider while the slider shows.
    class Progress : public AnimSprite {
    public:
        explicit Progress(LoadingScene *owner);
        void UpdateTweens(float ticks) override;
        LoadingScene *scene;
    };

    // The invisible full-screen catcher of the click that ends the scene.
    class ReCover : public BaseGameObj, public ObjMouseListener {
    public:
        explicit ReCover(LoadingScene *owner);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        LoadingScene *scene;
    };

    // Timer events: 0 read the second resource list and the guide, 1 offer the click, 2 leave.
    enum { kLoadEvent = 0, kReadyEvent = 1, kLeaveEvent = 2 };

    explicit LoadingScene(QuibApp *app);
    ~LoadingScene() override;

    void OnTimer(int timerId) override;

    Sprite *slider = nullptr;
    Text *loadingText = nullptr;
    Text *pressText = nullptr;
    Progress *progress = nullptr;
};

} // namespace Mire
