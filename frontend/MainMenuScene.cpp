/*
 * Builds the main menu from tables of buttons, lights and lightning pictures, animates its decor
 * by timers and turns presses into screens and dialogs. The constructor picks a start notice,
 * creates the parts in an order that later parts rely on, and last lets BonusContentSteps act on
 * the save slot the player came back in. Text buttons end in OnMenuButton, and the dialogs answer
 * through the listener methods at the end. Lightning and creature events set their own next timer,
 * so once started they keep going.
 */
#include "frontend/MainMenuScene.h"

#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "framework/MireStringTable.h"
#include "framework/MireWidgetManager.h"
#include "frontend/MirethorneApp.h"
#include "frontend/SettingsScene.h"
#include "gameui/ButtonWithText.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSpriteExt.h"
#include "objects/Easing.h"
#include "objects/LightMap.h"
#include "objects/QuibMovieWidget.h"
#include "objects/ShadowSceneWidget.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "platform/KMiscTools.h"
#include "platform/MireRandom.h"

#include <ctime>
#include <iterator>

namespace Mire {

// Defined beside the bonus menu; declaring it here lets the Extras button and BonusContentSteps
// open that menu without including its headers.
void OpenBonusContent(MainMenuScene *scene, bool withMiniGameReplay);

namespace {

// One text button: its picture, clickable shape and label. textDx and textDy are added to the
// picture's position to place the label.
struct TextButtonRow {
    const wchar_t *picture;
    float x, y, width, height;
    int layer;
    const char *hitPolygon; // empty: the picture's rectangle
    const wchar_t *textKey;
    float rotation, fontSize, textDx, textDy;
};

// Indexes into kTextButtons, so the names and the rows must keep the same order.
enum { kPlayRow, kOptionsRow, kCreditsRow, kExitRow, kChangePlayerRow };

const TextButtonRow kTextButtons[] = {
    {L"IMAGE_mainmenu_play_f", 330, 410, 222, 106, 20, "-1.0, 0.0, -1.0, 1.0, 1.0, 0.0, 1.0, -1.0", L"TT_PLAY",
     -14, 36, 12, 28},
    {L"IMAGE_mainmenu_options_f", 342, 472, 194, 94, 19, "-0.9, 0.0, -0.7, 1.0, 1.0, -0.2, 1.0, -1.0",
     L"TT_OPTIONS", -15, 24, 12, 30},
    {L"IMAGE_mainmenu_credits_f", 363, 523, 186, 100, 18, "-0.9, 0.0, -0.7, 1.0, 0.8, -0.2, 0.8, -1.0",
     L"TT_CREDITS", -18, 24, 15, 32},
    {L"IMAGE_mainmenu_exit_f", 381, 580, 138, 88, 17, "-0.9, 0.0, -0.7, 1.0, 1.0, -0.2, 0.8, -1.0", L"TT_EXIT",
     -22, 24, 10, 27},
    {L"IMAGE_mainmenu_if-it's-nor-you_f", 1002, 637, 170, 114, 23, "", L"CHANGE_PLAYER_TEXT", -9.5f, 14, 5, 35},
};

struct LightRow {
    const wchar_t *picture;
    int alphaA, alphaB;
    float baseSeconds, extraSeconds;
    float x, y, width, height;
    int layer;
};

// The last row is treated apart: CreateDecorBackground makes it additive and attaches it to the
// light of the row before it. New rows therefore belong above these two.
const LightRow kLights[] = {
    {L"IMAGE_mainmenu_fonar4_lm2", 20, 170, 1.8f, 0.5f, 498, 200, 30, 32, 7},
    {L"IMAGE_mainmenu_fonar5_lm2", 20, 170, 1.8f, 0.5f, 971, 201, 28, 32, 7},
    {L"IMAGE_mainmenu_fonar6_lm2", 20, 170, 1.8f, 0.5f, 592, 202, 38, 40, 7},
    {L"IMAGE_mainmenu_fonar7_lm2", 20, 170, 1.8f, 0.5f, 883, 203, 44, 44, 7},
    {L"IMAGE_mainmenu_fonar8_lm2", 20, 170, 1.8f, 0.5f, 692, 200, 64, 64, 7},
    {L"IMAGE_mainmenu_fonar9_lm2", 20, 170, 1.8f, 0.5f, 787, 200, 40, 42, 7},
    {L"IMAGE_mainmenu_fonar1_lm2", 20, 170, 1.8f, 0.5f, 293, 337, 464, 464, 13},
    {L"IMAGE_mainmenu_fonar2_lm2", 20, 100, 1.9f, 0.5f, 708, 267, 214, 212, 24},
    {L"IMAGE_mainmenu_pomehi_lm", 20, 150, 1.3f, 0.5f, 992, 568, 182, 78, 6},
    {L"IMAGE_mainmenu_fonar-mirrow_lm2", 20, 90, 1.9f, 0.5f, 711, 344, 442, 232, 11},
};

struct SpriteRow {
    const wchar_t *picture;
    float x, y, width, height;
};

const SpriteRow kLightning[] = {
    {L"IMAGE_mainmenu_lightning1_f", 662, 188, 502, 376}, {L"IMAGE_mainmenu_lightning2_f", 773, 191, 364, 382},
    {L"IMAGE_mainmenu_lightning3_f", 627, 198, 298, 396}, {L"IMAGE_mainmenu_lightning4_f", 463, 193, 358, 386},
    {L"IMAGE_mainmenu_lightning5_f", 950, 202, 356, 404},
};

// Where the creature surfaces, by event 5, 6 and 7.
constexpr float kSurfaceX[] = {953, 792, 592};
constexpr float kSurfaceY = 249;

// Gives null when the application is of another type, so callers check the result.
MirethorneApp *Game(QuibScene *scene) {
    return dynamic_cast<MirethorneApp *>(scene->GetApp());
}

// A looped decor animation; layer -1 keeps a new object's own.
VertexAnimObj *AddVertexAnim(QuibScene *scene, const wchar_t *name, int layer) {
    VertexAnimObj *anim = CreateLoopedVertexAnim(scene, 0, name, 0);
    if (layer >= 0) anim->SetLayer(layer);
    return anim;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Buttons

MainMenuScene::TextBtn::TextBtn(MainMenuScene *owner, Sprite *image, const std::wstring &textKey, float rotation,
                                float fontSize)
    : BaseGameObj(owner), scene(owner), picture(image) {
    owner->AddToRender(0, this);
    // The button object has no picture of its own. It joins a sprite made beforehand with a text
    // laid over it in the sprite's layer, and takes its first position and size from that sprite.
    text = new TextML(owner);
    owner->AddToRender(0, text);
    text->SetRotation(rotation);
    text->SetLayer(picture->mLayer);
    text->SetFont(owner->buttonFont, fontSize);
    text->mAlignment = 1;
    text->SetTextKey(textKey);
    text->mLineSpacing = 1.2f;
    const int *c = owner->buttonColor;
    text->SetColor(c[0], c[1], c[2], c[3]);
    text->SetPos(picture->mX, picture->mY);
    text->SetSize(picture->mWidth, picture->mHeight);
    // The sprite receives the mouse and passes it here, so its hit polygon decides where the
    // button reacts.
    picture->SetMouseListener(this);
}

// Measured from the picture, not from the text's present place, so repeated calls do not add up.
void MainMenuScene::TextBtn::SetTextPos(float dx, float dy) {
    text->SetPos(picture->mX + dx, picture->mY + dy);
}

void MainMenuScene::TextBtn::OnMouseEnter(BaseGameObj *) {
    // The picture's cells are 0 at rest, 1 under the mouse and 2 pressed.
    picture->SetCell(1);
    text->SetAdditive(true);
    PlaySfx("misc/cursor");
}

void MainMenuScene::TextBtn::OnMouseLeave(BaseGameObj *) {
    picture->SetCell(0);
    text->SetAdditive(false);
}

void MainMenuScene::TextBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    // The mouse stays off for the 0.2 s in which the pressed cell shows, so a second press cannot
    // start another timer. The action itself waits for that timer.
    picture->SetMouseEnabled(false);
    text->SetAdditive(false);
    PlaySfx("misc/click");
    picture->SetCell(2);
    SetTimer(0.2, 0);
}

void MainMenuScene::TextBtn::OnTimer(int timerId) {
    if (timerId != 0) return;
    // Switched on again before the action, since the menu may stay open, for instance under a
    // dialog that is later closed.
    picture->SetMouseEnabled(true);
    picture->SetCell(0);
    scene->OnMenuButton(this);
}

// The light is a separate scene object, not a child of the button, and is hidden until the mouse
// enters. Whoever destroys the button must destroy the light too, as OnProfilesWindowClosed does.
MainMenuScene::ExtrasBtn::ExtrasBtn(MainMenuScene *owner) : AnimSprite(owner), scene(owner) {
    owner->AddToRender(0, this);
    SetStaticImage(L"IMAGE_mainmenu_extras-active_f");
    Setup(0, 699, 585, 470, 272);
    light = new SceneLightMap(owner);
    light->Setup(0, 722, 508, 586, 520);
    light->SetStaticImage(L"IMAGE_mainmenu_extras-active_lm2");
    light->SetAdditive(true);
    light->SetPulse(20, 255, 1.3f, 0.5f);
    owner->AddToRender(0, light);
    light->SetVisible(false);
    SetMouseListener(this);
}

void MainMenuScene::ExtrasBtn::OnMouseEnter(BaseGameObj *) {
    light->SetVisible(true);
    PlaySfx("misc/cursor");
}

void MainMenuScene::ExtrasBtn::OnMouseLeave(BaseGameObj *) {
    light->SetVisible(false);
}

void MainMenuScene::ExtrasBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    light->SetVisible(false);
    // The input leaves layer 0 at once, so the menu's buttons are out of reach during the fade.
    // The timer takes the same 0.3 s as the fade and then opens the bonus content.
    scene->SetInputLayer(1);
    if (QuibApp *app = scene->GetApp()) app->FadeOutScreen(0.3f, nullptr);
    SetTimer(0.3, 0);
    PlaySfx("misc/click");
}

void MainMenuScene::ExtrasBtn::OnTimer(int timerId) {
    if (timerId != 0) return;
    // Loaded while the screen is dark and before OpenBonusContent makes its windows. The group
    // stays loaded until this scene's destructor unloads it.
    if (ResourceManager *resources = ResourcesOf(scene)) resources->LoadGroup(L"ce-main");
    scene->SetInputLayer(1);
    scene->HideSceneLayer = true;
    if (QuibApp *app = scene->GetApp()) app->FadeInScreen(0.3f, nullptr);
    OpenBonusContent(scene, false);
}

// ---------------------------------------------------------------------------------------------------
// The scene

MainMenuScene::MainMenuScene(QuibApp *app) : XmlScene(app) {
    MirethorneApp *game = Game(this);
    if (game) game->mainMenu = this;
    if (ResourceManager *resources = ResourcesOf(this)) resources->LoadGroup(L"mainmenu");
    // At most one of the two starts. The damage notice goes first; if no player is selected
    // either, OnInfoDlgClosed opens the name dialog after it.
    if (game && game->profileDamaged)
        SetTimer(kDamagedNoticeEvent, 0);
    else if (game && game->noPlayerSelected)
        SetTimer(kNewPlayerEvent, 0);
    SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);

