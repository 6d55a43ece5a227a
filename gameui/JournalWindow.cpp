/*
 * Runs the open journal: it lays the collected notes out in two-page spreads, builds the current
 * spread's objects, and handles page turns, the tabs and movie replays. BuildSpreads picks the
 * spread to open, and ShowSpread closes the screens, destroys the old page objects and builds the
 * new ones at the origin of the left or right page. A movie preview is handed to the screen on its
 * side, and a click on it starts a monologue whose callbacks start, fade and close the movie. The
 * saved spread index is the shared state that arrows, curls and page numbers follow.
 */
#include "gameui/JournalWindow.h"

#include "framework/MireStringTable.h"
#include "framework/QuibApp.h"
#include "gameui/ButtonWithText.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/Journal.h"
#include "gameui/JournalContent.h"
#include "gameui/MapWindow.h"
#include "gameui/SavedValue.h"
#include "media/MireSfxTable.h"
#include "media/MireSoundManager.h"
#include "objects/LightMap.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"
#include "scenes/XmlScene.h"

#include <algorithm>

namespace Mire {

namespace {

constexpr int kCloseEvent = 0;
constexpr int kShownEvent = 1;
// Origins of the two pages in scene coordinates. Note content is written for the left page, and
// the difference between the two x values, 490, moves it to the right one.
constexpr float kLeftOriginX = 190, kRightOriginX = 680, kOriginY = 56;
constexpr float kMovieFade = 0.5f;
// The monologue id of a movie replay.
constexpr int kReplayMonolog = 9;

// These notes start on a left page and leave the right page beside them blank; BuildSpreadList
// does the padding.
bool TakesSpreadOfItsOwn(int noteId) {
    return noteId == 1 || noteId == 6;
}

void PauseSamples(bool pause) {
    QuibApp *app = TheApp();
    if (SoundManager *samples = app ? app->GetSoundManager() : nullptr) samples->PauseAllSamples(pause);
}

// Without an application or a string table the result is an empty string, so the text element is
// still built but shows nothing.
std::wstring Localized(const std::wstring &key) {
    QuibApp *app = TheApp();
    StringTable *strings = app ? app->GetStringTable() : nullptr;
    return strings ? GetLocalizedString(*strings, key) : std::wstring();
}

} // namespace

// ---- JournalMovie ----

JournalMovie::JournalMovie(QuibScene *scene, int guiLayer, const std::string &previewImageId,
                           const JournalMovieContent &content, CutSceneMonologListener *outerListener,
                           float previewX, float previewY, float previewWidth, float previewHeight)
    : AnimSprite(scene), mOuterListener(outerListener), mMovieX(content.x), mMovieY(content.y),
      mGuiLayer(guiLayer) {
    // The preview must have its place before SceneToLocal is called below, because the movie's
    // local offset is measured from it.
    Setup(0, previewX, previewY, previewWidth, previewHeight);

    auto *movie = new MovieObj(scene);
    // The movie lies one layer above the journal, the same layer the replay's monologue is opened
    // in.
    scene->AddToRender(guiLayer + 1, movie);
    movie->Setup(0, content.x, content.y, content.width, content.height);
    movie->SetMovieFileName(WidenString(content.movieFile));
    movie->SetListener(this);
    movie->SetAlpha(0);
    movie->SetVisible(false);
    const Vec2 moviePlace = SceneToLocal(content.x, content.y);
    movie->AttachToParent(this, false, false, false, true, moviePlace.x, moviePlace.y);
    mMovie = movie;

    scene->AddToRender(guiLayer, this);
    SetStaticImageNarrow(previewImageId);
    SetMouseListener(this);
    SetMouseBlocking(true);
    for (const JournalPhrase &phrase : content.phrases) {
        MonologPart part;
        MakeMonologPart(part, WidenString(phrase.key), phrase.duration, phrase.cueTime, false, -1);
        mPhrases.push_back(part);
    }
    // A blank last phrase keeps the monologue open until the movie's end closes it.
    MonologPart last;
    MakeMonologPart(last, L" ", 100000, -1, true, -1);
    mPhrases.push_back(last);
    // The ambient track is noted when the page is built, not at the click; RestoreSound goes back
    // to this one after a replay with its own soundtrack.
    mSavedAmbientMusic = GetAmbientMusicPath();
    mSoundTrack = WidenString(content.soundTrack);
}

JournalMovie::~JournalMovie() {
    // The element can go while its replay runs (the scene changes under it): the monologue closes
    // without it, and the game gets its sound back.
    if (CutSceneMonolog *monolog = mMonolog.GetLive()) {
        // Detached first, so that skipping cannot call back into an element that is being
        // destroyed.
        monolog->DetachListener();
        monolog->Skip();
    }
    // Does nothing if no replay is running, since mReplaying is then false.
    RestoreSound();
}

void JournalMovie::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    // Only a single press of button 0 starts a replay, and mReplaying keeps a second monologue
    // from being started over a running one.
    if (button != 0 || clickCount != 1 || mReplaying) return;
    // With no soundtrack the ambient music is left alone; RestoreSound tests the same condition,
    // so it only stops music that was replaced here.
    if (!mSoundTrack.empty())
        if (auto *scene = dynamic_cast<XmlScene *>(mScene)) scene->PlayAmbientMusic(mSoundTrack, true);
    PauseSamples(true);
    PauseAllSfx(true);
    gVideoPlaying = true;
    mReplaying = true;
    // The monologue holds the input in the next layer: the journal beneath takes no clicks, and a click
    // anywhere skips the replay.
    auto *monolog = new CutSceneMonolog(mScene, mGuiLayer + 1, kReplayMonolog, mPhrases, this, true, false);
    monolog->AllowSkip();
    mMonolog = monolog;
}

