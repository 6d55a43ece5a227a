// Mire::QuibMovieWidget: a story video that fills the window. A scene of its own (layers, timers, a
// cursor) that fades a black cover in, shows the video letterboxed, draws timed subtitles in the player's
// language (starting a voice stream for each), offers a skip text, fades out and then removes and
// deletes itself. Its owner hears the end through Mire::QuibMovieWidget_Callbacks. Mire::MovieWidget is
// the game's form, with the arrow cursor. Main thread only; the video decodes on the media layer's thread.
#pragma once

#include "objects/QuibScene.h"
#include "objects/WrapText.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mire {

class MireFont;
class MireMovie;

struct MovieSubtitle {
    int voiceChannel = -1; // music channel started when the subtitle first shows; −1 none
    bool shown = false;
    float start = 0, end = 0; // milliseconds since the widget was made
    std::wstring text;
};

class QuibMovieWidget_Callbacks {
public:
    virtual ~QuibMovieWidget_Callbacks() = default;
    // The widget is done and about to go.
    virtual void OnMovieClosed() {}
    // The closing fade starts (the video ended or was skipped).
    virtual void OnMovieFinishing() {}
};

// The video rectangle of a widget: letterboxed or pillarboxed, centred.
struct VideoRect {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const VideoRect &) const = default;
};

class QuibMovieWidget : public QuibScene {
public:
    // Fade times in milliseconds, the end wait in seconds. The widget adds itself to the widget manager
    // with the focus.
    QuibMovieWidget(QuibApp *app, const std::wstring &videoPath, const std::vector<MovieSubtitle> &subtitles,
                    QuibMovieWidget_Callbacks *callbacks, float fadeInMs, float fadeOutMs,
                    float endWaitSeconds);
    ~QuibMovieWidget() override;

    void Update() override;
    void UpdateSmooth(float ticks) override;
    void Draw(Graphics *g) override;
    void Resize(int x, int y, int width, int height) override;
    void AppGotFocus() override;
    void AppLostFocus() override;
    void KeyDown(int keyCode) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;

    static VideoRect FitVideoRect(int width, int height, int videoWidth, int videoHeight);
    // The subtitle font and its character spacing for a language and window width.
    static std::pair<std::wstring, int> SubtitleFont(const std::wstring &language, int windowWidth);
    // The skip text's font.
    static std::wstring SkipFont(const std::wstring &language, int windowWidth);
    // Opacity 0..1 of a subtitle at that time: ramps over its first and last 200 ms.
    static float SubtitleRamp(const MovieSubtitle &subtitle, float elapsedMs);
    static bool BreaksCharacters(const std::wstring &language);
    // The subtitle's lines as drawn in that width.
    static std::vector<std::wstring> BreakSubtitle(const std::wstring &text, bool characterBreaking,
                                                   float maxWidth, const LineMeasure &measure);

    const VideoRect &GetVideoRect() const { return mVideoRect; }
    bool IsFinished() const { return mFinished; }
    bool IsClosing() const { return mClosingFade; }
    int GetSubtitleIndex() const { return mSubtitleIndex; }
    const std::vector<MovieSubtitle> &GetSubtitles() const { return mSubtitles; }
    float GetElapsed() const { return mElapsed; }
    MireMovie *GetMovie() const { return mMovie.get(); }
    // The cover's strength at this moment (1.1 once faded in).
    float CoverLevel() const;

    // The millisecond clock and the wait of the frame pacing (the engine's clock and a sleep unless
    // replaced, for tests).
    std::function<uint32_t()> mPacingClock;
    std::function<void(uint32_t ms)> mPacingSleep;

    QuibApp *mAppPtr;
    QuibMovieWidget_Callbacks *mCallbacks;
    float mEndWait;
    float mFinishedFor = 0;
    std::vector<MovieSubtitle> mSubtitles;
    int mSubtitleIndex = 0;
    std::unique_ptr<MireMovie> mMovie;
    VideoRect mVideoRect;
    bool mFinished = false;
    bool mKeepMusic = false; // set by the creator: the music is left alone at the end
    bool mClosingFade = false;
    float mFadeOut, mClosingElapsed = 0;
    float mElapsed = 0, mFadeIn;
    bool mSkipEnabled = true;
    bool mClosingStarted = false;
    int mSkipZoneWidth = 0, mSkipZoneHeight = 0;
    uint32_t mLastFrameTime = 0;
    bool mCharacterBreaking = false;
    bool mSkipAtTop = false; // set by the creator: the skip text sits in the top right corner

protected:
    void StartClosing();
    void Finish();
    void Skip();
    void DrawSubtitles(Graphics *g, float cover, int width, int height);
    void DrawSkipText(Graphics *g, float cover, int width, int height);
    void FitVideo();
    std::wstring GetLanguage() const;

    int mFittedVideoWidth = 0, mFittedVideoHeight = 0;
};

// The game's video widget: the scene cursor shows the arrow.
class MovieWidget : public QuibMovieWidget {
public:
    MovieWidget(const std::wstring &videoPath, const std::vector<MovieSubtitle> &subtitles,
                QuibMovieWidget_Callbacks *callbacks, float fadeInMs, float fadeOutMs, float endWaitSeconds);
};

} // namespace Mire
