// Renders the results picture of a solved problem to a PNG file, through the results program's own
// drawing: the last saved step, contours and shading of total head (temperature for a heat model, or
// the quantity whose code is given) with a label on every level, the
// elements, the boundary conditions and the computed water table, on the problem's page.
//
//   render_results_picture <data file> <png file> [quantity code]
//
// Exit code 0 with one line on what was drawn; 1 with the messages of the results program when the
// problem cannot be opened or the picture cannot be written. The example command runs it after each
// solve.

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "drawing/PageSettings.h"
#include "framework/Rounding.h"
#include "framework/StringTable.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/DrawingTargets.h"
#include "presentation/ContourRange.h"
#include "presentation/ResultsPicture.h"
#include "resources/StringResources.h"
#include "results/OpenResults.h"
#include "results/ResultQuantities.h"
#include "results/ResultsModel.h"
#include "results/TimeSteps.h"

namespace {

constexpr double kDotsPerInch = 150.0;
constexpr std::int32_t kTotalHead = static_cast<std::int32_t>(ResultParameterCode::TotalHead);
constexpr std::int32_t kTemperature = static_cast<std::int32_t>(ResultParameterCode::Temperature);
// A problem without a page file of its own gets a page fitted to its mesh: not worth a word here.
constexpr char kPageFileNote[] = "Cannot read DEFINE QN2 file.";

void PrintMessages(const pellora::RecordingMessageSink& sink) {
    for (const std::string& text : sink.Texts())
        if (text.rfind(kPageFileNote, 0) != 0) std::fprintf(stderr, "%s\n", text.c_str());
}

// Opens the problem at its last saved step.
bool OpenLastStep(const std::string& dataFile) {
    ResultsModel& m = TheResultsModel();
    if (ResetResultsModel(0, 0) == 0) return false;
    m.dataFilePath = dataFile;
    std::vector<std::string> available;
    if (!ReadTimeStepList() || !ListAvailableSteps(available)) return false;
    if (!BuildResultSteps({available.back()})) return false;
    return OpenResults() == 1;
}

// A heat model is one whose temperatures differ at the step: the solver carries a temperature at every
// node, and a model that only moves water keeps it where it started everywhere.
bool IsHeatModel() {
    float minimum = 0.0f, maximum = 0.0f;
    if (!ComputeContourRange(kTemperature, minimum, maximum)) return false;
    return RoundFloatToSignificant(maximum, 6) > RoundFloatToSignificant(minimum, 6);
}

// One label on the middle piece of every level, as the contour-label tool would put them.
void LabelEveryLevel() {
    for (auto& level : TheResultsModel().contourLines)
        if (level.Count() > 0) level[level.Count() / 2].labelFlag = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <data file> <png file> [quantity code]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallContourStrings();
    auto sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scoped(sink);
    pellora::InstallProfileStore(std::make_shared<pellora::MemoryProfileStore>());

    if (!OpenLastStep(argv[1])) {
        PrintMessages(*sink);
        std::fprintf(stderr, "%s: cannot open the results of %s\n", argv[0], argv[1]);
        return 1;
    }
    ResultsModel& m = TheResultsModel();
    const std::int32_t code = argc > 3 ? std::atoi(argv[3]) : (IsHeatModel() ? kTemperature : kTotalHead);
    const int contoured = ContourQuantity(code, true);
    if (contoured) LabelEveryLevel();
    BuildStepIsolines();
    PrintMessages(*sink);

    const PageMapping& mapping = ThePageSettings().mapping;
    const pellora::DrawingArea area{{0, 0}, mapping.pageWidth, mapping.pageHeight};
    const bool saved = pellora::SaveDrawingPng(QString::fromLocal8Bit(argv[2]), area, kDotsPerInch,
                                               [](pellora::DeviceContext& dc) { DrawResults(dc, WholePageRect(), 0); });
    if (!saved) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    const ResultCodeInfo* info = FindResultCode(code);
    const std::string name = info != nullptr && info->labelId != 0 ? LoadProgramString(info->labelId) : "quantity";
    const ResultStep& step = m.steps[static_cast<std::size_t>(m.loadedStep)];
    if (contoured)
        std::printf("%s of step %d from %g to %g: %d contours from %g by %g\n", name.c_str(), std::max(step.stepNumber, 0),
                    m.contour.dataMinimum, m.contour.dataMaximum, m.contour.contourCount, m.contour.startValue,
                    m.contour.increment);
    else
        std::printf("%s of step %d: nothing to contour\n", name.c_str(), std::max(step.stepNumber, 0));
    return 0;
}
