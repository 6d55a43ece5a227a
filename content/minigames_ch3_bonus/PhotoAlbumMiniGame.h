// Mire::PhotoAlbumMiniGame: what the two photo albums of chapter 3 share (the cave's cache and Morgana's
// family album): fifteen numbered photos, the album's numbered slots, the full-scene area that moves the
// carried photo with the pointer, the page corner and the reset button, carrying a photo into a slot or
// home again, and the progress of page and slots in the scene variables. Each album derives from it and
// decides what a page, a turn, an arrival and a reset show. The pieces are scene objects owned by the
// scene's layers; main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Mire {

class PhotoAlbumMiniGame : public MiniGameSceneBase {
public:
    static constexpr int kPhotoCount = 15;

    class StateObj;

    // A photo: a picture that the player carries with a click and puts into a slot with a second one.
    class MoveObj : public MiniGamePiece {
    public:
        explicit MoveObj(PhotoAlbumMiniGame *game);

        void OnMoveDone() override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        int Tens() const { return photoId / 10; }
        // Back on its home centre and layer at once.
        void PutHome();

        PhotoAlbumMiniGame *game;
        float homeX = 0, homeY = 0;
        int homeLayer = 0;
        int photoId = 0;
        int slotId = -1;
        float placedAngle = 0;
        StateObj *boxCopy = nullptr;
    };

    // A photo's picture lying in a box, standing for the photo while the photo is invisible.
    class StateObj : public MiniGamePiece {
    public:
        explicit StateObj(PhotoAlbumMiniGame *game);

        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        PhotoAlbumMiniGame *game;
        int photoNumber = 0;
        MoveObj *photo = nullptr;
    };

    // An album slot: an invisible 100 x 100 area on object layer 3, in front of the photos.
    class MouseCatchObj : public BaseGameObj, public ObjMouseListener {
    public:
        MouseCatchObj(PhotoAlbumMiniGame *game, const SceneObjectRecord &record, int slotId);

        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        PhotoAlbumMiniGame *game;
        int heldPhotoId = -1;
        int slotId;
    };

    // The full-scene area in front of everything that moves the carried photo with the pointer; it
    // blocks nothing.
    class BigObj : public BaseGameObj, public ObjMouseListener {
    public:
        explicit BigObj(PhotoAlbumMiniGame *game);

        void OnMouseMove(BaseGameObj *obj, float x, float y) override;
        void OnMouseDrag(BaseGameObj *obj, float x, float y) override { OnMouseMove(obj, x, y); }

        MoveObj *carried = nullptr;
    };

    // The click area of the page's turned-up corner.
    class CornerCatcher : public BaseGameObj, public ObjMouseListener {
    public:
        CornerCatcher(PhotoAlbumMiniGame *game, float x, float y);

        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        PhotoAlbumMiniGame *game;
    };

    // The reset button; a press sends the photos of the open page and later ones back.
    class ResetBtn : public MiniGameResetButton {
    public:
        ResetBtn(PhotoAlbumMiniGame *game, const SceneObjectRecord &record);
    };

    ~PhotoAlbumMiniGame() override;

    void OnTimer(int timerId) override;

    // The photo of the number (null when none has it) and the photos in number order.
    MoveObj *FindPhoto(int number) const;
    const std::vector<MoveObj *> &GetPhotos() const { return photos; }
    const std::vector<MouseCatchObj *> &GetSlots() const { return slots; }
    MoveObj *GetCarried() const { return bigObj->carried; }
    CornerCatcher *GetCorner() const { return corner; }
    ResetBtn *GetResetBtn() const { return resetBtn; }
    int GetPage() const { return page; }
    bool IsSkipped() const { return skipped; }

    void SaveProgress();
    // Only the slots of the open page take the mouse.
    void EnableSlotsOfPage();
    bool IsPageComplete() const;
    virtual void RefreshAlbum(float seconds) = 0;

protected:
    // photosPerPage: the slots of one page. The photo numbered tens * 10 + units stands at index
    // (tens - 1) * photosPerPage + units - 1; the last three indices are the decoys'.
    PhotoAlbumMiniGame(QuibApp *app, const std::string &parentSceneId, int photosPerPage,
                       std::string cornerPictureId, int solvedHintTask);

    // The tens digit of the open page's slots; -1 while no page is open.
    virtual int OpenTens() const = 0;
    // What a click on a photo lying outside any slot does with nothing carried (true: it is carried).
    virtual bool TakesPhotoFromOutsideSlot(MoveObj *photo) = 0;
    virtual void OnPhotoArrived(MoveObj *photo) = 0;
    virtual void TurnPage() = 0;
    virtual void Reset() = 0;
    virtual void OnPhotoLifted(MoveObj *photo) { (void)photo; }

    // The photo of the record's number bound to the record (place, size, layer, picture; in the scene,
    // home there); null, and a line in the log, when the number is none of the fifteen photos'.
    MoveObj *BindPhoto(const std::string &id, const SceneObjectRecord &record);
    // Logs the record as naming no photo; the loader makes it a plain picture.
    std::nullptr_t RefuseRecord(const std::string &id) const;
    // A new slot of the record, numbered by the two characters before the record's last two.
    MouseCatchObj *MakeSlot(const std::string &id, const SceneObjectRecord &record);
    // The number that the two characters before the record's last two form, when a photo has it; else 0.
    int PhotoNumberOf(const std::string &id) const;

    void MakeCorner(float x, float y);
    // Every slot of the open page empty; the corner off and its picture hidden at once.
    void EmptyOpenPage();
    // The slots take their saved photos, which stand on the slot's centre in layer 5.
    void RestoreSlots();
    // The photo leaves the slot it stood in; the slot is emptied when it still holds the photo.
    void FreeSlotOf(MoveObj *photo);
    // Sends the clicked photo home; nothing is carried afterwards.
    void SendHome(MoveObj *photo);
    // The album photos whose numbers lie in [from, to] fade to 0 over the seconds and lose the mouse.
    void FadeAwayPhotos(int from, int to, float seconds);
    void SetPhotosMouse(int from, int to, bool on);
    bool IsReplay() const;
    // The corner area's mouse input: the page may be turned.
    void ShowCorner(bool on);

    static constexpr int kCarriedLayer = 4, kInSlotLayer = 5;

    std::vector<MoveObj *> photos;
    std::vector<MouseCatchObj *> slots;
    BigObj *bigObj = nullptr;
    int page = 0;
    bool photoFlying = false;
    CornerCatcher *corner = nullptr;
    ResetBtn *resetBtn = nullptr;
    bool skipped = false;
    const std::string cornerPictureId;

private:
    // The index of the photo numbered so, -1 when no photo is.
    int IndexOfNumber(int number) const;
    void OnPhotoClicked(MoveObj *photo);
    void OnSlotClicked(MouseCatchObj *slot);

    // Which photos a record has put into the scene, which then owns them.
    std::vector<bool> bound;
    const int photosPerPage;
    const int solvedHintTask;

    friend class MoveObj;
    friend class StateObj;
    friend class MouseCatchObj;
    friend class BigObj;
    friend class CornerCatcher;
    friend class ResetBtn;
};

} // namespace Mire
