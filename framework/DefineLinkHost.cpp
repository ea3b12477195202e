/*
 * Keeps the one current host behind a mutex and hands out shared pointers, so a caller can go on
 * using a host that has since been replaced.
 */
#include "framework/DefineLinkHost.h"

#include <mutex>

namespace {

class EmptyHost : public DefineLinkHost {
public:
    std::string CurrentDataFilePath() override { return {}; }
    bool ReloadSketchObjects(const std::string&) override { return false; }
};

// Guards the pointer that Host() returns by reference; hold it for every access. Calls on the host
// itself run outside it.
std::mutex g_hostMutex;
std::shared_ptr<DefineLinkHost>& Host() {
    static std::shared_ptr<DefineLinkHost> host = std::make_shared<EmptyHost>();
    return host;
}

}  // namespace

std::shared_ptr<DefineLinkHost> CurrentDefineLinkHost() {
    std::lock_guard<std::mutex> lock(g_hostMutex);
    return Host();
}

std::shared_ptr<DefineLinkHost> InstallDefineLinkHost(std::shared_ptr<DefineLinkHost> host) {
    std::lock_guard<std::mutex> lock(g_hostMutex);
    auto previous = Host();
    Host() = host ? std::move(host) : std::make_shared<EmptyHost>();
    return previous;
}
