#pragma once
// The convergence test of the drivers and the run's convergence log (".qncnv"): after every nonlinear
// iteration CheckConvergence measures the change of the solution, keeps the convergence graph's data,
// sends the iteration line to the run dialog and writes one row to the log for every finished
// iteration loop. The log opens with a ten-line heading:
//
//   title, comments, " DATESTAMP ...", " TIMESTAMP ...", two lines of two blanks,
//   "Convergence information.", a rule of 75 '=', the column titles, a rule of 75 '='
//
// and each row holds the step, its elapsed time, the iteration, the residual and the reviews done
// before the pass. A loop that used up its iterations without converging is followed by a line
// saying so (it scans as no row).

#include <string>

#include "solver/ReviewResult.h"

// The convergence log of the run: result base + ".qncnv". A steady-state run, or a run from step 1,
// starts a new log (the heading follows at the first iteration). A transient run from a later step
// continues the log of the earlier run: the rows of the start step and later are cut off, and a
// missing log is started new. 1, or 0 after "Cannot open Convergence file." or "Cannot read
// Convergence file, check line:" with the line.
[[nodiscard]] int OpenConvergenceLog();

// Closes the log. 1, or 0 after "Cannot close Convergence file.".
[[nodiscard]] int CloseConvergenceLog();

// Forgets what the test kept of an earlier run (called when a run starts).
void ResetConvergenceTest();

// What the test says of an iteration; the values are the codes the drivers compare.
enum class ConvergenceCode : int {
    Failed = -1,  // no memory for the graph, or a row that could not be flushed to the log
    NotYet = 0,
    Converged = 1,
    Stagnated = 2,  // the measure no longer falls: the pass ends as if converged
};

// The test after an iteration. `previousReview` is NoneSwitched in the first review pass, then the
// result of the last boundary review.
[[nodiscard]] ConvergenceCode CheckConvergence(ReviewResult previousReview);

// Writes a note of the current step to the open log, a line that scans as no row (a gas solve that did not
// converge). 1, also without an open log; 0 after "Cannot write to buffer.".
[[nodiscard]] int WriteConvergenceNote(const std::string& text);

// The log's rule and column titles, which readers of the log look for.
inline constexpr int kConvergenceRuleLength = 75;
inline constexpr char kConvergenceColumnTitles[] =
    "    TimeStep      ElapsedTime      Iteration      Residual       BCReview #  ";