    CreateDecorBackground();
    extrasButton = new ExtrasBtn(this);
    CreateCreature();
    // Must come before CreateLightning, which already draws its first picture and pause from
    // CRand.
    CSeedRand(static_cast<unsigned>(std::time(nullptr)));
    CreateLightning();

    playButton = CreateTextButton(kPlayRow);
    optionsButton = CreateTextButton(kOptionsRow);
    creditsButton = CreateTextButton(kCreditsRow);
    exitButton = CreateTextButton(kExitRow);
    changePlayerButton = CreateTextButton(kChangePlayerRow);

    // The name and the greeting hang on this picture's position. From 1002, 637 the name comes to
    // 990, 572 and the greeting to 985, 534, so moving the table row moves all three.
    const Sprite *plate = changePlayerButton->picture;
    playerName = new Text(this);
    AddToRender(0, playerName);
    playerName->Setup(16, plate->mX - 12, plate->mY - 65, 10, 10);
    playerName->SetFont(L"FONT_BaroccoKomp18", 18);
    playerName->SetColor(255, 255, 255, 255);
    playerName->SetRotation(-10);
    playerName->mAlignment = 1;
    // Needs both playerName and changePlayerButton, so it cannot be called earlier.
    OnCurrentPlayerChanged();

    auto *greeting = new Text(this);
    AddToRender(0, greeting);
    greeting->Setup(18, playerName->mX - 5, playerName->mY - 38, 10, 10);
    greeting->SetFont(buttonFont, 20);
    greeting->SetColor(buttonColor[0], buttonColor[1], buttonColor[2], buttonColor[3]);
    greeting->SetRotation(-10);
    greeting->mAlignment = 1;
    greeting->SetText(kGreeting);

