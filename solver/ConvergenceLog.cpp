/*
 * Keeps the convergence log of a run and decides after each iteration whether the solution has
 * settled. Opening the log either creates it or cuts an earlier one back to the restart step, and
 * leaves its handle and a "new" flag in the run state. The convergence check uses both: it writes
 * the heading, computes the residual, feeds the graph and run dialog, and adds a row when a loop
 * ends. Its memory of earlier residuals lasts between calls until it is reset. A negative handle
 * means that no log is open, and writing is then skipped.
 */
#include "solver/ConvergenceLog.h"

#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <mutex>

#include "framework/FileExists.h"
#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/TextScan.h"
#include "numerics/properties/SoilModel.h"
#include "solver/ConvergenceGraph.h"
#include "solver/ResultFiles.h"
#include "solver/RunBridge.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/SolverConstants.h"
#include "solver/SolverModelStore.h"

namespace {

constexpr char kRuleStart[] = "==============";  // 14 characters begin every rule

bool IsRule(const std::string& line) {
    // Only the first 14 characters are compared, so a longer rule matches and a shorter line does
    // not.
    return line.compare(0, sizeof kRuleStart - 1, kRuleStart) == 0;
}

// Writes a line and reports a failure; the caller goes on.
bool LogLine(int file, const std::string& text) {
    if (WriteLine(file, text) == 1) return true;
    ShowStringMessage(SolverMessageOwner(), kCannotWriteBufferMessage);
    return false;
}

bool FlushLog(int file) {
    if (WriteLine(file, "clearbuf") == 1) return true;
    ShowStringMessage(SolverMessageOwner(), kCannotWriteBufferMessage);
    return false;
}

std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 255 characters is cut off. The attribute on the declaration lets the compiler check
// the arguments against the format.
std::string Formatted(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// The two rules are also markers: ContinueLog counts them to find where the rows begin, so
// removing one would make a restart refuse the log. A failed line is reported and the rest are
// still tried.
void WriteHeading(int file) {
    const SolverModelStore& store = SolverStore();
    const std::string rule(kConvergenceRuleLength, '=');
    const std::string lines[] = {store.title,
                                 store.comments,
                                 Formatted(" DATESTAMP %-*s", 24, store.date.c_str()),
                                 Formatted(" TIMESTAMP %-*s", 24, store.timeText.c_str()),
                                 "  ",
                                 "  ",
                                 "Convergence information.",
                                 rule,
                                 kConvergenceColumnTitles,
                                 rule};
    for (const std::string& line : lines) LogLine(file, line);
    FlushLog(file);
}

// Continues the log of an earlier run: cuts it before the first row of the start step. 1, or 0 after
// message 1153.
int ContinueLog(int file, int startStep) {
    LineReaderState state;
    std::string line, lastLine;
    int rules = 0;
    long long cut = -1;
    int result;
    // The loop ends with 1 when the start step's row was found, and otherwise with ReadLine's own
    // result, of which a negative one is treated as a failure below.
    while ((result = ReadLine(file, line, 0, state)) == 1) {
        // Kept apart from line, which the next read may change, so that the error message can
        // quote the last line that was read.
        lastLine = line;
        if (rules < 2) {
            if (IsRule(line)) ++rules;
            continue;
        }
        int step = 0;
        // Rows begin with their step number. With start step 5, the rows of steps 1 to 4 are
        // passed over and the first row of step 5 marks the cut. A "Not converged" line has no
        // leading number and is passed over too.
        if (ScanText(line.c_str(), "%d", &step) == 1 && step == startStep) {
            cut = state.lastLinePos;
            break;
        }
    }
    ReadLine(file, "clearbuf", 0, state);
    if (result < 0 || rules < 2) {
        ShowStringMessageWithText(SolverMessageOwner(), kCannotReadConvergenceMessage, lastLine.c_str());
        return 0;
    }
    // Without a row of the start step nothing is cut and new rows go to the end.
    off_t end = cut >= 0 ? static_cast<off_t>(cut) : ::lseek(file, 0, SEEK_END);
    // ftruncate does not move the file offset, and reading has left it elsewhere, so the final
    // lseek is needed for the next row to land at the cut.
    if (end < 0 || (cut >= 0 && ::ftruncate(file, end) != 0) || ::lseek(file, end, SEEK_SET) < 0) {
        ShowStringMessageWithText(SolverMessageOwner(), kCannotReadConvergenceMessage, lastLine.c_str());
        return 0;
    }
    return 1;
}

}  // namespace

int OpenConvergenceLog() {
    SolverModelStore& store = SolverStore();
    SolverRunState& run = SolverRun();
    const std::string path = ConvergenceLogPath();
    const int type = store.analysis.analysisType;
    const int startStep = store.solveInfo.startStep;
    run.convergenceLogNew = 0;
    // A restart continues its earlier log; a log that is not there is started new.
    if (type != static_cast<int>(AnalysisType::SteadyState) && startStep > 1 && FileExists(path)) {
        run.convergenceLog = OpenProjectFile(path, nullptr, OF_READWRITE);
        if (run.convergenceLog < 0) {
            ShowStringMessage(SolverMessageOwner(), kCannotOpenConvergenceMessage);
            return 0;
        }
        if (!ContinueLog(run.convergenceLog, startStep)) {
            ::close(run.convergenceLog);
            // Marks the log as not open, so that CloseConvergenceLog does not close the same
            // descriptor again.
            run.convergenceLog = -1;
            return 0;
        }
        return 1;
    }
    run.convergenceLog = OpenProjectFile(path, nullptr, OF_CREATE | OF_WRITE);
    if (run.convergenceLog < 0) {
        ShowStringMessage(SolverMessageOwner(), kCannotOpenConvergenceMessage);
        return 0;
    }
    run.convergenceLogNew = 1;
    return 1;
}

int CloseConvergenceLog() {
    SolverRunState& run = SolverRun();
    if (run.convergenceLog < 0) return 1;
    WriteLine(run.convergenceLog, "clearbuf");
    const int closed = ::close(run.convergenceLog);
    // Cleared before the result is looked at, so even after a failed close a second call simply
    // returns 1.
    run.convergenceLog = -1;
    if (closed == 0) return 1;
    ShowStringMessage(SolverMessageOwner(), kCannotCloseConvergenceMessage);
    return 0;
}

// Also forgets the remembered step, trend and last three measures, which CheckConvergence
// otherwise carries from call to call.
void ResetConvergenceTest() {
    SolverRun().convergenceMemory = ConvergenceMemory{};
}

// Meant to run once per iteration, with run.iteration already set: each call shifts the remembered
// residuals, so a repeated call would compare an iteration with itself. Running out of iterations
// is returned as NotYet, and run.lastPassRanOut tells it apart from a loop that goes on.
ConvergenceCode CheckConvergence(ReviewResult previousReview) {
    SolverModelStore& store = SolverStore();
    SolverRunState& run = SolverRun();
    ConvergenceMemory& memory = run.convergenceMemory;
    const int step = store.currentStep;
    const int iteration = run.iteration;
    const bool steady = store.analysis.analysisType == static_cast<int>(AnalysisType::SteadyState);
    const double elapsed = steady ? 0.0 : StepElapsedTime(step);

    if (iteration <= 1) run.lastPassRanOut = false;  // a new pass

    // 1. A new step empties the run dialog's lists.
    if (step != memory.step) {
        SendRunDialog(kResetListsCommand);
        memory.step = step;
    }

    // 2. The heading of a new log. A run from the beginning may give its start step as 0 or 1; its
    // first step is 1 either way.
    const int firstStep = std::max(store.solveInfo.startStep, 1);
    // Step 0 gets a heading whatever the flag says. The first step gets one only while the log is
    // new, and clearing the flag below prevents a second heading when that step is passed through
    // again.
    if (iteration == 1 && previousReview == ReviewResult::NoneSwitched &&
        (step == 0 || (step == firstStep && run.convergenceLogNew != 0))) {
        run.convergenceData = 1;
        run.convergenceLogNew = 0;
        if (run.convergenceLog >= 0) WriteHeading(run.convergenceLog);
    }

    // 3. The residual: the change of the solution since the last iteration, or (without a CONVERGE
    // section) the pressure heads themselves.
    const bool changeMode = store.convergence.read != 0;
    const bool plan = store.analysis.analysisView == kPlanAnalysisView;
    double sum = 0.0;
    const std::size_t nodes = store.nodes.Count();
    for (std::size_t i = 0; i < nodes; ++i) {
        // Nodes without an equation are left out, and so are nodes beyond the end of the status
        // array.
        if (i >= store.waterStatus.Count() || store.waterStatus[i] == EquationStatus::NoEquation) continue;
        const WaterNodeState& water = store.waterStates[i];
        if (changeMode) {
            const HeatNodeState& heat = store.heatStates[i];
            const double dh = water.head - water.previousIterationHead;
            const double dt = heat.temperature - heat.previousIterationTemperature;
            // Head and temperature changes share one sum: a single node with changes of 0.003 and
            // 0.004 gives a residual of 0.005.
            sum += dh * dh + dt * dt;
        } else {
            const double elevation = plan ? store.nodes[i].z : store.nodes[i].y;
            const double p = water.head - elevation;
            sum += p * p;
        }
    }
    // Must happen before the new residual is stored, since the relative measure and the trend
    // below both need the old one.
    memory.previousResidual = memory.residual;
    // Without CONVERGE data the added 1.0 also keeps the divisor below from being zero. Residuals
    // of 49 and then 50 give a measure of 1/50 times kPercent.
    const double R = changeMode ? std::sqrt(sum) : std::sqrt(sum) + 1.0;
    memory.residual = R;
    // A first iteration has nothing to be compared with, so a fixed measure stands in for the
    // relative change.
    double measure = kFirstIterationMeasure;
    if (iteration > 1) {
        if (changeMode)
            measure = R;
        else
            measure = std::fabs((R - memory.previousResidual) / R) * kPercent;
    }

    // 4. The graph's data, under the graph mutex; the redraw is asked for after releasing it.
    bool redraw = false;
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        ConvergenceGraphArrays& graph = store.graph;
        // The count follows the iteration, so a new pass shrinks the arrays to one point and the
        // graph shows the current pass alone.
        const std::size_t count = iteration > 0 ? static_cast<std::size_t>(iteration) : 1;
        try {
            // Both reservations come before either count changes, so running out of memory here
            // cannot leave the arrays with different lengths.
            graph.iterations.Reserve(count);
            graph.residuals.Reserve(count);
        } catch (const std::exception&) {
            ShowSolverMemoryMessage();
            return ConvergenceCode::Failed;
        }
        graph.iterations.SetCount(count);
        graph.residuals.SetCount(count);
        graph.iterations[count - 1] = iteration;
        graph.residuals[count - 1] = R;
        redraw = store.graphWindow != 0 && ConvergenceGraphRedrawDue(static_cast<int>(count));
    }
    if (redraw) RequestGraphRedraw();

