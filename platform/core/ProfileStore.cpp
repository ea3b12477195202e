/*
 * Keeps profile settings in memory as strings under a combined section and key, and holds the
 * process-wide store. Integers are written as decimal text and parsed when read, and binary values
 * share the same map as raw bytes. Each store guards its map with its own mutex, while a separate
 * global mutex guards which store is current.
 */
#include "platform/core/ProfileStore.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace pellora {

namespace {
// The newline keeps pairs apart: sections "ab" and "a" with keys "c" and "bc" would otherwise both
// give "abc".
std::string Slot(const std::string& section, const std::string& key) {
    return section + '\n' + key;
}
}  // namespace

int MemoryProfileStore::GetInt(const std::string& section, const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(Slot(section, key));
    if (it == values_.end()) return defaultValue;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    // Text without leading digits, such as "abc", and values outside int, such as 3000000000, give
    // the default. Trailing text is ignored, so "12px" reads as 12.
    if (end == it->second.c_str() || errno != 0 || v < INT_MIN || v > INT_MAX) return defaultValue;
    return static_cast<int>(v);
}

bool MemoryProfileStore::WriteInt(const std::string& section, const std::string& key, int value) {
    // Takes no lock here, since WriteString locks the same non-recursive mutex.
    return WriteString(section, key, std::to_string(value));
}

std::string MemoryProfileStore::GetString(const std::string& section, const std::string& key,
                                          const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(Slot(section, key));
    return it == values_.end() ? defaultValue : it->second;
}

bool MemoryProfileStore::WriteString(const std::string& section, const std::string& key,
                                     const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_[Slot(section, key)] = value;
    return true;
}

bool MemoryProfileStore::GetBinary(const std::string& section, const std::string& key,
                                   std::vector<unsigned char>& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(Slot(section, key));
    if (it == values_.end()) return false;
    value.assign(it->second.begin(), it->second.end());
    return true;
}

bool MemoryProfileStore::WriteBinary(const std::string& section, const std::string& key,
                                     const std::vector<unsigned char>& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_[Slot(section, key)] = std::string(value.begin(), value.end());
    return true;
}

namespace {
std::mutex g_storeMutex;
std::shared_ptr<ProfileStore>& StoreSlot() {
    static std::shared_ptr<ProfileStore> store = std::make_shared<MemoryProfileStore>();
    return store;
}
}  // namespace

std::shared_ptr<ProfileStore> CurrentProfileStore() {
    std::lock_guard<std::mutex> lock(g_storeMutex);
    // The returned copy shares ownership, so a caller's store survives a later
    // InstallProfileStore.
    return StoreSlot();
}

std::shared_ptr<ProfileStore> InstallProfileStore(std::shared_ptr<ProfileStore> store) {
    std::lock_guard<std::mutex> lock(g_storeMutex);
    // Null installs a fresh, empty memory store, so the current store is never null.
    if (!store) store = std::make_shared<MemoryProfileStore>();
    auto previous = StoreSlot();
    StoreSlot() = std::move(store);
    return previous;
}

}  // namespace pellora