    CreateDecorForeground();
    // Last, because it may open windows over the finished menu. Whichever way it takes, slot 0 is
    // current afterwards.
    BonusContentSteps();
}

MainMenuScene::~MainMenuScene() {
    if (ResourceManager *resources = ResourcesOf(this)) resources->UnloadGroup(L"ce-main");
    // Cleared only while it still points here: a newer menu may have entered itself before this
    // one is deleted.
    if (MirethorneApp *game = Game(this); game && game->mainMenu == this) game->mainMenu = nullptr;
}

MainMenuScene::TextBtn *MainMenuScene::CreateTextButton(int index) {
    const TextButtonRow &row = kTextButtons[index];
    Sprite *picture = CreateSprite({row.picture, row.x, row.y, row.width, row.height, row.layer});
    if (*row.hitPolygon) picture->SetHitPolygon(row.hitPolygon);
    auto *button = new TextBtn(this, picture, row.textKey, row.rotation, row.fontSize);
    button->SetTextPos(row.textDx, row.textDy);
    return button;
}

void MainMenuScene::CreateDecorBackground() {
    SceneLightMap *previous = nullptr;
    for (const LightRow &row : kLights) {
        auto *light = new SceneLightMap(this);
        light->Setup(row.layer, row.x, row.y, row.width, row.height);
        light->SetStaticImage(row.picture);
        light->SetPulse(row.alphaA, row.alphaB, row.baseSeconds, row.extraSeconds);
        AddToRender(0, light);
        // The last row is recognised by its address. previous is null only in the first round, so
        // the table needs at least two rows.
        if (&row == &kLights[std::size(kLights) - 1]) {
            // The lantern's reflection on the water: drawn additively, following the lantern.
            light->SetAdditive(true);
            AttachChildAt(previous, light, true, 0, 0);
        }
        previous = light;
    }
    CreateSprite({L"IMAGE_mainmenu_fon1_f", 640, 384, 1280, 768, 28});
    CreateParticleEffect(L"waterDim2", 24, 1, 0);
    CreateSprite({L"IMAGE_mainmenu_fon2_f", 640, 384, 1280, 768, 24});
    AddVertexAnim(this, L"Volni02", 20);
    AddVertexAnim(this, L"Volnitext01", 20);
    CreateSprite({L"IMAGE_mainmenu_ce_f", 893, 429, 250, 14, 0});
}