void JournalMovie::OnMouseEnter(BaseGameObj *) {
    SetAdditive(true);
    // The play button lights up together with the preview. It belongs to the screen and is known
    // here only after JournalVisor::Open has passed it on.
    if (AnimSprite *play = mPlayButton.Get()) play->SetAdditive(true);
}

void JournalMovie::OnMouseLeave(BaseGameObj *) {
    SetAdditive(false);
    if (AnimSprite *play = mPlayButton.Get()) play->SetAdditive(false);
}

void JournalMovie::OnMonologStarted(int id) {
    // The movie waits for the monologue to start, so that picture and subtitles begin together. It
    // is put back at its scene position and fades in from alpha 0 over half a second.
    if (MovieObj *movie = mMovie.Get()) {
        movie->SetPos(mMovieX, mMovieY);
        movie->SetVisible(true);
        movie->SetAlpha(0);
        movie->Play();
        movie->FadeTo(255, kMovieFade, 0);
    }
    if (mOuterListener) mOuterListener->OnMonologStarted(id);
}

void JournalMovie::OnMonologClosing(int id) {
    // Only the fade starts here; the file stays open until OnMonologClosed, so there is still a
    // picture to fade.
    if (MovieObj *movie = mMovie.Get()) movie->FadeTo(0, kMovieFade, 0);
    if (mOuterListener) mOuterListener->OnMonologClosing(id);
}

void JournalMovie::OnMonologClosed(int id) {
    if (MovieObj *movie = mMovie.Get()) {
        movie->CloseMovie(0);
        movie->SetVisible(false);
    }
    // The handle is dropped and the sound restored before the outer listener hears of the end, so
    // the listener finds the replay finished.
    mMonolog = nullptr;
    RestoreSound();
    if (mOuterListener) mOuterListener->OnMonologClosed(id);
}

// The voice is looked up by the key of the current subtitle. A phrase whose key has no voice, such
// as a pause, starts nothing.
void JournalMovie::OnMonologVoice(int id, int phrase) {
    if (CutSceneMonolog *monolog = mMonolog.GetLive())
        if (const char *voice =
                JournalContent::GetMovieVoice(NarrowString(monolog->GetCurrentPhraseKey()).c_str()))
            PlayVoice(WidenString(voice));
    if (mOuterListener) mOuterListener->OnMonologVoice(id, phrase);
}

