/*
 * Plays a monologue over a scene: black bands slide in, phrases appear letter by letter, and the
 * bands slide out. The constructor takes the input layer, mutes the scene's channels and starts a
 * chain of timers that OnTimer carries on. kNextPhrase shows a phrase and sets kCue and
 * kPhraseEnd; kPhraseEnd moves to the next index and sets kNextPhrase again. With no phrase left
 * the bands close, and kClosed gives input and sound back, destroys the object and tells the
 * listener. Clicks and skips enter the same chain early.
 */
#include "gameui/CutSceneMonolog.h"

#include "framework/QuibApp.h"
#include "gameui/GhostItem.h"
#include "gameui/HintPanelBtn.h"
#include "objects/AnimSprite.h"
#include "objects/QuibScene.h"
#include "objects/WrapText.h"
#include "scenes/CutSceneMonologListener.h"
#include "scenes/KeySceneBase.h"

#include <cmath>

namespace Mire {

namespace {

const wchar_t kFont[] = L"FONT_VANI24";
// In seconds, about 27 hours, so in practice a click or a skip ends an untimed phrase.
constexpr float kUntimedDuration = 100000.0f;
// Used both for the movement of the bands and for the timer after it, so the next step starts when
// they have arrived.
constexpr float kBandSeconds = 0.4f;
// Wrapping and placing must use the same gap, or lines measured to fit would come out at another
// width.
constexpr float kLetterGap = 0.5f;

AnimSprite *MakeBand(QuibScene *scene, int guiLayer, float y, float height) {
    auto *band = new AnimSprite(scene);
    scene->AddToRender(guiLayer, band);
    band->SetImage(L"IMAGE_FG_BLACK");
    band->Setup(0, 640, y, 1280, height);
    return band;
}

} // namespace

// A cueTime below 0 puts the cue just before the end of the phrase; a textDelay below 0 lays the
// letters out at once.
void MakeMonologPart(MonologPart &out, const std::wstring &textKey, float duration, float cueTime,
                     bool clickable, float textDelay) {
    out = MonologPart{textKey, duration, cueTime, clickable, textDelay};
}

CutSceneMonolog::CutSceneMonolog(QuibScene *scene, int guiLayer, int id, const MonologParts &parts,
                                 CutSceneMonologListener *listener, bool timed, bool hideHud)
    : AnimSpriteExt(scene), mParts(parts), mId(id), mListener(listener), mTimed(timed), mHideHud(hideHud) {
    if (!mTimed)
        for (MonologPart &part : mParts)
            part.duration = kUntimedDuration;
    if (QuibApp *app = scene->GetApp()) app->MuteSceneChannels();

    // Read before the layer is changed, so that kClosed can restore it.
    mPreviousInputLayer = scene->GetInputLayer();
    scene->SetInputLayer(guiLayer);
    scene->AddToRender(guiLayer, this);
    // Covers the whole 1280 by 768 screen, so that a click on any place reaches OnMouseDown.
    Setup(0, 640, 384, 1280, 768);
    SetMouseListener(this);

    // Both bands start just outside the screen. The top one, 40 high, spans -40 to 0 and slides to
    // 0 to 40; the bottom one, 135 high, spans 768 to 903 and slides to 633 to 768.
    mTopBand = MakeBand(scene, guiLayer, -20, 40);
    AnimSprite *bottom = MakeBand(scene, guiLayer, 835.5f, 135);
    bottom->SetAlpha(0);
    mBottomBand = bottom;

    auto *skip = new Text(scene);
    scene->AddToRender(guiLayer, skip);
    skip->SetFont(kFont, -1);
    skip->SetTextKey(L"CUT_SCENE_SKIP");
    skip->mAlignment = 2;
    const SceneView &view = guiLayer == 0 ? scene->GetSceneView() : scene->GetGuiView();
    // The text fills the right half of the view: at a width of 1280 it is 640 wide, centred on
    // 960.
    const float skipWidth = view.width / 2;
    skip->Setup(0, view.width - skipWidth / 2, view.height - 25, skipWidth, 50);
    skip->OscillateAlpha(100, 255, 0.4f, 0);
    skip->SetVisible(false);
    mSkipText = skip;

    // Measures the lines of a phrase; kept outside the screen.
    auto *measure = new Text(scene);
    scene->AddToRender(guiLayer, measure);
    measure->SetFont(kFont, -1);
    measure->AttachToParent(this, false, false, false, true, -50, 0);
    mMeasure = measure;

    if (mHideHud) SlideHud(true);

    // Called from within the constructor, so the code creating the monologue does not hold the
    // pointer yet.
    if (mListener) mListener->OnMonologOpened(mId);
    for (AnimSprite *band : {mTopBand.Get(), mBottomBand.Get()}) {
        band->SlideTo(2, kBandSeconds, band->mX, band == mTopBand.Get() ? 20.0f : 700.5f);
        band->FadeTo(255, kBandSeconds, 0);
    }
    SetTimer(kBandSeconds, kNextPhrase);
}

void CutSceneMonolog::SlideHud(bool away) {
    // Each button comes back once, whichever way the monologue ends.
    if (away == mHudAway) return;
    mHudAway = away;
    if (auto *location = dynamic_cast<HoGameScene *>(mScene)) {
        if (auto *journal = dynamic_cast<JournalBtn *>(location->GetJournalButton()))
            away ? journal->SlideOut() : journal->SlideIn();
        if (auto *menu = dynamic_cast<GameMenuBtn *>(location->GetMenuButton()))
            away ? menu->SlideOut() : menu->SlideIn();
    }
    // Tested apart from the cast above, so a scene that is of both kinds moves its hint button as
    // well.
    if (auto *keyScene = dynamic_cast<KeySceneBase *>(mScene))
        if (auto *hint = dynamic_cast<HintPanelBtn *>(keyScene->GetHintButton()))
            away ? hint->SlideAway() : hint->SlideBack();
}

// Clicks can skip at once if a phrase has started, but in a timed monologue the skip text appears
// only with the next phrase.
void CutSceneMonolog::AllowSkip() {
    mSkipAllowed = true;
}

// Only a request, carried out by UpdateTweens. Made between two phrases, it waits and ends the
// next one as soon as it shows.
void CutSceneMonolog::SkipPhrase() {
    mSkipPhraseRequest = true;
}

void CutSceneMonolog::SkipToEnd() {
    mSkipPhraseRequest = true;
    // The phrase showing stays until its end, so that its end is reported and the HUD comes back.
    const size_t keep = size_t(mPhrase) + (mPhraseShowing ? 1 : 0);
    // With five parts and phrase 1 showing, two are kept; the request ends phrase 1, the index
    // becomes 2 and kNextPhrase closes the bands. Between phrases the index already points to the
    // next part, so that part is cut too.
    if (mParts.size() > keep) mParts.resize(keep);
}

std::wstring CutSceneMonolog::GetCurrentPhraseKey() const {
    return mPhrase >= 0 && size_t(mPhrase) < mParts.size() ? mParts[size_t(mPhrase)].textKey : std::wstring();
}

void CutSceneMonolog::UpdateTweens(float ticks) {
    AnimSpriteExt::UpdateTweens(ticks);
    if (mSkipPhraseRequest && mPhraseShowing) {
        mSkipPhraseRequest = false;
        // A requested skip ends the phrase in this update, letters appearing or not.
        EndPhraseNow();
    }
}

void CutSceneMonolog::OnTimer(int timerId) {
    switch (timerId) {
    case kNextPhrase: {
        // Also true at once for an empty list, which closes without showing a phrase.
        if (size_t(mPhrase) >= mParts.size()) {
            CloseBands();
            SetTimer(kBandSeconds, kClosed);
            return;
        }
        const MonologPart &part = mParts[size_t(mPhrase)];
        mPhraseShowing = true;
        mPhraseClickable = mPhraseClickable || part.clickable;
        mStarted = true;
        if (mListener && !mStartReported) mListener->OnMonologStarted(mId);
        mStartReported = true;
        if (mListener) mListener->OnMonologVoice(mId, mPhrase);
        if (Text *skip = mSkipText.Get(); skip && (!mTimed || mSkipAllowed)) skip->SetVisible(true);
        mCueFired = false;
        // Without a cue time the cue comes 0.01 s before the end, at 3.99 for a phrase of 4 s, so
        // the listener hears of the cue first.
        SetTimer(part.cueTime < 0 ? part.duration - 0.01f : part.cueTime, kCue);
        SetTimer(part.duration, kPhraseEnd);
        const std::string name = std::to_string(mPhrase);
        if (part.textDelay < 0)
            OnNamedTimer(0, name);
        else
            SetNamedTimer(part.textDelay, 0, name);
        break;
    }
    case kCue:
        if (mListener) mListener->OnMonologPhraseCue(mId, mPhrase);
        mCueFired = true;
        break;
    case kPhraseEnd:
        mPhraseClickable = false;
        mPhraseShowing = false;
        if (mListener) mListener->OnMonologPhraseEnded(mId, mPhrase);
        // The index has not moved yet, so this is true for the last phrase: the HUD returns while
        // the bands are still there.
        if (mHideHud && size_t(mPhrase) + 1 >= mParts.size()) SlideHud(false);
        KillTimer(0);
        FadeOutLetters();
        // As long as the letters take to fade, so the next phrase does not overlap them.
        SetTimer(0.3, kNextPhrase);
        // Moves on only after the listener was told the index of the phrase that ended.
        ++mPhrase;
        break;
    case kClosed: {
        mScene->SetInputLayer(mPreviousInputLayer);
        for (BaseGameObj *obj :
             {static_cast<BaseGameObj *>(mTopBand.Get()), static_cast<BaseGameObj *>(mBottomBand.Get()),
              static_cast<BaseGameObj *>(mSkipText.Get())})
            if (obj) obj->Destroy();
        if (QuibApp *app = mScene->GetApp()) app->RestoreSceneChannels();
        // Copied before Destroy, so that the last call reads no member.
        CutSceneMonologListener *listener = mListener;
        const int id = mId;
        Destroy();
        // The listener may start the next monologue from here; nothing of this one is touched after it.
        if (listener) listener->OnMonologClosed(id);
        break;
    }
    default:
        break;
    }
}

// Starts the way out but does not finish it: the caller must set the kClosed timer. The bands
// return to the places the constructor gave them.
void CutSceneMonolog::CloseBands() {
    mBandsClosing = true;
    if (mListener) mListener->OnMonologClosing(mId);
    // A monologue that closes without a last phrase end (skipped before its first phrase) still gives
    // the HUD back.
    if (mHideHud) SlideHud(false);
    if (Text *skip = mSkipText.Get()) skip->SetVisible(false);
    for (AnimSprite *band : {mTopBand.Get(), mBottomBand.Get()}) {
        if (!band) continue;
        band->SlideTo(2, kBandSeconds, band->mX, band == mTopBand.Get() ? -20.0f : 835.5f);
        band->FadeTo(0, kBandSeconds, 0);
    }
}

// Ends the whole monologue without reporting a cue or the end of the phrase, unlike SkipToEnd; the
// listener gets only the closing calls.
void CutSceneMonolog::Skip() {
    // Once closing, a further skip (a click, the end of a movie) changes nothing.
    if (mBandsClosing) return;
    SetMouseListener(ObjMouseListener::GetNullListener());
    // Must come before the kClosed timer is set, which it would remove as well.
    KillAllTimers();
    mPhraseShowing = false;
    FadeOutLetters();
    CloseBands();
    SetTimer(kBandSeconds, kClosed);
}

// Both timers are stopped first, or they would fire again and could cut the next phrase short. A
// cue not yet given is sent before the end, so the listener gets the two in their usual order.
void CutSceneMonolog::EndPhraseNow() {
    KillTimer(kCue);
    KillTimer(kPhraseEnd);
    if (!mCueFired) OnTimer(kCue);
    OnTimer(kPhraseEnd);
}

void CutSceneMonolog::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1 || !mStarted) return;
    // Where skipping is allowed, one click closes everything. Otherwise the first click brings up
    // the remaining letters and the next one ends the phrase.
    if (mSkipAllowed) {
        Skip();
    } else if (mPhraseClickable && mPhraseShowing) {
        if (!AreLettersShown())
            ShowLetters();
        else
            EndPhraseNow();
    }
}

