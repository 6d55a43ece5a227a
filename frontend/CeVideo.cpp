/*
 * Builds the video tiles and runs the show that a click on one of them starts. The click swaps the
 * ambient music for the tile's sound track, pauses the other sounds and opens a monolog overlay
 * with the tile as its listener. The overlay's callbacks drive the rest: started plays and fades
 * in the movie, phrases start and stop voices, closing fades the movie out, and closed shuts it
 * and restores the sound. The end of the video leaves by the same route, by finishing the overlay.
 * The showing flag pairs the sound changes, so that a show is undone once.
 */
#include "frontend/CeVideo.h"

#include "framework/QuibApp.h"
#include "frontend/CeCutSceneMonolog.h"
#include "media/MireSfxTable.h"
#include "media/MireSoundManager.h"
#include "objects/LightMap.h"
#include "objects/QuibScene.h"
#include "scenes/XmlScene.h"

#include <iterator>

namespace Mire {

namespace {

// Seconds for the movie's fade in at the start and its fade out at closing.
constexpr float kMovieFade = 0.5f;

// The movie fields are a centre and a size on a 1280 by 768 screen: a 640 high video centred at y
// 344 covers y 24 to 664, while a 768 high one centred at y 384 fills the screen.
struct VideoEntry {
    const wchar_t *tile;
    float tileX, tileY;
    const wchar_t *video;
    const wchar_t *sound;
    float movieX, movieY, movieWidth, movieHeight;
    int script; // 0 none, 1 one silent part of 2 s, 2 the spider-and-wasp part, 3 the kidnapping
};

// Tiles are built in this order, so an index into GetTiles() is an index here. The list starts in
// the row with the largest y, at that row's largest x, which puts the start video last.
const VideoEntry kVideos[] = {
    {L"IMAGE_MenuVideo_morganafinal-video_f", 861, 534,
     L"Res/Scenes/CH3-MorganaDevice/video/MorganaFinal_Video.ogv",
     L"Res/Sounds/Sfx/CH3-MorganaDevice/MorganaFinal_Video.ogg", 640, 344, 1280, 640, 1},
    {L"IMAGE_MenuVideo_spiderwasp-video_f", 644, 537, L"Res/Scenes/CH3-CaveEntrance/video/spiderwasp.ogv",
     L"Res/Sounds/Sfx/CH3-CaveEntrance/spiderwasp.ogg", 640, 344, 1280, 640, 2},
    {L"IMAGE_MenuVideo_paromnew-video_f", 428, 533, L"Res/Scenes/CH2-FerryInside/video/Parominsidefin.ogv",
     L"Res/Sounds/Sfx/CH2-FerryInside/parominsidefin.ogg", 640, 344, 1280, 640, 0},
    {L"IMAGE_MenuVideo_santos-house-body-video_f", 858, 382,
     L"Res/Scenes/CH2-SantosHouse/video/santos_house_body.ogv",
     L"Res/Sounds/Sfx/Chapter1_WebStreet/spiders_movie.ogg", 640, 384, 1280, 768, 1},
    {L"IMAGE_MenuVideo_morgana-jump-2-video_f", 643, 382,
     L"Res/Scenes/CH2-PharmacySecondFloor/video/MorganaJump.ogv",
     L"Res/Sounds/Sfx/CH2-PharmacySecondFloor/MorganaJump.ogg", 640, 344, 1280, 640, 1},
    {L"IMAGE_MenuVideo_spider-and-lightning-video_f", 428, 383,
     L"Res/Scenes/Chapter1-museum-roof/video/spider_and_lightning.ogv",
     L"Res/Sounds/Music/CH1-museum-roof_SpiderLightning.ogg", 640, 384, 1280, 768, 0},
    {L"IMAGE_MenuVideo_peron-web-video_f", 858, 228, L"Res/Scenes/CH1-Platform/video/peron_web.ogv",
     L"Res/Sounds/Music/CH1-Platform_Santos.ogg", 640, 384, 1280, 768, 0},
    {L"IMAGE_MenuVideo_spiders-kidnap-video_f", 647, 225,
     L"Res/Scenes/CH1-Compartment/video/spiders_kidnap.ogv",
     L"Res/Sounds/Music/CH1-Compartment_Kidnapping.ogg", 640, 384, 1280, 768, 3},
    {L"IMAGE_MenuVideo_start-video_f", 428, 229, L"Res/video/video2.ogv",
     L"Res/Sounds/Music/rolick_intro1_1.ogg", 640, 384, 1280, 768, 0},
};

struct Voice {
    const wchar_t *key;
    const wchar_t *file;
};
// Looked up by the key of the current phrase. A key without an entry, such as the empty one of the
// silent parts, plays no voice.
const Voice kVoices[] = {
    {L"CH1-Compartment_video_text1", L"Res/Sounds/voices/CH1-Compartment/train_sister_1.ogg"},
    {L"CH1-Compartment_video_text2", L"Res/Sounds/voices/CH1-Compartment/train_sister_sigh.ogg"},
    {L"CH1-Compartment_video_text3", L"Res/Sounds/voices/CH1-Compartment/train_sister_listen.ogg"},
    {L"CH1-Compartment_video_text4", L"Res/Sounds/voices/CH1-Compartment/train_sister_tellyou.ogg"},
    {L"TT_C1_WEBSTREET_MORGANA_CUTSCENE_1", L"Res/Sounds/voices/CH1-WebStreet/morgana_voice_webface.ogg"},
};

void AddPart(MonologParts &parts, const std::wstring &key, float duration, float cue, bool clickable,
             float textDelay) {
    MonologPart part;
    MakeMonologPart(part, key, duration, cue, clickable, textDelay);
    parts.push_back(part);
}

// Clears the list first, because the constructor reuses one list for all tiles. Script 0 leaves it
// empty, which still gives a usable show: JournalMovie appends a closing part to its own copy.
void BuildScript(int script, MonologParts &parts) {
    parts.clear();
    switch (script) {
    case 1:
        AddPart(parts, L"", 2.0f, 0.0f, false, -1);
        break;
    case 2:
        // The length only has to outlast the video; the show ends with the movie, not with this
        // part.
        AddPart(parts, L"", 10000.0f, 2.5f, false, -1);
        break;
    case 3: {
        // The durations add up along the video: the first subtitle is due after 9 s, the second
        // after 9 + 6 + 9.5 = 24.5 s, the third at 29 s and the fourth at 36.5 s. Changing one
        // length shifts the later lines against the picture. The last silent part just outlasts
        // the video.
        const std::pair<const wchar_t *, float> kidnapping[] = {
            {L"", 9.0f},
            {L"CH1-Compartment_video_text1", 6.0f},
            {L"", 9.5f},
            {L"CH1-Compartment_video_text2", 4.5f},
            {L"CH1-Compartment_video_text3", 7.5f},
            {L"CH1-Compartment_video_text4", 10.0f},
            {L"", 2000.0f},
        };
        for (const auto &[key, duration] : kidnapping)
            AddPart(parts, key, duration, -1, false, -1);
        break;
    }
    default:
        break;
    }
}

void PauseSamples(bool pause) {
    QuibApp *app = TheApp();
    if (SoundManager *samples = app ? app->GetSoundManager() : nullptr) samples->PauseAllSamples(pause);
}

} // namespace

CeVideo::CeVideo(QuibScene *scene, int guiLayer) : CeContentDlgBase(scene, guiLayer) {
    AddImageSprite(L"IMAGE_MenuWallpampers_background_f", 640, 384, 1280, 768);
    new ExitBtn(this);
    MonologParts parts;
    for (const VideoEntry &entry : kVideos) {
        BuildScript(entry.script, parts);
        // The nullptr is the forward listener, so the callbacks of these tiles stop at the tile.
        tiles.push_back(new JournalMovie(parts, scene, this, guiLayer, entry.tile, entry.video, nullptr,
                                         entry.sound, entry.movieX, entry.movieY, entry.movieWidth,
                                         entry.movieHeight, entry.tileX, entry.tileY, 194, 122));
    }
    rightLight =
        AddLightMap(L"IMAGE_MenuWallpampers_right-light_lm2", 1135, 626, 290, 246, 155, 20, 1.3f, 0.5f);
    leftLight = AddLightMap(L"IMAGE_MenuWallpampers_left-light_lm2", 280, 577, 358, 358, 155, 20, 1.3f, 0.5f);
}

void CeVideo::OnClose() {
    DimLights(rightLight, leftLight);
}

// ---- JournalMovie ----

CeVideo::JournalMovie::JournalMovie(const MonologParts &script, QuibScene *scene, CeVideo *owner, int layer,
                                    const std::wstring &tilePicture, const std::wstring &videoPath,
                                    CutSceneMonologListener *forward, const std::wstring &soundPath, float x,
                                    float y, float movieWidth, float movieHeight, float tileX, float tileY,
                                    float tileWidth, float tileHeight)
    : AnimSprite(scene), forwardListener(forward), screen(owner), soundTrack(soundPath), parts(script),
      movieX(x), movieY(y), guiLayer(layer) {
    scene->AddToRender(layer, this);
    SetStaticImage(tilePicture);
    Setup(0, tileX, tileY, tileWidth, tileHeight);
    SetMouseListener(this);
    SetMouseBlocking(true);

    // The movie object exists from the start, one layer above the tile and at alpha 0;
    // OnMonologStarted makes it play and appear.
    auto *video = new MovieObj(scene);
    scene->AddToRender(layer + 1, video);
    video->Setup(0, x, y, movieWidth, movieHeight);
    video->SetMovieFileName(videoPath);
    video->SetListener(this);
    video->SetAlpha(0);
    // The attach call takes a position in the tile's own coordinates, so the scene position is
    // converted, which needs the Setup above to have placed the tile.
    const Vec2 at = SceneToLocal(x, y);
    video->AttachToParent(this, false, false, false, true, at.x, at.y);
    movie = video;

    // Closing part: keeps the overlay open until the video ends or the player clicks.
    AddPart(parts, L" ", 100000.0f, -1, true, -1);
    // Read once, when the tile is built, and not on a click: RestoreSound goes back to whatever
    // music was set at this moment.
    savedAmbientMusic = GetAmbientMusicPath();
    const Vec2 place = owner->SceneToLocal(tileX, tileY);
    AttachToParent(owner, true, true, true, true, place.x, place.y);
}

// The overlay has this tile as its listener, so a running one is destroyed along with it.
// RestoreSound returns at once when no show is left to undo.
CeVideo::JournalMovie::~JournalMovie() {
    if (BaseGameObj *running = overlay.GetLive()) running->Destroy();
    RestoreSound();
}

// The cast holds because OnMouseDown alone stores an object in the handle, and that object is a
// CeCutSceneMonolog. The result can be null, so callers test it.
CeCutSceneMonolog *CeVideo::JournalMovie::GetOverlay() const {
    return static_cast<CeCutSceneMonolog *>(overlay.GetLive());
}

void CeVideo::JournalMovie::OnMouseEnter(BaseGameObj *) {
    mAdditiveBlend = true;
}

void CeVideo::JournalMovie::OnMouseLeave(BaseGameObj *) {
    mAdditiveBlend = false;
}

void CeVideo::JournalMovie::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    // The showing test keeps a second click from opening another overlay over the running one.
    if (button != 0 || clickCount != 1 || showing) return;
    if (!soundTrack.empty())
        if (auto *scene = dynamic_cast<XmlScene *>(mScene)) scene->PlayAmbientMusic(soundTrack, true);
    PauseSamples(true);
    PauseAllSfx(true);
    gMoviePlaying = true;
    // Set before the overlay exists, because RestoreSound does nothing while this is false and
    // OnMonologClosed relies on it.
    showing = true;
    auto *show = new CeCutSceneMonolog(mScene, guiLayer + 1, parts, this);
    overlay = show;
    show->SetOneClickMode();
}

