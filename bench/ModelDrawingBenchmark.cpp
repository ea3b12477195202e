// Redrawing a large model as the definition program's view, printer and image export do: 317 x 317
// nodes (100 489) and 316 x 316 quadrilaterals (99 856) with their material fills, outlines, edge
// table, the head and flux conditions of the outer nodes, and element and node numbers every tenth.
// The whole page drawn into an image at screen resolution should take well under a second; the same
// pass into a recording context shows what the drawing itself costs, and a view's update rectangle of
// a sixteenth of the page what clipping saves.

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include "bench/GridModel.h"
#include "drawing/PageSettings.h"
#include "editor/ModelDrawing.h"
#include "model/ModelStore.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "platform/core/RecordingDeviceContext.h"
#include "platform/qt/DrawingTargets.h"
#include "resources/StringResources.h"

namespace {

constexpr int kSide = 317;  // nodes along each side
constexpr double kScreenDotsPerInch = 96.0;
constexpr int kNumberStep = 10;

// A square grid of unit cells, numbered row by row, with heads on the left and right sides, a flux
// along the bottom and a climate surface on top.
void MakeLargeModel() {
    MakeGridModel(kSide);
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            DefineNode& node = GridNode(kSide, i, j);
            if (i == 0 || i == kSide - 1) node.hydraulicType = HydraulicBoundaryType::Head;
            if (j == 0) node.hydraulicType = HydraulicBoundaryType::TotalFlux;
            if (j == kSide - 1) node.climateDataSet = 1;
        }
    Model().materials[0].conductivityFunction = 1;
    ViewOptions& view = ThePageSettings().view;
    view[ViewOption::NodeNumberStep] = kNumberStep;
    view[ViewOption::ElementNumberStep] = kNumberStep;
}

pellora::PageRect WholePage() {
    const PageMapping& mapping = ThePageSettings().mapping;
    return pellora::PageRect{0, 0, mapping.pageWidth, -mapping.pageHeight};
}

void RedrawTheWholePageIntoAnImage(benchmark::State& state) {
    const PageMapping& mapping = ThePageSettings().mapping;
    const pellora::DrawingArea area{{0, 0}, mapping.pageWidth, mapping.pageHeight};
    for (auto _ : state) {
        const QImage image = pellora::RenderDrawingImage(
            area, kScreenDotsPerInch, [](pellora::DeviceContext& dc) { DrawModel(dc, WholePage(), 0); });
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["elements"] = static_cast<double>(Model().elements.Count());
}

void RedrawTheWholePageIntoARecording(benchmark::State& state) {
    std::size_t calls = 0;
    for (auto _ : state) {
        pellora::RecordingDeviceContext dc(kScreenDotsPerInch / 254.0);
        DrawModel(dc, WholePage(), 0);
        calls = dc.Calls().size();
    }
    state.counters["calls"] = static_cast<double>(calls);
}

void RedrawASixteenthOfThePage(benchmark::State& state) {
    const PageMapping& mapping = ThePageSettings().mapping;
    const pellora::DrawingArea area{{0, 0}, mapping.pageWidth, mapping.pageHeight};
    const pellora::PageRect part{mapping.pageWidth * 3 / 8, -mapping.pageHeight * 3 / 8,
                                 mapping.pageWidth * 5 / 8, -mapping.pageHeight * 5 / 8};
    for (auto _ : state) {
        const QImage image = pellora::RenderDrawingImage(
            area, kScreenDotsPerInch, [&](pellora::DeviceContext& dc) { DrawModel(dc, part, 0); });
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(RedrawTheWholePageIntoAnImage)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawTheWholePageIntoARecording)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawASixteenthOfThePage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallDefineStrings();
    auto sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scoped(sink);
    pellora::InstallProfileStore(std::make_shared<pellora::MemoryProfileStore>());
    MakeLargeModel();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