    // 5. The iteration line; the conductivity-change limit follows the turns of the residual.
    if (iteration <= 1) {
        if (changeMode)
            SendIterationLine(
                Formatted("%6d%c  %5d%c %9d%c%10.4E", step, '\t', run.review, '\t', 1, '\t', R));
        else
            SendIterationLine(Formatted("%5d%c%d%c%11.6E", step, '\t', 1, '\t', R));
    } else {
        const int trend = R - memory.previousResidual < 0.0 ? 1 : 2;
        // The stored trend is first set at iteration 2 of a pass, so a turn can be judged only
        // from iteration 3 on; earlier it would be compared with another pass.
        if (iteration >= 3 && trend != memory.trend) {
            if (CSoilModel* soil = CurrentSoilModel()) {
                double& limit = soil->RunState().allowedLogConductivityChange;
                // With a rate of 10 and a minimum of 0.05, a limit of 1.0 falls to 0.1 at the
                // first turn and stays at 0.05 after the second. A rate of 0 skips the division,
                // but the minimum still applies.
                if (store.convergence.rateOfKChange != 0.0) limit /= store.convergence.rateOfKChange;
                if (limit < store.convergence.minimumKChange) limit = store.convergence.minimumKChange;
            }
        }
        memory.trend = trend;
        SendIterationLine(
            Formatted("%6d%c  %5d%c %9d%c%10.4E", step, '\t', run.review, '\t', iteration, '\t', R));
    }

