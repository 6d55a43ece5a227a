#include "host/HostPathResolver.h"

#include <dirent.h>
#include <limits.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace Host {

namespace {

std::string FoldCase(const std::string &name) {
    std::string folded = name;
    for (char &c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

struct Listing {
    std::unordered_map<std::string, std::string> byFolded; // folded name -> name to use
    std::unordered_map<std::string, bool> exact;           // every name as stored
    timespec changed{};                                     // the folder's time of change when listed
    // The folder had not changed for a while when it was listed: any later change gives it a newer
    // time of change, so an unchanged time means the listing still holds. A folder listed right
    // after a change can't say so (file times are coarse): it is listed again on every miss.
    bool settled = false;
};

// Built on first use and never destroyed: paths are resolved during static initialisation and
// destruction too.
struct Cache {
    std::mutex lock;
    std::map<std::string, Listing> listings; // keyed by absolute folder path
    // Paths whose every component matched, as the listings above resolve them, keyed by the folder they
    // were asked from and the path as asked. They hold while no listing is read again or dropped: a
    // resolution that matched everything does nothing but look names up in listings.
    std::unordered_map<std::string, std::string> resolved;
};

Cache &TheCache() {
    static Cache *cache = new Cache();
    return *cache;
}

constexpr size_t kMostResolved = size_t(1) << 16;

bool SameTime(const timespec &a, const timespec &b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool ReadListing(const std::string &folder, Listing &listing) {
    listing = Listing();
    DIR *dir = ::opendir(folder.c_str());
    if (!dir) return false;
    struct stat st {};
    timespec now{};
    if (::fstat(::dirfd(dir), &st) == 0 && ::clock_gettime(CLOCK_REALTIME, &now) == 0) {
        listing.changed = st.st_mtim;
        listing.settled = st.st_mtim.tv_sec + 2 < now.tv_sec;
    }
    while (const dirent *e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        listing.exact[name] = true;
        const std::string folded = FoldCase(name);
        auto found = listing.byFolded.find(folded);
        if (found == listing.byFolded.end() || name < found->second) listing.byFolded[folded] = name;
    }
    ::closedir(dir);
    return true;
}

// The entry of folder that matches name, or empty. Caller holds the cache's lock.
std::string MatchEntry(const std::string &folder, const std::string &name) {
    std::map<std::string, Listing> &listings = TheCache().listings;
    auto cached = listings.find(folder);
    bool fresh = false;
    if (cached == listings.end()) {
        Listing listing;
        if (!ReadListing(folder, listing)) return {};
        cached = listings.emplace(folder, std::move(listing)).first;
        fresh = true;
    }
    for (;;) {
        const Listing &listing = cached->second;
        if (listing.exact.count(name)) return name;
        auto found = listing.byFolded.find(FoldCase(name));
        if (found != listing.byFolded.end()) return found->second;
        if (fresh) return {};
        // The folder may have changed since it was listed: look once more, unless its time of change
        // says it hasn't (probing for files that don't exist is common and folders can be large).
        struct stat st {};
        if (listing.settled && ::stat(folder.c_str(), &st) == 0 && SameTime(st.st_mtim, listing.changed))
            return {};
        fresh = true;
        TheCache().resolved.clear();
        if (!ReadListing(folder, cached->second)) {
            listings.erase(cached);
            return {};
        }
    }
}

std::string CurrentFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

} // namespace

std::string ResolvePath(const std::string &path) {
    std::string normal = path;
    for (char &c : normal)
        if (c == '\\') c = '/';
    struct stat st {};
    if (normal.empty() || ::stat(normal.c_str(), &st) == 0) return normal;

    const bool absolute = normal[0] == '/';
    const std::string base = absolute ? std::string() : CurrentFolder();
    if (!absolute && base.empty()) return normal;
    const auto join = [](const std::string &a, const std::string &b) {
        if (a.empty()) return b;
        return a.back() == '/' ? a + b : a + "/" + b;
    };

    Cache &cache = TheCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    std::string key = absolute ? normal : base + '\n' + normal;
    if (auto known = cache.resolved.find(key); known != cache.resolved.end()) return known->second;
    std::vector<std::string> parts;
    for (size_t start = 0; start <= normal.size();) {
        size_t end = normal.find('/', start);
        if (end == std::string::npos) end = normal.size();
        parts.push_back(normal.substr(start, end - start));
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    bool matching = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string part = parts[i];
        if (part.empty()) {
            // Doubled separators collapse; a trailing separator stays.
            if (i + 1 == parts.size() && !result.empty() && result.back() != '/') result += '/';
            continue;
        }
        if (matching && part != "." && part != "..") {
            const std::string folder = absolute ? result : (result.empty() ? base : join(base, result));
            const std::string entry = MatchEntry(folder, part);
            if (entry.empty()) {
                matching = false;
            } else {
                part = entry;
            }
        }
        result = join(result, part);
    }
    if (matching) {
        if (cache.resolved.size() >= kMostResolved) cache.resolved.clear();
        cache.resolved.emplace(std::move(key), result);
    }
    return result;
}

void ForgetCachedListings() {
    std::lock_guard<std::mutex> guard(TheCache().lock);
    TheCache().listings.clear();
    TheCache().resolved.clear();
}

} // namespace Host
