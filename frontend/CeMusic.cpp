/*
 * Works as a small music player: a slanted list of seven tracks, transport buttons above it and a
 * button that saves a copy of the current track. A click on a track and the back, forward and play
 * buttons all end in OnTrackSelected, which moves the mark, fades out what is playing and starts
 * the chosen stream. The mark on a track is the shared state: it gives the position for stepping,
 * for play and for saving, and it stays where it is when the music is stopped. Closing the screen
 * brings back the first track of the application unless that is already playing.
 */
#include "frontend/CeMusic.h"

#include "framework/QuibApp.h"
#include "frontend/MirethorneApp.h"
#include "media/MireMusicManager.h"
#include "media/MireSfxTable.h"
#include "objects/LightMap.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"

#include <cmath>
#include <iterator>

namespace Mire {

namespace {

// About 86.05 degrees, which is 3.95 short of vertical; MusicTrack turns its strip by the same
// 3.95, so the two values must change together.
constexpr float kTrackAngle = 1.5018559f; // radians from the x axis, along the slanted list
constexpr float kTrackStep = 45;
// How long a pressed transport button stays hidden and deaf to the mouse.
constexpr float kTransportSeconds = 0.3f;

struct TrackEntry {
    const wchar_t *captionKey;
    int streamId;
};
// The stream ids do not follow the list: the third line plays stream 10 and the fourth stream 6.
// The position in this table, not the id, pairs a track with its file in kSavedNames.
const TrackEntry kTracks[] = {{L"ce-track1", 4}, {L"ce-track2", 5}, {L"ce-track3", 10}, {L"ce-track4", 6},
                              {L"ce-track5", 7}, {L"ce-track6", 8}, {L"ce-track7", 9}};

// Names for the first six positions only; SavedFileName supplies the seventh itself.
const wchar_t *const kSavedNames[] = {L"MainTheme.mp3",  L"MiniGameTheme.mp3", L"HOTheme.mp3",
                                      L"GameTheme1.mp3", L"GameTheme2.mp3",    L"GameTheme3.mp3"};

// Null when there is no application, so callers check the result.
MusicManager *Music() {
    QuibApp *app = TheApp();
    return app ? app->GetMusicManager() : nullptr;
}

// Fades the whole range of track streams rather than the marked one, so a track still fading from
// an earlier choice is covered too.
void FadeOutTracks(float speed) {
    if (MusicManager *music = Music())
        for (int id = MirethorneApp::kFirstTrack; id <= MirethorneApp::kLastTrack; ++id)
            music->FadeOutStream(id, speed);
}

void PlayTrack(int streamId, float fadeIn) {
    if (QuibApp *app = TheApp()) app->PlayMusicTrack(streamId, fadeIn, true, false);
}

} // namespace

CeMusic::CeMusic(QuibScene *scene, int guiLayer) : CeContentDlgBase(scene, guiLayer) {
    AddImageSprite(L"IMAGE_MenuMusic_background_f", 640, 384, 1280, 768);
    exitButton = new MusicExitBtn(this);
    back = AddTransport(L"IMAGE_MenuMusic_button-back-light_f", 302, 80, 56, 36,
                        L"IMAGE_MenuMusic_button-back-not-push_f", 299, 80, 52, 30);
    forward = AddTransport(L"IMAGE_MenuMusic_button-foward-light_f", 505, 70, 58, 38,
                           L"IMAGE_MenuMusic_button-forward-not-push_f", 505, 70, 54, 30);
    stop = AddTransport(L"IMAGE_MenuMusic_button-stop-light_f", 369, 76, 36, 38,
                        L"IMAGE_MenuMusic_button-stop-not-push_f", 367, 77, 32, 34);
    playButton = AddTransport(L"IMAGE_MenuMusic_button-play-light_f", 439, 74, 52, 36,
                              L"IMAGE_MenuMusic_button-play-not-push_f", 441, 73, 48, 32);
    // The place of the first line; AddTrack moves it on after each track.
    nextTrackX = 395;
    nextTrackY = 169;
    for (const TrackEntry &entry : kTracks)
        AddTrack(entry.captionKey, entry.streamId);
    lamp = AddLightMap(L"IMAGE_MenuMusic_lamp-light_lm2", 780, 361, 436, 406, 155, 20, 0.7f, 0.3f);
    save = new SaveTrackBtn(this);
    // The first line is marked, though nothing plays until the player asks.
    tracks.front()->SetPlaying(true);
}

// The lit picture is made and attached before the button, because the button's constructor already
// hides it. The screen owns both pictures, while the button only switches between them.
CeMusic::MusicBtn *CeMusic::AddTransport(const wchar_t *lightPicture, float lightX, float lightY,
                                         float lightWidth, float lightHeight, const wchar_t *picture, float x,
                                         float y, float width, float height) {
    auto *light = new AnimSprite(mScene);
    mScene->AddToRender(mGuiLayer, light);
    light->SetStaticImage(lightPicture);
    light->Setup(0, lightX, lightY, lightWidth, lightHeight);
    // The attachment takes an offset within the screen, so the scene point is converted first.
    const Vec2 at = SceneToLocal(lightX, lightY);
    // Hidden until hovered, whatever the screen's own visibility.
    light->AttachToParent(this, true, false, true, true, at.x, at.y);
    return new MusicBtn(picture, mScene, mGuiLayer, light, this, x, y, width, height);
}

// The order of the calls fixes a track's place in the list and its index. Each call moves the next
// place by 45 along the slant, about 3.1 right and 44.9 down: the first track is at (395, 169),
// the second near (398.1, 213.9) and the seventh near (413.6, 438.4).
void CeMusic::AddTrack(const std::wstring &captionKey, int streamId) {
    auto *track = new MusicTrack(mScene, this, mGuiLayer, captionKey, streamId, nextTrackX, nextTrackY);
    const Vec2 at = SceneToLocal(nextTrackX, nextTrackY);
    track->AttachToParent(this, false, false, true, true, at.x, at.y);
    tracks.push_back(track);
    nextTrackX += kTrackStep * std::cos(kTrackAngle);
    nextTrackY += kTrackStep * std::sin(kTrackAngle);
}

// Follows the mark, not the sound, so it also answers while nothing plays. Without a marked track
// it falls back to the first.
int CeMusic::GetCurrentTrackIndex() const {
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i]->IsPlaying()) return int(i);
    return 0;
}

