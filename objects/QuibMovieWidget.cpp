#include "objects/QuibMovieWidget.h"

#include "framework/MireResourceManager.h"
#include "framework/MireStringTable.h"
#include "framework/MireWidgetManager.h"
#include "framework/QuibApp.h"
#include "media/MireFont.h"
#include "media/MireMovie.h"
#include "media/MireMusicManager.h"
#include "platform/KMiscTools.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace Mire {

namespace {
constexpr int kKeyTab = 23, kKeyEscape = 24;
// Frames of the video widget are at least this far apart.
constexpr uint32_t kFrameSpacingMs = 34;
constexpr int kVoiceChannelNone = -1;
constexpr int kIntroMusicChannel = 2;
} // namespace

QuibMovieWidget::QuibMovieWidget(QuibApp *app, const std::wstring &videoPath,
                                 const std::vector<MovieSubtitle> &subtitles,
                                 QuibMovieWidget_Callbacks *callbacks, float fadeInMs, float fadeOutMs,
                                 float endWaitSeconds)
    : QuibScene(app), mPacingClock(&KMiscTools::getElapsedMs),
      mPacingSleep([](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }),
      mAppPtr(app), mCallbacks(callbacks), mEndWait(endWaitSeconds), mFadeOut(fadeOutMs), mFadeIn(fadeInMs) {
    mCharacterBreaking = BreaksCharacters(GetLanguage());
    mMovie = std::make_unique<MireMovie>();
    // A video that can't be opened counts as played: the widget waits its end time and closes.
    if (!mMovie->OpenFile(videoPath, false)) mMovie->MarkFinished();
    if (WidgetManager *manager = app->GetWidgetManager()) {
        manager->AddWidget(this);
        manager->SetFocus(this);
    }
    if (MusicManager *music = app->GetMusicManager()) music->FadeOutAllStreams(true, 0.6f);
    app->PlayMusicTrack(kIntroMusicChannel, 0.3f, false, false);
    mSubtitles = subtitles;
    for (MovieSubtitle &subtitle : mSubtitles)
        subtitle.shown = false;
    mSubtitleIndex = 0;
    Resize(0, 0, app->GetWidth(), app->GetHeight());
    mLastFrameTime = mPacingClock();
}

QuibMovieWidget::~QuibMovieWidget() = default;

std::wstring QuibMovieWidget::GetLanguage() const {
    if (StringTable *table = mAppPtr->GetStringTable()) return table->GetLanguage();
    return mAppPtr->GetLanguage();
}

bool QuibMovieWidget::BreaksCharacters(const std::wstring &language) {
    return language == L"jap" || language == L"ko-kr" || language == L"zh-chs";
}

VideoRect QuibMovieWidget::FitVideoRect(int width, int height, int videoWidth, int videoHeight) {
    VideoRect rect;
    if (videoWidth <= 0 || videoHeight <= 0) return rect;
    const double aspect = double(videoWidth) / double(videoHeight);
    int w = width, h = int(std::floor(width / aspect));
    if (h > height) {
        h = height;
        w = int(std::floor(aspect * height));
    }
    rect.left = (width - w) / 2;
    rect.right = width - rect.left;
    rect.top = (height - h) / 2;
    rect.bottom = height - rect.top;
    return rect;
}

std::pair<std::wstring, int> QuibMovieWidget::SubtitleFont(const std::wstring &language, int windowWidth) {
    const bool wide = windowWidth > 800;
    if (language == L"jap") return {L"FONT_VANI24", 3};
    if (language == L"ko-kr")
        return wide ? std::pair<std::wstring, int>{L"FONT_VANI24", 3}
                    : std::pair<std::wstring, int>{L"WREN_FONT14_2", 2};
    if (language == L"zh-chs")
        return wide ? std::pair<std::wstring, int>{L"FONT_VANI24", 3}
                    : std::pair<std::wstring, int>{L"WREN_FONT14_2", 4};
    return {wide ? L"FONT_VANI24" : L"FONT_VANI20", 1};
}

std::wstring QuibMovieWidget::SkipFont(const std::wstring &language, int windowWidth) {
    if (!BreaksCharacters(language)) return L"FONT_VANI20";
    if (language == L"ko-kr" && windowWidth <= 800) return L"WREN_FONT14_2";
    return L"FONT_VANI24";
}

float QuibMovieWidget::SubtitleRamp(const MovieSubtitle &subtitle, float elapsedMs) {
    if (elapsedMs <= subtitle.start || elapsedMs > subtitle.end) return 0;
    return std::clamp(std::min(elapsedMs - subtitle.start, subtitle.end - elapsedMs) / 200.0f, 0.0f, 1.0f);
}