void MainMenuScene::CreateCreature() {
    creature = new AnimSpriteExt(this);
    creature->SetStaticImage(L"IMAGE_mainmenu_nessy_f");
    creature->Setup(27, kSurfaceX[0], kSurfaceY, 28, 36);
    // Nothing of the creature shows until SurfaceCreature moves the clip from 0 to 0.5.
    creature->ShowTopPart(0);
    AddToRender(0, creature);
    creature->SetAlpha(150);
}

void MainMenuScene::CreateLightning() {
    for (const SpriteRow &row : kLightning)
        lightning.push_back(CreateSprite({row.picture, row.x, row.y, row.width, row.height, 25}));
    for (Sprite *flash : lightning)
        flash->SetAlpha(0);
    ScheduleLightning();
}

void MainMenuScene::CreateDecorForeground() {
    for (const wchar_t *name : {L"LBigVetka", L"LeftNet", L"RBigVetka", L"RightNet", L"Vetki"}) {
        VertexAnimObj *anim = AddVertexAnim(this, name, -1);
        // The wstring makes this a comparison of characters; comparing the two pointers would not
        // be reliable.
        if (std::wstring(name) == L"RBigVetka") anim->SetPos(anim->mX + 70, anim->mY);
    }
    AddVertexAnim(this, L"BigGear", 25);
    AddVertexAnim(this, L"Gears", 24);
    AddVertexAnim(this, L"Volni01", 24);
    for (const wchar_t *effect : {L"Main_Menu/listo4ki_menu_1", L"Main_Menu/listo4ki_menu_2",
                                  L"Main_Menu/rain_bulk_menu_1", L"Main_Menu/rain_bulk_menu_2", L"rain2"})
        CreateParticleEffect(effect, 25, 1, 0);
    PlayAmbientMusic(L"Res/Sounds/Music/Main-Menu_amb.ogg", true);
    // The random number is scaled to 0 to 1, so the first surfacing comes after 5 to 10 s, at the
    // first point of kSurfaceX.
    SetTimer(kCreatureSurfaceEvent, 5 + 5 * (NextRandom() / 2147483647.0));
}

