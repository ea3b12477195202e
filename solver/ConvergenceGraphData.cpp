/*
 * Loads saved results from disk and shapes them into the arrays the convergence graph draws.
 * ReloadConvergenceLog must come before SelectGraphStep, which cuts one step's rows out of the
 * rows and boundaries it leaves behind. LoadMaterialPropertyStep sizes its tables from the
 * elements in the store, so the model must be loaded first; BuildKSuctionGraphData then turns such
 * tables into plotted points. Settings, rows and loaded points are held here for the whole
 * program, while the drawn arrays belong to the store and are filled under its graph mutex.
 */
#include "solver/ConvergenceGraph.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <new>

#include "framework/FileExists.h"
#include "framework/FiniteScan.h"
#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/TextBuffers.h"
#include "framework/TextScan.h"
#include "numerics/points/WaterPointTerms.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

constexpr int kCannotOpenMaterialPropertyMessage = 1023;
constexpr int kCannotOpenConvergenceMessage = 1025;
constexpr int kMissingDataLineMessage = 1053;
constexpr int kFileDoesNotExistMessage = 1075;
constexpr int kErrorReadingMaterialMessage = 1117;
constexpr int kCannotReadMaterialPropertyMessage = 1151;
constexpr int kCannotReadConvergenceMessage = 1153;

ConvergenceGraphSettings g_settings;
std::vector<ConvergenceLogRow> g_rows;
std::vector<std::int32_t> g_boundaries;
GaussPointTables g_loadedPoints;

bool IsRuleLine(const std::string& line) {
    // Only the first 14 characters count, so a longer rule also matches; a shorter line never
    // does.
    return line.compare(0, 14, std::string(14, '=')) == 0;
}

// Reads the file's lines up to and including the next rule line. 1 found, 0 end of file, -1 error.
int SkipPastRule(int file, std::string& line) {
    for (;;) {
        int got = ReadLine(file, line);
        if (got <= 0) return got;
        if (IsRuleLine(line)) return 1;
    }
}

// Once a reader below has its file open, each of its returns comes through here, so the descriptor
// is not left open.
void CloseReader(int file) {
    ReadLine(file, "clearbuf");
    ::close(file);
}

}  // namespace

ConvergenceGraphSettings& GraphSettings() { return g_settings; }

void ResetConvergenceGraphSettings() {
    // The mutex is not recursive: a caller that already holds it must not call this.
    std::lock_guard<std::mutex> lock(SolverStore().graphMutex);
    g_settings = ConvergenceGraphSettings{};
}

bool ConvergenceGraphRedrawDue(int count) {
    const ConvergenceGraphSettings& s = g_settings;
    if (s.updateMode != kGraphUpdateAutomatic || count > s.endingIteration) return false;
    // An interval of 0 or less counts as 1, which also keeps the remainder below from dividing by
    // zero.
    const int interval = std::max(s.updateInterval, 1);
    const int fromStart = count - s.startingIteration;
    // With start 1 and interval 5, redraws fall on counts 1, 6 and 11. The sign test is needed
    // because a count before the start can also leave no remainder: count 1 with start 6 gives -5
    // % 5, which is 0.
    return fromStart >= 0 && fromStart % interval == 0;
}

std::vector<ConvergenceLogRow>& ConvergenceLogRows() { return g_rows; }
std::vector<std::int32_t>& ConvergenceStepBoundaries() { return g_boundaries; }

// Clearing alone would keep the capacity, hence the request to shrink. With no boundaries left,
// SelectGraphStep finds no steps and yields an empty history until the log is reloaded.
void ClearConvergenceLogRows() {
    g_rows.clear();
    g_rows.shrink_to_fit();
    g_boundaries.clear();
    g_boundaries.shrink_to_fit();
}

std::string ConvergenceLogPath() { return SolverStore().resultBase + ".qncnv"; }

