// Mire::CE_MorganaRoom: the girl's bedroom where the bonus chapter begins ("CE-MorganaRoom", no parent).
// The awakening on the first visit; the window that breaks the terrarium and the mother who leaves, each
// a video framed by a monologue; the stone and the mat in the terrarium, the diary and the cube on the
// table, the cube that opens the chest with its search, the spider part that opens the casket with its
// mascot, the splinter that cuts the pillow open on the handle; and the door, whose slab slides aside and
// whose spring the search's tweezers pull out before it opens onto the parents' house. Everything shown is
// rebuilt from the scene's flags on every entry. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class BookTextImg;
class CutSceneMonolog;
class VaoDoors;

class CE_MorganaRoom : public KeySceneBase {
public:
    CE_MorganaRoom(QuibApp *app, const std::string &parentSceneId);

    void OnTimer(int timerId) override;
    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;

    void RefreshTerrarium(bool withRemark);
    void RefreshCasket(bool withRemark);
    void RefreshDoor(bool withRemark);
    void RefreshTable(bool withRemark);
    void RefreshChest(bool withRemark);
    void RefreshPillow(bool withRemark);

    // The casket's or the chest's lid: the item put in, then the lid lifted; a lid whose close-up is no
    // longer open still ends its step and hands the input back.
    struct Lid;

    VaoDoors *GetDoor() const { return door.GetLive(); }
    // The diary while the table's close-up is open, else null.
    BookTextImg *GetDiary() const { return diary.GetLive(); }

private:
    void BuildDiary();
    void DestroyDiary();
    void ClickSlab();
    void ClickDiary();
    void VideoEnded();
    void PutInto(const Lid &lid);
    void Lift(const Lid &lid);

    ObjHandle<VaoDoors> door;
    ObjHandle<BookTextImg> diary;
    ObjHandle<CutSceneMonolog> monolog;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
