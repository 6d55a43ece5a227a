// Mire::Chapter3_AdultSecret_MiniGame: the photo album of the cave's cache ("CH3-CaveEntrance-AdultSecretMG",
// parent "CH3-CaveEntrance"): three pages of four photo corners, twelve photos that belong there and three
// decoys. A finished album plays its movie and leaves two pick-ups; taking both solves the game. A skip is
// stored as 3 and jumps to the movie. In a replay from the bonus menu the scene leaves after the movie.
// Main thread only.
#pragma once

#include "content/minigames_ch3_bonus/PhotoAlbumMiniGame.h"

namespace Mire {

class Chapter3_AdultSecret_MiniGame : public PhotoAlbumMiniGame {
public:
    Chapter3_AdultSecret_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void Skip() override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnMovieEnd(MovieObj *movie) override;
    void RefreshAlbum(float seconds) override;
    void RestoreProgress();

protected:
    int OpenTens() const override { return page + 1; }
    bool TakesPhotoFromOutsideSlot(MoveObj *) override { return true; }
    void OnPhotoLifted(MoveObj *photo) override;
    void OnPhotoArrived(MoveObj *photo) override;
    void TurnPage() override;
    void Reset() override;

private:
    // The paper, the corner patch and the text of the page (0..2), hidden over the seconds.
    void HidePage(int index, float seconds);
    // The pick-ups not taken yet, shown at once.
    void ShowPickUps();
    // The layer of a photo in its own slot: deeper on each later page.
    int OwnSlotLayer() const { return 9 + 5 * page; }
};

} // namespace Mire
