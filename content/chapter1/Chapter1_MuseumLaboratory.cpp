/*
 * Dresses the laboratory from game variables and runs Jacob's two monologues there. RefreshScene
 * is the one place that turns the variables into shown objects and catchers in play; Init calls it
 * on entry, and the arrival movie and the arrival monologue call it again as they end. That
 * cut-scene has two ends to tie, since the movie's end moves the monologue on and the monologue's
 * closing takes the movie away. The click on Jacob runs apart from this, as a short talk closed by
 * its own timer.
 */
#include "content/chapter1/Chapter1_MuseumLaboratory.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "platform/MireRandom.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

enum Event { kEventParticles = 2, kEventTalkOver = 3 };
// These ids come back in OnMonologClosed, which settles the two monologues differently, so they
// must stay distinct.
enum Monolog { kArrivalMonolog = 11, kTalkMonolog = 12 };

// Both keys serve twice: StartMonolog shows them, and OnMonologVoice compares the running phrase
// with them to pick the sound.
const wchar_t kArrivalLine[] = L"TT_C1_LABORATORY_JACOB_CUTSCENE_1";
const wchar_t kTalkLine[] = L"TT_C1_LABORATORY_JACOB_CUTSCENE_2";
const char kArrivalMovie[] = "JACOBFIRST_MOVIE";
const char kShadow[] = "CH1-Museum-Laboratory_jacobshadow_f";
const wchar_t kIdle[] = L"ANIM_JACOB_IDLE";
const float kTalkSeconds = 6.0f;

bool Placed(const wchar_t *key) {
    return GetGameVarInt(key, 0) != 0;
}

// Seconds until the next puff: a draw of 0 gives 10, a draw of 2147483647 gives 15. The product is
// taken in double, so a large draw cannot overflow.
double ParticlePause() {
    return 10.0 + 5.0 * double(NextRandom()) / 2147483647.0;
}

void ShowIf(HoGameScene *scene, const std::string &id, bool shown, float seconds) {
    if (shown)
        ShowStepObject(scene, id, seconds);
    else
        HideStepObject(scene, id, seconds);
}

} // namespace

// ---- Jacob

Chapter1_MuseumLaboratory::JacobSprite::JacobSprite(Chapter1_MuseumLaboratory *scene)
    : AnimSprite(scene), ownerScene(scene) {
    SetAnimation(kIdle, true);
    Setup(6, 538, 363, 210, 484);
    scene->AddToRender(0, this);
}

void Chapter1_MuseumLaboratory::JacobSprite::OnAnimationEnd() {
    SetAnimation(kIdle, true);
}

// ---- the scene

Chapter1_MuseumLaboratory::Chapter1_MuseumLaboratory(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

CutSceneMonolog *Chapter1_MuseumLaboratory::GetMonolog() const {
    return currentMonolog.GetLive();
}

// The sprite has to exist before RefreshScene runs, because the refresh decides whether he is
// seen. Zero seconds puts the room in its stored state without a fade.
void Chapter1_MuseumLaboratory::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-Museum-Laboratory_amb.ogg", true);
    CreateParticleEffectAt(L"dust_micro_cup", 640, 384, 24, 1, 0);
    currentMonolog.Reset();
    if (Placed(L"CH1-Museum-Laboratory-HO_complete_no_object_name")) {
        SetInPlay(this, "CATCHER_LABORATORY_HO", false);
        CompleteHintTask(this, 72);
    } else {
        SetInPlay(this, "CATCHER_LABORATORY_HO", true);
    }
    // A single shot: OnTimer arms it anew after each puff, with a fresh random pause.
    SetTimer(kEventParticles, ParticlePause());
    jacob = new JacobSprite(this);
    RefreshScene(0);
}