void CeVideo::JournalMovie::OnMonologStarted(int id) {
    if (MovieObj *video = movie.Get()) {
        video->SetPos(movieX, movieY);
        // Back to 0 first, so that the fade starts from invisible on a repeated show too.
        video->SetAlpha(0);
        video->Play();
        video->FadeTo(255, kMovieFade, 0);
    }
    if (forwardListener) forwardListener->OnMonologStarted(id);
}

void CeVideo::JournalMovie::OnMonologVoice(int id, int phrase) {
    if (CeCutSceneMonolog *show = GetOverlay()) {
        const std::wstring key = show->GetCurrentPhraseKey();
        for (const Voice &voice : kVoices)
            if (key == voice.key) PlayVoice(voice.file);
    }
    if (forwardListener) forwardListener->OnMonologVoice(id, phrase);
}

void CeVideo::JournalMovie::OnMonologPhraseEnded(int id, int phrase) {
    // Cuts off a voice that is longer than its phrase, so it does not run into the next one.
    StopVoice();
    if (forwardListener) forwardListener->OnMonologPhraseEnded(id, phrase);
}

void CeVideo::JournalMovie::OnMonologPhraseCue(int id, int phrase) {
    if (forwardListener) forwardListener->OnMonologPhraseCue(id, phrase);
}

