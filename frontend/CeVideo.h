// Mire::CeVideo: the bonus screen of nine videos. A tile plays its video full screen with its sound track
// inside the movie overlay (Mire::CeCutSceneMonolog), which times the subtitles and voices of the one
// video that has them; a click anywhere or the video's end stops the show, and the game's sound comes
// back whichever way it ends. The scene owns the screen, its tiles and their movies; main thread only.
#pragma once

#include "frontend/CeContentDlgBase.h"
#include "gameui/CutSceneMonolog.h"
#include "objects/MovieObj.h"
#include "objects/ObjHandle.h"
#include "scenes/CutSceneMonologListener.h"

#include <vector>

namespace Mire {

class CeCutSceneMonolog;
class SceneLightMap;

class CeVideo : public CeContentDlgBase {
public:
    class JournalMovie : public AnimSprite,
                         public ObjMouseListener,
                         public CutSceneMonologListener,
                         public MovieObjListener {
    public:
        JournalMovie(const MonologParts &parts, QuibScene *scene, CeVideo *screen, int guiLayer,
                     const std::wstring &tilePicture, const std::wstring &videoPath,
                     CutSceneMonologListener *forwardListener, const std::wstring &soundPath, float movieX,
                     float movieY, float movieWidth, float movieHeight, float tileX, float tileY,
                     float tileWidth, float tileHeight);
        // A show still running when the tile goes gives the game its sound back.
        ~JournalMovie() override;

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

        MovieObj *GetMovie() const { return movie.Get(); }
        CeCutSceneMonolog *GetOverlay() const;
        const MonologParts &GetParts() const { return parts; }
        bool IsShowing() const { return showing; }

    private:
        void RestoreSound();

        CutSceneMonologListener *forwardListener;
        CeVideo *screen;
        ObjHandle<MovieObj> movie;
        ObjHandle<BaseGameObj> overlay;
        std::wstring savedAmbientMusic;
        std::wstring soundTrack;
        MonologParts parts;
        float movieX, movieY;
        int guiLayer;
        bool showing = false;
    };

    CeVideo(QuibScene *scene, int guiLayer);

    void OnClose() override;

    const std::vector<JournalMovie *> &GetTiles() const { return tiles; }

private:
    SceneLightMap *rightLight = nullptr, *leftLight = nullptr;
    std::vector<JournalMovie *> tiles;
};

} // namespace Mire