    // 6. The time-step line of a time-stepping analysis.
    if (!steady) {
        // Steps count from 1, so step 3 uses entry 2; a step without an entry shows an increment
        // of 0.
        const double increment = step >= 1 && static_cast<std::size_t>(step) <= store.timeSteps.Count()
                                     ? store.timeSteps[static_cast<std::size_t>(step - 1)].increment
                                     : 0.0;
        SendRunDialog(kAppendStepLineCommand, 0,
                      Formatted("%11.4E%c%11.4E%c%11.4E", increment, '\t', elapsed, '\t', elapsed));
    }

    // 7. The decision.
    const double T = store.convergence.tolerance;
    ConvergenceCode code = ConvergenceCode::NotYet;
    if (measure < T) {
        code = ConvergenceCode::Converged;
    } else if (iteration <= 1) {
        memory.last = measure;
        memory.previous = 0.0;
        memory.oldest = 0.0;
    } else if (iteration == 2) {
        memory.previous = memory.last;
        memory.last = measure;
        memory.oldest = 0.0;
    } else {
        // The shift runs from oldest to newest, because the other order would overwrite a measure
        // before it is passed on.
        memory.oldest = memory.previous;
        memory.previous = memory.last;
        memory.last = measure;
        const double mean = (memory.oldest + memory.previous + measure) / 3.0;
        // Measures of 0.52, 0.51 and 0.50 have the mean 0.51, and the oldest lies 0.01 from it.
        // The loop counts as stagnated if that is less than the set share of the tolerance.
        if (kStagnationShareOfTolerance * T > std::fabs(memory.oldest - mean))
            code = ConvergenceCode::Stagnated;
    }
    // Overrides both Converged and Stagnated, and has to come before the halt state and the log
    // row, which depend on the code.
    if (run.wettingStepPlaced) code = ConvergenceCode::NotYet;
    // With ground freezing included, a settled result ends the pass only once the search is
    // finished.
    if (code != ConvergenceCode::NotYet &&
        (store.analysis.includeGroundFreezing == 0 || run.haltState == HaltState::SearchFinished))
        run.haltState = HaltState::EndPass;