void CeVideo::JournalMovie::OnMonologClosing(int id) {
    // Only the fade starts here; the movie is closed later, in OnMonologClosed.
    if (MovieObj *video = movie.Get()) video->FadeTo(0, kMovieFade, 0);
    if (forwardListener) forwardListener->OnMonologClosing(id);
}

void CeVideo::JournalMovie::OnMonologClosed(int id) {
    if (MovieObj *video = movie.Get()) video->CloseMovie(0);
    overlay = nullptr;
    RestoreSound();
    if (forwardListener) forwardListener->OnMonologClosed(id);
}

void CeVideo::JournalMovie::OnMovieEnd(MovieObj *) {
    // Without this the overlay would sit out its very long closing part after the picture has
    // ended. If the overlay is already gone, there is nothing to finish.
    if (CeCutSceneMonolog *show = GetOverlay()) show->Finish();
}

void CeVideo::JournalMovie::RestoreSound() {
    // Both OnMonologClosed and the destructor come here; the flag makes a second call do nothing,
    // so the music is not restarted.
    if (!showing) return;
    showing = false;
    if (!soundTrack.empty()) {
        // Stopped separately from the restart below, so that the video's track also ends when
        // there was no earlier music to return to.
        StopAmbientMusic();
        if (!savedAmbientMusic.empty())
            if (auto *scene = dynamic_cast<XmlScene *>(mScene))
                scene->PlayAmbientMusic(savedAmbientMusic, true);
    }
    // Effects resume only once they may play again.
    gMoviePlaying = false;
    PauseSamples(false);
    PauseAllSfx(false);
}

} // namespace Mire