void JournalMovie::OnMonologPhraseEnded(int id, int phrase) {
    // Cuts a voice that is longer than its subtitle, so it does not run into the next phrase.
    StopVoice();
    if (mOuterListener) mOuterListener->OnMonologPhraseEnded(id, phrase);
}

void JournalMovie::OnMonologPhraseCue(int id, int phrase) {
    if (mOuterListener) mOuterListener->OnMonologPhraseCue(id, phrase);
}

void JournalMovie::OnMovieEnd(MovieObj *) {
    // This is what ends the very long blank last phrase. After a click has already closed the
    // monologue the handle gives null and nothing happens.
    if (CutSceneMonolog *monolog = mMonolog.GetLive()) monolog->Skip();
}

void JournalMovie::RestoreSound() {
    // Both the closing callback and the destructor come here. The flag is cleared at once, so the
    // sound is restored once per replay, whichever comes first.
    if (!mReplaying) return;
    mReplaying = false;
    if (!mSoundTrack.empty()) {
        StopAmbientMusic();
        if (!mSavedAmbientMusic.empty())
            if (auto *scene = dynamic_cast<XmlScene *>(mScene))
                scene->PlayAmbientMusic(mSavedAmbientMusic, true);
    }
    // Effects resume only once they may play again.
    gVideoPlaying = false;
    PauseSamples(false);
    PauseAllSfx(false);
}

// ---- lamps ----

void AddBookLamps(BaseGameObj *backdrop, int guiLayer, const std::string &prefix,
                  ObjHandle<SceneLightMap> *lamps) {
    // Centre and size of each lamp in scene coordinates. The loop fills six handles, so the
    // caller's array must hold at least six.
    static const float rects[6][4] = {{150, 378, 300, 356}, {1130, 378, 300, 356}, {881, 681, 356, 174},
                                      {405, 680, 356, 176}, {881, 90, 356, 180},   {405, 91, 356, 182}};
    QuibScene *scene = backdrop->mScene;
    for (int i = 0; i < 6; ++i) {
        auto *lamp = new SceneLightMap(scene);
        // The first image has no number and the others count from 2: with the prefix
        // "IMAGE_journal_lamp", lamp 0 uses "IMAGE_journal_lamp_lm2" and lamp 5 uses
        // "IMAGE_journal_lamp6_lm2".
        lamp->SetStaticImageNarrow(prefix + (i == 0 ? "" : std::to_string(i + 1)) + "_lm2");
        lamp->Setup(0, rects[i][0], rects[i][1], rects[i][2], rects[i][3]);
        lamp->SetPulse(255, 20, 0.5f, 1.3f);
        scene->AddToRender(guiLayer, lamp);
        const Vec2 local = backdrop->SceneToLocal(rects[i][0], rects[i][1]);
        lamp->AttachToParent(backdrop, false, true, false, true, local.x, local.y);
        lamps[i] = lamp;
    }
}

void FadeOutBookLamps(ObjHandle<SceneLightMap> *lamps, int count, float seconds) {
    for (int i = 0; i < count; ++i) {
        if (SceneLightMap *lamp = lamps[i].Get()) {
            // The pulse is paused before the fade, so that it does not work on the alpha at the
            // same time.
            lamp->Pause();
            lamp->FadeTo(0, seconds, 0);
        }
    }
}

// ---- JournalWindow: spreads ----

