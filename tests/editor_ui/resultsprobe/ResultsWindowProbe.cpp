// The results program's own start-up on a data file, offscreen, for the tests that carry a model from
// the definition program to the results window: once the window has opened the problem it writes
// what the window holds, then closes as the program does.
//   ResultsWindowProbe <data file> <report file>
// The report has one line per fact:
//   steps <chosen steps>
//   contoured <result parameter code>
//   node <number> <x> <y> <total head> <contoured value>
//   level <value> <pieces> <smallest x> <largest x> <smallest y> <largest y>
// Exit code 0 when the problem opened, 1 when it did not within half a minute.

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "framework/ui/OffscreenPlatform.h"
#include "platform/qt/DesktopApplication.h"
#include "resources/StringResources.h"
#include "results/ContourAppState.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourMain.h"

namespace {

bool ProblemShown() {
    const ResultsModel& m = TheResultsModel();
    return !ContourApp().reloadInProgress && m.steps.Count() > 0 && m.nodes.Count() > 0;
}

void WriteReport(const char* path) {
    std::FILE* out = std::fopen(path, "w");
    if (!out) return;
    const ResultsModel& m = TheResultsModel();
    std::fprintf(out, "steps %zu\n", m.steps.Count());
    std::fprintf(out, "contoured %d\n", m.contour.parameter);
    for (const ContourNode& node : m.nodes)
        std::fprintf(out, "node %d %.9g %.9g %.9g %.9g\n", node.number, node.x, node.y, node.totalHead,
                     node.contourValue);
    for (std::size_t k = 0; k < m.contourLines.size(); ++k) {
        const double level = m.contour.startValue + static_cast<double>(k) * m.contour.increment;
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (const ContourSegment& s : m.contourLines[k]) {
            x0 = std::min({x0, s.x1, s.x2});
            x1 = std::max({x1, s.x1, s.x2});
            y0 = std::min({y0, s.y1, s.y2});
            y1 = std::max({y1, s.y1, s.y2});
        }
        std::fprintf(out, "level %.9g %zu %.9g %.9g %.9g %.9g\n", level, m.contourLines[k].Count(), x0, x1,
                     y0, y1);
    }
    std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ResultsWindowProbe <data file> <report file>\n");
        return 2;
    }
    const std::string dataFile = argv[1];
    const char* report = argv[2];
    ChooseOffscreenWithoutDisplay();
    InstallContourStrings();
    pellora::DesktopApplication application(argc, argv, LoadProgramString(kContourApplicationName), false);
    if (!InstallContourDialogs()) return 1;
    ContourCommandLine line;
    line.dataFile = dataFile;
    if (!OpenContourWindows(line)) return 1;

    int code = 1;
    const auto start = std::chrono::steady_clock::now();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ProblemShown()) {
            WriteReport(report);
            code = 0;
            pellora::PostQuit(0);
        } else if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
            pellora::PostQuit(1);
        }
    });
    poll.start(50);
    application.Run();
    poll.stop();
    CloseContourWindows();
    CloseAllArchives();
    return code;
}