void CutSceneMonolog::OnNamedTimer(int timerId, const std::string &name) {
    AnimSpriteExt::OnNamedTimer(timerId, name);
    if (timerId != 0) return;
    // The name is the phrase index written by kNextPhrase.
    const size_t index = size_t(std::strtoul(name.c_str(), nullptr, 10));
    if (index < mParts.size()) LayoutPhrase(mParts[index]);
}

void CutSceneMonolog::LayoutPhrase(const MonologPart &part) {
    // A phrase without text still runs its timers and listener calls.
    if (part.textKey.empty() || part.textKey == L" ") return;
    const std::wstring text = GetLocalizedString(part.textKey);
    std::vector<std::wstring> lines;
    // Monologues break at blanks whatever the language.
    WrapTextForLanguage(lines, mMeasure.Get(), L"en", text, 950, true, kLetterGap);
    for (size_t k = 0; k < lines.size(); ++k)
        LayoutLetters(lines[k], 650 + 30 * float(k));
    // The delay counts on across the lines: the 50th letter starts at 0.49 s and is full at 0.69
    // s.
    for (size_t n = 0; n < mLetters.size(); ++n)
        if (Letter *letter = mLetters[n].Get()) letter->ScheduleAppear(0.01f * float(n), 0.2f);
}

Text *CutSceneMonolog::CreateTextObject() {
    auto *letter = new Letter(mScene);
    mScene->AddToRender(mGuiLayer, letter);
    mLetters.emplace_back(letter);
    return letter;
}

