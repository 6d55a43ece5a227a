/*
 * Runs the roof from stored variables: handlers set one, and RefreshScene redraws the pictures and
 * click areas from it, with RefreshTrain as its last step. The jar and the rod are placed in the
 * spider's close-up, and the refresh that finds both there marks the spider done.
 * StartLightningIfDone then plays the movie once under a silent monologue, and the closing of that
 * monologue redraws the roof in its aftermath. A variable must therefore be set before the refresh
 * that is meant to show it.
 */
#include "content/chapter1/Chapter1_museumRoof.h"

#include "content/MiniGameHelpers.h"
#include "content/hidden_object/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "gameui/MotionCatcher.h"
#include "media/MireSfxTable.h"
#include "objects/LightMap.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/SceneObjectRecord.h"
#include "scenes/CloseUpLoaderBase.h"
#include "content/LocationSteps.h"

namespace Mire {

namespace {

const char kSpiderCloseUp[] = "Chapter1-museum-roof-SpiderCU";
const char kTrainCloseUp[] = "ch1-museumroof-trainCU";
const char kMovie[] = "SPIDER_AND_LIGHTNING_MOVIE";
const wchar_t kMusic[] = L"Res/Sounds/Music/CH1-museum-roof_amb.ogg";
// These answer clicks only until the spider is done; RefreshScene then switches them off and puts
// CATHCER_CLICK_CITYAFTER in play. OnCatcherClick matches the same strings letter for letter, so a
// changed spelling has to change in both places.
const char *const kSpiderRemarks[] = {"CATHCER_CLICK_SPIDER", "CATHCER_CLICK_WASP", "CATHCER_CLICK_THUNDER"};

bool SpiderDone() {
    return GetGameVarInt(L"IS_SPIDER_DONE", 0) == 1;
}

void ShowOrHide(HoGameScene *scene, const char *id, bool shown, float seconds) {
    if (shown)
        scene->ShowObject(id, seconds);
    else
        scene->HideObject(id, seconds);
}

void CatcherInPlay(MotionCatcher *catcher, bool inPlay) {
    if (!catcher) return;
    if (inPlay)
        catcher->Enable();
    else
        catcher->Disable(true);
}

} // namespace

Chapter1_museumRoof::Chapter1_museumRoof(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

CutSceneMonolog *Chapter1_museumRoof::GetMonolog() const {
    return currentMonolog.GetLive();
}

BaseGameObj *Chapter1_museumRoof::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    // The match is on a part of the id, so every object whose id contains museum-roof_lighting
    // becomes a DreamLightning placed and sized from its record; the others go to the base class.
    if (id.find("museum-roof_lighting") == std::string::npos) return HoGameScene::CreateObject(id, record);
    auto *lightning = new DreamLightning(this);
    lightning->SetStaticImageNarrow(record.image);
    lightning->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    lightning->SetTiming(1.0f, 5.0f, 20.0f);
    return lightning;
}

void Chapter1_museumRoof::Init() {
    PlayAmbientMusic(kMusic, true);
    SpawnMuseumRoofSky(this, 24);
    RefreshScene(0, false);
}

// ---- refresh

void Chapter1_museumRoof::RefreshScene(float fadeSeconds, bool remark) {
    if (remark) HoMsg::ShowText(L"BB_C1_ROOF_SPIDER_OPEN", 0);
    const bool jar = Flag(L"IS_JAR_PLACED");
    const bool rod = Flag(L"IS_ROD_PLACED");
    // Read before the close-up block below can set IS_SPIDER_DONE. The refresh that completes the
    // spider therefore still draws the roof with the spider on it, and the aftermath appears with
    // the refresh in OnMonologClosing.
    const bool done = SpiderDone();
    BaseGameObj *chargedJar = FindObject("inv_LEJDENJAR_o");
    if (done) {
        HideObject("Chapter1-museum-roof_big-spider_f", fadeSeconds);
        HideObject("Chapter1-museum-roof_arrester_f", fadeSeconds);
        CatcherInPlay(FindCatcher("CATCHER_SPIDER_CLO"), false);
        if (BaseGameObj *rain = FindMagicParticleEffect("ROOF_RAIN_CUP_MUSEUM_1")) rain->SetVisible(false);
        for (const char *catcher : kSpiderRemarks)
            DisableCatcher(catcher);
        EnableCatcher("CATHCER_CLICK_CITYAFTER");
        const bool taken = Flag(L"IS_JAR_TAKEN");
        if (chargedJar) {
            chargedJar->FadeTo(taken ? 0 : 255, fadeSeconds, 0);
            chargedJar->SetMouseEnabled(!taken);
        }
    } else {
        for (const char *catcher : kSpiderRemarks)
            EnableCatcher(catcher);
        DisableCatcher("CATHCER_CLICK_CITYAFTER");
        ShowOrHide(this, "Chapter1-museum-roof_arrester_f", rod, fadeSeconds);
        ShowObject("Chapter1-museum-roof_big-spider_f", fadeSeconds);
        CatcherInPlay(FindCatcher("CATCHER_SPIDER_CLO"), true);
        if (chargedJar) {
            chargedJar->FadeTo(0, fadeSeconds, 0);
            chargedJar->SetMouseEnabled(false);
        }
    }
    // The spider is done only by what is placed while its close-up is open, never by a refresh from Init.
    if (CloseUpLoaderBase *spider = OpenCloseUp(this, kSpiderCloseUp)) {
        if (BaseGameObj *banka = spider->FindAnimSprite("Chapter1-museum-roof-SpiderCU_banka_f"))
            banka->FadeTo(jar ? 255 : 0, fadeSeconds, 0);
        // The jar's area stays in play until both things are placed, because it accepts the rod
        // too: with the jar placed and the rod still missing, !(true && false) keeps it on. The
        // rod's own area goes off as soon as the rod is placed.
        CatcherInPlay(spider->FindCatcher("CATCHER_JAR"), !(jar && rod));
        if (BaseGameObj *rodPicture = spider->FindAnimSprite("Chapter1-museum-roof-SpiderCU_gromootvod_f"))
            rodPicture->FadeTo(rod ? 255 : 0, fadeSeconds, 0);
        CatcherInPlay(spider->FindCatcher("CATCHER_ROD"), !rod);
        if (jar && rod) SetGameVarInt(L"IS_SPIDER_DONE", 1);
    }
    RefreshTrain(fadeSeconds);
}

void Chapter1_museumRoof::RefreshTrain(float fadeSeconds) {
    if (Flag(L"IS_TRAIN_TAKEN")) {
        HideObject("Chapter1-museum-roof_train_f", fadeSeconds);
        CatcherInPlay(FindCatcher("CATCHER_TRAIN_CLO"), false);
    } else {
        ShowObject("Chapter1-museum-roof_train_f", fadeSeconds);
        // SpiderDone is read anew here, so the way to the train already opens in the refresh that
        // placed the second item; OnCloseUpCatcherClick and PlaceRod shut it again until the
        // lightning is over.
        CatcherInPlay(FindCatcher("CATCHER_TRAIN_CLO"), SpiderDone());
    }
}

// ---- the spider

void Chapter1_museumRoof::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId != kSpiderCloseUp) return;
    Journal::AddNote(12, true);
    RefreshScene(0, true);
}

