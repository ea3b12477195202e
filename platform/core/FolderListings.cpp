#include "platform/core/FolderListings.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/CaseTwins.h"

namespace pellora {

namespace {

using Clock = std::chrono::system_clock;  // the clock the file system stamps its times with

// Longer than the tick of the file system's clock (at most 10 ms) with room to spare.
constexpr auto kSettlingTime = std::chrono::milliseconds(50);
// Folders kept at most; beyond, every listing is dropped and taken again as needed.
constexpr std::size_t kMostFolders = 64;

// ASCII only: the C library's tolower follows the desktop's LC_CTYPE, and a Turkish one keeps 'I' apart
// from 'i'.
std::string Lowered(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

Clock::time_point TimeOf(const timespec& t) {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(t.tv_sec) +
                                                                         std::chrono::nanoseconds(t.tv_nsec)));
}

struct Listing {
    timespec modified{};
    Clock::time_point listedAt;
    Clock::time_point checkedAt;  // when the folder was last seen unchanged
    bool settled = false;  // the folder's last change lies well before the listing
    std::unordered_map<std::string, std::vector<std::string>> namesByLowered;  // each sorted
    CaseTwins twins;

    void Add(const std::string& name) {
        std::vector<std::string>& names = namesByLowered[Lowered(name)];
        auto at = std::lower_bound(names.begin(), names.end(), name);
        if (at != names.end() && *at == name) return;
        twins.Note(name, names);
        names.insert(at, name);
    }
    bool Usable(const struct stat& now, Clock::time_point time) const {
        return now.st_mtim.tv_sec == modified.tv_sec && now.st_mtim.tv_nsec == modified.tv_nsec &&
               (settled || time < listedAt + kSettlingTime);
    }
    // `read`: the folder was read just before `time`. A listing that only took in a note of this
    // program's is never settled: what else changed in the folder's last tick it cannot know. Nor is one
    // of a folder stamped in whole seconds, whose clock is coarser than the settling time.
    void Stamp(const struct stat& folder, Clock::time_point time, bool read) {
        modified = folder.st_mtim;
        listedAt = checkedAt = time;
        settled = read && modified.tv_nsec != 0 && TimeOf(modified) + kSettlingTime < time;
    }
};

using FolderKey = std::pair<dev_t, ino_t>;

std::mutex g_mutex;
std::map<FolderKey, Listing> g_listings;

// Reads the names of `folder` into `listing`; false when the folder cannot be read or changed while
// it was read (the names are then still right for this one lookup).
bool ReadFolder(const std::string& folder, const struct stat& before, Listing& listing) {
    const Clock::time_point time = Clock::now();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    while (dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") listing.Add(std::string(name));
    }
    ::closedir(dir);
    listing.Stamp(before, time, true);
    struct stat after {};
    return ::stat(folder.c_str(), &after) == 0 && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
           after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

// The first name in name order that equals `name` ignoring case, passing over those of its case twins.
// `exactMissing`: the disk has no file of the name as asked. A listed one is then no file (a dangling
// link): it is passed over, and makes no twin of the name.
std::optional<std::string> FirstMatch(const Listing& listing, std::string_view name,
                                      bool exactMissing = false) {
    auto it = listing.namesByLowered.find(Lowered(name));
    if (it == listing.namesByLowered.end()) return std::nullopt;
    const bool listedAsAsked = std::binary_search(it->second.begin(), it->second.end(), name);
    const bool twinsCount = !(exactMissing && listedAsAsked);
    for (const std::string& candidate : it->second) {
        if (exactMissing && candidate == name) continue;
        if (!twinsCount || !listing.twins.Separates(name, candidate)) return candidate;
    }
    return std::nullopt;
}

enum class Wanted {
    AnyCase,     // the first name in name order that equals the one asked, case ignored
    ExactFirst,  // the name as asked where it exists, else as AnyCase
    ToCreate,    // as ExactFirst, for a name the caller then creates exclusively
};

std::optional<std::string> LookUp(const std::string& given, std::string_view name, bool& folderThere,
                                  Wanted wanted) {
    const std::string folder = given.empty() ? std::string(".") : given;
    struct stat status {};
    folderThere = ::stat(folder.c_str(), &status) == 0;
    if (!folderThere || !S_ISDIR(status.st_mode)) return std::nullopt;
    const FolderKey key{status.st_dev, status.st_ino};
    std::optional<std::string> listed, listedBesidesAsked;
    bool inUse = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_listings.find(key);
        const Clock::time_point now = Clock::now();
        if (it != g_listings.end() && it->second.Usable(status, now)) {
            it->second.checkedAt = now;
            listed = FirstMatch(it->second, name);
            // A name to create that the listing holds in no case is taken as missing: the exclusive
            // creation that follows finds a file of that name made since.
            if (wanted == Wanted::AnyCase || (wanted == Wanted::ToCreate && !listed)) return listed;
            listedBesidesAsked = FirstMatch(it->second, name, true);
            inUse = true;
        }
    }
    // Only the disk is sure of the name as asked: a listing may miss a change made in the tick of the
    // clock it was taken in (a rename by this program too), and folds only ASCII letters.
    struct stat file {};
    if (wanted != Wanted::AnyCase && ::stat((folder + "/" + std::string(name)).c_str(), &file) == 0)
        return std::string(name);
    if (inUse) return listedBesidesAsked;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_listings.erase(key);
    Listing listing;
    const bool keep = ReadFolder(folder, status, listing);
    std::optional<std::string> found = FirstMatch(listing, name, wanted != Wanted::AnyCase);
    if (keep) {
        if (g_listings.size() >= kMostFolders) g_listings.clear();
        g_listings.emplace(key, std::move(listing));
    }
    return found;
}

}  // namespace

std::optional<std::string> FindNameInFolder(const std::string& given, std::string_view name) {
    bool folderThere = false;
    return FindNameInFolder(given, name, folderThere);
}

std::optional<std::string> FindNameInFolder(const std::string& given, std::string_view name,
                                            bool& folderThere) {
    return LookUp(given, name, folderThere, Wanted::AnyCase);
}

std::optional<std::string> FindNameInFolderExactFirst(const std::string& given, std::string_view name,
                                                      bool& folderThere) {
    return LookUp(given, name, folderThere, Wanted::ExactFirst);
}

std::optional<std::string> FindNameToCreate(const std::string& given, std::string_view name,
                                            bool& folderThere) {
    return LookUp(given, name, folderThere, Wanted::ToCreate);
}

void NoteFileCreated(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0                ? std::string("/")
                                                           : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat status {};
    if (name.empty() || ::stat(folder.c_str(), &status) != 0) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_listings.find(FolderKey{status.st_dev, status.st_ino});
    if (it == g_listings.end()) return;
    // Only a listing checked just before the file was made may take it in: another change made since
    // an older check would go unseen.
    const Clock::time_point now = Clock::now();
    if (now >= it->second.checkedAt + kSettlingTime) {
        g_listings.erase(it);
        return;
    }
    it->second.Add(name);
    it->second.Stamp(status, now, false);
}

void ForgetFolderListings() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_listings.clear();
}

}  // namespace pellora
