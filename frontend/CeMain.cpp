/*
 * Builds the bonus menu from pictures, lamps and text buttons and carries out what the buttons ask
 * for. A button handles its own hover, sound and lock, and passes an accepted press to the menu,
 * which tells the buttons apart by comparing pointers. The lock is read from the save slots once,
 * while a button is being built, so it does not change while the menu is open. The bonus screens
 * open in the menu's own layer, and the menu stays alive beneath them.
 */
#include "frontend/CeMain.h"

#include "framework/MireProfile.h"
#include "frontend/CeConcept.h"
#include "frontend/CeMG.h"
#include "frontend/CeMusic.h"
#include "frontend/CeVideo.h"
#include "frontend/CeWallpapers.h"
#include "frontend/InfoDlg.h"
#include "media/MireSfxTable.h"
#include "objects/LightMap.h"
#include "objects/MagicParticleEffect.h"
#include "objects/QuibScene.h"
#include "objects/VertexAnimObj.h"
#include "scenes/XmlScene.h"

namespace Mire {

namespace {

constexpr int kMenuLayer = 1;
constexpr float kGlowSeconds = 0.3f;
// Used for red, green and blue alike: 100 of 255 is about 39 percent brightness.
constexpr int kLockedGrey = 100;

// The object's present alpha is passed on, so greying a button's glow, which starts at alpha 0,
// does not make it visible.
void Grey(BaseGameObj *obj) {
    obj->SetColor(kLockedGrey, kLockedGrey, kLockedGrey, obj->mAlpha);
}

} // namespace

// A missing record reads as 0 and counts as not won. Building the menu calls this four times, for
// the three lockable buttons and for the caption, so slot 0 is current when the constructor ends.
bool CeMain::IsStoryWon() {
    SwitchSaveSlot(2);
    const bool won = GetGameVarInt(L"IS_GAME_WIN_113", 0) == 1;
    SwitchSaveSlot(0);
    return won;
}

CeMain::CeMain(QuibScene *scene) : CeContentDlgBase(scene, kMenuLayer) {
    // The exit branch of OnButtonClicked starts the ambient music again; OnClose does not.
    StopAmbientMusic();

    AddImageSprite(L"IMAGE_MenuCE_background_f", 640, 384, 1280, 768);
    auto *patina = new VertexAnimObj(scene);
    patina->mLooped = true;
    patina->PlayAnimation(L"ce-main_Paytina01", 0);
    patina->ApplyAnimationBounds();
    scene->AddToRender(mGuiLayer, patina);
    // Adopt keeps the child where it stands at the time, so the animation and its bounds have to
    // be set before it.
    Adopt(patina, true, true);
    AddImageSprite(L"IMAGE_MenuCE_particles-lower-patch_f", 125, 598, 250, 340);
    AddImageSprite(L"IMAGE_MenuCE_particles-top-right-patch_f", 1115, 97, 330, 194);
    AddImageSprite(L"IMAGE_MenuCE_particles-top-left-patch_f", 223, 103, 446, 206);
    AddAnimSprite(L"ANIM_mainmenu_gears", 308, 672, 448, 192);
    // The same gears mirrored: both centres lie 332 from the middle of the picture, at 640 - 332 =
    // 308 and 640 + 332 = 972.
    AddAnimSprite(L"ANIM_mainmenu_gears", 972, 672, 448, 192)->SetMirror(true, false);
    redLamp = AddLightMap(L"IMAGE_MenuCE_red-lamp_lm", 172, 496, 278, 308, 255, 20, 1.3f, 0.5f);
    rightLamp = AddLightMap(L"IMAGE_MenuCE_lamp-right_lm2", 879, 273, 120, 284, 255, 20, 1.3f, 0.5f);
    leftLamp = AddLightMap(L"IMAGE_MenuCE_lamp-left_lm2", 415, 261, 110, 256, 155, 20, 1.3f, 0.5f);
    // Only an XmlScene can make the dust; over another scene the handle stays empty.
    if (auto *xmlScene = dynamic_cast<XmlScene *>(scene))
        dust = xmlScene->CreateParticleEffect(L"dust_micro_in", 1, 0, mGuiLayer);

    play = new Btn(this, mGuiLayer, L"BTN_CE_PLAY", true, 642, 84);
    wallpapers = new Btn(this, mGuiLayer, L"BTN_CE_WALLPAPERS", false, 641, 160);
    music = new Btn(this, mGuiLayer, L"BTN_CE_MUSIC", false, 642, 228);
    conceptArt = new Btn(this, mGuiLayer, L"BTN_CE_CONCEPT_ART", false, 643, 299);
    miniGames = new Btn(this, mGuiLayer, L"BTN_CE_CONCEPT_MG", true, 643, 371);
    videos = new Btn(this, mGuiLayer, L"BTN_CE_CONCEPT_VIDEO", true, 639, 439);
    exit = new Btn(this, mGuiLayer, L"BTN_CE_EXIT", false, 643, 513);

    caption = new Text(scene);
    scene->AddToRender(mGuiLayer, caption);
    caption->SetFont(L"FONT_KnightsQuest48", 24);
    caption->mAlignment = 1;
    caption->SetLetterSpacing(4);
    caption->SetTextKey(L"BTN_CE_EXTRA_GAMEPLAY");
    caption->Setup(0, 640, 115, 246, 2);
    caption->mInheritAlphaOnly = true;
    Adopt(caption, true, true);
    // The caption has no lock of its own, so it is greyed here by the same test as the lockable
    // buttons.
    if (!IsStoryWon()) Grey(caption);
}

// DimLights takes two lamps at a time, so the third goes with a null partner. The dust was never
// adopted by the menu and would outlive it, so it is destroyed here if there is some.
void CeMain::OnClose() {
    DimLights(redLamp, rightLamp);
    DimLights(leftLamp, nullptr);
    if (BaseGameObj *effect = dust.Get()) effect->Destroy();
}

void CeMain::OnButtonClicked(Btn *button) {
    QuibScene *scene = mScene;
    const int layer = mGuiLayer;
    if (button == exit) {
        scene->HideSceneLayer = false;
        // Close gives the input back to the menu's layer after 0.4 s. The switch to layer 0 below
        // comes at 0.6 s, later than that, so the main menu ends up with the mouse.
        Close();
        if (auto *xmlScene = dynamic_cast<XmlScene *>(scene))
            xmlScene->PlayAmbientMusic(L"Res/Sounds/Music/Main-Menu_amb.ogg", true);
        // The main menu takes the mouse only once the menu has gone.
        scene->SetInputLayerDelayed(0, 0.6);
    } else if (button == conceptArt) {
        new CeConcept(scene, layer);
    } else if (button == wallpapers) {
        new CeWallpapers(scene, layer);
    } else if (button == music) {
        new CeMusic(scene, layer);
    } else if (button == videos) {
        new CeVideo(scene, layer);
    } else if (button == miniGames) {
        new CeMG(scene, layer);
    } else if (button == play) {
        // The slot has to be switched before the scene's play action runs, since that action works
        // with the current profile.
        SwitchSaveSlot(1);
        if (auto *target = dynamic_cast<PlayTarget *>(scene)) target->PlayFromBonusMenu();
    }
}

// ---- Btn ----

CeMain::Btn::Btn(CeMain *owner, int guiLayer, const std::wstring &textKey, bool canLock, float x, float y)
    : Text(owner->mScene), menu(owner), lockable(canLock) {
    QuibScene *scene = owner->mScene;
    scene->AddToRender(guiLayer, this);
    SetFont(L"FONT_KnightsQuest48", 48);
    mAlignment = 1;
    SetLetterSpacing(6);
    SetTextKey(textKey);
    Setup(0, x, y, 300, 74);
    // The menu's fade reaches the caption's alpha only, so a locked caption stays grey.
    mInheritAlphaOnly = true;
    owner->Adopt(this, true, true);
    SetMouseListener(this);
    SetMouseBlocking(true);

    light = new AnimSprite(scene);
    scene->AddToRender(guiLayer, light);
    light->SetStaticImage(L"IMAGE_MenuCE_light-for-text_lm2");
    light->SetSize(292, 74);
    light->mAdditiveBlend = true;
    light->SetAlpha(0);
    light->AttachToParent(this, true, true, false, true, 0, 0.1f);

    // Buttons that cannot lock skip the slot switching; their unlocked stays false, which IsLocked
    // ignores.
    if (lockable) unlocked = IsStoryWon();
    if (IsLocked()) {
        Grey(this);
        Grey(light);
    }
}

// A locked button glows as well, but in grey.
void CeMain::Btn::OnMouseEnter(BaseGameObj *) {
    light->FadeTo(255, kGlowSeconds, 0);
    PlaySfx("misc/cursor");
}

void CeMain::Btn::OnMouseLeave(BaseGameObj *) {
    light->FadeTo(0, kGlowSeconds, 0);
}

// A press on a locked button ends with the notice, so OnButtonClicked gets only presses on open
// buttons.
void CeMain::Btn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    PlaySfx("misc/click");
    if (IsLocked()) {
        new InfoDlg(mScene, 3, 0, nullptr, L"EXTRA_OPEN_CAPTION", L"EXTRA_OPEN_TEXT", L"TT_OK", true);
        return;
    }
    light->FadeTo(0, kGlowSeconds, 0);
    menu->OnButtonClicked(this);
}

} // namespace Mire
