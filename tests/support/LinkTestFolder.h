#pragma once
// Test helpers for the program link: a private runtime folder per test (so that broadcasts reach only
// the test's own endpoints), short time-outs, and an endpoint served by a thread of its own.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/LinkEndpoint.h"
#include "platform/core/LinkTransport.h"

namespace pellora::test {

// Points XDG_RUNTIME_DIR at a new temporary folder (inherited by child processes) and sets the send
// time-out for the life of the object: short enough to keep the tests quick when a peer is meant to
// hang, long enough that a busy machine never makes a live peer look hung.
class ScopedLinkFolder {
public:
    explicit ScopedLinkFolder(std::chrono::milliseconds sendTimeout = std::chrono::milliseconds(3000)) {
        char pattern[] = "/tmp/pellora-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path_ = made ? made : "";
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            hadOld_ = true;
            old_ = old;
        }
        ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
        oldTimeout_ = LinkSendTimeout();
        SetLinkSendTimeout(sendTimeout);
    }
    ~ScopedLinkFolder() {
        SetLinkSendTimeout(oldTimeout_);
        if (hadOld_) {
            ::setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }
    std::string SocketFolder() const { return path_ + "/pellora-link"; }

private:
    std::string path_;
    std::string old_;
    bool hadOld_ = false;
    std::chrono::milliseconds oldTimeout_{};
};

// An endpoint opened and served by a thread of its own (as another program's loop would serve it).
// The handler runs on that thread.
class ServedEndpoint {
public:
    explicit ServedEndpoint(LinkEndpoint::Handler handler, bool serve = true) {
        std::promise<LinkEndpointId> opened;
        auto id = opened.get_future();
        thread_ = std::thread([this, handler = std::move(handler), serve, &opened]() mutable {
            auto endpoint = LinkEndpoint::Open(std::move(handler));
            opened.set_value(endpoint ? endpoint->Id() : 0);
            while (!stop_) {
                if (serve) {
                    endpoint->Pump(std::chrono::milliseconds(5));
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
        });
        id_ = id.get();
    }
    ~ServedEndpoint() {
        stop_ = true;
        thread_.join();
    }
    LinkEndpointId Id() const { return id_; }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
    LinkEndpointId id_ = 0;
};

// Pumps `endpoint` until `done` holds or the time runs out; true when it held.
inline bool PumpUntil(LinkEndpoint& endpoint, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        endpoint.Pump(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace pellora::test
