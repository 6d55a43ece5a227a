// Mire::JournalWindow: the full-screen journal book over the current scene, showing the notes of
// Mire::Journal two pages at a time (a spread), turned by the page corners, closed by its exit button.
// Mire::JournalMovie: a page's movie preview that replays the note's movie with its sound track.
// Both live as objects of their scene's GUI layer (the scene owns them) and run on the GUI clock; main
// thread only.
#pragma once

#include "gameui/CutSceneMonolog.h"
#include "gameui/JournalAndMapBtn.h"
#include "gameui/JournalVisor.h"
#include "objects/AnimSprite.h"
#include "objects/MovieObj.h"
#include "objects/ObjHandle.h"
#include "objects/ObjMouseListener.h"
#include "scenes/CutSceneMonologListener.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mire {

class SceneLightMap;
struct JournalMovieContent;
struct SavedInt;

// The six pulsing lamps of the journal and the map, pictures "<prefix>_lm2", "<prefix>2_lm2" to
// "<prefix>6_lm2", attached to the backdrop keeping their own alpha.
void AddBookLamps(BaseGameObj *backdrop, int guiLayer, const std::string &prefix,
                  ObjHandle<SceneLightMap> *lamps);
// Each lamp paused and faded out.
void FadeOutBookLamps(ObjHandle<SceneLightMap> *lamps, int count, float seconds);

class JournalMovie : public AnimSprite,
                     public ObjMouseListener,
                     public CutSceneMonologListener,
                     public MovieObjListener {
public:
    JournalMovie(QuibScene *scene, int guiLayer, const std::string &previewImageId,
                 const JournalMovieContent &content, CutSceneMonologListener *outerListener, float previewX,
                 float previewY, float previewWidth, float previewHeight);
    // A replay still running when the element goes (page turn, closing, scene change) gives the game
    // its sound back.
    ~JournalMovie() override;

    // Set by the screen that shows the element; it glows with the element.
    void SetPlayButton(AnimSprite *button) { mPlayButton = button; }

    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;
    void OnMonologClosed(int id) override;
    void OnMonologVoice(int id, int phrase) override;
    void OnMonologPhraseEnded(int id, int phrase) override;
    void OnMonologPhraseCue(int id, int phrase) override;
    void OnMovieEnd(MovieObj *movie) override;

    bool IsReplaying() const { return mReplaying; }
    MovieObj *GetMovieObj() const { return mMovie.Get(); }
    CutSceneMonolog *GetMonolog() const { return mMonolog.Get(); }
    const MonologParts &GetPhrases() const { return mPhrases; }
    const std::wstring &GetSoundTrack() const { return mSoundTrack; }

private:
    // Gives back the music, samples and effects the replay took; once.
    void RestoreSound();

    CutSceneMonologListener *mOuterListener = nullptr;
    ObjHandle<AnimSprite> mPlayButton;
    ObjHandle<MovieObj> mMovie;
    ObjHandle<CutSceneMonolog> mMonolog;
    std::wstring mSavedAmbientMusic;
    std::wstring mSoundTrack;
    MonologParts mPhrases;
    float mMovieX = 0, mMovieY = 0;
    int mGuiLayer = 1;
    bool mReplaying = false;
};

class JournalWindow : public AnimSprite, public JournalAndMapBtnListener, public CutSceneMonologListener {
public:
    static constexpr int kBlankPage = 73;
    using Spread = std::pair<int, int>;

    // The pages of notes arrived in this order, paired into spreads: notes 1 and 6 take a spread of
    // their own, blank pages (73) fill the gaps.
    static std::vector<Spread> BuildSpreadList(const std::vector<int> &arrivalOrder);
    // The newest spread with a new note; otherwise the stored one, kept within the spreads.
    static int ChooseSpread(const std::vector<Spread> &spreads, int stored);
    // "3/10": the page number of one side of spread i of n.
    static std::wstring PageNumberText(int spread, bool right, int spreadCount);

    JournalWindow(QuibScene *scene, int guiLayer, float fadeSeconds);
    ~JournalWindow() override;

    void OnTimer(int timerId) override;
    void OnTabClicked(JournalAndMapBtn *button) override;

    // The lamps drawn above the page elements again.
    void RaiseLamps();
    void BuildSpreads();
    void ShowSpread(int index, bool initial);
    void ClearPage();
    void BuildNotePage(int noteId);
    // Page-relative positions are in left-page coordinates; otherwise offsets from the page origin.
    Text *AddPageTitle(const std::wstring &titleKey, float xOffset);
    Text *AddPageTextKey(const std::wstring &textKey, float x, float y, float width, bool pageRelative);
    Text *AddPageText(const std::wstring &text, float x, float y, float width, bool pageRelative);
    AnimSprite *AddPagePicture(const std::string &imageId, float x, float y, float width, float height,
                               bool pageRelative);
    JournalMovie *AddPageMovie(float x, const std::string &previewImageId, const JournalMovieContent &content,
                               bool pageRelative);

    int GetCurrentSpread() const;
    const std::vector<Spread> &GetSpreads() const { return mSpreads; }
    const std::vector<ObjHandle<BaseGameObj>> &GetPageObjects() const { return mPageObjects; }
    AnimSprite *GetLeftCurl() const { return mLeftCurl; }
    AnimSprite *GetRightCurl() const { return mRightCurl; }
    AnimSprite *GetPrevArrow() const { return mPrevArrow; }
    AnimSprite *GetNextArrow() const { return mNextArrow; }
    JournalAndMapBtn *GetExitButton() const { return mExitButton; }
    JournalAndMapBtn *GetMapTab() const { return mMapTab; }
    JournalVisor *GetScreen(bool left) const { return (left ? mLeftScreen : mRightScreen).Get(); }
    SceneLightMap *GetLamp(int index) const { return mLamps[index].Get(); }

private:
    class PageMouseListener : public ObjMouseListener {
    public:
        explicit PageMouseListener(JournalWindow *journal) : mJournal(journal) {}
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

    private:
        JournalWindow *mJournal;
    };

    void Place(BaseGameObj *obj, float x, float y, bool pageRelative) const;
    // Attached as a child where it stands, so it fades with the book.
    void AttachInPlace(BaseGameObj *child);
    AnimSprite *AddCorner(const char *imageId, float x, float y, float width, float height);
    void UpdateArrows();

    int mGuiLayer = 1;
    ObjHandle<JournalVisor> mLeftScreen, mRightScreen;
    std::unique_ptr<SavedInt> mCurrentSpread;
    std::vector<Spread> mSpreads;
    std::vector<ObjHandle<BaseGameObj>> mPageObjects;
    float mFadeTime = 0;
    float mOriginX = 0, mOriginY = 0;
    bool mLeftHovered = false, mRightHovered = false;
    AnimSprite *mLeftCurl = nullptr, *mRightCurl = nullptr;
    AnimSprite *mPrevArrow = nullptr, *mNextArrow = nullptr;
    JournalAndMapBtn *mMapTab = nullptr, *mJournalTab = nullptr, *mExitButton = nullptr;
    ObjHandle<SceneLightMap> mLamps[6];
    PageMouseListener mPageListener;
};

} // namespace Mire
