// Mire::TitleProgress: shows the progress of a long start-up job (the vertex-animation compile) in the
// title bar of the application's window, switching a full-screen application to a window first so the
// title can be seen. Lives on the stack of the job; main thread only.
#pragma once

#include <string>

namespace Mire {

class TitleProgress {
public:
    TitleProgress() = default;
    ~TitleProgress(); // Finish, unless finished
    TitleProgress(const TitleProgress &) = delete;
    TitleProgress &operator=(const TitleProgress &) = delete;

    void Start(const std::string &title);
    // Shown before the item of that index is worked on: "<title> <pct>% (<index>/<count>) <item>".
    void Step(const std::string &item, int index, int count);
    void Finish();

    // The text a step shows, for the title bar and for tests.
    static std::string StepText(const std::string &title, const std::string &item, int index, int count);

private:
    void Show(const std::string &text);

    std::string title;
    bool done = true;
};

} // namespace Mire
