#include "frontend/SystemBoxDialogs.h"

#include "framework/MireAppBase.h"
#include "framework/MireWidgetManager.h"
#include "host/HostUtf8.h"
#include "objects/QuibScene.h"

#include <algorithm>

namespace Mire {

namespace {

// Above the scene's own dialogs.
constexpr int kDialogLayer = 3;
// Boxes beyond these are in the log and on standard error only: a fault raising new texts every frame
// must not fill the memory.
constexpr size_t kMostWaiting = 16;

} // namespace

SystemBoxDialogs::SystemBoxDialogs(MireAppBase *owner) : app(owner) {
    KMiscTools::setMessageBoxFallback(this);
}

SystemBoxDialogs::~SystemBoxDialogs() {
    if (KMiscTools::messageBoxFallback() == this) KMiscTools::setMessageBoxFallback(nullptr);
}

void SystemBoxDialogs::showFallbackMessageBox(const std::string &caption, const std::string &text) {
    // A box raised while the dialog itself is built (a picture or font it lacks) would build another.
    if (building || waiting.size() >= kMostWaiting) return;
    Box box{Host::Utf8ToWide(caption), Host::Utf8ToWide(text)};
    const auto same = [&](const Box &other) {
        return other.caption == box.caption && other.text == box.text;
    };
    if (std::none_of(waiting.begin(), waiting.end(), same)) waiting.push_back(std::move(box));
}

QuibScene *SystemBoxDialogs::TopScene() const {
    WidgetManager *manager = app ? app->GetWidgetManager() : nullptr;
    if (!manager || app->IsStartPending()) return nullptr;
    const std::list<Widget *> &widgets = manager->GetChildren();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (auto *scene = dynamic_cast<QuibScene *>(*it);
            scene && !scene->mClosing && scene->GetDefaultFont())
            return scene;
    return nullptr;
}

void SystemBoxDialogs::Update() {
    if (waiting.empty() || dialog.GetLive()) return;
    QuibScene *scene = TopScene();
    if (!scene) return;
    building = true;
    dialog = InfoDlg::WithTexts(scene, kDialogLayer, 0, this, waiting.front().caption, waiting.front().text,
                                L"TT_OK");
    building = false;
}

void SystemBoxDialogs::OnInfoDlgButton(int) {
    if (!waiting.empty()) waiting.pop_front();
}

} // namespace Mire
