// Mire::Chapter2_Workshop: the workshop behind the Santos house's left door ("CH2-Workshop", parent
// "CH2-SantosHouse"). The folding table unfolded with the handle, the card table game it holds, the floor
// hatch that opens once that game is won and gives the pump, Santos's papers read as a two-page book,
// and the search among the shelves. Everything shown is rebuilt from the scene's variables and the hosted
// game's state on every entry. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class BookTextImg;

class Chapter2_Workshop : public KeySceneBase {
public:
    Chapter2_Workshop(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;

    void RefreshFoldingTable(bool withRemark);
    void RefreshFloorHatch();
    void OpenSantosPapers();

    // The papers' book while their close-up is open, else null.
    BookTextImg *GetBook() const;

private:
    void DestroyBook();

    ObjHandle<BookTextImg> book;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