void Chapter1_museumRoof::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == "CATCHER_JAR") {
        if (held == L"LEJDENJAREMPTY") {
            if (InventoryPanelBase *inventory = GetInventoryPanel()) inventory->RemoveHeldItem();
            PlaySfx("Chapter1_MuseumRoof/put_colb");
            CompleteHintTask(this, 88);
            SetSceneVarBool(L"IS_JAR_PLACED", true);
            RefreshScene(0.25f, false);
            // Matters when the jar is the second item: RefreshScene has just marked the spider
            // done and RefreshTrain has opened this area, which has to wait for the refresh after
            // the lightning.
            CatcherInPlay(FindCatcher("CATCHER_TRAIN_CLO"), false);
        } else if (held == L"LIGHTNINGROD") {
            PlaceRod();
        } else {
            AnswerUnusedItem(this, L"BB_C1_ROOF_SPIDER_JARCLICK");
        }
    } else if (name == "CATCHER_ROD") {
        if (held == L"LIGHTNINGROD")
            PlaceRod();
        else
            AnswerUnusedItem(this, L"BB_C1_ROOF_SPIDER_RODCLICK");
    }
    StartLightningIfDone();
}

// Shared by both areas of the close-up, since the rod may be set by clicking either one. The
// variable is set before the refresh, which reads it, and the train's area is shut after the
// refresh, which may have opened it.
void Chapter1_museumRoof::PlaceRod() {
    if (InventoryPanelBase *inventory = GetInventoryPanel()) inventory->RemoveHeldItem();
    PlaySfx("Chapter1_MuseumRoof/rod");
    CompleteHintTask(this, 89);
    SetSceneVarBool(L"IS_ROD_PLACED", true);
    RefreshScene(0.25f, false);
    CatcherInPlay(FindCatcher("CATCHER_TRAIN_CLO"), false);
}