std::vector<JournalWindow::Spread> JournalWindow::BuildSpreadList(const std::vector<int> &arrivalOrder) {
    // Pages are first listed flat, even positions being left pages and odd ones right pages, then
    // paired. Arrivals 3, 1, 4, 5 give 3, blank, 1, blank, 4, 5 and so the spreads (3, blank), (1,
    // blank), (4, 5).
    std::vector<int> pages;
    for (int note : arrivalOrder) {
        if (TakesSpreadOfItsOwn(note)) {
            // An odd count means the next free page is a right one; a blank fills it so that the
            // note starts on the left.
            if (pages.size() % 2) pages.push_back(kBlankPage);
            pages.push_back(note);
            pages.push_back(kBlankPage);
        } else {
            pages.push_back(note);
        }
    }
    // Makes the count even, so the pairing loop below drops no last note. An empty list stays
    // empty and gives no spreads.
    if (pages.size() % 2) pages.push_back(kBlankPage);
    std::vector<Spread> spreads;
    for (size_t i = 0; i + 1 < pages.size(); i += 2)
        spreads.emplace_back(pages[i], pages[i + 1]);
    return spreads;
}

// Searches from the back, so the last spread with a new note wins over the stored one. With four
// spreads and new notes on 1 and 3 the result is 3; with none new, a stored 9 becomes 3 and the
// initial -1 becomes 0.
int JournalWindow::ChooseSpread(const std::vector<Spread> &spreads, int stored) {
    for (int i = static_cast<int>(spreads.size()) - 1; i >= 0; --i) {
        const Spread &spread = spreads[static_cast<size_t>(i)];
        if (Journal::GetNoteState(spread.first) == Journal::kNoteNew ||
            Journal::GetNoteState(spread.second) == Journal::kNoteNew)
            return i;
    }
    // A stored spread beyond the last (a profile from a longer journal) opens the last one.
    if (spreads.empty()) return stored;
    return std::clamp(stored, 0, static_cast<int>(spreads.size()) - 1);
}

// Spreads count from 0 and pages from 1: spread 2 of 5 shows "5/10" on the left and "6/10" on the
// right. Blank pages are counted too.
std::wstring JournalWindow::PageNumberText(int spread, bool right, int spreadCount) {
    return WidenString(FormatString("%d", 2 * spread + (right ? 2 : 1)) + "/" +
                       FormatString("%d", 2 * spreadCount));
}

// ---- JournalWindow ----

JournalWindow::JournalWindow(QuibScene *scene, int guiLayer, float fadeSeconds)
    : AnimSprite(scene), mGuiLayer(guiLayer),
      mCurrentSpread(std::make_unique<SavedInt>(L"JOURNAL_LAST_OPENED_Razvorot", -1)), mFadeTime(fadeSeconds),
      mPageListener(this) {
    PlaySfx("misc/journal_open_1");
    // Must come before ShowSpread below, which needs both the list and the chosen index.
    BuildSpreads();

    scene->AddToRender(guiLayer, this);
    SetStaticImageNarrow("IMAGE_journal_back_f");
    Setup(0, 640, 384, 1280, 768);
    SetMouseBlocking(true);
    // When the fade-in is over, OnTimer sets HideSceneLayer; until then the scene is still seen
    // through the half-transparent book.
    SetTimer(mFadeTime, kShownEvent);
    SetAlpha(0);
    FadeTo(255, mFadeTime, 0);

    // The screens have to exist before the first ShowSpread, because a movie on that page looks
    // for the screen of its side while it is built.
    for (bool left : {true, false}) {
        auto *screen = new JournalVisor(scene, guiLayer, left);
        AttachInPlace(screen);
        (left ? mLeftScreen : mRightScreen) = screen;
    }

    // The initial flag keeps ShowSpread away from the arrows and curls, which are created further
    // down. UpdateArrows sets the arrows once they exist.
    ShowSpread(mCurrentSpread->value, true);

    mMapTab = new JournalAndMapBtn(scene, guiLayer, this, 721, 735, 140, 32, "IMAGE_journal_map1_f",
                                   "IMAGE_journal_map2_f", L"TT_MAP");
    mJournalTab = new JournalAndMapBtn(scene, guiLayer, this, 557, 735, 140, 32, "IMAGE_journal_journal1_f",
                                       "IMAGE_journal_journal2_f", L"TT_JOURNAL");
    mJournalTab->SetCurrentTab();
    mExitButton = new JournalAndMapBtn(scene, guiLayer, this, 640, 736, 70, 64, "IMAGE_journal_exit1_f",
                                       "IMAGE_journal_exit2_f", L"");
    for (JournalAndMapBtn *button : {mMapTab, mJournalTab, mExitButton})
        AttachInPlace(button);

    mLeftCurl = AddCorner("IMAGE_journal_left_f", 238, 626, 184, 242);
    mRightCurl = AddCorner("IMAGE_journal_right_f", 1043, 618, 184, 242);
    mPrevArrow = AddCorner("IMAGE_journal_left2_f", 212, 679, 128, 126);
    mNextArrow = AddCorner("IMAGE_journal_right2_f", 1068, 665, 128, 138);
    AddBookLamps(this, guiLayer, "IMAGE_journal_lamp", mLamps);
    // A curl starts invisible but is itself the hover area of its corner: OnMouseEnter shows it
    // and OnMouseLeave hides it again.
    for (AnimSprite *curl : {mLeftCurl, mRightCurl}) {
        curl->SetVisible(false);
        curl->SetMouseListener(&mPageListener);
        curl->SetMouseBlocking(true);
    }
    UpdateArrows();
    // Later closings fade over 0.3 s whatever the opening fade was.
    mFadeTime = 0.3f;
}

