/*
 * Fills a map of texts by identifier from an XML file and answers lookups from it. Load pulls the
 * elements through a SharedXmlReader; when the reader replays a reading that an earlier table
 * already turned into a map, an empty table takes that map over instead of building its own. Maps
 * shared in this way go through Own before a change. GetLocalizedString reports a missing
 * identifier once per table.
 */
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

struct StringTable::Built {
    // Weak, so a stored result doesn't keep the reading alive. Once the reading is gone, lock()
    // gives null, which can't equal the non-null reading being replayed.
    std::weak_ptr<const XmlReading> reading;
    std::shared_ptr<Texts> texts;
    std::wstring language;
    std::vector<std::wstring> doubled; // identifiers given twice, in order
};

std::shared_ptr<const StringTable::Built> StringTable::lastBuilt;

StringTable::Texts &StringTable::Own() {
    // A count above one means that another table or lastBuilt holds the same map, so the change
    // goes into a copy.
    if (texts.use_count() != 1) texts = std::make_shared<Texts>(*texts);
    return *texts;
}

void StringTable::Take(const Built &built, bool reportDuplicates) {
    texts = built.texts;
    fileLanguage = built.language;
    if (defaultLanguage.empty()) defaultLanguage = fileLanguage;
    if (!reportDuplicates) return;
    for (const std::wstring &id : built.doubled)
        KMiscTools::showMessageBoxW(L"String Manager Error", (L"string doubling:" + id).c_str());
}

bool StringTable::Load(const std::wstring &filePath, bool reportDuplicates) {
    SharedXmlReader reader;
    if (!reader.OpenFile(filePath)) return false;
    const std::shared_ptr<const XmlReading> &replayed = reader.Replayed();
    // Noted before any text is added: only a map built from this file alone can stand for the file
    // in another empty table.
    const bool fresh = texts->empty();
    if (fresh && replayed && lastBuilt && lastBuilt->reading.lock() == replayed) {
        Take(*lastBuilt, reportDuplicates);
        return true;
    }
    Texts &into = Own();
    std::vector<std::wstring> doubled;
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
            // emplace keeps the first text: a second "TT_OK" leaves the map as it is and is noted
            // as doubled.
            if (into.emplace(currentId, element.value).second) continue;
            doubled.push_back(currentId);
            if (reportDuplicates)
                KMiscTools::showMessageBoxW(L"String Manager Error",
                                            (L"string doubling:" + currentId).c_str());
        }
    }
    // With a share and an unchanged file, the first table parses, the second replays and stores
    // its map here, and the third takes that map. From here lastBuilt shares texts, so a later
    // Load copies them first.
    if (fresh && replayed)
        lastBuilt = std::make_shared<const Built>(Built{replayed, texts, fileLanguage, std::move(doubled)});
    return true;
}

const std::wstring *StringTable::Find(const std::wstring &id) const {
    const auto it = texts->find(id);
    return it == texts->end() ? nullptr : &it->second;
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