void Chapter1_museumRoof::StartLightningIfDone() {
    // The default of true makes an unset variable count as the first time. Clearing it before
    // anything starts keeps later clicks from playing the movie again.
    if (!SpiderDone() || !Flag(L"isFirstTimeSpiderDone", true)) return;
    SetSceneVarBool(L"isFirstTimeSpiderDone", false);
    // The monologue comes first: a movie that is missing ends at once and has to find it running.
    StartSilentCutScene(this, 0, currentMonolog);
    plays.PlayMovie(
        kMovie, 0.25f,
        [this] {
            FadeStep(this, kMovie, 0, 0.5f);
            SkipCutScenePhrase(currentMonolog);
        },
        false);
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-museum-roof_SpiderLightning.ogg", true);
    if (CloseUpLoaderBase *open = OpenCloseUp(this, kSpiderCloseUp)) open->CloseAfter(0);
}

void Chapter1_museumRoof::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter1_museumRoof::OnMonologClosing(int id) {
    // Zero is the id StartLightningIfDone gave its monologue. The movie is faded and closed here
    // as well, since the monologue may close before the movie has run out.
    if (id != 0) return;
    if (MovieObj *movie = FindMovieObj(kMovie)) {
        movie->FadeTo(0, 0.5f, 0);
        movie->CloseMovie(-1.0f);
    }
    HoMsg::ShowText(L"BB_C1_ROOF_SPIDER_AFTERMOVIE", 0);
    // IS_SPIDER_DONE is set by now, so this refresh takes the done branch: the spider and the rod
    // vanish, the charged jar can be picked up and the train's area opens.
    RefreshScene(0, false);
    PlayAmbientMusic(kMusic, true);
    Journal::AddNote(16, true);
}

// ---- pick-ups and remarks

void Chapter1_museumRoof::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"TRAINTWO") {
        SetSceneVarBool(L"IS_TRAIN_TAKEN", true);
        CompleteHintTask(this, 91);
        // The compartment's search opens again for its second round.
        HidenSceneBase::RearmScene("CH1-Compartment-ho", L"IS_FIRST_ITERATION_OF_COMPARTMENT_HO_FINISHED", 1);
        RefreshTrain(0);
        if (CloseUpLoaderBase *open = OpenCloseUp(this, kTrainCloseUp)) open->Close();
    } else if (itemId == L"LEJDENJAR") {
        CompleteHintTask(this, 90);
        SetSceneVarBool(L"IS_JAR_TAKEN", true);
        // With IS_JAR_TAKEN set, the refresh fades the charged jar to 0 and stops its mouse input.
        RefreshScene(0, false);
    }
}

void Chapter1_museumRoof::OnCatcherClick(const std::string &name, bool) {
    const struct {
        const char *catcher;
        const wchar_t *remark;
    } remarks[] = {
        {"CATHCER_CLICK_SPIDER", L"BB_C1_ROOF_CLICK_SPIDER"},
        {"CATHCER_CLICK_WASP", L"BB_C1_ROOF_CLICK_WASP"},
        {"CATHCER_CLICK_THUNDER", L"BB_C1_ROOF_CLICK_THUNDER"},
        {"CATHCER_CLICK_CITYAFTER", L"BB_C1_ROOF_CLICK_CITYAFTER"},
    };
    for (const auto &row : remarks)
        if (name == row.catcher) HoMsg::ShowText(row.remark, 0);
}

} // namespace Mire