// Picks the next flash and sets its timer. The step is 1 to count - 1, so the same picture does
// not come twice running: with five pictures and index 4, remainders 0 to 3 give 0, 1, 2 and 3.
// With a single picture the index stays as it is.
void MainMenuScene::ScheduleLightning() {
    const int count = static_cast<int>(lightning.size());
    if (count > 1) lightningIndex = (lightningIndex + 1 + CRand() % (count - 1)) % count;
    // In milliseconds, from the minimum up to but not including the maximum. The maximum must be
    // the larger one, or the remainder would divide by zero.
    const int pause = lightningPauseMin + CRand() % (lightningPauseMax - lightningPauseMin);
    SetTimer(kLightningEvent, pause / 1000.0);
}

void MainMenuScene::SurfaceCreature() {
    // The mirror flag also keeps the direction for the dive. Facing left from 792, 249 the
    // creature rises to 762, 240, and the dive then takes it on to 732, 249.
    const bool facesLeft = (NextRandom() & 1) != 0;
    creature->SetMirror(facesLeft, false);
    creature->SlideTo(0, 3, creature->mX + (facesLeft ? -30 : 30), creature->mY - 9);
    creature->StartClipBottomTween(3, 0.5f);
}

void MainMenuScene::OnTimer(int timerId) {
    switch (timerId) {
    case kDamagedNoticeEvent: {
        MirethorneApp *game = Game(this);
        // Both flags give the combined text, missing alone its own, and the rest, including no
        // application object, the general one.
        const bool missing = game && game->profileFilesMissing, damaged = game && game->profileFilesDamaged;
        const wchar_t *text = missing && damaged ? L"CORRUPT_PROFILE_MISSING_DAMAGED_TEXT"
                              : missing          ? L"CORRUPT_PROFILE_MISSING_TEXT"
                                                 : L"CORRUPT_PROFILE_TEXT";
        // Game data whose texts know only the general notice tells every loss with it.
        const StringTable *texts = game ? game->GetStringTable() : nullptr;
        if (!texts || !texts->HasString(text)) text = L"CORRUPT_PROFILE_TEXT";
        new InfoDlg(this, 3, 0, this, L"CORRUPT_PROFILE_CAPTION", text, L"TT_OK", true);
        break;
    }
    case kNewPlayerEvent:
        new UserNameDlg(this, 1, nullptr, this);
        break;
    case kHideUnderVideoEvent:
        // Set off by OnHardModeClosed 0.8 s after that window closes: the scene shrinks to 1 by 1
        // left of the screen's edge.
        Resize(-100, 0, 1, 1);
        break;
    case kLightningEvent:
        // The check covers an empty list, for which the timer still runs but nothing flashes.
        if (lightningIndex >= 0 && lightningIndex < static_cast<int>(lightning.size())) {
            Sprite *flash = lightning[lightningIndex];
            flash->SetAlpha(255);
            flash->FadeTo(0, lightningFade / 1000.0f, 0);
        }
        ScheduleLightning();
        break;
    case kCreatureDiveEvent:
        creature->SlideTo(0, 3, creature->mX + (creature->mMirrorX ? -30 : 30), creature->mY + 9);
        creature->StartClipBottomTween(3, 0);
        // The event number carries the place: one of three ids is drawn, and the surfacing case
        // subtracts the first id to get the index into kSurfaceX. The wait of at least 5 s lets
        // the 3 s dive finish before SetPos moves the creature.
        SetTimer(kCreatureSurfaceEvent + NextRandom() % 3, 5 + RandomFloat(10));
        break;
    case kCreatureSurfaceEvent:
    case kCreatureSurfaceEvent + 1:
    case kCreatureSurfaceEvent + 2:
        creature->SetPos(kSurfaceX[timerId - kCreatureSurfaceEvent], kSurfaceY);
        SurfaceCreature();
        // At least 8 s, so the 3 s rise is over when the dive starts from the creature's current
        // position.
        SetTimer(kCreatureDiveEvent, 8 + RandomFloat(5));
        break;
    default:
        break;
    }
}