// Creates and measures the letters first, because the left edge depends on the whole width. Three
// letters 10 wide make 30 + 2 * 0.5 = 31, so the row starts at 624.5 and the first centre, 629.5,
// is cut to 629. The running edge keeps its fraction, so the cuts do not add up.
float CutSceneMonolog::LayoutLetters(const std::wstring &line, float y) {
    std::vector<Text *> row;
    float width = 0;
    for (wchar_t character : line) {
        Text *letter = CreateTextObject();
        letter->SetFont(kFont, -1);
        letter->SetText(std::wstring(1, character));
        row.push_back(letter);
        width += letter->GetTextWidth();
    }
    // Without the test an empty line would wrap the unsigned size below zero.
    if (row.size() > 1) width += kLetterGap * float(row.size() - 1);
    const float height = mMeasure ? mMeasure->mHeight : 30;
    float left = 640 - width / 2;
    for (Text *letter : row) {
        const float letterWidth = letter->GetTextWidth();
        letter->Setup(0, std::trunc(left + letterWidth / 2), std::trunc(y), letterWidth, height);
        const Vec2 local = ScenePointToObjectLocal(this, letter->mX, letter->mY);
        letter->AttachToParent(this, false, false, false, true, local.x, local.y);
        left += letterWidth + kLetterGap;
    }
    return width;
}