JournalWindow::~JournalWindow() = default;

// Keeps the child at its present scene position while making it follow the window, so the child
// must be placed before the call.
void JournalWindow::AttachInPlace(BaseGameObj *child) {
    const Vec2 place = SceneToLocal(child->mX, child->mY);
    child->AttachToParentAt(this, place.x, place.y, false, true, true);
}

AnimSprite *JournalWindow::AddCorner(const char *imageId, float x, float y, float width, float height) {
    auto *sprite = new AnimSprite(mScene);
    mScene->AddToRender(mGuiLayer, sprite);
    sprite->SetStaticImageNarrow(imageId);
    sprite->Setup(0, x, y, width, height);
    AttachInPlace(sprite);
    return sprite;
}

void JournalWindow::UpdateArrows() {
    const int current = GetCurrentSpread();
    // With three spreads, spread 0 shows only the next arrow, spread 1 both, and spread 2 only the
    // previous one.
    mPrevArrow->SetVisible(current > 0);
    mNextArrow->SetVisible(current < static_cast<int>(mSpreads.size()) - 1);
}

int JournalWindow::GetCurrentSpread() const {
    return mCurrentSpread->value;
}

void JournalWindow::BuildSpreads() {
    const std::vector<int> arrival = Journal::GetAddedNotes();
    mSpreads = BuildSpreadList(arrival);
    // The choice has to be made before the notes are marked as read below, because it looks for
    // notes still in the new state. Every added note is marked, including those on spreads that
    // are not opened now.
    const int chosen = ChooseSpread(mSpreads, mCurrentSpread->value);
    if (chosen != mCurrentSpread->value) mCurrentSpread->Set(chosen);
    for (int note : arrival)
        Journal::SetNoteState(note, Journal::kNoteRead);
}

