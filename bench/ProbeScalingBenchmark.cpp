// How the cost of a transient step grows with the mesh: the dry-loam probe (a 2 m x 2 m section, pressure
// head 0 on its top from the left corner to 0.5 m, temperature held at every node) run whole, a few steps of
// 15 s, on meshes of about 10k, 40k and 100k nodes. Each size runs in a child process of its own, so that
// its peak memory and processor time are its own; the table gives the processor time per node per step
// of the whole run (reading the model, the steps, the result files), the growth exponent of that time
// between neighbouring sizes (time ~ nodes^e), the peak resident memory, and the iterations of the
// steps with the time per node per iteration (a finer mesh takes more iterations per step).
//
// Usage: bench_probe_scaling [nodes-a-side ...] [--steps N] [--iterative] [--repeat R]
//   default 101 201 317 nodes a side, 5 steps (60 is the whole run), the direct solve; --iterative
//   solves with the preconditioned bi-conjugate gradients; --repeat runs each size R times and keeps
//   the fastest.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "solver/DryLoamModels.h"
#include "solver/HeadlessRun.h"

using namespace pellora::test;

namespace {

struct Measure {
    bool solved = false;
    double seconds = 0.0;  // user + system processor time of the child
    double peakMiB = 0.0;
    int iterations = 0;  // of the time steps, over the whole run
};

// The iteration lines of a run: step, review pass, iteration and residual.
int CountIterations(const std::string& lines) {
    std::istringstream in(lines);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        int step = 0, review = 0, iteration = 0;
        double residual = 0.0;
        if (std::sscanf(line.c_str(), "%d %d %d %lf", &step, &review, &iteration, &residual) == 4) ++count;
    }
    return count;
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
}

// Runs one probe in a child process; its exit status says whether the run solved.
Measure RunInChild(int side, int steps, bool iterative, const std::filesystem::path& folder) {
    Measure m;
    // Written before the child starts: making the model is not part of the run.
    const std::filesystem::path file = folder / "probe.qnd";
    std::ofstream(file, std::ios::binary) << DataFileText(DryLoamSection(side, iterative, steps));
    std::fflush(stdout);
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        return m;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return m;
    }
    if (child == 0) {
        close(channel[0]);
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        const bool solved = RunDataFileHeadless(file.string(), bridge) == 1;
        const int iterations = CountIterations(lines.str());
        if (write(channel[1], &iterations, sizeof iterations) != static_cast<ssize_t>(sizeof iterations))
            _exit(1);
        _exit(solved ? 0 : 1);
    }
    close(channel[1]);
    if (read(channel[0], &m.iterations, sizeof m.iterations) != static_cast<ssize_t>(sizeof m.iterations))
        m.iterations = 0;
    close(channel[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return m;
    m.solved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    m.seconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    m.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sides;
    int steps = 5, repeat = 1;
    bool iterative = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--iterative")
            iterative = true;
        else if (a == "--steps" && i + 1 < argc)
            steps = std::max(1, std::atoi(argv[++i]));
        else if (a == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (std::atoi(a.c_str()) >= 2)
            sides.push_back(std::atoi(a.c_str()));
        else {
            std::fprintf(stderr, "usage: %s [nodes-a-side ...] [--steps N] [--iterative] [--repeat R]\n",
                         argv[0]);
            return 2;
        }
    }
    if (sides.empty()) sides = {101, 201, 317};

    char pattern[] = "/tmp/bench_probe_scaling_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    std::printf("probe, %d steps of 15 s, %s solve; processor time of the whole run\n", steps,
                iterative ? "iterative" : "direct");
    std::printf("%6s %8s %10s %14s %9s %10s %11s %14s\n", "side", "nodes", "seconds", "us/node/step",
                "exponent", "peak MiB", "iterations", "us/node/iter");
    bool allSolved = true;
    double previousNodes = 0.0, previousCost = 0.0;
    for (int side : sides) {
        Measure best;
        for (int r = 0; r < repeat; ++r) {
            const Measure m = RunInChild(side, steps, iterative, folder);
            if (r == 0 || (m.solved && m.seconds < best.seconds)) best = m;
        }
        const double nodes = static_cast<double>(side) * side;
        const double cost = 1e6 * best.seconds / (nodes * steps);
        char exponent[16] = "";
        if (previousNodes > 0.0 && nodes != previousNodes)
            std::snprintf(exponent, sizeof exponent, "%.2f",
                          1.0 + std::log(cost / previousCost) / std::log(nodes / previousNodes));
        std::printf("%6d %8.0f %10.2f %14.2f %9s %10.0f %11d %14.2f%s\n", side, nodes, best.seconds, cost,
                    exponent, best.peakMiB, best.iterations,
                    best.iterations > 0 ? 1e6 * best.seconds / (nodes * best.iterations) : 0.0,
                    best.solved ? "" : "  FAILED");
        std::fflush(stdout);
        allSolved = allSolved && best.solved;
        previousNodes = nodes;
        previousCost = cost;
    }
    std::filesystem::remove_all(folder);
    return allSolved ? 0 : 1;
}
