// A century of daily weather (36 500 days) pasted with Ctrl+V into the day list of the Climate Data
// dialog, offscreen: the clipboard text read and stored, every day listed and the dialog drawn once
// with the rows in place. The figure is what the user waits for between the key and the filled list.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/CenturyClimateText.h"
#include "functions/ui/ClimateDialogs.h"
#include "model/ModelStore.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/Dialog.h"
#include "resources/StringResources.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kDays = kCenturyDays;

QString CenturyText() {
    return QString::fromStdString(CenturyClimateText());
}

QListWidget* DayList(pellora::Dialog& dialog) {
    return qobject_cast<QListWidget*>(dialog.item(IDC_CLIMATE_DAYS));
}

// Ctrl+V on the day list, as the user presses it; the list's shortcut posts the paste to the dialog.
void PressPaste(pellora::Dialog& dialog) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(DayList(dialog), &press);
}

void BM_PasteCenturyIntoTheDialog(benchmark::State& state) {
    QGuiApplication::clipboard()->setText(CenturyText());
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<pellora::Dialog> dialog(pellora::Dialog::Create(
            IDD_CLIMATE_DATA, nullptr, ClimateDataDialogProc(), pellora::DialogMode::Modeless));
        if (!dialog) {
            state.SkipWithError("the dialog cannot be made");
            break;
        }
        dialog->show();
        QApplication::processEvents();
        state.ResumeTiming();

        PressPaste(*dialog);
        QListWidget* list = DayList(*dialog);
        for (int round = 0; list->count() < kDays && round < 100; ++round) QApplication::processEvents();
        benchmark::DoNotOptimize(dialog->grab());

        state.PauseTiming();
        const bool listed = list->count() == kDays;
        // Cancel leaves the model's set empty for the next round.
        dialog->button(pellora::IDCANCEL).click();
        dialog->dispose();
        dialog.reset();
        QApplication::processEvents();
        if (!listed) {
            state.SkipWithError("not every day was listed");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_PasteCenturyIntoTheDialog)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallDefineStrings();
    if (!InstallDefineDialogs()) return 1;
    auto sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scoped(sink);
    pellora::InstallProfileStore(std::make_shared<pellora::MemoryProfileStore>());
    // An empty model as the program starts with: its climate set shows values unscaled.
    if (!NewModelSucceeded(NewModel(0, 0))) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
