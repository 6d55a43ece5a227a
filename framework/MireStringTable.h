// Mire::StringTable: the texts of one language, looked up by text identifier ("TT_OK", "BB_...").
// The application creates one table at start-up from the language's strings.xml and keeps it for
// the whole run; every subsystem reads its texts through GetLocalizedString. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Mire {

class StringTable {
public:
    // Loads the file at once, reporting identifiers given twice.
    StringTable(const std::wstring &path, const std::wstring &defaultLanguage);

    // Adds the file's texts; the first text of an identifier stays. False when the file can't be
    // opened (the table is then unchanged).
    bool Load(const std::wstring &path, bool reportDuplicates);

    bool HasString(const std::wstring &id) const { return texts->count(id) != 0; }
    // The text, or null when the identifier is not in the table.
    const std::wstring *Find(const std::wstring &id) const;

    const std::wstring &GetPath() const { return path; }
    // The language given at creation, or the first file's when none was given.
    const std::wstring &GetLanguage() const { return defaultLanguage; }
    // The "lang" of the file loaded last.
    const std::wstring &GetFileLanguage() const { return fileLanguage; }

private:
    friend std::wstring GetLocalizedString(StringTable &table, const std::wstring &id);

    using Texts = std::map<std::wstring, std::wstring>;
    // What a file's texts made of an empty table, kept for the next table that replays the same reading
    // of the file (tests start the game many times in one process).
    struct Built;
    static std::shared_ptr<const Built> lastBuilt;
    // The texts, for a change: shared ones are copied first.
    Texts &Own();
    void Take(const Built &built, bool reportDuplicates);

    // Shared with other tables made from the same reading, and then never changed, until one adds more.
    std::shared_ptr<Texts> texts = std::make_shared<Texts>();
    std::wstring path;
    std::wstring defaultLanguage;
    std::wstring fileLanguage;
    std::set<std::wstring> reportedMissing;
};

// The text of the identifier. A missing one gives an empty text; the log line and the "no string!!!"
// box come once per identifier (a text drawn every frame must not lock the game in boxes nor fill the
// log).
std::wstring GetLocalizedString(StringTable &table, const std::wstring &id);

} // namespace Mire
