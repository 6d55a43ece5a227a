/*
 * Fills the in-memory strategy guide from an XML file and vets the picture names in it.
 * LoadStrategicGuide takes the parser's elements in document order: a start tag opens a chapter or
 * a page, and the text and pictures that follow go to the one opened last. The getters hand out
 * the shared objects it fills, so a reference kept by a caller sees a later load too.
 * GuidePicturePath joins a name to the folder without checking it, so IsGuidePictureName has to
 * come first.
 */
#include "hints/StrategicGuide.h"

#include "platform/KLog.h"
#include "platform/MireString.h"
#include "platform/MireXmlParser.h"

namespace Mire {

// This text passes IsGuidePictureName itself, so a picture without "src" is kept with no log line
// and later looked up in the screens folder under this name.
const wchar_t kGuideWrongFilePath[] = L"wrong file path";

namespace {

// Guide text that goes into the log is cut short: the file is outside input.
std::string ForLog(const std::wstring &text) {
    return NarrowString(text.substr(0, 64));
}

void Ignored(const char *what, const std::wstring &text) {
    KLog::write("LoadStrategicGuide: %s before its container ignored: \"%s\"", what, ForLog(text).c_str());
}

} // namespace

GuideChapter &GetGuideContents() {
    static GuideChapter contents;
    return contents;
}

std::vector<GuideChapter> &GetGuideChapters() {
    static std::vector<GuideChapter> chapters;
    return chapters;
}

bool IsGuidePictureName(const std::wstring &name) {
    // ".." is refused anywhere in the name, so "a..b.png" fails as "../b.png" does, while "b.png"
    // passes.
    if (name.empty() || name == L"." || name.find(L"..") != std::wstring::npos) return false;
    for (wchar_t c : name)
        if (c == L'/' || c == L'\\' || c < 32) return false;
    return true;
}

std::wstring GuidePicturePath(const std::wstring &name) {
    return L"Res/guide/screens/" + name;
}

void LoadStrategicGuide(const std::wstring &path) {
    std::vector<GuideChapter> &chapters = GetGuideChapters();
    GuideChapter &contents = GetGuideContents();
    chapters.clear();
    XMLParser parser;
    if (!parser.OpenFile(path)) return;
    XMLElement element;
    while (parser.NextElement(&element)) {
        // For a text the section ends with the tag around it; for a start tag it is the parent's
        // path and the value is the new tag. So "chapter" at "xml/guide" appends a chapter, and
        // text at "xml/guide/chapter/h2" then names it.
        const std::wstring &at = element.section;
        if (element.type == XMLElement::TYPE_TEXT) {
            if (at == L"xml/toc/h2") {
                // The contents page comes into being with its title, so entries read before the
                // title have nowhere to go and are only logged.
                contents.pages.emplace_back();
                contents.title = element.value;
            } else if (at == L"xml/toc/ul/li") {
                if (contents.pages.empty())
                    Ignored("contents entry", element.value);
                else
                    contents.pages.front().steps.push_back(element.value);
            } else if (at == L"xml/guide/chapter/h2") {
                if (chapters.empty())
                    Ignored("chapter title", element.value);
                else
                    chapters.back().title = element.value;
            } else if (at == L"xml/guide/chapter/page/ul/li") {
                if (chapters.empty() || chapters.back().pages.empty())
                    Ignored("step", element.value);
                else
                    chapters.back().pages.back().steps.push_back(element.value);
            }
        } else if (element.type == XMLElement::TYPE_START) {
            if (at == L"xml/guide" && element.value == L"chapter") {
                chapters.emplace_back();
            } else if (at == L"xml/guide/chapter" && element.value == L"page") {
                if (chapters.empty())
                    Ignored("page", element.value);
                else
                    chapters.back().pages.emplace_back();
            } else if (at == L"xml/guide/chapter/page" && element.value == L"img") {
                GuidePicture picture;
                picture.source = XMLElement::GetAttribute(&element, L"src", kGuideWrongFilePath);
                picture.position = XMLElement::GetAttributeInt(&element, L"position", -1);
                if (!IsGuidePictureName(picture.source)) {
                    // Only the screens folder is ever read: a path here is a missing picture.
                    KLog::write("LoadStrategicGuide: picture \"%s\" is no file name of the screens folder",
                                ForLog(picture.source).c_str());
                    // The refused picture still joins its page, so it keeps its place in the
                    // column of thumbnails.
                    picture.source = kGuideWrongFilePath;
                }
                if (chapters.empty() || chapters.back().pages.empty())
                    Ignored("picture", picture.source);
                else
                    chapters.back().pages.back().pictures.push_back(picture);
            }
        }
    }
}

} // namespace Mire
