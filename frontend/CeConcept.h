// Mire::CeConcept: the bonus screen that shows the thirteen pieces of concept art one at a time on a
// framed glass screen; its two buttons step through them in a circle. It reads and writes nothing. The
// scene owns the screen and its parts; main thread only.
#pragma once

#include "frontend/CeContentDlgBase.h"

#include <string>
#include <vector>

namespace Mire {

class SceneLightMap;

class CeConcept : public CeContentDlgBase, public ObjMouseListener {
public:
    CeConcept(QuibScene *scene, int guiLayer);
    ~CeConcept() override;

    void OnClose() override;
    void OnTimer(int timerId) override;
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

    AnimSprite *GetLeftButton() const { return leftButton; }
    AnimSprite *GetRightButton() const { return rightButton; }
    AnimSprite *GetPicture() const { return picture; }
    int GetCurrentIndex() const { return currentIndex; }
    const std::vector<std::string> &GetPictureList() const { return pictures; }

private:
    AnimSprite *leftButton = nullptr, *rightButton = nullptr;
    SceneLightMap *leftLamp = nullptr, *rightLamp = nullptr;
    AnimSprite *picture = nullptr;
    int currentIndex = 0;
    std::vector<std::string> pictures;
};

} // namespace Mire