// Takes a position in the list, not a stream id: 2 gives "HOTheme.mp3", a negative one is treated
// as 0, and 6 or more gives "GameTheme4.mp3".
std::wstring CeMusic::SavedFileName(int position) {
    if (position < 0) position = 0;
    return position < int(std::size(kSavedNames)) ? kSavedNames[position] : L"GameTheme4.mp3";
}

// The marks are all cleared before one is set, so no more than one track is marked. The fade-out
// comes before the new track starts, so that it does not catch that track as well. An object that
// is no MusicTrack leaves the list unmarked and only silences the music.
void CeMusic::OnTrackSelected(BaseGameObj *object) {
    for (MusicTrack *track : tracks)
        track->SetPlaying(false);
    auto *chosen = dynamic_cast<MusicTrack *>(object);
    if (chosen) chosen->SetPlaying(true);
    FadeOutTracks(5.0f);
    if (chosen) PlayTrack(chosen->GetStreamId(), 1.0f);
}

void CeMusic::OnButtonClicked(MusicBtn *button) {
    if (tracks.empty()) return;
    const int count = int(tracks.size());
    const int current = GetCurrentTrackIndex();
    // Stays -1 for stop, which selects no track and leaves the mark, so that play later starts the
    // same one again. Back and forward wrap round: with seven tracks, back from 0 gives 6 and
    // forward from 6 gives 0.
    int target = -1;
    if (button == back)
        target = current == 0 ? count - 1 : current - 1;
    else if (button == forward)
        target = current == count - 1 ? 0 : current + 1;
    else if (button == playButton)
        target = current;
    else if (button == stop)
        FadeOutTracks(1.0f);
    if (target >= 0) {
        MusicTrack *track = tracks[size_t(target)];
        // The step is passed on as a single left click on the track, with the button and count its
        // handler accepts, so it takes the same path as a real click.
        track->OnMouseDown(track, track->mX, track->mY, 0, 1);
    }
}

// If the first track is already playing it goes on without a break; otherwise everything fades and
// it comes in with a fade of 5 instead of the 1 used for a player's choice.
void CeMusic::OnClose() {
    MusicManager *music = Music();
    if (music && !music->IsStreamPlaying(MirethorneApp::kFirstTrack)) {
        FadeOutTracks(5.0f);
        PlayTrack(MirethorneApp::kFirstTrack, 5.0f);
    }
    if (lamp) lamp->Pause();
}

// ---- MusicTrack ----

CeMusic::MusicTrack::MusicTrack(QuibScene *scene, MusicTrackListener *reportTo, int guiLayer,
                                const std::wstring &captionKey, int stream, float x, float y)
    : AnimSprite(scene), listener(reportTo), streamId(stream) {
    scene->AddToRender(guiLayer, this);
    Setup(0, x, y, 334, 62);
    SetRotation(-3.95f);
    SetMouseListener(this);
    SetMouseBlocking(true);

    caption = new Text(scene);
    scene->AddToRender(guiLayer, caption);
    caption->SetFont(L"FONT_VANI24", 24);
    caption->mAlignment = 1;
    caption->SetTextKey(captionKey);
    caption->Setup(0, x, y, 334, 62);
    caption->mInheritAlphaOnly = true;
    caption->AttachToParent(this, true, true, true, true, 0, 0);
    // Needs the caption, so it comes last; it also gives the caption its first colour.
    SetPlaying(false);
}

