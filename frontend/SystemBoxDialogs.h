// Mire::SystemBoxDialogs: the game's own stand-in for the system's error box. When the system can't show
// a box (no helper program, a display its box can't use), the platform hands the box here, and the game
// shows its caption and text in its own message dialog (Mire::InfoDlg) over the scene the player sees,
// one box at a time, until the player presses its button. The application owns it. Main thread only.
#pragma once

#include "frontend/InfoDlg.h"
#include "objects/ObjHandle.h"
#include "platform/KMiscTools.h"

#include <deque>
#include <string>

namespace Mire {

class MireAppBase;
class QuibScene;

class SystemBoxDialogs : public KMiscTools::MessageBoxFallback, public InfoDlgListener {
public:
    // Takes the platform's boxes that couldn't be shown, until destroyed.
    explicit SystemBoxDialogs(MireAppBase *app);
    ~SystemBoxDialogs();
    SystemBoxDialogs(const SystemBoxDialogs &) = delete;
    SystemBoxDialogs &operator=(const SystemBoxDialogs &) = delete;

    // Keeps the box until it can be shown; a box already waiting is not kept twice.
    void showFallbackMessageBox(const std::string &caption, const std::string &text) override;
    // Once a frame: the first waiting box goes up in the topmost scene. A dialog that went with its scene
    // before its button was pressed goes up again in the next.
    void Update();
    void OnInfoDlgButton(int dialogId) override;

    // The dialog up now, or null.
    InfoDlg *GetDialog() const { return dialog.GetLive(); }
    size_t WaitingCount() const { return waiting.size(); }

private:
    struct Box {
        std::wstring caption, text;
    };
    QuibScene *TopScene() const;

    MireAppBase *app;
    std::deque<Box> waiting; // the first is the one up, once it is
    ObjHandle<InfoDlg> dialog;
    bool building = false;
};

} // namespace Mire
