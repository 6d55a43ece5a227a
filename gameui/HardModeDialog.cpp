/*
 * Builds the mode dialog and turns presses into a stored mode. The check boxes themselves hold the
 * pending choice: a row press moves the tick, and OK reads it back through GetTickedMode, stores
 * it, fades the dialog out and then calls the listener. The constructor ticks the stored mode
 * through the same row handler that presses use. The game variable stays unchanged until OK.
 */
#include "gameui/ButtonWithText.h"
#include "gameui/HardMode.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"

namespace Mire {

namespace {

constexpr int kLayer = 3;

struct ModeRow {
    float left, top, right, bottom;
    float boxX, boxY;
    const wchar_t *titleKey;
    float titleY;
    const wchar_t *textKey;
    float textY;
};

// The index is the mode value, so the order must match GameMode. The numbers are scene points,
// which the constructor converts to the dialog's local space or attaches at their place.
constexpr ModeRow kRows[3] = {
    {410, 238, 865, 302, 839, 277, L"GAME_MODE_CASUAL_CAPTION", 245, L"GAME_MODE_CASUAL_TEXT", 257},
    {410, 315, 865, 390, 839, 352, L"GAME_MODE_ADVANCED_CAPTION", 324, L"GAME_MODE_ADVANCED_TEXT", 337},
    {410, 400, 865, 470, 839, 430, L"GAME_MODE_HARDCORE_CAPTION", 403, L"GAME_MODE_HARDCORE_TEXT", 415},
};

} // namespace

HardMode::HardMode(QuibScene *scene, HardModeListener *reportTo) : AnimSprite(scene), listener(reportTo) {
    scene->SetInputLayer(kLayer);
    SetStaticImage(L"IMAGE_difficultylevel_difficulty-back_f");
    SetPos(639, 304);
    SetSize(634, 564);
    scene->AddToRender(kLayer, this);

    okButton = CreateDialogButton(this, 639, 499, &okListener, 0, kLayer, 2, L"TT_OK");

    for (int mode = 0; mode < 3; ++mode) {
        const ModeRow &row = kRows[mode];
        auto *area = new BaseGameObj(scene);
        scene->AddToRender(kLayer, area);
        SetObjRect(area, row.left, row.top, row.right, row.bottom);
        area->SetMouseListener(&rowListener);
        area->SetMouseEnabled(true);
        AttachAtScenePoint(this, area);
        // The row listener is shared by the three areas and finds the pressed one by comparing it
        // with this array, so each area must be stored here.
        rows[mode] = area;
    }
    for (int mode = 0; mode < 3; ++mode) {
        auto *box = new AnimSprite(scene);
        scene->AddToRender(kLayer, box);
        box->SetStaticImage(L"IMAGE_options_checkbutton");
        box->SetSize(48, 50);
        box->SetPos(kRows[mode].boxX, kRows[mode].boxY);
        box->SetCell(0);
        AttachAtScenePoint(this, box);
        boxes[mode] = box;
    }

    Vec2 at = SceneToLocal(640, 210);
    CreateDialogCaption(scene, kLayer, this, at.x, at.y, L"GAME_MODE_CAPTION");
    for (const ModeRow &row : kRows) {
        at = SceneToLocal(640, row.titleY);
        CreateDialogCaption(scene, kLayer, this, at.x, at.y, row.titleKey);
    }
    for (const ModeRow &row : kRows) {
        auto *text = new TextML(scene);
        scene->AddToRender(kLayer, text);
        text->SetFont(L"FONT_MinionCyrillic14Bold", 14);
        text->mAlignment = 0;
        text->SetSize(400, 5);
        text->SetPos(610, row.textY);
        text->mInheritAlphaOnly = true;
        text->SetTextKey(row.textKey);
        AttachAtScenePoint(this, text);
    }

    AttachAtScenePoint(this, CreateLoopedVertexAnim(scene, kLayer, L"HardMode_GEARS", 20));

    SetAlpha(0);
    FadeTo(255, 0.2f, 0);

    const int mode = GetMode();
    // This stands in for a left press on the stored row, so the rows and boxes must exist by now.
    // The range check keeps a stray stored value from indexing outside the array.
    if (mode >= 0 && mode < 3) rowListener.OnMouseDown(rows[mode], rows[mode]->mX, rows[mode]->mY, 0, 1);
}

int HardMode::GetTickedMode() const {
    // Cell 0 of the check box picture means ticked and cell 1 means empty.
    if (boxes[kGameModeAdvanced]->GetCell() == 0) return kGameModeAdvanced;
    if (boxes[kGameModeHardcore]->GetCell() == 0) return kGameModeHardcore;
    return kGameModeCasual;
}

void HardMode::ModeButtonListener::OnMouseDown(BaseGameObj *obj, float, float, int button, int) {
    if (button != 0) return;
    // Clearing every box first leaves one tick at the end. Pressing rows[2] gives the cells 1, 1,
    // 0, from which GetTickedMode returns 2.
    for (AnimSprite *box : owner->boxes)
        box->SetCell(1);
    for (int mode = 0; mode < 3; ++mode)
        if (owner->rows[mode] == obj) owner->boxes[mode]->SetCell(0);
}

void HardMode::MyButtonListener::OnMouseEnter(BaseGameObj *obj) {
    if (auto *sprite = dynamic_cast<Sprite *>(obj)) sprite->SetCell(1);
}

void HardMode::MyButtonListener::OnMouseLeave(BaseGameObj *obj) {
    if (auto *sprite = dynamic_cast<Sprite *>(obj)) sprite->SetCell(0);
}

void HardMode::MyButtonListener::OnMouseDown(BaseGameObj *obj, float, float, int button, int clickCount) {
    // The listener's answer starts a game or a video: only the first single left press counts, so a
    // double click cannot report twice.
    if (button != 0 || clickCount != 1 || owner->committed) return;
    // Set before the listener is called, so a press that arrives during the fade or from within
    // that call is ignored.
    owner->committed = true;
    if (auto *sprite = dynamic_cast<Sprite *>(obj)) sprite->SetCell(2);
    SetMode(owner->GetTickedMode());
    owner->FadeTo(0, 0.2f, 0);
    if (owner->listener) owner->listener->OnHardModeClosed();
}

} // namespace Mire
