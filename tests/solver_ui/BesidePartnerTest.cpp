// The solver started with a stress partner opens beside the partner's window, on an X server of the
// test's own (Xvfb, no window manager). The partner is a results program's window, 482 pixels wide,
// put where the test wants it; only its process and its window count.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/TempFolder.h"
#include "platform/qt/ProcessWindows.h"

namespace {

pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            int keepDescriptor = -1, const std::string& log = "/dev/null") {
    const pid_t pid = fork();
    if (pid == 0) {
        ::signal(SIGPIPE, SIG_DFL);  // the test ignores it; the programs keep their own behaviour
        for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen(log.c_str(), "w", stderr);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepDescriptor) ::close(fd);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// A private X server on display `number`; its display number, or -1 when it did not come up (no Xvfb,
// or the display is taken).
class XServer {
public:
    XServer(int width, int number, const std::string& log) {
        const std::string xvfb = "/usr/bin/Xvfb";
        if (!std::filesystem::exists(xvfb)) return;
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        pid_ = Start({xvfb, ":" + std::to_string(number), "-displayfd", std::to_string(pipe[1]), "-screen",
                      "0", std::to_string(width) + "x1000x24", "-nolisten", "tcp"},
                     {}, pipe[1], log);
        ::close(pipe[1]);
        char text[16] = {};
        const ssize_t n = ::read(pipe[0], text, sizeof text - 1);
        ::close(pipe[0]);
        if (n > 0) display_ = std::atoi(text);
    }
    ~XServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);  // lets it remove its lock and socket for the next server
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    int Display() const { return display_; }

private:
    pid_t pid_ = -1;
    int display_ = -1;
};

template <typename Condition>
bool WaitFor(Condition condition, int tenthsOfSeconds = 300) {
    for (int k = 0; k < tenthsOfSeconds; ++k) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

struct Case {
    const char* what;
    int screenWidth;
    int partnerLeft;
    bool leftOfPartner;
    bool partnerMoves;
};

// The partner's window before and after the solver came up, and the solver's; `serverLost` when the
// private X server went away under the test (then nothing here says anything about the programs).
struct Placement {
    std::optional<QRect> before, placed, after;
    bool serverLost = false;
    std::string serverLog;
};

Placement RunCase(const Case& c, const std::string& home, int round) {
    Placement result;
    const std::string log = home + "/xvfb.log";
    // A display far above the ones other programs pick first, chosen by the process so that parallel
    // runs do not meet; a taken one is passed over, and a server that takes no connection replaced.
    std::optional<XServer> server;
    std::string display;
    xcb_connection_t* x = nullptr;
    for (int attempt = 0; attempt < 8 && !x; ++attempt) {
        server.reset();
        server.emplace(c.screenWidth,
                       500 + (static_cast<int>(::getpid()) * 7 + (attempt + 8 * round) * 13) % 1000, log);
        if (server->Display() < 0) continue;
        display = ":" + std::to_string(server->Display());
        WaitFor(
            [&] {
                if (x) xcb_disconnect(x);
                x = xcb_connect(display.c_str(), nullptr);
                return xcb_connection_has_error(x) == 0;
            },
            20);
        if (xcb_connection_has_error(x)) {
            xcb_disconnect(x);
            x = nullptr;
        }
    }
    if (!x) {
        result.serverLost = true;
        return result;
    }
    const std::vector<std::string> environment{"DISPLAY=" + display,      "QT_QPA_PLATFORM=xcb",
                                               "QT_SCALE_FACTOR=1",       "HOME=" + home,
                                               "XDG_RUNTIME_DIR=" + home, "ASAN_OPTIONS=detect_leaks=0"};
    const std::string geometry = "482x300+" + std::to_string(c.partnerLeft) + "+80";
    const pid_t partner = Start({PELLORA3_PATH, "-geometry", geometry}, environment);
    WaitFor([&] { return (result.before = pellora::ProcessWindowRect(x, partner)).has_value(); });
    const long long endpoint = static_cast<long long>(partner) * 256 + 1;
    const pid_t solver = Start({PELLORA2_PATH, "", std::to_string(endpoint)}, environment);
    WaitFor([&] { return (result.placed = pellora::ProcessWindowRect(x, solver)).has_value(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the partner's move lands
    result.after = pellora::ProcessWindowRect(x, partner);
    result.serverLost = xcb_connection_has_error(x) != 0;
    Stop(solver);
    Stop(partner);
    xcb_disconnect(x);
    server.reset();
    std::ifstream text(log);
    result.serverLog.assign(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>());
    return result;
}

TEST(BesidePartnerTest, TheSolverOpensBesideItsPartnerAndPushesItAsideWhenNeeded) {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb";
    // A server that dies under the test breaks the connection; that must fail the case, not kill the test.
    ::signal(SIGPIPE, SIG_IGN);
    pellora::test::TempFolder home;
    // The solver's window is 359 pixels wide.
    const Case cases[] = {
        {"room on the partner's left", 1600, 1000, true, false},
        {"room on its right", 1600, 100, false, false},
        {"more room right, too little", 900, 100, false, true},
        {"more room left, too little", 900, 300, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A private server lost on a loaded machine is tried again with a new one.
        Placement p;
        for (int round = 0; round < 3; ++round) {
            p = RunCase(c, home.Path(), round);
            if (!p.serverLost) break;
        }
        ASSERT_FALSE(p.serverLost) << "the private X server went away three times:\n" << p.serverLog;
        const std::optional<QRect>& before = p.before;
        const std::optional<QRect>& placed = p.placed;
        const std::optional<QRect>& after = p.after;
        ASSERT_TRUE(before && placed && after);
        EXPECT_EQ(before->left(), c.partnerLeft) << before->width();
        EXPECT_EQ(placed->top(), before->top());
        EXPECT_EQ(after->left() != before->left(), c.partnerMoves) << after->left();
        if (c.leftOfPartner)
            EXPECT_EQ(placed->left() + placed->width(), after->left());
        else
            EXPECT_EQ(placed->left(), after->left() + after->width());
        EXPECT_GE(placed->left(), 0);
        EXPECT_LE(placed->left() + placed->width(), c.screenWidth);
    }
}

}  // namespace
