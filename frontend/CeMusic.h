// Mire::CeMusic: the soundtrack screen of the bonus content. Seven lines name the game's tracks; a line,
// or the back, forward, play and stop buttons, starts a track through the application's music streams,
// and the save button copies the marked track into the user's music folder. The scene owns the screen
// and its parts; main thread only.
#pragma once

#include "frontend/CeContentDlgBase.h"

#include <vector>

namespace Mire {

class SceneLightMap;
class Text;

class MusicTrackListener {
public:
    virtual ~MusicTrackListener() = default;
    virtual void OnTrackSelected(BaseGameObj *track) = 0;
};

class CeMusic : public CeContentDlgBase, public MusicTrackListener {
public:
    class MusicTrack : public AnimSprite, public ObjMouseListener {
    public:
        MusicTrack(QuibScene *scene, MusicTrackListener *listener, int guiLayer,
                   const std::wstring &captionKey, int streamId, float x, float y);

        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        void SetPlaying(bool playing);
        bool IsPlaying() const { return playing; }
        int GetStreamId() const { return streamId; }
        Text *GetCaption() const { return caption; }

    private:
        MusicTrackListener *listener;
        int streamId;
        Text *caption = nullptr;
        bool playing = false;
    };

    class MusicBtn : public AnimSprite, public ObjMouseListener {
    public:
        MusicBtn(const std::wstring &pictureId, QuibScene *scene, int guiLayer, AnimSprite *light,
                 CeMusic *screen, float x, float y, float width, float height);

        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        void OnTimer(int timerId) override;

        AnimSprite *GetLight() const { return light; }

    private:
        CeMusic *screen;
        AnimSprite *light;
    };

    class MusicExitBtn : public AnimSprite, public ObjMouseListener {
    public:
        explicit MusicExitBtn(CeMusic *screen);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

    private:
        CeMusic *screen;
    };

    class SaveTrackBtn : public AnimSprite, public ObjMouseListener {
    public:
        explicit SaveTrackBtn(CeMusic *screen);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        SceneLightMap *GetGlow() const { return glow; }

    private:
        CeMusic *screen;
        SceneLightMap *glow = nullptr;
    };

    CeMusic(QuibScene *scene, int guiLayer);

    void OnClose() override;
    void OnTrackSelected(BaseGameObj *track) override;
    virtual void OnButtonClicked(MusicBtn *button);

    void AddTrack(const std::wstring &captionKey, int streamId);
    // The first line marked playing; 0 when none is.
    int GetCurrentTrackIndex() const;
    // The file name a line's copy is saved under ("GameTheme4.mp3" beyond the sixth line).
    static std::wstring SavedFileName(int position);

    const std::vector<MusicTrack *> &GetTracks() const { return tracks; }
    MusicBtn *GetBackButton() const { return back; }
    MusicBtn *GetForwardButton() const { return forward; }
    MusicBtn *GetStopButton() const { return stop; }
    MusicBtn *GetPlayButton() const { return playButton; }
    SaveTrackBtn *GetSaveButton() const { return save; }
    MusicExitBtn *GetExitButton() const { return exitButton; }

private:
    MusicBtn *AddTransport(const wchar_t *lightPicture, float lightX, float lightY, float lightWidth,
                           float lightHeight, const wchar_t *picture, float x, float y, float width,
                           float height);

    float nextTrackX = 0, nextTrackY = 0;
    std::vector<MusicTrack *> tracks;
    SceneLightMap *lamp = nullptr;
    MusicBtn *back = nullptr, *forward = nullptr, *stop = nullptr, *playButton = nullptr;
    SaveTrackBtn *save = nullptr;
    MusicExitBtn *exitButton = nullptr;
};

} // namespace Mire
