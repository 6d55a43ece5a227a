// Mire::SharedXmlReader: reads an XML file's elements as Mire::XMLParser hands them out, through the
// process's XmlShare when one is installed: a file read once to its clean end is kept there, and the
// next reader of the same file replays that reading (the same elements, line numbers and file name)
// instead of reading and decoding the file again. Without a share (the game's default) every reader
// reads its file. Main thread only.
#pragma once

#include "framework/MireFileStamp.h"

#include <memory>
#include <string>
#include <vector>

namespace Mire {

class XMLElement;
class XMLParser;

// One whole reading of a file: its elements in order, the line the reader stood on after each, the
// line at its end.
struct XmlReading {
    std::wstring fileName;
    std::vector<XMLElement> elements;
    std::vector<int> lines;
    int endLine = 0;
};

// Where readings are kept between readers. Find answers only for the same file unchanged since its
// reading was kept.
class XmlShare {
public:
    virtual ~XmlShare() = default;
    virtual std::shared_ptr<const XmlReading> Find(const std::wstring &path) = 0;
    virtual void Keep(const std::wstring &path, std::shared_ptr<const XmlReading> reading) = 0;
};

// The share that keeps each reading by its file's identity on disk, for as long as the file's stamps
// hold.
class StampedXmlShare final : public XmlShare {
public:
    std::shared_ptr<const XmlReading> Find(const std::wstring &path) override { return readings.Find(path); }
    void Keep(const std::wstring &path, std::shared_ptr<const XmlReading> reading) override {
        readings.Keep(path, std::move(reading));
    }

private:
    StampedStore<XmlReading> readings;
};

// The process's share; null (the default) reads every file.
void SetXmlShare(XmlShare *share);
XmlShare *GetXmlShare();

class SharedXmlReader {
public:
    SharedXmlReader();
    ~SharedXmlReader();
    SharedXmlReader(const SharedXmlReader &) = delete;
    SharedXmlReader &operator=(const SharedXmlReader &) = delete;

    // As XMLParser::OpenFile.
    bool OpenFile(const std::wstring &path);
    // The next element (in scratch, or a kept one), null at the clean end of the text or after an error.
    const XMLElement *Next(XMLElement &scratch);
    bool HasFailed() const;
    int GetCurrentLineNum() const;
    std::wstring GetErrorText() const;
    std::wstring GetFileName() const;
    // The kept reading being replayed; null while the file itself is read.
    const std::shared_ptr<const XmlReading> &Replayed() const { return replay; }

private:
    std::unique_ptr<XMLParser> parser;
    std::wstring path;
    std::shared_ptr<const XmlReading> replay; // a kept reading handed out again
    size_t next = 0;
    std::shared_ptr<XmlReading> recording; // the reading of the file, while a share is installed
};

} // namespace Mire