// Every test reads the variables as they stood on entry: the refresh that turns the juice into the
// recipe still shows the juice, and the one after the cut-scene shows the recipe.
void Chapter1_MuseumLaboratory::RefreshScene(float seconds) {
    const bool jar = Placed(L"IS_LABJAR_PLACED"), feather = Placed(L"IS_LABFEATHER_PLACED"),
               sugar = Placed(L"IS_LABSUGAR_PLACED"), recipe = Placed(L"IS_LABRECEIPT_PLACED"),
               powder = Placed(L"IS_LABPOWDER_PLACED"), moss = Placed(L"IS_LABMOSS_PLACED"),
               juice = Placed(L"IS_LABKETCHUP_PLACED"), taken = Placed(L"IS_LABFULLJAR_TAKEN"),
               done = Placed(L"IS_LABFULLJAR_DONE");
    JacobSprite *sprite = jacob.GetLive();
    // Juice satisfies this test the first time; the next two lines then clear it and set the
    // recipe, so later calls pass through the recipe alone. Without that alternative the refresh
    // after the cut-scene would take the else branch and hide Jacob.
    if (jar && feather && sugar && powder && moss && (juice || recipe)) {
        SetGameVarInt(L"IS_LABKETCHUP_PLACED", 0);
        SetGameVarInt(L"IS_LABRECEIPT_PLACED", 1);
        // He waits until the jar is either done or taken. From then on each refresh keeps him, his
        // shadow and his catcher away and writes 2 to the variable below.
        const bool waits = !done && !taken;
        if (!waits) SetGameVarInt(L"JACOB_IS_IN_THE_LAB", 2);
        if (sprite) sprite->FadeTo(waits ? 255 : 0, seconds, 0);
        SetInPlay(this, "CATCHER_JACOB", waits);
        ShowIf(this, kShadow, waits, seconds);
        // Missing counts as true, so the cut-scene starts on the first complete table. The
        // variable is cleared before anything plays because the movie's end calls RefreshScene
        // again, which would otherwise start the cut-scene a second time.
        if (GetSceneVarBool(L"IS_ALL_PLACED_FIRST", true)) {
            SetSceneVarBool(L"IS_ALL_PLACED_FIRST", false);
            SetGameVarInt(L"JACOB_IS_IN_THE_LAB", 1);
            // The monologue comes first: a movie that is missing ends at once and has to find it running.
            StartMonolog(kArrivalMonolog, kArrivalLine, 10000.0f, 2.5f);
            plays.PlayMovie(
                kArrivalMovie, 0,
                [this] {
                    FadeStep(this, kArrivalMovie, 0, 0.5f);
                    RefreshScene(0.5f);
                    SkipCutScenePhrase(currentMonolog);
                },
                false);
        }
    } else {
        SetInPlay(this, "CATCHER_JACOB", false);
        if (sprite) sprite->FadeTo(0, seconds, 0);
        HideStepObject(this, kShadow, seconds);
    }
    // The jar outlasts the other ingredients: it goes when taken, they go when the acid is done.
    // With done set and taken not, the jar stands alone on the table.
    ShowIf(this, "CH1-Museum-Laboratory_banka_f", jar && !taken, seconds);
    ShowIf(this, "CH1-Museum-Laboratory_pero_f", feather && !done, seconds);
    ShowIf(this, "CH1-Museum-Laboratory_sugar_f", sugar && !done, seconds);
    ShowIf(this, "CH1-Museum-Laboratory_recept_f", recipe && !done, seconds);
    ShowIf(this, "CH1-Museum-Laboratory_miska1_f", powder && !done, seconds);
    ShowIf(this, "CH1-Museum-Laboratory_miska2_f", moss && !done, seconds);
    ShowIf(this, "CH1-Museum-Laboratory_juse_f", juice && !recipe, seconds);
    // The game stays reachable after the acid is done and closes only once the full jar is taken.
    SetInPlay(this, "CATCHER_LABORATORY_MINIGAME", !taken);
}

// Builds a monologue of a single phrase. The handle is simply pointed at the new one, so
// currentMonolog means the latest monologue started.
void Chapter1_MuseumLaboratory::StartMonolog(int id, const wchar_t *phrase, float seconds, float cue) {
    MonologParts parts(1);
    MakeMonologPart(parts[0], phrase, seconds, cue, true, -1.0f);
    currentMonolog = new CutSceneMonolog(this, 2, id, parts, this, false, true);
}

// The catcher is in play only while he waits, as RefreshScene decides. Phrase and timer both get
// kTalkSeconds, and OnTimer ends the talk if it is still open by then.
void Chapter1_MuseumLaboratory::OnCatcherClick(const std::string &name, bool) {
    if (name != "CATCHER_JACOB") return;
    if (JacobSprite *sprite = jacob.GetLive()) sprite->SetAnimation(L"ANIM_JACOB_TALK", true);
    StartMonolog(kTalkMonolog, kTalkLine, kTalkSeconds, 3.5f);
    // A talk skipped early must not leave its timer to cut this one short.
    KillTimer(kEventTalkOver);
    SetTimer(kEventTalkOver, kTalkSeconds);
}

void Chapter1_MuseumLaboratory::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name != "CATCHER_CLICK_NOTE") return;
    HoMsg::ShowText(L"BB_C1_MUSEUMLAB_NOTE_MSG", 0);
    SetSceneVarBool(L"isNoteReaden", true);
    if (CloseUpLoaderBase *open = OpenCloseUp(this, GetOpenCloseUpId())) open->Close();
}

void Chapter1_MuseumLaboratory::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"LIGHTNINGROD") CompleteHintTask(this, 73);
}

// The phrase key picks the voice, not the arguments, so a line with another key stays silent.
void Chapter1_MuseumLaboratory::OnMonologVoice(int, int) {
    CutSceneMonolog *monolog = currentMonolog.GetLive();
    if (!monolog) return;
    const std::wstring line = monolog->GetCurrentPhraseKey();
    if (line == kArrivalLine)
        PlayVoice(L"Res/Sounds/voices/CH1-Laboratory/Jacob_Speak_Lab.ogg");
    else if (line == kTalkLine)
        PlayVoice(L"Res/Sounds/voices/CH1-Laboratory/Jacob_Juice.ogg");
}

void Chapter1_MuseumLaboratory::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
    StopVoice();
    if (id == kTalkMonolog) KillTimer(kEventTalkOver);
    if (id != kArrivalMonolog) return;
    // When the player skips the monologue the movie may still be running, so it is faded and
    // closed here. The refresh after it finds IS_ALL_PLACED_FIRST already false and only brings
    // the recipe into view.
    if (MovieObj *movie = FindMovieObj(kArrivalMovie)) {
        movie->FadeTo(0, 0.25f, 0);
        movie->CloseMovie(-1.0f);
    }
    RefreshScene(0.1f);
}

void Chapter1_MuseumLaboratory::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter1_MuseumLaboratory::OnTimer(int timerId) {
    if (timerId == kEventParticles) {
        // A missing effect costs one puff only, as the timer is armed again either way.
        if (MagicParticleEffect_ext *effect = FindMagicParticleEffect("SHSHSHSH1")) effect->Play();
        SetTimer(kEventParticles, ParticlePause());
    } else if (timerId == kEventTalkOver) {
        // The talk may have closed already (its phrase runs as long as the timer); the handle knows.
        EndCutScene(currentMonolog);
    }
}

} // namespace Mire