void JournalWindow::ShowSpread(int index, bool initial) {
    // The curl clicks pass the neighbouring index unchecked and rely on this test. A refused index
    // leaves page and saved value as they were, which also covers a journal without notes.
    if (index < 0 || index >= static_cast<int>(mSpreads.size())) return;
    if (!initial) {
        mPrevArrow->SetVisible(index > 0);
        mNextArrow->SetVisible(index < static_cast<int>(mSpreads.size()) - 1);
    }
    // Stored before the hover refresh, since OnMouseEnter reads the current spread to decide
    // whether a curl may show.
    mCurrentSpread->Set(index);
    if (!initial) {
        // The curls follow the new position under a resting mouse.
        if (mLeftHovered) mPageListener.OnMouseEnter(mLeftCurl);
        if (mRightHovered) mPageListener.OnMouseEnter(mRightCurl);
    }
    // The screens close before the new page is built. Done afterwards, this would shut the screen
    // a movie on the new page has just opened.
    for (const ObjHandle<JournalVisor> &screen : {mLeftScreen, mRightScreen})
        if (JournalVisor *visor = screen.Get()) visor->Close();
    ClearPage();

    const Spread &spread = mSpreads[static_cast<size_t>(index)];
    if (spread.first != kBlankPage) {
        mOriginX = kLeftOriginX, mOriginY = kOriginY;
        BuildNotePage(spread.first);
    }
    if (spread.second != kBlankPage) {
        mOriginX = kRightOriginX, mOriginY = kOriginY;
        BuildNotePage(spread.second);
    }
    // With the origin at zero, the page numbers below are placed directly in scene coordinates.
    mOriginX = mOriginY = 0;

    const int count = static_cast<int>(mSpreads.size());
    AddPageText(PageNumberText(index, false, count), 398, 694, 50, false);
    AddPageText(PageNumberText(index, true, count), 876, 694, 50, false);
}

void JournalWindow::ClearPage() {
    // Objects that have gone in the meantime give a null handle and are skipped. Every element
    // built for a page must be in this list, or it would stay behind after a page turn.
    for (const ObjHandle<BaseGameObj> &handle : mPageObjects)
        if (BaseGameObj *obj = handle.Get()) obj->Destroy();
    mPageObjects.clear();
}

void JournalWindow::BuildNotePage(int noteId) {
    for (const JournalPageElement &e : JournalContent::GetNotePage(noteId)) {
        switch (e.kind) {
        case JournalPageElement::kTitle:
            AddPageTitle(WidenString(e.id), e.x);
            break;
        case JournalPageElement::kText: {
            Text *text = AddPageTextKey(WidenString(e.id), e.x, e.y, e.width, true);
            // AddPageTextKey has already applied the default style, so only the fields set in the
            // content override it.
            if (e.font) text->SetFont(WidenString(e.font), e.fontSize);
            // Passes the current alpha on, so that the colour change does not disturb the fade-in
            // that has just begun.
            if (e.hasColor) text->SetColor(e.red, e.green, e.blue, text->mAlpha);
            if (e.rotation != 0) text->SetRotation(e.rotation);
            if (e.lineSpacing > 0)
                if (auto *lines = dynamic_cast<TextML *>(text)) lines->mLineSpacing = e.lineSpacing;
            break;
        }
        case JournalPageElement::kPicture: {
            AnimSprite *picture = AddPagePicture(e.id, e.x, e.y, e.width, e.height, true);
            if (e.layer >= 0) picture->SetLayer(e.layer);
            break;
        }
        case JournalPageElement::kMovie:
            // Only x is passed, as the side of the book is all that AddPageMovie takes from it.
            if (e.movie) AddPageMovie(e.x, e.id, *e.movie, true);
            break;
        }
    }
}

// Page-relative positions are shifted from the left page to the page being built: x 300 stays 300
// on the left and becomes 300 - 190 + 680 = 790 on the right. Other positions are simply added to
// the origin.
void JournalWindow::Place(BaseGameObj *obj, float x, float y, bool pageRelative) const {
    if (pageRelative)
        obj->SetPos(x - kLeftOriginX + mOriginX, y - kOriginY + mOriginY);
    else
        obj->SetPos(mOriginX + x, mOriginY + y);
}

Text *JournalWindow::AddPageTitle(const std::wstring &titleKey, float xOffset) {
    auto *title = new TextML(mScene);
    mScene->AddToRender(mGuiLayer, title);
    // A title takes only its x from the page origin; its height on the page is fixed. An offset of
    // 200 puts its centre at 390 on the left page and at 880 on the right.
    title->Setup(0, mOriginX + xOffset, 50, 440, 40);
    title->SetFont(L"FONT_BaroccoInitial18", 0);
    title->mAlignment = 1;
    title->SetLetterSpacing(1);
    title->SetText(Localized(titleKey));
    title->SetAlpha(0);
    title->FadeTo(255, mFadeTime, 0);
    mPageObjects.emplace_back(title);
    return title;
}

