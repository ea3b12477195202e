// A stand-in for the solver (run as "Pellora2") or the results program (run as "Pellora3") that the
// link tests start. It links itself to the launcher named on its command line, logs every message it
// receives, and answers as the real program would, or as the test scripts it:
//   PELLORA_STANDIN_LOG      the log file (one tab-separated line per event)
//   PELLORA_STANDIN_ANSWERS  "text=answer|text=answer": the answer to a sent message by its text;
//                            the answer "hang" stops taking messages for a few seconds instead
// The solver stand-in "runs" (broadcasts the refresh and tells its launcher the problem was re-solved)
// when started with /s and when asked to re-solve. Both end on "Application closed." or after 20 s
// without messages.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "platform/core/LinkEndpoint.h"
#include "platform/core/LinkMessage.h"
#include "platform/core/LinkTransport.h"

using namespace pellora;

namespace {

std::string g_logPath;

void Log(const std::string& line) {
    if (std::FILE* log = std::fopen(g_logPath.c_str(), "a")) {
        std::fprintf(log, "%s\n", line.c_str());
        std::fclose(log);
    }
}

std::map<std::string, std::string> ScriptedAnswers() {
    std::map<std::string, std::string> answers;
    const char* script = std::getenv("PELLORA_STANDIN_ANSWERS");
    std::string text = script ? script : "";
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('|', pos);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(pos, end - pos);
        std::size_t equals = item.rfind('=');
        if (equals != std::string::npos) answers[item.substr(0, equals)] = item.substr(equals + 1);
        pos = end + 1;
    }
    return answers;
}

bool IsSwitch(const std::string& argument) {
    return argument.size() == 2 && (argument[0] == '/' || argument[0] == '-') &&
           std::string("sSxX").find(argument[1]) != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    const char* log = std::getenv("PELLORA_STANDIN_LOG");
    if (!log) return 2;
    g_logPath = log;
    std::string name = argv[0];
    name = name.substr(name.rfind('/') + 1);
    const bool solver = name == "Pellora2";

    bool startSwitch = false;
    std::vector<std::string> plain;
    std::string arguments;
    for (int i = 1; i < argc; ++i) {
        arguments += std::string("\t") + argv[i];
        if (IsSwitch(argv[i])) {
            startSwitch |= (argv[i][1] == 's' || argv[i][1] == 'S');
        } else {
            plain.push_back(argv[i]);
        }
    }
    // Solver: path, partner, launcher. Results program: path, launcher.
    std::size_t launcherAt = solver ? 2 : 1;
    LinkEndpointId launcher = plain.size() > launcherAt ? std::atoll(plain[launcherAt].c_str()) : 0;
    std::string path = plain.empty() ? "" : plain[0];

    auto answers = ScriptedAnswers();
    bool closed = false;
    LinkEndpointId self = 0;
    auto run = [&] {
        Log("run\t" + path);
        BroadcastLinkMessage(RegisterLinkMessage("PELLORA SOLVE-CONTOUR Problem Refresh Message"), self, 0);
        PostLinkMessage(launcher, RegisterLinkMessage("Message indicating problem re-solved."), 0, 0);
    };
    auto handler = [&](const LinkMessage& m) -> long long {
        std::string text = m.message == WM_APP_RAISE ? "raise" : LinkMessageText(m.message);
        if (m.message == WM_COPYDATA) {
            std::string received;
            bool ok = ReadCopyDataPath(m, received);
            Log("copydata\t" + (ok ? received : std::string("(refused)")) + "\t" + std::to_string(m.wParam));
            if (ok) path = received;
            text = "WM_COPYDATA";
        } else {
            Log(std::string(m.awaitsReply ? "send\t" : "post\t") + text + "\t" + std::to_string(m.wParam));
        }
        auto scripted = answers.find(text);
        if (scripted != answers.end()) {
            if (scripted->second == "hang") {
                std::this_thread::sleep_for(std::chrono::seconds(4));
                return 0;
            }
            return std::atoll(scripted->second.c_str());
        }
        if (text == "Application closed.") {
            closed = true;
            return 3;
        }
        if (text == "A new file is opened.") {
            path.clear();
            return 3;
        }
        if (text == "Message to linked contour to test if file is not saved") return 2;
        if (text == "Signal that DEFINE has saved changes.") return 3;
        if (solver && text == "Message sent from DEFINE to SOLVE to re-solve the problem") run();
        if (m.message == WM_COPYDATA && !solver) return 3;
        return 0;
    };

    std::string error;
    auto endpoint = LinkEndpoint::Open(handler, &error);
    if (!endpoint) {
        Log("failed\t" + error);
        return 1;
    }
    self = endpoint->Id();
    Log("start\t" + name + "\t" + std::to_string(::getpid()) + "\t" + std::to_string(self) + arguments);
    if (launcher != 0) {
        const char* hello =
            solver ? "VORN DEFINE to SOLVE link" : "DEFINE-CONTOUR Linking through Window Handles";
        PostLinkMessage(launcher, RegisterLinkMessage(hello), self, 0);
    }
    if (solver && startSwitch && !path.empty()) run();

    auto idleSince = std::chrono::steady_clock::now();
    while (!closed && std::chrono::steady_clock::now() - idleSince < std::chrono::seconds(20)) {
        if (endpoint->Pump(std::chrono::milliseconds(20)) > 0) idleSince = std::chrono::steady_clock::now();
    }
    Log("exit");
    return 0;
}