    // 8. The row of a finished loop.
    const bool exhausted =
        code == ConvergenceCode::NotYet && iteration == store.convergence.maximumIterations;
    if (code != ConvergenceCode::NotYet || iteration == store.convergence.maximumIterations) {
        run.lastPassRanOut = exhausted;
        const std::string notConverged = Formatted("Not converged after %d iterations.", iteration);
        if (exhausted) SendIterationLine(notConverged);
        if (run.convergenceLog >= 0) {
            // The step must stay the first number of the row, because ContinueLog finds the place
            // to cut by it.
            LogLine(run.convergenceLog,
                    Formatted("   %5d        %12.6E      %5d        %12.6E        %2d     ", step, elapsed,
                              iteration, R, run.review - 1));
            if (exhausted) LogLine(run.convergenceLog, notConverged);
            // A failed flush replaces the result with Failed, even if the loop had converged.
            if (!FlushLog(run.convergenceLog)) return ConvergenceCode::Failed;
        }
    }
    return code;
}

// Having no open log counts as success. After a failed write the flush is not tried, so one
// failure shows one message.
int WriteConvergenceNote(const std::string& text) {
    const int log = SolverRun().convergenceLog;
    if (log < 0) return 1;
    return LogLine(log, text) && FlushLog(log) ? 1 : 0;
}