int RereadTimeSteps() {
    SolverModelStore& store = SolverStore();
    const pellora::OwnerId owner = SolverMessageOwner();
    int file = store.currentDataFile.empty() ? kInvalidFileHandle
                                             : OpenProjectFile(store.currentDataFile, nullptr, OF_READ);
    if (file == kInvalidFileHandle) {
        ShowStringMessage(owner, kCannotOpenDataFileMessage);
        return 0;
    }
    ReadLine(file, "clearbuf");
    struct stat status;
    // If the size cannot be had it counts as 0, and then only a step count of 0 passes the check
    // in the TIME section.
    const long long fileSize = ::fstat(file, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
    std::string line;
    bool timeRead = false;
    auto fail = [&](int message, bool withLine) {
        if (withLine)
            ShowStringMessageWithText(owner, message, line.c_str());
        else
            ShowStringMessage(owner, message);
        CloseReader(file);
        return 0;
    };
    for (;;) {
        int got = ReadLine(file, line);
        if (got < 0) return fail(kCannotReadDataFileMessage, true);
        // The end of the file is an error even after the TIME section, since the loop is left only
        // by reading one more line.
        if (got == 0) return fail(kMissingDataLineMessage, false);
        TrimLeft(line);
        if (timeRead) break;  // the first line after the TIME section
        if (line.compare(0, 8, "ANALYSIS") == 0) {
            got = ReadLine(file, line);
            if (got < 0) return fail(kCannotReadDataFileMessage, true);
            if (got == 0) return fail(kMissingDataLineMessage, false);
            int type = 0, second = 0, fourth = 0;  // the fourth value is not kept
            double real = 0.0;
            int values = ScanFinite(line, "%d %d %le %d", &type, &second, &real, &fourth);
            // Three values are enough; the fourth may be absent.
            if (values < 3) return fail(kCannotReadDataFileMessage, true);
            store.analysis.analysisType = type;
            store.analysis.analysisView = second;
            store.analysis.unitWeightOfWater = real;
        } else if (line.compare(0, 5, "TIME ") == 0) {
            int count = 0;
            // Each step is a line of a few characters at least: a larger count is refused before the
            // table is allocated for it.
            if (ScanText(line.c_str(), "%*s %d", &count) != 1 || count < 0 || count > fileSize / 6)
                return fail(kCannotReadDataFileMessage, true);
            if (!AllocateSolverTable(store.timeSteps, static_cast<std::size_t>(count))) {
                CloseReader(file);
                return 0;
            }
            // The whole capacity is preset, not just the rows about to be read.
            for (std::size_t i = 0; i < store.timeSteps.Capacity(); ++i) store.timeSteps[i].save = 1;
            for (int i = 0; i < count; ++i) {
                got = ReadLine(file, line);
                if (got < 0) return fail(kCannotReadDataFileMessage, true);
                if (got == 0) return fail(kMissingDataLineMessage, false);
                // A step's place in the table is its order in the section; the number on its line
                // is read but not used.
                SolverTimeStep& step = store.timeSteps[static_cast<std::size_t>(i)];
                int number = 0, save = 1;
                int values =
                    ScanFinite(line, "%d %lf %lf %d", &number, &step.increment, &step.elapsedTime, &save);
                if (values < 3) return fail(kCannotReadDataFileMessage, true);
                // The save flag is optional, and a line without it means the step is saved.
                step.save = values == 4 ? save : 1;
            }
            timeRead = true;
        }
    }
    CloseReader(file);
    return 1;
}

int ReloadConvergenceLog() {
    SolverModelStore& store = SolverStore();
    const pellora::OwnerId owner = SolverMessageOwner();
    const std::string path = ConvergenceLogPath();
    int file = store.resultBase.empty() ? kInvalidFileHandle : OpenProjectFile(path, nullptr, OF_READ);
    if (file == kInvalidFileHandle) {
        ShowStringMessage(owner, kCannotOpenConvergenceMessage);
        return 0;
    }
    ReadLine(file, "clearbuf");
    std::string line;
    auto refuse = [&]() {
        ShowStringMessageWithText(owner, kCannotReadConvergenceMessage, line.c_str());
        CloseReader(file);
        return 0;
    };
    // The column titles lie between the first two rule lines.
    for (int rule = 0; rule < 2; ++rule)
        if (SkipPastRule(file, line) <= 0) return refuse();

    // The log is gathered in locals, so a file that cannot be read leaves the previously loaded
    // rows as they were, and the graph mutex is not held during file access.
    std::vector<ConvergenceLogRow> rows;
    std::vector<std::int32_t> numbers;  // per logged step
    std::vector<std::int32_t> ends;     // per logged step, one past its last row
    try {
        for (;;) {
            int got = ReadLine(file, line);
            if (got < 0) return refuse();
            // Here the end of the file is the normal way out, unlike between the rule lines above.
            if (got == 0) break;
            ConvergenceLogRow row{};
            if (ScanText(line.c_str(), "%d %lf %d %lf %d", &row.step, &row.elapsedTime, &row.iteration,
                         &row.residual, &row.reviews) != 5)
                continue;  // the note after a loop that used up its iterations, blank lines
            // A new step wherever the step changes: a restart's log starts at its own step and a
            // steady-state log holds step 0, so the step number cannot be an index.
            if (numbers.empty() || row.step != numbers.back()) {
                // The row that brings the change is not stored yet, so the size is one past the
                // previous step's last row. Rows of steps 3, 3, 3, 4, 4 put 3 here, and the push
                // after the loop adds 5.
                if (!numbers.empty()) ends.push_back(static_cast<std::int32_t>(rows.size()));
                numbers.push_back(row.step);
            }
            rows.push_back(row);
        }
        // No change of step follows the last one, so its end is entered here; an empty log gets
        // none.
        if (!numbers.empty()) ends.push_back(static_cast<std::int32_t>(rows.size()));
    } catch (const std::bad_alloc&) {
        CloseReader(file);
        ShowSolverMemoryMessage();
        return 0;
    }
    CloseReader(file);

    std::lock_guard<std::mutex> lock(store.graphMutex);
    ConvergenceGraphArrays& graph = store.graph;
    const std::size_t steps = numbers.size();
    try {
        graph.stepNumbers.ResizeAtLeastOne(steps);
        graph.stepRows.ResizeAtLeastOne(steps);
    } catch (const std::bad_alloc&) {
        ShowSolverMemoryMessage();
        return 0;
    }
    graph.stepNumbers.SetCount(steps);
    graph.stepRows.SetCount(steps);
    for (std::size_t k = 0; k < steps; ++k) {
        graph.stepNumbers[k] = numbers[k];
        // Ends of 3 and 5 give row counts of 3 and 2.
        graph.stepRows[k] = ends[k] - (k == 0 ? 0 : ends[k - 1]);
    }
    // The ends are moved only now because the loop above still reads them. Nothing after the
    // resizing can fail, so rows, boundaries and settings change together under the lock.
    g_rows = std::move(rows);
    g_boundaries = std::move(ends);
    ConvergenceGraphSettings& s = g_settings;
    s.stepCount = static_cast<int>(steps);
    const int lastRows = steps == 0 ? 0 : graph.stepRows[steps - 1];
    s.endingIteration = lastRows;
    s.recordedIterations = lastRows;
    s.startingIteration = 1;
    return 1;
}

int SelectGraphStep(int step) {
    SolverModelStore& store = SolverStore();
    std::lock_guard<std::mutex> lock(store.graphMutex);
    ConvergenceGraphArrays& graph = store.graph;
    ConvergenceGraphSettings& s = g_settings;
    // The logged step of that number; the last one when the log does not hold it.
    const std::size_t steps = std::min<std::size_t>(graph.stepNumbers.Count(), g_boundaries.size());
    // The number of steps serves as the mark for not found. The search does not stop at a match,
    // so if a step number begins two separate runs of rows, the later run is taken.
    std::size_t index = steps;
    for (std::size_t k = 0; k < steps; ++k)
        if (graph.stepNumbers[k] == step) index = k;
    std::size_t first = 0, end = 0;
    if (steps > 0) {
        if (index == steps) index = steps - 1;
        end = std::min<std::size_t>(static_cast<std::size_t>(g_boundaries[index]), g_rows.size());
        // With boundaries 3 and 5, the second step spans rows 3 and 4, two points; including
        // previous steps moves the start to 0 and gives five.
        first = index == 0 ? 0 : static_cast<std::size_t>(g_boundaries[index - 1]);
        if (s.includePreviousSteps) first = 0;
        // Keeps the unsigned subtraction below from wrapping round.
        if (first > end) first = end;
    }
    const std::size_t n = end - first;
    // The step asked for is kept, even when the last logged step was shown in its place.
    s.historyStep = step;
    try {
        graph.iterations.ResizeAtLeastOne(n);
        graph.residuals.ResizeAtLeastOne(n);
    } catch (const std::bad_alloc&) {
        // A count of 0 keeps the settings from promising points the arrays may not hold.
        s.historyPoints = 0;
        ShowSolverMemoryMessage();
        return 0;
    }
    graph.iterations.SetCount(n);
    graph.residuals.SetCount(n);
    s.historyPoints = static_cast<int>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ConvergenceLogRow& row = g_rows[first + i];
        // Despite the array names, iterations holds the elapsed time and residuals the chosen
        // quantity; a quantity that is neither residual nor reviews gives the iteration number.
        graph.iterations[i] = row.elapsedTime;
        graph.residuals[i] = s.historyQuantity == kHistoryResidual  ? row.residual
                             : s.historyQuantity == kHistoryReviews ? static_cast<double>(row.reviews)
                                                                    : static_cast<double>(row.iteration);
    }
    return 1;
}

