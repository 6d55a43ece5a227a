// Mire::CeMG: the bonus screen that replays nine of the game's mini-games outside the story. A tile
// empties save slot 3 (the replay sandbox), writes there just what its mini-game needs to start ready to
// play, and leaves the main menu for it; the story's own slot is never touched. The scene owns the
// screen; main thread only.
#pragma once

#include "frontend/CeContentDlgBase.h"

namespace Mire {

class SceneLightMap;

class CeMG : public CeContentDlgBase {
public:
    class MgBtn : public AnimSprite, public ObjMouseListener {
    public:
        MgBtn(CeMG *screen, QuibScene *scene, int index, const std::wstring &pictureId, float x, float y,
              float width, float height);

        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        int GetIndex() const { return index; }

    private:
        CeMG *screen;
        int index;
    };

    CeMG(QuibScene *scene, int guiLayer);

    void OnClose() override;

    // Prepares the sandbox for the mini-game of the index (0..8) and fades the menu out towards it.
    static void StartMiniGameReplay(int index, CeMG *screen);
    // The sandbox alone: save slot 3 emptied and seeded for the mini-game of the index, saved, and the
    // current profile; false outside 0..8 (nothing changes then).
    static bool PrepareReplaySlot(int index);
    // The scene identifier a tile of the index starts; empty outside 0..8.
    static std::string SceneOfIndex(int index);

    const std::vector<MgBtn *> &GetTiles() const { return tiles; }

private:
    SceneLightMap *rightLight = nullptr, *leftLight = nullptr;
    std::vector<MgBtn *> tiles;
};

} // namespace Mire
