// Mire::FileStamp and Mire::StampedStore: what tells one file on disk from another (its device and
// inode) and a file from itself written again (its size and the times it was written and changed).
// Results made from files (a reading of an XML file, the records of a parsed manifest) are kept by the
// file they came from and handed out again only while that file, and every other file the result was
// made from, still has the stamps it had then. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mire {

struct FileStamp {
    bool exists = false; // a regular file or a folder is there
    bool folder = false;
    std::pair<uint64_t, uint64_t> key{};
    std::array<int64_t, 3> stamp{};
    bool operator==(const FileStamp &) const = default;
};

// Stamps files (and folders) by the names the game gives them: the name as given, or else the name on
// disk the host's resolver finds for it (and keeps).
class FileStamper {
public:
    static FileStamp Stamp(const std::wstring &path);
};

// Values kept by the file they were made from, with the stamps of the other files they were read from
// (a file that was missing then must still be missing).
template <class T> class StampedStore {
public:
    std::shared_ptr<const T> Find(const std::wstring &path) {
        const FileStamp file = FileStamper::Stamp(path);
        const auto kept = file.exists ? values.find(file.key) : values.end();
        if (kept == values.end() || kept->second.file != file) return nullptr;
        for (const auto &other : kept->second.alsoRead)
            if (FileStamper::Stamp(other.first) != other.second) return nullptr;
        return kept->second.value;
    }
    void Keep(const std::wstring &path, std::shared_ptr<const T> value,
              const std::vector<std::wstring> &alsoRead = {}) {
        Entry entry{FileStamper::Stamp(path), {}, std::move(value)};
        if (!entry.file.exists) return;
        for (const std::wstring &other : alsoRead)
            entry.alsoRead.emplace_back(other, FileStamper::Stamp(other));
        values[entry.file.key] = std::move(entry);
    }

private:
    struct Entry {
        FileStamp file;
        std::vector<std::pair<std::wstring, FileStamp>> alsoRead;
        std::shared_ptr<const T> value;
    };
    std::map<std::pair<uint64_t, uint64_t>, Entry> values;
};

} // namespace Mire