Text *JournalWindow::AddPageTextKey(const std::wstring &textKey, float x, float y, float width,
                                    bool pageRelative) {
    return AddPageText(Localized(textKey), x, y, width, pageRelative);
}

Text *JournalWindow::AddPageText(const std::wstring &text, float x, float y, float width, bool pageRelative) {
    auto *element = new TextML(mScene);
    mScene->AddToRender(mGuiLayer, element);
    // The position is a placeholder that Place replaces; only the size counts here.
    element->Setup(0, 0, 0, width, 40);
    Place(element, x, y, pageRelative);
    SetArial18Font(element);
    element->mLineSpacing = 2;
    element->mAlignment = 1;
    element->SetText(text);
    element->SetAlpha(0);
    element->FadeTo(255, mFadeTime, 0);
    mPageObjects.emplace_back(element);
    return element;
}

AnimSprite *JournalWindow::AddPagePicture(const std::string &imageId, float x, float y, float width,
                                          float height, bool pageRelative) {
    auto *picture = new AnimSprite(mScene);
    mScene->AddToRender(mGuiLayer, picture);
    picture->SetStaticImageNarrow(imageId);
    picture->Setup(0, 0, 0, width, height);
    Place(picture, x, y, pageRelative);
    picture->SetAlpha(0);
    picture->FadeTo(255, mFadeTime, 0);
    mPageObjects.emplace_back(picture);
    return picture;
}

JournalMovie *JournalWindow::AddPageMovie(float x, const std::string &previewImageId,
                                          const JournalMovieContent &content, bool pageRelative) {
    // The x position only decides the side, by comparing it with the middle of the 1280 wide
    // window. An x of 400 stays 400 on the left page, but becomes 890 on the right one and so
    // picks the right screen. The preview itself goes to a fixed place for that side.
    const float placedX = pageRelative ? x - kLeftOriginX + mOriginX : mOriginX + x;
    const bool right = placedX > 640;
    auto *movie = new JournalMovie(mScene, mGuiLayer, previewImageId, content, this, right ? 873.0f : 407.0f,
                                   270, 288, 220);
    if (right) movie->SetMirror(true, false);
    mPageObjects.emplace_back(movie);
    // The element stays transparent until its screen has opened.
    if (JournalVisor *screen = GetScreen(!right))
        screen->Open(movie);
    else
        movie->SetAlpha(0);
    return movie;
}

void JournalWindow::OnTabClicked(JournalAndMapBtn *button) {
    // The journal's own tab is the current one, so a click on it changes nothing.
    if (button != mExitButton && button != mMapTab) return;
    for (const ObjHandle<JournalVisor> &screen : {mLeftScreen, mRightScreen})
        if (JournalVisor *visor = screen.Get()) visor->Close();
    PlaySfx("misc/journal_close_1");
    // The window lives on while it fades, so its corners and buttons go deaf to prevent a page
    // turn or a second close in that time.
    for (BaseGameObj *obj : {static_cast<BaseGameObj *>(mLeftCurl), static_cast<BaseGameObj *>(mRightCurl),
                             static_cast<BaseGameObj *>(mExitButton), static_cast<BaseGameObj *>(mMapTab)})
        obj->SetMouseEnabled(false);
    auto *scene = dynamic_cast<HoGameScene *>(mScene);
    if (button == mExitButton) {
        // Closes at once by running the timer's close branch directly. Input returns to layer 0
        // 0.1 s after the fade has ended.
        OnTimer(kCloseEvent);
        mScene->SetInputLayerDelayed(0, mFadeTime + 0.1);
        if (scene) SetGameSceneActive(scene, true);
        return;
    }
    // The map takes the journal's place, so the journal goes without a fade. The zero timer leaves
    // the closing to the timer event instead of doing it within this click.
    mFadeTime = 0;
    if (scene) new Map(scene, mGuiLayer, 0);
    SetTimer(0, kCloseEvent);
    // The click that opened the map must not reach it.
    mScene->SetInputLayer(mGuiLayer + 1);
    mScene->SetInputLayerDelayed(mGuiLayer, 0.1);
}

