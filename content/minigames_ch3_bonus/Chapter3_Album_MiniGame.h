// Mire::Chapter3_Album_MiniGame: Morgana's family album in her child room ("CH3-MorganaChildroom-albumMG",
// parent "CH3-MorganaChildroom"). The mother's face is put in first; then the box of loose photos and
// the album open with a click each, and four pages of three slots are filled from the box (three photos
// are decoys). The full album opens its back cover on the seal; taking it solves the game. A skip is
// stored as 3 and fills the album at once. In a replay from the bonus menu the scene leaves as the cover
// starts to open. Main thread only.
#pragma once

#include "content/minigames_ch3_bonus/PhotoAlbumMiniGame.h"

namespace Mire {

class Chapter3_Album_MiniGame : public PhotoAlbumMiniGame {
public:
    // Where the face is put in; gone once it has been.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(Chapter3_Album_MiniGame *game);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

        Chapter3_Album_MiniGame *game;
    };

    Chapter3_Album_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void Skip() override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void RefreshAlbum(float seconds) override;
    void RestoreProgress();

    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }

protected:
    // Page 0 is the closed album.
    int OpenTens() const override { return page >= 1 ? page : -1; }
    bool TakesPhotoFromOutsideSlot(MoveObj *) override { return false; }
    void OnPhotoArrived(MoveObj *photo) override;
    void TurnPage() override;
    void Reset() override;

private:
    // The pages before the open one (and their texts) hidden, their photos faded out, over the seconds.
    void TakeAwayEarlierPages(float seconds);

    ObjHandle<ApplyObj> applyObj;
};

} // namespace Mire