void MainMenuScene::OnMenuButton(TextBtn *button) {
    QuibApp *app = GetApp();
    if (button == optionsButton) {
        new SettingsScene(this, 1, true, nullptr);
    } else if (button == exitButton) {
        new YesNoDlg(this, 1, kExitQuestion, this, L"TT_EXIT", L"TT_EXIT_CONFRM", L"TT_YES", L"TT_NO");
    } else if (button == creditsButton) {
        app->SetAppScreenState(4);
        app->SetScreenFadeFlag(true);
        // Layer 3 lies above the menu's own layer 0, so no other button can be pressed while the
        // fade runs.
        SetInputLayer(3);
        new ShadowSceneWidget(FadeToBlack, this, nullptr, 600, 100);
    } else if (button == playButton) {
        PlayAction();
    } else if (button == changePlayerButton) {
        new ProfilesWindow(this, this);
    }
}

void MainMenuScene::PlayAction() {
    // A finished game is not simply entered again: the question comes first, and its yes resets
    // the profile and returns here through OnMenuButton.
    if (GetGameVarInt(L"IS_GAME_WIN_113", 0) == 1) {
        new YesNoDlg(this, 3, kReplayQuestion, this, L"TT_REPLAY_CAPTION", L"TT_REPLAY_TEXT", L"TT_OK",
                     L"TT_CANCEL");
        return;
    }
    GetApp()->SetAppScreenState(2);
    GetApp()->SetScreenFadeFlag(true);
    // The first Play in a slot opens the hard-mode window and stops here. The next application
    // state is already set, and OnHardModeClosed carries on with the fade.
    if (GetGameVarInt(L"IS_FIRST_PLAY_CLICK", 0) == 0) {
        new HardMode(this, this);
        return;
    }
    SetInputLayer(3);
    new ShadowSceneWidget(FadeToBlack, this, nullptr, 600, 100);
}

void MainMenuScene::OnHardModeClosed() {
    SetTimer(kHideUnderVideoEvent, 0.8);
    // From now on Play in this slot skips the hard-mode window.
    SetGameVarInt(L"IS_FIRST_PLAY_CLICK", 1);
    MirethorneApp *game = Game(this);
    // Slot 0 starts with the intro movie, whose listener takes over from here. The other slots go
    // on below with their own starting scene and the same fade as Play.
    if (Profile::GetInstance()->GetSaveSlot() == 0) {
        new ShadowSceneWidget(FadeToBlack, nullptr, nullptr, 600, 100);
        auto *movie = new MovieWidget(L"Res/video/video2.ogv", {}, game ? game->GetFirstMovieListener() : nullptr,
                                      600, 600, 1);
        // The first-movie listener fades the music out itself; the skip click counts at the top.
        movie->mKeepMusic = true;
        movie->mSkipAtTop = true;
        if (game) game->moviePlaying = true;
        PlaySfx("Intro/rolick_intro1_1");
        return;
    }
    // The starting scene is written into the current slot before the application is told to change
    // state.
    SetGameVarString(L"CURENT_SCENE", L"CE-MorganaRoom");
    SetInputLayer(3);
    GetApp()->SetAppScreenState(2);
    GetApp()->SetScreenFadeFlag(true);
    new ShadowSceneWidget(FadeToBlack, this, nullptr, 600, 100);
}

