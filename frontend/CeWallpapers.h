// Mire::CeWallpapers: the bonus screen of nine location pictures. A thumbnail opens its picture full
// screen (a click anywhere closes it again); its three size buttons copy the wallpaper of that size into
// the user's pictures folder. The scene owns the screen and its parts; main thread only.
#pragma once

#include "frontend/CeContentDlgBase.h"
#include "frontend/InfoDlg.h"

#include <vector>

namespace Mire {

class SceneLightMap;

class CeWallpapers : public CeContentDlgBase {
public:
    class WallpaperObj : public AnimSprite, public ObjMouseListener, public InfoDlgListener {
    public:
        WallpaperObj(QuibScene *scene, int guiLayer, const std::wstring &thumbnailId,
                     const std::wstring &viewId, const std::wstring &sceneId, float x, float y);

        void OnTimer(int timerId) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        // 0 small, 1 middle, 2 large.
        AnimSprite *GetSizeButton(int size) const { return sizeButtons[size]; }
        AnimSprite *GetView() const { return view; }
        BaseGameObj *GetCatcher() const { return catcher; }
        const std::wstring &GetSceneId() const { return sceneId; }

    private:
        AnimSprite *sizeButtons[3] = {};
        AnimSprite *view = nullptr;
        BaseGameObj *catcher = nullptr;
        std::wstring sceneId;
    };

    CeWallpapers(QuibScene *scene, int guiLayer);

    void OnClose() override;

    const std::vector<WallpaperObj *> &GetWallpapers() const { return wallpapers; }

private:
    SceneLightMap *rightLight = nullptr, *leftLight = nullptr;
    std::vector<WallpaperObj *> wallpapers;
};

} // namespace Mire
