// Mire::BookTextImg: a readable book in a close-up, its pages turned with two corner buttons. Each page
// shows its own parts (texts, pictures, pick-ups), owned by the book as children. The page shown lives in
// the scene variable "BTI_BOOK_PAGE_NUMBER", so a book opens where the player left it (every book of a
// scene shares it). Owned by its scene's layers; main thread only.
#pragma once

#include "objects/ObjHandle.h"
#include "objects/ObjMouseListener.h"
#include "objects/Sprite.h"

#include <string>
#include <utility>
#include <vector>

namespace Mire {

class BookTextImg;

// Told after every press on a page button, with the page then shown.
class BookPageListener {
public:
    virtual ~BookPageListener() = default;
    virtual void OnBookPageChanged(BookTextImg *book, int page) { (void)book, (void)page; }
};

class BookTextImg : public Sprite {
public:
    BookTextImg(QuibScene *scene, const std::string &name, BookPageListener *pageListener);

    void AddTextPart(int page, const std::wstring &textKey, const std::wstring &fontId, float fontSize,
                     float x, float y, float width, float rotation, int depth);
    void AddImagePart(BaseGameObj *object, int page, int depth);
    void SetPageTurnButton(Sprite *sprite, bool next);

    void Open();
    void NextPage();
    void PreviousPage();
    // The highest page that has a part; -1 without parts.
    int LastPage() const;
    int GetCurrentPage() const { return mCurrentPage; }

    class ThumbListener : public ObjMouseListener {
    public:
        ThumbListener(BookTextImg *book, bool next) : mBook(book), mNext(next) {}
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        bool CanTurn() const;

        BookTextImg *mBook;
        bool mNext;
        ObjHandle<Sprite> mButton;
    };

    std::string mBookName;
    BookPageListener *mPageListener;
    std::vector<std::pair<int, ObjHandle<BaseGameObj>>> mParts;
    int mCurrentPage = 0;
    ThumbListener mPrevListener{this, false};
    ThumbListener mNextListener{this, true};
    std::string mPageTurnSound = "misc/journal_page_1";

private:
    void TurnTo(int page);
    // The parts of the page that show: a taken pick-up stays hidden.
    std::vector<BaseGameObj *> ShownParts(int page) const;
};

} // namespace Mire
