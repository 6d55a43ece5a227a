/*
 * Builds the dialog over a dimmed scene, takes a name through a text widget laid on top of it, and
 * passes that name to the profiles window or, without one, to the listener. Return and the OK
 * button both lead to Accept, which either closes the dialog or puts up a notice and waits for
 * OnInfoDlgButton. The text field belongs to the application's widget manager and not to the
 * scene, so Close and the destructor both hand it back through ReleaseEdit.
 */
#include "frontend/UserNameDlg.h"

#include "framework/QuibApp.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidgetManager.h"
#include "frontend/ProfilesWindow.h"
#include "objects/EditFieldBGO.h"
#include "objects/QuibScene.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"

#include <algorithm>

namespace Mire {

UserNameDlg::UserNameDlg(QuibScene *scene, int layer, ProfilesWindow *parent, UserNameDlgListener *reportTo)
    : AnimSprite(scene), guiLayer(layer), parentWindow(parent), listener(reportTo) {
    SetPos(650, 369);
    SetSize(378, 302);

    // Read before SetInputLayer below replaces it; Close gives this layer back.
    savedInputLayer = scene->GetInputLayer();
    dim = new Sprite(scene);
    scene->AddToRender(guiLayer, dim);
    dim->Setup(0, 512, 384, 10240, 7680);
    dim->SetImage(L"IMAGE_FG_BLACK");
    dim->SetAlpha(0);
    dim->FadeTo(128, 1, 5);
    scene->SetInputLayer(guiLayer);

    SetStaticImage(L"IMAGE_options_profileenter");
    SetAlpha(0);
    scene->AddToRender(guiLayer, this);
    FadeTo(255, 0.3f, 0);

    AttachAtScenePoint(this, CreateLoopedVertexAnim(scene, guiLayer, L"Confirm-profile_Gears", 0));

    const Vec2 at = SceneToLocal(641.291f, 311.622f);
    CreateDialogCaption(scene, guiLayer, this, at.x, at.y, L"TT_NEW_PLAYER");
    ok = CreateDialogButton(this, 574, 416, this, kOk, guiLayer, 2, L"TT_OK");
    cancel = CreateDialogButton(this, 707, 416, this, kCancel, guiLayer, 2, L"TT_CANCEL");

    // The field covers its scene rectangle in window pixels.
    edit = new TransparentEdit(this);
    // The rectangle is given by its centre in scene units: the left edge is 639.932 - 70.5 =
    // 569.432 and the top 371.622 - 16.5 = 355.122. Only the size needs the scale: a window twice
    // as wide as the view makes the field 282 pixels wide. Fractions are cut off.
    const float centreX = 639.932f, centreY = 371.622f, width = 141, height = 33;
    const Vec2 corner = scene->ViewToScreen(centreX - width / 2, centreY - height / 2, true);
    const SceneView &view = scene->GetGuiView();
    QuibApp *app = scene->GetApp();
    const float scaleX = app ? app->GetWidth() / view.width : 1;
    const float scaleY = app ? app->GetHeight() / view.height : 1;
    edit->Resize(static_cast<int>(corner.x), static_cast<int>(corner.y), static_cast<int>(width * scaleX),
                 static_cast<int>(height * scaleY));
    edit->maxChars = kMaxNameLength;
    if (ResourceManager *resources = ResourcesOf(scene)) edit->SetFont(resources->GetFont(L"FONT_GEORGIA18").Get());
    edit->SetText(L"", true);
    if (app) {
        app->GetWidgetManager()->AddWidget(edit);
        app->GetWidgetManager()->SetFocus(edit);
    }
    editHost = new TransparentEditBGO(scene, edit);
    scene->AddToRender(guiLayer, editHost);
}

// Plain ranges keep the result independent of the locale: accented letters, spaces and punctuation
// are all refused.
bool UserNameDlg::FilterChar(int, wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool UserNameDlg::FilterText(int, const std::wstring &text) {
    return text != L" ";
}

// Return doesn't come through the buttons, so the lock is tested here too; otherwise Return could
// raise a second notice while the first is up.
void UserNameDlg::OnTextEntered(int, const std::wstring &) {
    if (!closing && !mLocked) Accept();
}

void UserNameDlg::OnButtonClick(BaseGameObj *obj) {
    if (closing || !obj) return;
    if (obj->mId == kOk)
        Accept();
    else if (obj->mId == kCancel && parentWindow)
        Close(); // the first player must be created: without a window there is no way back
}

// An empty name leaves the dialog open without a message. The check for an existing name is made
// only with a profiles window; the listener gets the name as typed.
void UserNameDlg::Accept() {
    const std::wstring name = edit->GetText();
    if (name.empty()) return;
    if (parentWindow) {
        if (parentWindow->NameExists(name)) {
            // Hidden and without the focus, the field can't be edited under the notice.
            // OnInfoDlgButton undoes these steps.
            edit->SetVisible(false);
            if (QuibApp *app = mScene->GetApp()) app->GetWidgetManager()->SetFocus(nullptr);
            FadeTo(0, 0.22f, 0);
            // Above the dialog, but no higher than the last layer that takes the mouse: from the
            // profiles window the dialog is already there, and a notice out of reach would hold the
            // game. The dialog's own buttons rest until the notice is answered.
            mLocked = true;
            // From layer 2 the notice goes to 3; from layer 3 it stays at 3. The pointer isn't
            // kept, as the answer comes back through OnInfoDlgButton.
            new InfoDlg(mScene, std::min(guiLayer + 1, kTopInputLayer), 1, this, L"TT_NEW_PLAYER", L"TT_NAME_EXISTS",
                        L"TT_OK", false);
            return;
        }
        parentWindow->AddUser(name);
    } else if (listener) {
        listener->OnUserNameEntered(name);
    }
    Close();
}

void UserNameDlg::OnInfoDlgButton(int) {
    mLocked = false;
    edit->SetVisible(true);
    if (QuibApp *app = mScene->GetApp()) app->GetWidgetManager()->SetFocus(edit);
    FadeTo(255, 0.22f, 0);
}

// The times are staggered: the fade takes 0.2, the dialog and its dim go at 0.25, and the input
// layer returns last, at 0.3.
void UserNameDlg::Close() {
    closing = true;
    mLocked = true;
    mScene->SetInputLayerDelayed(savedInputLayer, 0.3);
    FadeTo(0, 0.2f, 0);
    DestroyAfter(0.25);
    dim->FadeTo(0, 0.2f, 4);
    dim->DestroyAfter(0.25);
    editHost->Activate();
    editHost = nullptr;
    // The field goes at once, so GetEdit returns null while the dialog is still fading.
    ReleaseEdit();
}

// After a normal Close the pointer is already null and this does nothing.
UserNameDlg::~UserNameDlg() {
    ReleaseEdit();
}

void UserNameDlg::ReleaseEdit() {
    QuibApp *app = mScene ? mScene->GetApp() : nullptr;
    WidgetManager *manager = app ? app->GetWidgetManager() : nullptr;
    // Only a field the manager still holds: at shut-down it may have gone first.
    if (edit && manager &&
        std::find(manager->mWidgets.begin(), manager->mWidgets.end(), edit) != manager->mWidgets.end()) {
        manager->RemoveWidget(edit);
        // Deletion is queued because Return in the field can lead here through OnTextEntered,
        // Accept and Close, while the field's own call is still running.
        app->QueueWidgetDelete(edit);
    }
    edit = nullptr;
}

} // namespace Mire