std::vector<std::wstring> QuibMovieWidget::BreakSubtitle(const std::wstring &text, bool characterBreaking,
                                                         float maxWidth, const LineMeasure &measure) {
    std::vector<std::wstring> lines;
    if (characterBreaking)
        WrapByCharacters(lines, text, maxWidth, measure);
    else
        WrapAtBlanks(lines, text, maxWidth, measure);
    return lines;
}

void QuibMovieWidget::FitVideo() {
    mFittedVideoWidth = mMovie ? mMovie->GetWidth() : 0;
    mFittedVideoHeight = mMovie ? mMovie->GetHeight() : 0;
    mVideoRect = FitVideoRect(mWidth, mHeight, mFittedVideoWidth, mFittedVideoHeight);
}

void QuibMovieWidget::Resize(int x, int y, int width, int height) {
    QuibScene::Resize(x, y, width, height);
    FitVideo();
}

void QuibMovieWidget::UpdateSmooth(float ticks) {
    QuibScene::UpdateSmooth(ticks);
    MarkDirty();
    mElapsed += 10.0f * ticks;
    if (mClosingFade) mClosingElapsed += 10.0f * ticks;
    // The video's frames and its end come with the frame's time, drawn or not.
    if (mMovie) mMovie->Update();
}

void QuibMovieWidget::Update() {
    QuibScene::Update();
    if (mFinished) return;
    Resize(0, 0, mAppPtr->GetWidth(), mAppPtr->GetHeight());
    if (mMovie && mMovie->IsFinished()) {
        mFinishedFor += 0.01f;
        if (mFinishedFor > mEndWait) {
            if (!mClosingStarted && mCallbacks) mCallbacks->OnMovieFinishing();
            StartClosing();
        }
    }
    if (mClosingFade && mClosingElapsed > mFadeOut) Finish();
}

void QuibMovieWidget::StartClosing() {
    if (mClosingStarted) return;
    mClosingStarted = true;
    if (!mKeepMusic)
        if (MusicManager *music = mAppPtr->GetMusicManager()) music->FadeOutAllStreams(true, 0.6f);
    mClosingFade = true;
}

void QuibMovieWidget::Finish() {
    if (mFinished) return;
    mFinished = true;
    if (mCallbacks) mCallbacks->OnMovieClosed();
    mMovie.reset();
    if (mWidgetManager) mWidgetManager->RemoveWidget(this);
    mAppPtr->SafeDeleteWidget(this);
}

void QuibMovieWidget::Skip() {
    if (!mSkipEnabled || mClosingStarted) return;
    if (mCallbacks) mCallbacks->OnMovieFinishing();
    StartClosing();
}

void QuibMovieWidget::MouseDownButton(int x, int y, int button, int clickCount) {
    const bool inCorner = x > mWidth - 200 && (mSkipAtTop ? y < 150 : y > mHeight - 150);
    if (inCorner) Skip();
    QuibScene::MouseDownButton(x, y, button, clickCount);
}

void QuibMovieWidget::KeyDown(int keyCode) {
    if (keyCode == kKeyEscape) Skip();
    if (keyCode == kKeyTab) QuibScene::KeyDown(keyCode);
}

void QuibMovieWidget::AppLostFocus() {
    QuibScene::AppLostFocus();
    if (mMovie) mMovie->Pause();
}

void QuibMovieWidget::AppGotFocus() {
    QuibScene::AppGotFocus();
    if (mMovie) mMovie->Resume();
}

float QuibMovieWidget::CoverLevel() const {
    float cover = 1.1f;
    if (mElapsed < mFadeIn) cover = mElapsed / mFadeIn;
    if (mClosingFade)
        cover = mFadeOut > 0 && mClosingElapsed <= mFadeOut ? 1.0f - mClosingElapsed / mFadeOut : 0;
    return cover;
}

