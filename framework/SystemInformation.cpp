/*
 * Gathers facts about the machine from environment variables, uname, gethostname and the Linux
 * /proc files, and turns them into display text. The helpers read one fact each, and
 * SystemInformationLines puts them together in a fixed order. Nothing is cached, so a new call
 * shows current memory figures. A fact that cannot be read becomes "Unavailable" and its line
 * stays in place.
 */
#include "framework/SystemInformation.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// A value of /proc/meminfo in MB; -1 when it is not there.
long long MemInfoMegabytes(const std::string& key) {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        // The colon makes the match cover the whole key, so a longer key that merely starts the
        // same is passed over.
        if (line.rfind(key + ":", 0) != 0) continue;
        std::istringstream fields(line.substr(key.size() + 1));
        long long kilobytes = -1;
        fields >> kilobytes;
        // The file counts in kB, so 2050 becomes 2 MB; the division drops the rest.
        return kilobytes < 0 ? -1 : kilobytes / 1024;
    }
    return -1;
}

std::string Megabytes(long long value) {
    return value < 0 ? std::string("Unavailable") : std::to_string(value) + " MB";
}

std::string ProcessorName() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    // Reached when no "model name" line was found, as on some processor types; the machine's
    // architecture name stands in.
    utsname name{};
    return uname(&name) == 0 ? std::string(name.machine) : std::string("Unavailable");
}

}  // namespace

std::string UserAndComputerText() {
    const char* user = std::getenv("USER");
    if (!user || !*user) user = std::getenv("LOGNAME");
    char host[256] = {};
    // The last byte of the zeroed buffer is withheld from the call, so the name stays terminated
    // even when it is cut.
    const bool hasHost = gethostname(host, sizeof host - 1) == 0 && host[0];
    const bool hasUser = user && *user;
    if (hasUser && hasHost) return std::string(user) + " on " + host;
    if (hasUser) return user;
    if (hasHost) return host;
    return {};
}

std::vector<std::string> SystemInformationLines() {
    utsname name{};
    const std::string system =
        uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : std::string("Unavailable");
    // The library returns 0 when it cannot tell the number, which is shown as "Unavailable".
    const unsigned processors = std::thread::hardware_concurrency();
    return {
        " Operating System:\t" + system,
        " Number of Processors:\t" + (processors ? std::to_string(processors) : std::string("Unavailable")),
        " Processor:\t" + ProcessorName(),
        " Physical Memory:\t" + Megabytes(MemInfoMegabytes("MemTotal")),
        " Free Physical Memory:\t" + Megabytes(MemInfoMegabytes("MemAvailable")),
        " Total Swap Space:\t" + Megabytes(MemInfoMegabytes("SwapTotal")),
        " Free Swap Space:\t" + Megabytes(MemInfoMegabytes("SwapFree")),
    };
}
