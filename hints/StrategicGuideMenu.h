// Mire::StrategicGuideMenu: the strategy guide as a book over a game scene. Page 0 is the contents,
// whose entries lead to the chapters; every page of every chapter follows in file order, with its
// screenshots down the right side (a click enlarges one) and its steps flowing around them. The scene
// is stopped while the book is up and only GUI layer 1 takes the mouse. The last page shown is kept per
// player in "SG_PAGE". The in-game interface's guide button creates it; the scene owns it.
#pragma once

#include "gameui/SavedValue.h"
#include "objects/AnimSprite.h"
#include "objects/ObjHandle.h"
#include "objects/ObjMouseListener.h"
#include "objects/Text.h"

#include <string>
#include <vector>

namespace Mire {

class HoGameScene;
class MireImage;

class StrategicGuideMenu : public AnimSprite {
public:
    struct MenuPage {
        std::wstring title;
        std::vector<std::wstring> steps;
        std::vector<std::wstring> pictures;
    };

    // A picture button with a caption.
    class MenuBtn : public AnimSprite, public ObjMouseListener {
    public:
        MenuBtn(StrategicGuideMenu *owner, const std::wstring &normal, const std::wstring &hover);
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    protected:
        StrategicGuideMenu *mOwner;
        std::wstring mNormal, mHover;
    };
    class ExitBtn : public MenuBtn {
    public:
        using MenuBtn::MenuBtn;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    };

    // A text of a page; a contents entry links to its chapter's first page (target -1: no link).
    class TextHyperLink : public TextML, public ObjMouseListener {
    public:
        TextHyperLink(StrategicGuideMenu *owner, int targetPage);
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        int GetTargetPage() const { return mTargetPage; }

    private:
        StrategicGuideMenu *mOwner;
        int mTargetPage;
    };

    // A screenshot thumbnail that owns its picture. Enlarged, a full-screen catcher above it takes the
    // next click anywhere and sends it home.
    class SpriteWithDeletingRes : public AnimSprite, public ObjMouseListener {
    public:
        SpriteWithDeletingRes(QuibScene *scene, const std::wstring &source, float x, float y);
        ~SpriteWithDeletingRes() override;
        void OnTimer(int timerId) override;
        void OnRemoved() override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        bool IsEnlarged() const { return mEnlarged; }
        BaseGameObj *GetCatcher() const { return mCatcher.Get(); }
        bool HasPicture() const { return mOwnedImage != nullptr; }
        // The file asked for; empty when the source was refused.
        const std::wstring &GetPicturePath() const { return mPicturePath; }

    private:
        void ReleasePicture();
        float mHomeX, mHomeY;
        ObjHandle<BaseGameObj> mCatcher;
        MireImage *mOwnedImage = nullptr;
        std::wstring mPicturePath;
        bool mEnlarged = false;
    };

    class PageListener : public ObjMouseListener {
    public:
        explicit PageListener(StrategicGuideMenu *owner) : mOwner(owner) {}
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    private:
        StrategicGuideMenu *mOwner;
    };

    explicit StrategicGuideMenu(HoGameScene *scene);

    // Builds page n (brought into the pages) and stores it as the player's page.
    void ShowPage(int page);
    // The exit button closes the book; any other button shows the contents.
    void OnButtonClick(BaseGameObj *button);

    int GetCurrentPage() const { return mCurrentPage.value; }
    int GetPageCount() const { return int(mPages.size()); }
    const std::vector<MenuPage> &GetPages() const { return mPages; }
    // The objects of the page on show that are still alive.
    std::vector<BaseGameObj *> GetPageObjects() const;
    AnimSprite *GetLeftArrow() const { return mLeftArrow.Get(); }
    AnimSprite *GetRightArrow() const { return mRightArrow.Get(); }
    AnimSprite *GetContentsPicture() const { return mContentsPicture.Get(); }
    BaseGameObj *GetExitButton() const { return mExitButton.Get(); }
    BaseGameObj *GetContentsButton() const { return mContentsButton.Get(); }
    bool IsClosing() const { return mClosing; }

private:
    void BuildPages();
    void ClearPage();
    void AddThumbnail(const std::wstring &source);
    void AddText(const std::wstring &step, int index, int page);
    // The first page of chapter i of the contents; -1 when the entry leads to no page.
    int ChapterFirstPage(int chapter) const;
    void TurnPage(bool forward);

    HoGameScene *mGameScene;
    ObjHandle<ExitBtn> mExitButton;
    ObjHandle<MenuBtn> mContentsButton;
    ObjHandle<AnimSprite> mContentsPicture;
    std::vector<ObjHandle<BaseGameObj>> mPageObjects;
    std::vector<MenuPage> mPages;
    std::vector<int> mChapterFirstPages;
    PageListener mPageListener;
    ObjHandle<AnimSprite> mLeftArrow, mRightArrow;
    SavedInt mCurrentPage;
    float mTextX = 0, mTextY = 0, mPictureX = 0, mPictureY = 0;
    bool mClosing = false;
};

} // namespace Mire