void MainMenuScene::BonusContentSteps() {
    // The slot left current by the last screen tells where the player comes from: 3 a replayed
    // mini-game, 0 the story, 1 the bonus chapter. Slot 2 keeps which wins have been announced, so
    // each notice appears once.
    Profile *profile = Profile::GetInstance();
    // Without a player there are no slots to read: the new-player dialog comes first.
    if (gCurrentUserId < 0) {
        profile->SetSaveSlot(0);
        return;
    }
    switch (profile->GetSaveSlot()) {
    case 3: // back from a mini-game replayed from the bonus content
        if (ResourceManager *resources = ResourcesOf(this)) resources->LoadGroup(L"ce-main");
        SetInputLayer(1);
        HideSceneLayer = true;
        GetApp()->FadeInScreen(0.3f, nullptr);
        OpenBonusContent(this, true);
        break;
    case 0: {
        // The same variable is read on both sides of the switch: in slot 0 it means won, in slot 2
        // announced. After the first win these are true and false, so the notice opens and slot 2
        // is marked; on the next visit both are true and nothing opens.
        const bool won = GetGameVarInt(L"IS_GAME_WIN_113", 0) == 1;
        SwitchSaveSlot(2);
        const bool announced = GetGameVarInt(L"IS_GAME_WIN_113", 0) == 1;
        if (won) {
            SetGameVarInt(L"IS_GAME_WIN_113", 1);
            // Back to slot 0 before the dialog is made, so it already opens over the story's slot.
            SwitchSaveSlot(0);
            if (!announced)
                new InfoDlg(this, 1, 0, this, L"TT_VAULTRY_OPEN_CAPTION", L"TT_VAULTRY_OPEN_TEXT", L"TT_OK", true);
        }
        break;
    }
    case 1: {
        // Works like the case above, but won is read from slot 1 and the mark in slot 2 has a name
        // of its own. The two notices therefore do not hide each other.
        const bool won = GetGameVarInt(L"IS_GAME_WIN_113", 0) == 1;
        SwitchSaveSlot(2);
        const bool announced = GetGameVarInt(L"IS_GAME_WIN_113_VAULTRY", 0) == 1;
        if (won && !announced) {
            SetGameVarInt(L"IS_GAME_WIN_113_VAULTRY", 1);
            new InfoDlg(this, 1, 0, nullptr, L"TT_VAULTRY_COMPLETE_CAPTION", L"TT_VAULTRY_COMPLETE_TEXT", L"TT_OK",
                        true);
        }
        break;
    }
    default:
        break;
    }
    // Brings the switch's cases, other slots included, back to the story's slot for the menu's
    // Play. The bonus windows of case 3 are made before this, while slot 3 is still current.
    SwitchSaveSlot(0);
}

// ---------------------------------------------------------------------------------------------------
// Listeners

void MainMenuScene::OnCurrentPlayerChanged() {
    MirethorneApp *game = Game(this);
    // While no player is selected the name stays empty; OnUserNameEntered calls this again once
    // there is one.
    if (!game || !game->noPlayerSelected) playerName->SetText(GetCurrentUserName());
    changePlayerButton->text->SetTextKey(L"CHANGE_PLAYER_TEXT");
}

void MainMenuScene::OnProfilesWindowClosed() {
    if (QuibApp *app = GetApp()) app->GetWidgetManager()->SetFocus(this);
    if (extrasButton) {
        // The light goes first, since it can be reached only through the button. The new ExtrasBtn
        // brings a fresh light with it.
        extrasButton->light->Destroy();
        extrasButton->Destroy();
        extrasButton = new ExtrasBtn(this);
    }
}

void MainMenuScene::OnYesNoAnswer(int dialogId, bool yes) {
    if (!yes) {
        // The bonus menu's Play asks in the bonus chapter's slot; declined, the menu's own Play is the
        // story's again, which would otherwise offer to wipe the bonus chapter.
        if (dialogId == kReplayQuestion && Profile::GetInstance()->GetSaveSlot() != 0) SwitchSaveSlot(0);
        return;
    }
    if (dialogId == kExitQuestion) {
        GetApp()->Quit();
    } else if (dialogId == kReplayQuestion) {
        // The reset has to come first: with IS_GAME_WIN_113 still at 1, PlayAction would only ask
        // the same question again.
        ResetCurrentProfile();
        OnMenuButton(playButton);
    }
}

void MainMenuScene::OnUserNameEntered(const std::wstring &name) {
    MirethorneApp *game = Game(this);
    if (!AddUserProfile(name)) {
        // No profile file, no player: the game must not go on as if one had been made. The dialog
        // comes back once the one that asked has gone.
        KMiscTools::showMessageBox("error", "while add new user profile file");
        SetTimer(kNewPlayerEvent, 0.35);
        return;
    }
    // Cleared before OnCurrentPlayerChanged, which shows no name while the flag is set.
    if (game) game->noPlayerSelected = false;
    OnCurrentPlayerChanged();
}

void MainMenuScene::OnInfoDlgClosed(int) {
    MirethorneApp *game = Game(this);
    if (!game) return;
    // Dropped once the notice has been read, so the next main menu does not show it again.
    game->profileDamaged = false;
    // Opens the name dialog that the constructor put off in favour of the damage notice, running
    // its event directly instead of through a timer.
    if (game->noPlayerSelected) OnTimer(kNewPlayerEvent);
}

} // namespace Mire