void JournalWindow::OnTimer(int timerId) {
    if (timerId == kCloseEvent) {
        FadeOutBookLamps(mLamps, 6, mFadeTime);
        ClearPage();
        FadeTo(0, mFadeTime, 0);
        DestroyAfter(mFadeTime);
        // The scene is shown again as the fade starts, so that it appears behind the vanishing
        // book.
        mScene->HideSceneLayer = false;
    } else if (timerId == kShownEvent) {
        mScene->HideSceneLayer = true;
    }
}

// Page elements go into the same layer as the lamps, so after a page turn they would otherwise be
// drawn over the light.
void JournalWindow::RaiseLamps() {
    // Out and in again: the pending pass adds them after the page elements just built.
    for (const ObjHandle<SceneLightMap> &lamp : mLamps) {
        if (SceneLightMap *light = lamp.GetLive()) {
            mScene->RemoveFromRender(light);
            mScene->AddToRender(mGuiLayer, light);
        }
    }
}

// ---- page corners ----

void JournalWindow::PageMouseListener::OnMouseDown(BaseGameObj *obj, float, float, int button,
                                                   int clickCount) {
    if (button != 0 || clickCount != 1) return;
    // The index is remembered because ShowSpread may refuse to move at either end; the page sound
    // plays only if it really changed.
    const int before = mJournal->GetCurrentSpread();
    if (obj == mJournal->mLeftCurl) mJournal->ShowSpread(before - 1, false);
    if (obj == mJournal->mRightCurl) mJournal->ShowSpread(before + 1, false);
    if (mJournal->GetCurrentSpread() != before) PlaySfx("misc/journal_page_1");
    mJournal->RaiseLamps();
}

void JournalWindow::PageMouseListener::OnMouseEnter(BaseGameObj *obj) {
    const int current = mJournal->GetCurrentSpread();
    const int last = static_cast<int>(mJournal->mSpreads.size()) - 1;
    if (obj == mJournal->mLeftCurl) {
        mJournal->mLeftHovered = true;
        if (current > 0) {
            mJournal->mLeftCurl->SetVisible(true);
            mJournal->mPrevArrow->SetAlpha(0);
        } else {
            // At the first spread there is nothing to turn back to, so the curl is hidden and the
            // arrow's alpha restored. OnMouseLeave also clears the hover flag, which is set again
            // because the mouse is still there and ShowSpread uses the flag to refresh the curl.
            OnMouseLeave(obj);
            mJournal->mLeftHovered = true;
        }
    } else if (obj == mJournal->mRightCurl) {
        mJournal->mRightHovered = true;
        if (current < last) {
            mJournal->mRightCurl->SetVisible(true);
            mJournal->mNextArrow->SetAlpha(0);
        } else {
            OnMouseLeave(obj);
            mJournal->mRightHovered = true;
        }
    }
}

void JournalWindow::PageMouseListener::OnMouseLeave(BaseGameObj *obj) {
    if (obj == mJournal->mLeftCurl) {
        mJournal->mLeftHovered = false;
        mJournal->mLeftCurl->SetVisible(false);
        // Hovering changes the arrow's alpha, while the position in the book changes its
        // visibility. Restoring the alpha therefore does not bring back an arrow that is hidden at
        // the first spread.
        mJournal->mPrevArrow->SetAlpha(255);
    } else if (obj == mJournal->mRightCurl) {
        mJournal->mRightHovered = false;
        mJournal->mRightCurl->SetVisible(false);
        mJournal->mNextArrow->SetAlpha(255);
    }
}

} // namespace Mire
