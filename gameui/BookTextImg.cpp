/*
 * Shows a book as a sprite whose texts and pictures are filed under page numbers, and turns pages
 * by fading one page's parts out and the next one's in. Parts and page-turn buttons are registered
 * first, hidden and closed to the mouse; Open then shows the current page and arms the buttons.
 * Their listeners call NextPage and PreviousPage, which meet in TurnTo. The page number is kept in
 * a scene variable, so a book opened again resumes where it was left.
 */
#include "gameui/BookTextImg.h"

#include "framework/MireProfile.h"
#include "gameui/PickUpObject.h"
#include "media/MireSfxTable.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"

#include <algorithm>

namespace Mire {

namespace {

const wchar_t kPageVariable[] = L"BTI_BOOK_PAGE_NUMBER";

// Open passes 0 to show a part at once, TurnTo passes 0.4 to fade it in. A part that already has a
// mouse listener keeps it.
void ShowPart(BaseGameObj *part, float fadeSeconds) {
    part->SetVisible(true);
    if (fadeSeconds > 0) {
        part->SetAlpha(0);
        part->FadeTo(255, fadeSeconds, 0);
    } else {
        part->SetAlpha(255);
    }
    if (!part->GetMouseListener()) part->SetMouseListener(ObjMouseListener::GetNullListener());
    part->SetMouseEnabled(true);
}

} // namespace

BookTextImg::BookTextImg(QuibScene *scene, const std::string &name, BookPageListener *pageListener)
    : Sprite(scene), mBookName(name), mPageListener(pageListener) {}

void BookTextImg::AddTextPart(int page, const std::wstring &textKey, const std::wstring &fontId,
                              float fontSize, float x, float y, float width, float rotation, int depth) {
    auto *text = new TextML(mScene);
    mScene->AddToRender(0, text);
    text->SetFont(fontId, fontSize);
    text->SetColor(47, 18, 26, 255);
    text->mAlignment = 1;
    text->SetLetterSpacing(3);
    text->SetPos(x, y);
    text->SetSize(width, 2);
    text->SetLayer(5);
    text->mDepth = depth;
    text->SetRotation(rotation);
    text->SetTextKey(textKey);
    const Vec2 local = ScenePointToObjectLocal(this, x, y);
    // Attached here, so AddImagePart finds a parent and only hides and files the text.
    text->AttachToParent(this, false, false, false, true, local.x, local.y);
    AddImagePart(text, page, depth);
}

// An object without a parent is attached at its present scene position, so it must be placed
// before this call. One that has a parent keeps it.
void BookTextImg::AddImagePart(BaseGameObj *object, int page, int depth) {
    if (!object) return;
    object->SetVisible(false);
    object->SetMouseBlocking(false);
    object->SetMouseEnabled(false);
    object->SetAlpha(0);
    object->mDepth = depth;
    if (!object->mParent) {
        const Vec2 local = ScenePointToObjectLocal(this, object->mX, object->mY);
        object->AttachToParent(this, false, false, false, true, local.x, local.y);
    }
    mParts.emplace_back(page, object);
}

void BookTextImg::SetPageTurnButton(Sprite *sprite, bool next) {
    if (!sprite) return;
    ThumbListener &listener = next ? mNextListener : mPrevListener;
    listener.mButton = sprite;
    sprite->SetMouseListener(&listener);
    sprite->SetVisible(false);
    sprite->SetMouseEnabled(false);
    sprite->SetMouseBlocking(false);
}

// Gives -1 for a book without parts, which Open raises to 0 to keep its clamp bounds in order.
// Parts on pages 0, 0 and 2 give 2, and page 1 is then an empty page that can still be turned to.
int BookTextImg::LastPage() const {
    int last = -1;
    for (const auto &part : mParts)
        last = std::max(last, part.first);
    return last;
}

std::vector<BaseGameObj *> BookTextImg::ShownParts(int page) const {
    std::vector<BaseGameObj *> shown;
    for (const auto &[partPage, handle] : mParts) {
        BaseGameObj *part = handle.GetLive();
        if (!part || partPage != page) continue;
        // An item the player has taken must not reappear when its page is shown again.
        if (auto *pickUp = dynamic_cast<PickUpObject *>(part); pickUp && pickUp->IsTaken()) continue;
        shown.push_back(part);
    }
    return shown;
}

void BookTextImg::Open() {
    SetVisible(true);
    SetAlpha(255);
    SetMouseBlocking(true);
    SetMouseEnabled(true);
    for (ThumbListener *listener : {&mPrevListener, &mNextListener}) {
        if (Sprite *button = listener->mButton.GetLive()) {
            // The button stays unseen but takes the mouse, so that pointing at it can reveal it.
            button->SetVisible(false);
            button->SetMouseBlocking(true);
            button->SetMouseEnabled(true);
        }
    }
    // A stored page beyond this book's last (another book of the scene shares the variable, or the book
    // lost pages) would open on an empty spread with no way back: clamp it.
    mCurrentPage = std::clamp(GetSceneVarInt(kPageVariable, 0), 0, std::max(0, LastPage()));
    // Parts of every page are blanked first, because an earlier opening may have left another page
    // showing.
    for (const auto &entry : mParts) {
        BaseGameObj *part = entry.second.GetLive();
        if (!part) continue;
        part->SetAlpha(0);
        part->SetMouseBlocking(false);
        part->SetMouseEnabled(false);
    }
    for (BaseGameObj *part : ShownParts(mCurrentPage))
        ShowPart(part, 0);
}

void BookTextImg::NextPage() {
    if (mCurrentPage >= LastPage()) return;
    TurnTo(mCurrentPage + 1);
}

void BookTextImg::PreviousPage() {
    if (mCurrentPage <= 0) return;
    TurnTo(mCurrentPage - 1);
}

// Callers check the range. The old page's parts must be found before mCurrentPage changes, since
// it selects them. They stop taking the mouse at once, not when the fade ends.
void BookTextImg::TurnTo(int page) {
    for (const auto &[partPage, handle] : mParts) {
        BaseGameObj *part = handle.GetLive();
        if (!part || partPage != mCurrentPage) continue;
        part->FadeTo(0, 0.4f, 0);
        part->SetMouseEnabled(false);
    }
    mCurrentPage = page;
    SetSceneVarInt(kPageVariable, mCurrentPage);
    for (BaseGameObj *part : ShownParts(mCurrentPage))
        ShowPart(part, 0.4f);
}

// Uses the same limits as NextPage and PreviousPage: with last page 2, page 0 can only go forward
// and page 2 only back.
bool BookTextImg::ThumbListener::CanTurn() const {
    return mNext ? mBook->mCurrentPage < mBook->LastPage() : mBook->mCurrentPage > 0;
}

void BookTextImg::ThumbListener::OnMouseEnter(BaseGameObj *) {
    if (!CanTurn()) return;
    if (Sprite *button = mButton.GetLive()) button->SetVisible(true);
    mBook->mScene->SetCursor(L"ANIM_CURSOR_WORK", 28, 29);
}

// Doesn't ask CanTurn, because the button must also be hidden after a turn that reached the first
// or last page.
void BookTextImg::ThumbListener::OnMouseLeave(BaseGameObj *) {
    if (Sprite *button = mButton.GetLive()) button->SetVisible(false);
    mBook->mScene->SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
}

void BookTextImg::ThumbListener::OnMouseDown(BaseGameObj *obj, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    // Tested before the turn, which changes the page that CanTurn looks at.
    if (CanTurn()) PlaySfx(mBook->mPageTurnSound);
    if (mNext)
        mBook->NextPage();
    else
        mBook->PreviousPage();
    if (mBook->mPageListener) mBook->mPageListener->OnBookPageChanged(mBook, mBook->mCurrentPage);
    // Replays the hover for the new page: after turning from page 1 to the last page 2, the next
    // button stays hidden and the arrow cursor returns; otherwise both come back as they were.
    OnMouseLeave(obj);
    OnMouseEnter(obj);
}

} // namespace Mire