// Marking a track also clears the highlight the mouse may have left on it, because OnMouseLeave
// ignores a marked track. SetColor forces the alpha to 255, so the last line puts back the track's
// own; otherwise the caption would jump to full strength during a fade.
void CeMusic::MusicTrack::SetPlaying(bool on) {
    playing = on;
    if (on) {
        caption->SetColor(206, 195, 111, 255);
        caption->mAdditiveBlend = false;
    } else {
        caption->SetColor(158, 124, 106, 255);
    }
    caption->SetAlpha(mAlpha);
}

void CeMusic::MusicTrack::OnMouseEnter(BaseGameObj *) {
    if (!playing) caption->mAdditiveBlend = true;
}

void CeMusic::MusicTrack::OnMouseLeave(BaseGameObj *) {
    if (!playing) caption->mAdditiveBlend = false;
}

void CeMusic::MusicTrack::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    if (listener) listener->OnTrackSelected(this);
}

// ---- MusicBtn ----

// The button goes into its screen's layer.
CeMusic::MusicBtn::MusicBtn(const std::wstring &pictureId, QuibScene *scene, int, AnimSprite *glow,
                            CeMusic *owner, float x, float y, float width, float height)
    : AnimSprite(scene), screen(owner), light(glow) {
    // The button follows the screen's visibility here, unlike its light, which is shown on hover
    // alone.
    owner->AddButton(this, this, pictureId, x, y, width, height, true);
    light->SetVisible(false);
}

void CeMusic::MusicBtn::OnMouseEnter(BaseGameObj *) {
    SetVisible(false);
    light->SetVisible(true);
}

void CeMusic::MusicBtn::OnMouseLeave(BaseGameObj *) {
    // After a press the button must stay hidden until its timer ends; without this test, moving
    // the mouse away would show it too early.
    if (!mMouseEnabled) return;
    SetVisible(true);
    light->SetVisible(false);
}

// Hides both pictures for 0.3 s as the pressed look, and disables the mouse so that one press
// gives one step until OnTimer restores the button.
void CeMusic::MusicBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    SetVisible(false);
    light->SetVisible(false);
    SetMouseEnabled(false);
    SetTimer(kTransportSeconds, 0);
    screen->OnButtonClicked(this);
}

// Only the plain picture comes back; the light waits for the next OnMouseEnter.
void CeMusic::MusicBtn::OnTimer(int timerId) {
    if (timerId != 0) return;
    SetMouseEnabled(true);
    SetVisible(true);
}

// ---- MusicExitBtn ----

CeMusic::MusicExitBtn::MusicExitBtn(CeMusic *owner) : AnimSprite(owner->mScene), screen(owner) {
    owner->AddButton(this, this, L"IMAGE_MenuMusic_button-close-not-push_f", 435, 627, 142, 54, true);
}

void CeMusic::MusicExitBtn::OnMouseEnter(BaseGameObj *) {
    SetStaticImage(L"IMAGE_MenuMusic_button-close-light_f");
}

void CeMusic::MusicExitBtn::OnMouseLeave(BaseGameObj *) {
    SetStaticImage(L"IMAGE_MenuMusic_button-close-not-push_f");
}

void CeMusic::MusicExitBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    SetStaticImage(L"IMAGE_MenuMusic_button-close-push_f");
    // Keeps a second press from calling Close again while the screen fades out.
    SetMouseEnabled(false);
    PlaySfx("misc/click");
    screen->Close();
}

// ---- SaveTrackBtn ----

CeMusic::SaveTrackBtn::SaveTrackBtn(CeMusic *owner) : AnimSprite(owner->mScene), screen(owner) {
    owner->AddButton(this, this, L"IMAGE_MenuMusic_Savetrack_f", 170, 355, 146, 342, true);
    // AddLightMap gives the glow to the screen, not to this button, so the button has to show and
    // hide it itself.
    glow = owner->AddLightMap(L"IMAGE_MenuMusic_Savetrack_lm2", 182, 425, 130, 406, 255, 220, 1.0f, 0.3f);
    glow->SetVisible(false);
}

void CeMusic::SaveTrackBtn::OnMouseEnter(BaseGameObj *) {
    glow->SetVisible(true);
}

void CeMusic::SaveTrackBtn::OnMouseLeave(BaseGameObj *) {
    glow->SetVisible(false);
}

// Saves the marked track whether or not it is playing. With the third line marked the index is 2,
// so "Res/music/HOTheme.mp3" is copied as "VeilOfQuorn_Mirethorne_HOTheme.mp3".
void CeMusic::SaveTrackBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    const std::wstring name = SavedFileName(screen->GetCurrentTrackIndex());
    SaveCopyWithNotice(mScene, SaveFolder::Music, L"Res/music/" + name, L"VeilOfQuorn_Mirethorne_" + name,
                       nullptr, L"music_caption_dlg", L"music_saved", L"music_save_failed");
}

} // namespace Mire