void CutSceneMonolog::ShowLetters() {
    for (const auto &handle : mLetters)
        if (Letter *letter = handle.GetLive()) letter->ShowNow(0.2f);
}

void CutSceneMonolog::FadeOutLetters() {
    for (const auto &handle : mLetters)
        if (Letter *letter = handle.GetLive()) letter->FadeOut(0.3f);
    // The fading letters destroy themselves; dropping them here leaves the list to the next
    // phrase.
    mLetters.clear();
}

// True when there are no letters, so a click during the text delay ends the phrase.
bool CutSceneMonolog::AreLettersShown() const {
    for (const auto &handle : mLetters)
        if (const Letter *letter = handle.GetLive(); letter && !letter->IsShown()) return false;
    return true;
}

void CutSceneMonolog::Letter::ScheduleAppear(float delay, float duration) {
    SetAlpha(0);
    mAppearDuration = duration;
    SetTimer(delay, 0);
}

void CutSceneMonolog::Letter::OnTimer(int timerId) {
    if (timerId != 0 || mShown) return;
    // Marks the start of the fade in, not its end, so a letter still brightening counts as shown.
    mShown = true;
    FadeTo(255, mAppearDuration, 0);
}

void CutSceneMonolog::Letter::ShowNow(float duration) {
    if (mShown) return;
    KillTimer(0);
    mAppearDuration = duration;
    OnTimer(0);
}

void CutSceneMonolog::Letter::FadeOut(float seconds) {
    if (mFadingOut) return;
    mFadingOut = true;
    // A pending appearance would otherwise fade the letter in again.
    KillAllTimers();
    FadeTo(0, seconds, 0);
    DestroyAfter(seconds);
}

} // namespace Mire
