// The strategy guide's data: the contents and the chapters read from "Res/guide/guide.xml" by
// Mire::LoadStrategicGuide at start-up, kept for the whole run and read by Mire::StrategicGuideMenu.
// The screenshots are loaded only when a page shows them. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace Mire {

struct GuidePicture {
    // A plain file name inside "Res/guide/screens/".
    std::wstring source;
    // Kept with the picture; the layout doesn't use it.
    int position = -1;
};

struct GuidePage {
    std::vector<GuidePicture> pictures;
    std::vector<std::wstring> steps;
};

struct GuideChapter {
    std::wstring title;
    std::vector<GuidePage> pages;
};

// The contents: its title, and the chapter names as the steps of its first page.
GuideChapter &GetGuideContents();
std::vector<GuideChapter> &GetGuideChapters();

// Empties the chapters, then reads the file. A missing file leaves the guide without chapters; a
// reader error keeps what was read before it.
void LoadStrategicGuide(const std::wstring &path);

// The source a picture gets when its "src" is missing or refused.
extern const wchar_t kGuideWrongFilePath[];
// A name the screens folder may be asked for: a plain file name, never a path.
bool IsGuidePictureName(const std::wstring &name);
// "Res/guide/screens/<name>".
std::wstring GuidePicturePath(const std::wstring &name);

} // namespace Mire