void QuibMovieWidget::DrawSubtitles(Graphics *g, float cover, int width, int height) {
    // The game's own videos come without subtitles; the index also stops after the last one.
    if (mSubtitleIndex < 0 || size_t(mSubtitleIndex) >= mSubtitles.size()) return;
    MovieSubtitle &subtitle = mSubtitles[size_t(mSubtitleIndex)];
    if (subtitle.end < mElapsed) {
        ++mSubtitleIndex;
        return;
    }
    if (mElapsed <= subtitle.start) return;
    if (!subtitle.shown) {
        if (!mClosingStarted && subtitle.voiceChannel != kVoiceChannelNone)
            mAppPtr->PlayMusicTrack(subtitle.voiceChannel, 0, false, false);
        subtitle.shown = true;
    }
    const std::wstring language = GetLanguage();
    const auto [fontId, spacing] = SubtitleFont(language, width);
    ResourceManager *resources = mAppPtr->GetResourceManager();
    MireFont *font = resources ? resources->GetFont(fontId).Get() : nullptr;
    if (!font) return;
    int margin = int(std::floor(0.025 * width)), gap = 0, offset = 0;
    if (mCharacterBreaking) {
        margin = int(std::floor(0.0375 * width));
        gap = height / 60;
        if (language == L"ko-kr" || language == L"zh-chs") {
            gap = height / 120;
            offset = 5;
        }
    }
    const int previousSpacing = font->GetCharSpacing();
    font->SetCharSpacing(spacing);
    const float limit = float(width - 2 * margin - 1);
    const std::vector<std::wstring> lines =
        BreakSubtitle(subtitle.text, mCharacterBreaking, limit,
                      [font](const std::wstring &line) { return float(font->StringWidth(line)); });
    const int alpha = int(255.0f * cover * SubtitleRamp(subtitle, mElapsed));
    g->SetFont(font);
    g->SetColor(Color(255, 255, 255, alpha));
    int y = int(std::floor((offset + 529) / 600.0 * height));
    for (const std::wstring &line : lines) {
        g->DrawString(line, width / 2 - font->StringWidth(line) / 2, y);
        y += font->GetLineHeight() + gap;
    }
    font->SetCharSpacing(previousSpacing);
}

void QuibMovieWidget::DrawSkipText(Graphics *g, float cover, int width, int height) {
    if (!mSkipEnabled) return;
    ResourceManager *resources = mAppPtr->GetResourceManager();
    MireFont *font = resources ? resources->GetFont(SkipFont(GetLanguage(), width)).Get() : nullptr;
    if (!font) return;
    const std::wstring text = GetLocalizedString(L"TT_SKIP");
    const int previousSpacing = font->GetCharSpacing();
    font->SetCharSpacing(1);
    mSkipZoneWidth = font->StringWidth(text) + 10;
    mSkipZoneHeight = font->GetHeight() + 10;
    g->SetFont(font);
    g->SetColor(Color(255, 255, 255, int(255.0f * cover)));
    g->DrawString(text, mVideoRect.right - mSkipZoneWidth, mSkipAtTop ? 10 : height - mSkipZoneHeight);
    font->SetCharSpacing(previousSpacing);
}

void QuibMovieWidget::Draw(Graphics *g) {
    if (mFinished) return;
    const int width = mWidth, height = mHeight;
    g->PushState();
    float cover = CoverLevel();
    g->SetColor(Color(0, 0, 0, cover >= 1 ? 255 : int(std::floor(255.0f * cover))));
    g->FillRect(0, 0, width, height);
    if (mMovie) {
        // The picture's size is known once the video showed its first frame.
        if (mMovie->GetWidth() != mFittedVideoWidth || mMovie->GetHeight() != mFittedVideoHeight) FitVideo();
        if (mFinishedFor <= 0.05f && mVideoRect.right > mVideoRect.left) {
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, int(255.0f * std::min(cover, 1.0f))));
            g->DrawImageStretched(mMovie.get(), mVideoRect.left, mVideoRect.top,
                                  mVideoRect.right - mVideoRect.left, mVideoRect.bottom - mVideoRect.top);
            g->SetColorizeImages(false);
        }
    }
    cover = std::clamp(cover, 0.0f, 1.0f);
    DrawSubtitles(g, cover, width, height);
    DrawSkipText(g, cover, width, height);
    // Frames are paced at 34 ms while the video shows; the wait sleeps rather than spins.
    const uint32_t since = mPacingClock() - mLastFrameTime;
    if (since < kFrameSpacingMs) mPacingSleep(kFrameSpacingMs - since);
    mLastFrameTime = mPacingClock();
    g->PopState();
    QuibScene::Draw(g);
}

MovieWidget::MovieWidget(const std::wstring &videoPath, const std::vector<MovieSubtitle> &subtitles,
                         QuibMovieWidget_Callbacks *callbacks, float fadeInMs, float fadeOutMs,
                         float endWaitSeconds)
    : QuibMovieWidget(TheApp(), videoPath, subtitles, callbacks, fadeInMs, fadeOutMs, endWaitSeconds) {
    mCursorVisible = true;
    SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
}

} // namespace Mire