std::string MaterialPropertyFilePath(int step) {
    char suffix[32];
    // Step 7 gives ".qm07", step 12 ".qm12" and step 123 ".qm123".
    std::snprintf(suffix, sizeof suffix, step < 10 ? ".qm0%d" : ".qm%d", step);
    return SolverStore().resultBase + suffix;
}

GaussPointTables& LoadedMaterialPoints() { return g_loadedPoints; }

int LoadMaterialPropertyStep(int step) {
    SolverModelStore& store = SolverStore();
    const pellora::OwnerId owner = SolverMessageOwner();
    const std::string path = MaterialPropertyFilePath(step);
    if (store.resultBase.empty() || !FileExists(path)) {
        ShowStringMessage(owner, kFileDoesNotExistMessage);
        return 0;
    }
    int file = OpenProjectFile(path, nullptr, OF_READ);
    if (file == kInvalidFileHandle) {
        ShowStringMessage(owner, kCannotOpenMaterialPropertyMessage);
        return 0;
    }
    ReadLine(file, "clearbuf");

    // Offsets: the points of every element before.
    GaussPointTables& points = g_loadedPoints;
    const std::size_t elements = store.elements.Count();
    long total = 0;
    try {
        // The step loaded before is given up here, ahead of reading the file, so a later failure
        // does not bring it back.
        points.waterOffsets.Free();
        points.water.Free();
        points.waterOffsets.ResizeAtLeastOne(elements);
        points.waterOffsets.SetCount(elements);
        for (std::size_t e = 0; e < elements; ++e) {
            // Elements with 4, 9 and 4 points get offsets 0, 4 and 13, and the total becomes 17.
            points.waterOffsets[e] = static_cast<int>(total);
            // A negative point count is taken as 0, here as in the loops that read and plot the
            // points; the offsets hold only while they agree.
            total += std::max(store.elements[e].pointCount, 0);
        }
        points.waterTotal = total;
        points.water.ResizeAtLeastOne(static_cast<std::size_t>(total) * kGaussStateBlocks);
        points.water.SetCount(static_cast<std::size_t>(total) * kGaussStateBlocks);
    } catch (const std::bad_alloc&) {
        // Both tables go together, so no offsets remain that point at values never allocated.
        points.waterOffsets.Free();
        points.water.Free();
        CloseReader(file);
        ShowSolverMemoryMessage();
        return 0;
    }

    std::string line;
    auto fail = [&](int message, bool withLine) {
        if (withLine)
            ShowStringMessageWithText(owner, message, line.c_str());
        else
            ShowStringMessage(owner, message);
        CloseReader(file);
        return 0;
    };
    int got = SkipPastRule(file, line);
    if (got < 0) return fail(kCannotReadMaterialPropertyMessage, true);
    if (got == 0) return fail(kErrorReadingMaterialMessage, false);
    for (std::size_t e = 0; e < elements; ++e) {
        const int count = std::max(store.elements[e].pointCount, 0);
        for (int k = 0; k < count; ++k) {
            got = ReadLine(file, line);
            if (got < 0) return fail(kCannotReadMaterialPropertyMessage, true);
            if (got == 0) return fail(kErrorReadingMaterialMessage, false);
            int element = 0, point = 0;
            double pressure = 0.0, conductivity = 0.0;
            // The point number is read but not compared; the order of the lines decides which
            // point a value belongs to.
            if (ScanFinite(line, "%d %d %le %le", &element, &point, &pressure, &conductivity) != 4)
                return fail(kCannotReadMaterialPropertyMessage, true);
            // Elements are numbered from 1 in the file. A line of the wrong element means the
            // point counts differ from the model's, and storing it would put values under another
            // element.
            if (element != static_cast<int>(e) + 1) return fail(kErrorReadingMaterialMessage, false);
            const long offset = points.waterOffsets[e];
            points.water[static_cast<std::size_t>(GaussEntry(offset, count, WaterBlock::Conductivity, k))] =
                conductivity;
            points.water[static_cast<std::size_t>(
                GaussEntry(offset, count, WaterBlock::ConductivityPressure, k))] = pressure;
        }
    }
    // A file with more elements than the model belongs to another mesh.
    got = ReadLine(file, line);
    // Only a line that was read is judged; one that does not begin with a number, or whose number
    // is within the model, is accepted.
    if (got > 0) {
        int element = 0;
        if (ScanText(line.c_str(), "%d", &element) == 1 && element > static_cast<int>(elements))
            return fail(kErrorReadingMaterialMessage, false);
    }
    CloseReader(file);
    return 1;
}

