/*
 * Builds the options window and applies each change the moment it is made, so there is nothing to
 * confirm or undo on closing. The slider thumbs don't listen to the mouse themselves: one
 * invisible object over the whole screen reports to the window, which finds the thumb under the
 * cursor, remembers it in grabbed and turns its x into a volume from 0 to 100. OK, the difficulty
 * button and the two tick boxes report to the nested button listener instead. The thumbs, the dim
 * and the mouse catcher are not attached to the window, so Close and Destroy have to deal with
 * them one by one. The input layer found at opening is given back at the end.
 */
#include "frontend/SettingsScene.h"

#include "frontend/InfoDlg.h"
#include "frontend/MirethorneApp.h"
#include "gameui/ButtonWithText.h"
#include "gameui/HintPanelBtn.h"
#include "media/MireSfxTable.h"
#include "objects/QuibScene.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "scenes/XmlScene.h"

#include <algorithm>

namespace Mire {

namespace {

// The y is the height of the thumb and the bar in scene coordinates; the other parts of the row
// are placed relative to it.
struct SliderRow {
    int slider;
    float y;
    const wchar_t *labelKey;
};

// In the order the window lays them out.
constexpr SliderRow kSliders[] = {
    {SettingsScene::kMusic, 244, L"TT_MUSIC"},
    {SettingsScene::kSound, 300, L"TT_SOUND"},
    {SettingsScene::kVoice, 359, L"TT_VOICE"},
};

// Gives 0 for a number that has no row.
float RowY(int slider) {
    for (const SliderRow &row : kSliders)
        if (row.slider == slider) return row.y;
    return 0;
}

// The scene's hint button in whichever layer it lies; null when the scene has none.
HintPanelBtn *FindHintButton(QuibScene *scene) {
    auto find = [](const auto &objects) -> HintPanelBtn * {
        for (BaseGameObj *obj : objects)
            if (auto *hint = dynamic_cast<HintPanelBtn *>(obj); hint && !hint->IsDead()) return hint;
        return nullptr;
    };
    // The scene's main list is searched first, then the GUI layers from 1 up, stopping at the
    // first hint button that isn't dead.
    HintPanelBtn *hint = find(scene->GetObjectList());
    for (int layer = 1; !hint && layer < QuibScene::kGuiLayers; ++layer)
        hint = find(scene->GetGuiLayerList(layer));
    return hint;
}

// A negative v moves the caption up. Setting mLocalV is not enough by itself: UpdateChildPosition
// puts the caption at its new place. A null button or one without a caption is left alone.
void RaiseCaption(ButtonWithText *button, float v) {
    if (Text *caption = button ? button->GetCaption() : nullptr) {
        caption->mLocalV = v;
        button->UpdateChildPosition(caption);
    }
}

} // namespace

SettingsScene::SettingsScene(QuibScene *scene, int layer, bool dimBackground, SettingsListener *reportTo)
    : AnimSprite(scene), guiLayer(layer), listener(reportTo) {
    // Must be read before the next line overwrites it; Close gives the input back to this layer.
    savedInputLayer = scene->GetInputLayer();
    scene->SetInputLayer(guiLayer);

    // Created even when no dimming is wanted, then left at alpha 0, so that Close can treat both
    // cases alike.
    dim = new Sprite(scene);
    scene->AddToRender(guiLayer, dim);
    if (dimBackground) {
        dim->Setup(0, 512, 384, 10240, 7680);
        dim->SetImage(L"IMAGE_FG_BLACK");
        dim->SetAlpha(0);
        dim->FadeTo(128, 0.25f, 0);
    } else {
        dim->SetAlpha(0);
    }

    // The gears join the layer before the window does, but are attached only after the window has
    // its place, because the attachment is worked out from scene positions.
    VertexAnimObj *gears = CreateLoopedVertexAnim(scene, guiLayer, L"Options_Gears2", 20);

    SetStaticImage(L"IMAGE_options_optionsback");
    SetPos(641, 377);
    SetSize(416, 588);
    SetAlpha(0);
    scene->AddToRender(guiLayer, this);
    FadeTo(255, 0.3f, 0);
    AttachAtScenePoint(this, gears);

    // For the music row at y 244 the background lies at 247, the bar at 244 and, in the next loop,
    // the label at 214.
    for (const SliderRow &row : kSliders) {
        auto *back = new AnimSprite(scene);
        scene->AddToRender(guiLayer, back);
        back->SetStaticImage(L"IMAGE_options_progressback");
        back->SetPos(641, row.y + 3);
        back->SetSize(260, 36);
        AttachAtScenePoint(this, back);
        auto *bar = new AnimSprite(scene);
        scene->AddToRender(guiLayer, bar);
        bar->SetStaticImage(L"IMAGE_options_progressbar");
        bar->SetPos(645, row.y);
        bar->SetSize(254, 60);
        AttachAtScenePoint(this, bar);
        (row.slider == kSound ? soundBar : row.slider == kMusic ? musicBar : voiceBar) = bar;
    }

    Vec2 at = SceneToLocal(641, 180);
    CreateDialogCaption(scene, guiLayer, this, at.x, at.y, L"TT_OPTIONS")->SetLetterSpacing(1);
    for (const SliderRow &row : kSliders) {
        at = SceneToLocal(641, row.y - 30);
        CreateDialogLabel(scene, guiLayer, this, at.x, at.y, 1, row.labelKey)->SetLetterSpacing(1);
    }

    // Covers the whole 1024 x 768 scene, so a drag goes on when the cursor slips off the narrow
    // thumb.
    dragCatcher = new BaseGameObj(scene);
    scene->AddToRender(guiLayer, dragCatcher);
    dragCatcher->SetPos(512, 384);
    dragCatcher->SetSize(1024, 768);
    dragCatcher->SetMouseListener(this);
    grabbed = kNone;

    okButton = CreateDialogButton(this, 641, 556, &buttonListener, kOkTag, guiLayer, 0, L"TT_OK");
    RaiseCaption(okButton, -0.2f);

    QuibApp *app = scene->GetApp();
    // Cell 0 is the ticked picture and cell 1 the empty one. The button listener reads the cell
    // back as the state of the box, so the two must not be swapped in one place only. Without an
    // application both boxes start empty.
    auto makeBox = [&](float x, float y, int tag, bool ticked) {
        auto *box = new AnimSprite(scene);
        scene->AddToRender(guiLayer, box);
        box->SetStaticImage(L"IMAGE_options_checkbutton");
        box->SetPos(x, y);
        box->SetSize(50, 50);
        box->mId = tag;
        box->SetMouseListener(&buttonListener);
        box->SetCell(ticked ? 0 : 1);
        AttachAtScenePoint(this, box);
        return box;
    };
    fullScreenBox = makeBox(712, 499, kFullScreenTag, app && !app->IsWindowed());
    cursorBox = makeBox(758, 454, kCursorTag, app && app->IsCustomCursorsEnabled());

    for (const SliderRow &row : kSliders) {
        auto *thumb = new AnimSprite(scene);
        scene->AddToRender(guiLayer, thumb);
        thumb->SetStaticImage(L"IMAGE_options_slider");
        thumb->SetSize(20, 36);
        thumb->SetAlpha(0);
        thumb->FadeTo(255, 0.3f, 0);
        (row.slider == kSound ? soundThumb : row.slider == kMusic ? musicThumb : voiceThumb) = thumb;
        int value = 0;
        if (app) {
            if (row.slider == kSound)
                value = app->GetSfxVolume();
            else if (row.slider == kMusic)
                value = app->GetMusicVolume();
            else
                value = app->GetVoiceVolume();
        }
        // The thumb's pointer has to be stored by now, since PlaceThumb looks it up by slider
        // number. A volume of 25 puts the thumb a quarter of kSliderLength to the right of
        // kSliderLeft; without an application the value is 0 and the thumb stands at the left end.
        PlaceThumb(row.slider, kSliderLeft + kSliderLength * std::clamp(value, 0, 100) / 100.0f);
    }

    at = SceneToLocal(758 - 60, 454);
    CreateDialogLabel(scene, guiLayer, this, at.x, at.y, 2, L"TT_CUSTOM_CURSOR")->SetLetterSpacing(1);
    at = SceneToLocal(712 - 40, 499);
    CreateDialogLabel(scene, guiLayer, this, at.x, at.y, 2, L"TT_FULL_SCR")->SetLetterSpacing(1);

    difficultyButton =
        CreateDialogButton(this, 644, 405, &buttonListener, kDifficultyTag, guiLayer, 4, L"GAME_MODE_CAPTION");
    difficultyButton->SetSize(234, 44.8f);
    if (Text *caption = difficultyButton->GetCaption()) {
        caption->SetFontSize(14);
        caption->SetLetterSpacing(0.9f);
    }
    RaiseCaption(difficultyButton, -0.1f);
}

AnimSprite *SettingsScene::GetThumb(int slider) const {
    return slider == kSound ? soundThumb : slider == kMusic ? musicThumb : slider == kVoice ? voiceThumb : nullptr;
}

AnimSprite *SettingsScene::GetBar(int slider) const {
    return slider == kSound ? soundBar : slider == kMusic ? musicBar : slider == kVoice ? voiceBar : nullptr;
}

// Moves the thumb and shows the same share of the bar: halfway along the slider, half the bar is
// visible. The x is not limited here, so callers must keep it within the slider. A number without
// a slider does nothing.
void SettingsScene::PlaceThumb(int slider, float x) {
    AnimSprite *thumb = GetThumb(slider);
    AnimSprite *bar = GetBar(slider);
    if (!thumb || !bar) return;
    thumb->SetPos(x, RowY(slider));
    bar->ShowLeftPart((x - kSliderLeft) / kSliderLength);
}

// Runs on every update, so the cell set by a click on the box lasts only if the application really
// changed its mode.
void SettingsScene::UpdateTweens(float ticks) {
    AnimSprite::UpdateTweens(ticks);
    // A change of the screen mode made elsewhere shows at once.
    if (QuibApp *app = mScene->GetApp()) fullScreenBox->SetCell(app->IsWindowed() ? 1 : 0);
}

// The flag keeps a repeated call from reaching the thumbs and the mouse catcher again, as their
// pointers are not cleared.
void SettingsScene::Destroy() {
    if (!destroyed) {
        destroyed = true;
        for (BaseGameObj *part : {static_cast<BaseGameObj *>(soundThumb), static_cast<BaseGameObj *>(musicThumb),
                                  static_cast<BaseGameObj *>(voiceThumb), dragCatcher})
            if (part) part->Destroy();
    }
    AnimSprite::Destroy();
}

// Tests a rectangle around the thumb's centre, edges included. A music thumb of 20 x 36 at x 500
// is hit from 490 to 510 and from 226 to 262. The rows are at least 56 apart, so two thumbs can't
// be hit at once.
AnimSprite *SettingsScene::ThumbAt(float x, float y) const {
    for (AnimSprite *thumb : {soundThumb, musicThumb, voiceThumb})
        if (std::abs(x - thumb->mX) <= thumb->mWidth / 2 && std::abs(y - thumb->mY) <= thumb->mHeight / 2)
            return thumb;
    return nullptr;
}

// Only button 0 on a thumb starts a drag. From here until OnMouseUp the grabbed slider follows the
// cursor, and its thumb shows cell 2.
void SettingsScene::OnMouseDown(BaseGameObj *, float x, float y, int button, int) {
    if (button != 0) return;
    AnimSprite *thumb = ThumbAt(x, y);
    if (!thumb) return;
    grabbed = thumb == soundThumb ? kSound : thumb == musicThumb ? kMusic : kVoice;
    thumb->SetCell(2);
}

void SettingsScene::OnMouseUp(BaseGameObj *, float, float, int button, int) {
    if (button != 0) return;
    // GetThumb gives null when nothing was grabbed, so a release elsewhere changes no picture.
    if (AnimSprite *thumb = GetThumb(grabbed)) thumb->SetCell(0);
    grabbed = kNone;
}

void SettingsScene::OnMouseMove(BaseGameObj *, float x, float y) {
    // While a thumb is held the hover look is frozen; otherwise the held thumb would lose cell 2
    // as soon as the cursor moved off it.
    if (grabbed != kNone) return;
    const AnimSprite *hit = ThumbAt(x, y);
    for (AnimSprite *thumb : {soundThumb, musicThumb, voiceThumb})
        thumb->SetCell(thumb == hit ? 1 : 0);
}

void SettingsScene::OnMouseLeave(BaseGameObj *) {
    if (grabbed != kNone) return;
    for (AnimSprite *thumb : {soundThumb, musicThumb, voiceThumb})
        thumb->SetCell(0);
}

// Only x counts, so the cursor may leave the row without ending the drag, and beyond the ends the
// thumb stops at the limit.
void SettingsScene::OnMouseDrag(BaseGameObj *, float x, float) {
    if (grabbed == kNone) return;
    x = std::clamp(x, kSliderLeft, kSliderLeft + kSliderLength);
    PlaceThumb(grabbed, x);
    // The fraction is cut off, not rounded: 0.759 of the length gives 75.
    const int value = static_cast<int>((x - kSliderLeft) / kSliderLength * 100);
    QuibApp *app = mScene->GetApp();
    if (!app) return;
    switch (grabbed) {
    case kSound:
        app->SetSfxVolume(value, false);
        // A drag brings many of these calls. The sample starts again only when it isn't playing,
        // so the clicks don't pile up, and the volume is set before it is heard.
        if (!IsSfxPlaying("misc/click")) PlaySfx("misc/click");
        break;
    case kMusic:
        app->SetMusicVolume(value, false);
        break;
    case kVoice:
        if (!IsVoicePlaying()) PlayVoice(L"Res/Sounds/voices/test_sound.ogg");
        // SetVoiceVolume belongs to MirethorneApp and not to QuibApp, hence the cast. With another
        // kind of application the thumb moves but no voice volume is set.
        if (auto *game = dynamic_cast<MirethorneApp *>(app)) game->SetVoiceVolume(value);
        break;
    default:
        break;
    }
}

// The mode is read when the dialog closes, so the hint button is emptied whenever hardcore is the
// mode then, even if it was already set before.
void SettingsScene::OnHardModeClosed() {
    if (HardMode::GetMode() == kGameModeHardcore) {
        // Only a game scene has a hint button (a location's, a mini-game's or a hidden-object scene's);
        // over the main menu there is nothing to empty.
        if (HintPanelBtn *hint = FindHintButton(mScene)) hint->ResetCharge();
    }
    // The dialog lives on for 0.2 seconds, but the pointer is dropped now. The input comes back to
    // this window at 0.3, after the dialog has gone.
    if (difficultyDialog) difficultyDialog->DestroyAfter(0.2);
    difficultyDialog = nullptr;
    mScene->SetInputLayerDelayed(guiLayer, 0.3);
}

void SettingsScene::Close() {
    if (closing) return;
    if (dim) {
        dim->FadeTo(0, 0.25f, 4);
        dim->DestroyAfter(0.3);
    }
    // From here on a second Close does nothing and the button listener ignores presses while the
    // window fades.
    closing = true;
    FadeTo(0, 0.3f, 0);
    for (AnimSprite *thumb : {soundThumb, musicThumb, voiceThumb})
        thumb->FadeTo(0, 0.3f, 0);
    // The dim goes after 0.3 seconds, the window after 0.35, and only then, at 0.4, does the
    // earlier layer get the input. The listener hears of the closing at once, with the window
    // still on screen.
    mScene->SetInputLayerDelayed(savedInputLayer, 0.4);
    DestroyAfter(0.35);
    if (listener) listener->OnSettingsClosed();
}

void SettingsScene::MyButtonListener::OnMouseEnter(BaseGameObj *obj) {
    // The tick boxes are left out because their cell is their state: a hover picture would show as
    // a change of the tick.
    if (obj->mId != kOkTag && obj->mId != kDifficultyTag) return;
    if (auto *sprite = dynamic_cast<Sprite *>(obj)) sprite->SetCell(1);
    PlaySfx("misc/cursor");
}

void SettingsScene::MyButtonListener::OnMouseLeave(BaseGameObj *obj) {
    if (obj->mId != kOkTag && obj->mId != kDifficultyTag) return;
    if (auto *sprite = dynamic_cast<Sprite *>(obj)) sprite->SetCell(0);
    // Leaving a button cancels a press begun on OK, so letting go elsewhere and coming back
    // doesn't close the window.
    pressed = false;
}

// The tick boxes and the difficulty button act on the press itself; OK only notes it here and
// closes on release.
void SettingsScene::MyButtonListener::OnMouseDown(BaseGameObj *obj, float, float, int button, int) {
    if (button != 0 || owner->closing) return;
    QuibScene *scene = owner->mScene;
    QuibApp *app = scene->GetApp();
    switch (obj->mId) {
    case kOkTag:
        if (auto *sprite = dynamic_cast<Sprite *>(obj)) sprite->SetCell(2);
        pressed = true;
        PlaySfx("misc/click");
        break;
    case kDifficultyTag:
        owner->difficultyDialog = new HardMode(scene, owner);
        break;
    case kFullScreenTag:
        if (!app) break;
        // Cell 1 means the game runs in a window, so the click asks for full screen:
        // ApplyScreenMode takes true for windowed, false for full screen. When full screen is
        // forced, the box stays ticked and a notice opens instead.
        if (owner->fullScreenBox->GetCell() == 1) {
            app->ApplyScreenMode(false);
            owner->fullScreenBox->SetCell(0);
        } else if (app->IsFullScreenForced()) {
            new InfoDlg(scene, 3, 1, nullptr, L"SMALL_RESOLUTION_CAPTION", L"SMALL_RESOLUTION_TEXT", L"TT_OK", true);
        } else {
            app->ApplyScreenMode(true);
            owner->fullScreenBox->SetCell(1);
        }
        break;
    case kCursorTag:
        if (!app) break;
        // Cell 1 means the custom cursors are off, so this branch turns them on, shows the scene's
        // own arrow and hides the system's.
        if (owner->cursorBox->GetCell() == 1) {
            app->EnableCustomCursors(true);
            scene->SetCursor(L"ANIM_CURSOR_ARROW", 29, 28, 64, 64);
            app->HideSystemCursor();
            owner->cursorBox->SetCell(0);
        } else {
            app->EnableCustomCursors(false);
            app->UseStandardArrowCursor();
            owner->cursorBox->SetCell(1);
        }
        break;
    default:
        break;
    }
}

void SettingsScene::MyButtonListener::OnMouseUp(BaseGameObj *obj, float, float, int, int) {
    if (obj->mId != kOkTag) return;
    // Close only schedules the destruction, so the button still exists for the change of cell
    // below.
    if (pressed) owner->Close();
    if (auto *sprite = dynamic_cast<Sprite *>(obj)) sprite->SetCell(0);
    pressed = false;
}

} // namespace Mire
