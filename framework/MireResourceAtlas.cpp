#include "framework/MireResourceAtlas.h"

#include "framework/BTLParser.h"
#include "framework/TinyXmlNesting.h"
#include "host/HostFiles.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"
#include "platform/MireXmlParser.h"

#include <tinyxml.h>

namespace Mire {

bool gBinaryAtlases = false;

std::wstring AtlasBinaryPath(const std::wstring &atlasPath) {
    const size_t dot = atlasPath.rfind(L'.');
    return (dot == std::wstring::npos ? atlasPath : atlasPath.substr(0, dot)) + L".btl";
}

} // namespace Mire

namespace {

void Box(const wchar_t *caption, const std::wstring &text) {
    KMiscTools::showMessageBoxW(caption, text.c_str());
}

// A cell may carry a hit polygon or a collision mask, not both; both are kept, the designer is told.
void CheckPolygon(const Mire::AtlasCell &cell, const std::wstring &file) {
    if (!cell.polygon.empty() && !cell.maskPath.empty())
        Box(L"AtlasParser::Error",
            L"colizion poly and colizion image same time using [file=" + file + L" :: Id=" + cell.id + L"]");
}

// "a b": both halves as numbers (',' may be the decimal point); a half that is no number gives 0.
// Without a space both stay as they were.
void ReadPair(const char *value, float &first, float &second) {
    if (!value) return;
    const std::wstring text = Mire::WidenString(value);
    const size_t space = text.find(L' ');
    if (space == std::wstring::npos) return;
    if (!Mire::ParseFloat(text.substr(0, space), first)) first = 0;
    if (!Mire::ParseFloat(text.substr(space + 1), second)) second = 0;
}

std::wstring Attribute(const TiXmlElement *element, const char *name, const wchar_t *defaultValue) {
    const char *value = element->Attribute(name);
    return value ? Mire::WidenString(value) : std::wstring(defaultValue);
}

bool ParseBinary(const std::wstring &atlasPath, std::vector<Mire::AtlasCell> &cells) {
    const std::wstring path = Mire::AtlasBinaryPath(atlasPath);
    const std::wstring shown = path.substr(0, path.size() - 4);
    BTLParser reader;
    if (!reader.OpenFile(Mire::NarrowString(path).c_str())) {
        Box(L"Err", L"Can't open atlas " + shown);
        return false;
    }
    reader.ParseFile();
    const int count = reader.GetNodesCount();
    for (int node = 0; node < count; ++node) {
        Mire::AtlasCell cell;
        cell.id = Mire::WidenString(reader.GetAtributeS(node, 0, "UNKNOWN_ID"));
        const Mire::Vec2 pos = reader.GetAtributeSV2(node, 1, Mire::Vec2{0, 0});
        const Mire::Vec2 size = reader.GetAtributeSV2(node, 2, Mire::Vec2{10, 10});
        cell.left = pos.x;
        cell.top = pos.y;
        cell.width = size.x;
        cell.height = size.y;
        cell.maskPath = Mire::WidenString(reader.GetAtributeS(node, 3, ""));
        cell.polygon = Mire::WidenString(reader.GetAtributeS(node, 4, ""));
        CheckPolygon(cell, shown);
        cells.push_back(std::move(cell));
    }
    return true;
}

bool ParseXml(const std::wstring &atlasPath, std::vector<Mire::AtlasCell> &cells) {
    std::vector<uint8_t> bytes;
    if (!Host::ReadWholeFile(Mire::NarrowString(atlasPath), bytes)) {
        Box(L"Err", L"Can't open atlas " + atlasPath);
        return false;
    }
    // Read through the host so that the path resolves like every other data file's. The zero bytes
    // after the text keep TinyXML within it where a UTF-8 lead byte ends the text.
    std::string text(bytes.begin(), bytes.end());
    text.append(4, '\0');
    // TinyXML reads nested elements by recursion: a text nesting deeper than any XML file of the game
    // is damaged, and yields no cells as one that doesn't parse, before it can overflow the stack.
    if (Mire::TinyXmlDepth(text, Mire::XMLParser::kMostDepth) > Mire::XMLParser::kMostDepth) {
        KLog::write(
            "AtlasParser : ERROR : elements nested deeper than %d levels in '%s'; the file is damaged.",
            Mire::XMLParser::kMostDepth, Mire::NarrowString(atlasPath).c_str());
        return true;
    }
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.Error()) return true;
    const TiXmlElement *atlas = document.FirstChildElement("Atlas");
    if (!atlas) return true;
    for (const TiXmlElement *e = atlas->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (e->ValueStr() != "Cell") continue;
        Mire::AtlasCell cell;
        cell.id = Attribute(e, "id", L"UNKNOWN_ID");
        ReadPair(e->Attribute("leftTopPos"), cell.left, cell.top);
        ReadPair(e->Attribute("size"), cell.width, cell.height);
        cell.polygon = Attribute(e, "poly", L"");
        cell.maskPath = Attribute(e, "colisionImage", L"");
        CheckPolygon(cell, atlasPath);
        cells.push_back(std::move(cell));
    }
    return true;
}

} // namespace

bool AtlasParser(const std::wstring &atlasPath, std::vector<Mire::AtlasCell> &cells, bool binary) {
    return binary ? ParseBinary(atlasPath, cells) : ParseXml(atlasPath, cells);
}