int BuildKSuctionGraphData(const GaussPointTables& points) {
    SolverModelStore& store = SolverStore();
    ConvergenceGraphArrays& graph = store.graph;
    ConvergenceGraphSettings& s = g_settings;
    // Elements beyond the loaded offsets are left out, in case the tables were made for a smaller
    // model.
    const std::size_t elements = std::min(store.elements.Count(), points.waterOffsets.Count());
    auto selected = [&](std::size_t e) { return s.soil == 0 || store.elements[e].material == s.soil; };
    // An upper bound for the arrays: it includes points without suction, which the second pass
    // drops.
    std::size_t counted = 0;
    for (std::size_t e = 0; e < elements; ++e)
        if (selected(e)) counted += static_cast<std::size_t>(std::max(store.elements[e].pointCount, 0));
    try {
        graph.suctions.ResizeAtLeastOne(counted);
        graph.conductivities.ResizeAtLeastOne(2 * counted);
    } catch (const std::bad_alloc&) {
        s.conductivityPoints = 0;
        ShowSolverMemoryMessage();
        return 0;
    }
    std::size_t n = 0;
    for (std::size_t e = 0; e < elements; ++e) {
        if (!selected(e)) continue;
        const SolverElement& element = store.elements[e];
        const int count = std::max(element.pointCount, 0);
        const long offset = points.waterOffsets[e];
        for (int k = 0; k < count; ++k) {
            const std::size_t kEntry =
                static_cast<std::size_t>(GaussEntry(offset, count, WaterBlock::Conductivity, k));
            const std::size_t pEntry =
                static_cast<std::size_t>(GaussEntry(offset, count, WaterBlock::ConductivityPressure, k));
            if (pEntry >= points.water.Count()) continue;
            const double pressure = points.water[pEntry];
            // Written as a negation so that a pressure that is not a number is skipped along with
            // zero and positive ones.
            if (!(pressure < 0.0)) continue;
            graph.suctions[n] = -pressure;
            graph.conductivities[2 * n] = points.water[kEntry];
            // The material function yields a base-10 logarithm, so -6 becomes 1e-6, comparable
            // with the stored conductivity beside it.
            graph.conductivities[2 * n + 1] = std::pow(10.0, EvaluateConductivity(element.material, pressure));
            ++n;
        }
    }
    // The counts are cut to the points kept: 10 counted with 4 under suction leaves 4 suctions and
    // 8 conductivities.
    graph.suctions.SetCount(n);
    graph.conductivities.SetCount(2 * n);
    s.conductivityPoints = static_cast<int>(n);
    return 1;
}

namespace {
// Not owned: the tables must stay alive for as long as they are set here.
const GaussPointTables* g_runPoints = nullptr;
}

void SetRunPointTables(const GaussPointTables* tables) { g_runPoints = tables; }

const GaussPointTables& ConductivityGraphPoints() {
    // Both conditions are needed: a pointer still set once computing has ended is ignored, and the
    // points loaded from file are used.
    if (g_runPoints && SolverStore().computing) return *g_runPoints;
    return g_loadedPoints;
}
