// Mire::Chapter3_MorganaChildroom: Morgana's child room behind the parents' house's locked door
// ("CH3-MorganaChildroom", parent "CH3-ParentsHouse"). The leaflet on the table read, the tracing paper
// laid on it and traced with the pencil, which gives the way through the forest; the spider figure pulled
// out of the wall bricks with the pliers; the encyclopedia read as a two-page book with another spider
// figure between its pages; the fuse on the floor; and the album game. Everything shown is rebuilt from
// the scene's variables and the album game's state on every entry. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "gameui/BookTextImg.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class Chapter3_MorganaChildroom : public KeySceneBase, public BookPageListener {
public:
    Chapter3_MorganaChildroom(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnBookPageChanged(BookTextImg *book, int page) override;

    int GetTableState() const;
    void RefreshTable(float seconds, bool withRemark);
    void RefreshAlbum(float seconds);
    void RefreshCyclopedia();
    void RefreshWallBricks(float seconds, bool withRemark);

    // The encyclopedia while its close-up is open, else null.
    BookTextImg *GetBook() const;

private:
    void ClickLeaflet();
    void ClickSpider();
    void SketchTraced();
    void SpiderPulledOut();
    void DestroyBook();

    ObjHandle<BookTextImg> book;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
