/*
 * Reports a job's progress by writing texts to the window title. Start sets the heading, Step
 * formats a line for each item, and Finish or the destructor writes the closing text.
 */
#include "objects/VertexAnimTitleProgress.h"

#include "framework/MireAppBase.h"
#include "platform/KWindow.h"
#include "platform/MireString.h"

namespace Mire {

TitleProgress::~TitleProgress() {
    // An object that was never started has done set, so it leaves the title alone.
    if (!done) Finish();
}

void TitleProgress::Show(const std::string &text) {
    if (gApp && gApp->GetWindow()) gApp->GetWindow()->setTitle(text.c_str());
}

void TitleProgress::Start(const std::string &newTitle) {
    title = newTitle;
    done = false;
    Show(title + " starting...");
    if (gApp && !gApp->IsWindowed()) gApp->ApplyScreenMode(true);
}

std::string TitleProgress::StepText(const std::string &title, const std::string &item, int index, int count) {
    // Truncated, not rounded: index 3 of 8 gives 37.5 and shows 37%. A zero count shows 0%.
    const double share = count != 0 ? static_cast<double>(index) / static_cast<double>(count) * 100.0 : 0.0;
    return FormatString("%s %d%% (%d/%d) %s", title.c_str(), static_cast<int>(share), index, count,
                        item.c_str());
}

void TitleProgress::Step(const std::string &item, int index, int count) {
    Show(StepText(title, item, index, count));
}

void TitleProgress::Finish() {
    done = true;
    Show(title + " complete!");
}

} // namespace Mire
