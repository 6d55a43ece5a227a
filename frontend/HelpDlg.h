// Mire::HelpDlg: the pause menu's help, a message box showing a picture of the game's controls with
// nine short explanations around it and an OK button. It closes as any Mire::InfoDlg does and reports
// nothing. The scene owns it; the opener keeps no pointer. Main thread only.
#pragma once

#include "frontend/InfoDlg.h"

#include <string>

namespace Mire {

class HelpDlg : public InfoDlg {
public:
    static constexpr int kTopics = 9;

    HelpDlg(QuibScene *scene, int guiLayer, const std::wstring &captionKey, const std::wstring &textKey,
            const std::wstring &buttonKey);

    TextML *GetTopic(int index) const { return index >= 0 && index < kTopics ? topics[index] : nullptr; }

private:
    TextML *topics[kTopics] = {};
};

} // namespace Mire
