/*
 * Solves the assembled system directly or iteratively, as the convergence settings say, and copies
 * out the solution. An iterative solve that fails outright ends the call, while one that breaks
 * down falls back to the direct solve.
 */
#include "solver/SystemSolve.h"

#include <cstdio>

#include "numerics/equations/EquationNumbering.h"
#include "numerics/equations/SparseSystem.h"
#include "solver/RunBridge.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"

bool SolveWaterHeatSystem(CDenseVector<double>& solution) {
    const SolverConvergenceSettings& settings = SolverStore().convergence;
    if (SolverRun().waterHeatSystem == nullptr) return false;
    CSparseSystem& system = *SolverRun().waterHeatSystem;
    // Stays true for an iterative solve that reached its limit, so its approximate solution is
    // still used after the two lines are sent.
    bool solved = true;
    if (settings.iterativeSolver == 0) {
        solved = system.SolveDirect() == 1;
    } else {
        const IterativeSolveOutcome outcome =
            system.SolveIterative(settings.solverTolerance, settings.solverMaximumIterations);
        if (outcome == IterativeSolveOutcome::Failed) return false;
        int iterations = 0;
        double achieved = 0.0;
        system.GetIterationResult(iterations, achieved);
        // A solve that stopped short of its tolerance is reported, whatever its count.
        if (outcome == IterativeSolveOutcome::LimitReached) {
            char line[96];
            std::snprintf(line, sizeof line, "Iterative solver reached max iterations of %d;", iterations);
            SendIterationLine(line);
            std::snprintf(line, sizeof line, "tolerance  achieved = %11.4E", achieved);
            SendIterationLine(line);
        }
        // A broken-down iteration leaves no solution: the direct solve gives one.
        if (outcome == IterativeSolveOutcome::Breakdown) solved = system.SolveDirect() == 1;
    }
    // The solution is fetched only after a successful solve; otherwise the caller's vector is not
    // touched here.
    return solved && system.GetSolution(solution);
}
