/*
 * Numbers message texts for the whole process, and packs a path into message bytes and back. The
 * texts and their numbers live in one registry that threads share under its mutex. Packed paths
 * end in their only zero byte, which the writing and the reading side both insist on.
 */
#include "platform/core/LinkMessage.h"

#include <cstring>
#include <map>
#include <mutex>

namespace pellora {

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, unsigned, std::less<>> ids;
    std::vector<std::string> texts;  // by id - kFirstRegisteredMessage
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // lives to the end: listener threads may still use it
    return *registry;
}
}  // namespace

unsigned RegisterLinkMessage(std::string_view text) {
    if (text.empty() || text.size() > kLinkMessageTextMax) return 0;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.ids.find(text);
    if (found != registry.ids.end()) return found->second;
    if (registry.texts.size() >= 0x4000) return 0;  // the registered range is full
    // The id is the text's place in texts, so the third text gets kFirstRegisteredMessage + 2.
    // Both containers must grow together, and texts must never shrink or be reordered.
    unsigned id = kFirstRegisteredMessage + static_cast<unsigned>(registry.texts.size());
    registry.texts.emplace_back(text);
    registry.ids.emplace(std::string(text), id);
    return id;
}

std::string LinkMessageText(unsigned id) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (id < kFirstRegisteredMessage || id - kFirstRegisteredMessage >= registry.texts.size()) return {};
    return registry.texts[id - kFirstRegisteredMessage];
}

std::vector<unsigned char> MakeCopyDataPath(std::string_view path) {
    if (path.size() > kLinkPathMax || path.find('\0') != std::string_view::npos) return {};
    std::vector<unsigned char> bytes(path.begin(), path.end());
    bytes.push_back(0);
    return bytes;
}

// The first zero must be the last byte: "a", 0, "b", 0 is refused, while a single 0 gives an empty
// path and true. On false the path is left empty.
bool ReadCopyDataPath(const LinkMessage& message, std::string& path) {
    path.clear();
    const auto& bytes = message.data;
    if (bytes.empty() || bytes.size() > kLinkPathMax + 1 || bytes.back() != 0) return false;
    const void* zero = std::memchr(bytes.data(), 0, bytes.size());
    if (zero != &bytes.back()) return false;
    path.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size() - 1);
    return true;
}

}  // namespace pellora
