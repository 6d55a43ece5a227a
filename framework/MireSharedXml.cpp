/*
 * Serves the elements of an XML file either from a reading kept in the installed share or from the
 * parser, recording as it parses. OpenFile settles which way is used, and Next and the getters
 * follow that choice until the next OpenFile. A recording reaches the share only when Next is
 * called until it returns null without a parser fault, so a caller that stops early leaves nothing
 * behind.
 */
#include "framework/MireSharedXml.h"

#include "platform/MireXmlParser.h"

namespace Mire {

namespace {

XmlShare *gShare = nullptr;

} // namespace

void SetXmlShare(XmlShare *share) {
    gShare = share;
}

XmlShare *GetXmlShare() {
    return gShare;
}

SharedXmlReader::SharedXmlReader() : parser(std::make_unique<XMLParser>()) {}

SharedXmlReader::~SharedXmlReader() = default;

bool SharedXmlReader::OpenFile(const std::wstring &filePath) {
    path = filePath;
    replay.reset();
    recording.reset();
    next = 0;
    if (gShare) {
        replay = gShare->Find(path);
        if (replay) return true;
    }
    if (!parser->OpenFile(path)) return false;
    if (gShare) {
        recording = std::make_shared<XmlReading>();
        recording->fileName = parser->GetFileName();
    }
    return true;
}

const XMLElement *SharedXmlReader::Next(XMLElement &scratch) {
    if (replay) {
        if (next >= replay->elements.size()) {
            next = replay->elements.size() + 1; // past the end: the reader stands on the last line
            return nullptr;
        }
        return &replay->elements[next++];
    }
    if (!parser->NextElement(&scratch)) {
        // Read whole without a fault: the next reader of the file may replay it.
        if (recording && !parser->HasFailed() && gShare) {
            recording->endLine = parser->GetCurrentLineNum();
            gShare->Keep(path, std::move(recording));
        }
        recording.reset();
        return nullptr;
    }
    if (recording) {
        // Copied, because the caller may pass the same scratch for the next element.
        recording->elements.push_back(scratch);
        recording->lines.push_back(parser->GetCurrentLineNum());
    }
    return &scratch;
}

bool SharedXmlReader::HasFailed() const {
    return !replay && parser->HasFailed();
}

int SharedXmlReader::GetCurrentLineNum() const {
    if (!replay) return parser->GetCurrentLineNum();
    // next counts the elements handed out. With 3 elements, next 3 gives lines[2], and next 4,
    // which Next sets at the end, gives endLine.
    return next == 0 ? 1 : next <= replay->lines.size() ? replay->lines[next - 1] : replay->endLine;
}

std::wstring SharedXmlReader::GetErrorText() const {
    return replay ? std::wstring() : parser->GetErrorText();
}

std::wstring SharedXmlReader::GetFileName() const {
    return replay ? replay->fileName : parser->GetFileName();
}

} // namespace Mire
