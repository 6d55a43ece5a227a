#include "framework/MireStringTable.h"

#include "framework/MireSharedXml.h"

#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"
#include "platform/MireXmlParser.h"

namespace Mire {

StringTable::StringTable(const std::wstring &tablePath, const std::wstring &language)
    : path(tablePath), defaultLanguage(language) {
    Load(tablePath, true);
}

bool StringTable::Load(const std::wstring &filePath, bool reportDuplicates) {
    SharedXmlReader reader;
    if (!reader.OpenFile(filePath)) return false;
    XMLElement scratch;
    std::wstring currentId;
    while (const XMLElement *read = reader.Next(scratch)) {
        const XMLElement &element = *read;
        if (element.type == XMLElement::TYPE_START) {
            if (element.section.empty() && element.value == L"Stringlist") {
                fileLanguage = XMLElement::GetAttribute(&element, L"lang");
                if (defaultLanguage.empty()) defaultLanguage = fileLanguage;
            } else if (element.section == L"Stringlist" && element.value == L"Text") {
                currentId = XMLElement::GetAttribute(&element, L"id");
            }
        } else if (element.type == XMLElement::TYPE_TEXT && element.section == L"Stringlist/Text") {
            if (texts.emplace(currentId, element.value).second || !reportDuplicates) continue;
            KMiscTools::showMessageBoxW(L"String Manager Error", (L"string doubling:" + currentId).c_str());
        }
    }
    return true;
}

const std::wstring *StringTable::Find(const std::wstring &id) const {
    const auto it = texts.find(id);
    return it == texts.end() ? nullptr : &it->second;
}

std::wstring GetLocalizedString(StringTable &table, const std::wstring &id) {
    if (const std::wstring *text = table.Find(id)) return *text;
    // A text asked for every frame would fill the log: each missing identifier is told once.
    if (table.reportedMissing.insert(id).second) {
        const std::string narrow = NarrowString(id);
        KLog::write("Mire::GetLocalizedString :Error: no string for \"%s\".", narrow.c_str());
        KMiscTools::showMessageBox(narrow.c_str(), "no string!!!");
    }
    return std::wstring();
}

} // namespace Mire
