#include "solver/VelocityFile.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "numerics/points/GaussVelocities.h"
#include "solver/ResultFiles.h"
#include "solver/RunMessages.h"
#include "solver/SolverModelStore.h"

namespace {

constexpr char kVelocityTitles[] =
    "Elem# Pnt#    TotVel X       TotVel Y       LiqVel X       LiqVel Y       VapVel X       VapVel Y       "
    "HydGrad X      HydGrad Y ";
constexpr int kVelocityRule = 130;

// The velocities of every integration point into `points`: 1, 0 after a message (the records made so far
// kept), or -1 after "Insufficient available memory.".
int ComputePointVelocities(std::vector<PointVelocity>& points) {
    try {
        return ComputeGaussVelocities(points);
    } catch (const std::exception&) {
        ShowSolverMemoryMessage();
        return -1;
    }
}

// Writes the velocity file of the current step from `count` records of `records` (GaussVelocity or
// PointVelocity: element, point and the ten values).
template <class Record>
int WriteVelocityRecords(const Record* records, std::size_t count) {
    const SolverModelStore& store = SolverStore();
    const int step = store.currentStep;
    CResultFile file;
    if (!file.Create(ResultFileName(store.resultBase, ".qv", step), kCannotOpenVelocityFileMessage)) return 0;
    if (!file.Header(step, StepElapsedTime(step), kVelocityTitles, kVelocityRule))
        return file.Close(kCannotCloseVelocityFileMessage);
    for (std::size_t k = 0; k < count; ++k) {
        const Record& g = records[k];
        const double* v = g.values;  // liquid, hydraulic gradient, vapour
        if (!file.Format("%5d%5d%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E", g.element, g.point,
                         v[0] + v[4], v[1] + v[5], v[0], v[1], v[4], v[5], v[2], v[3]))
            break;
    }
    return file.Close(kCannotCloseVelocityFileMessage);
}

}  // namespace

int ComputeGaussVelocities() {
    SolverModelStore& store = SolverStore();
    std::vector<PointVelocity> points;
    const int result = ComputePointVelocities(points);
    if (result < 0) return 0;
    if (store.velocities.Count() != points.size() && !AllocateSolverTable(store.velocities, points.size())) return 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        GaussVelocity& v = store.velocities[k];
        v.element = points[k].element;
        v.point = points[k].point;
        std::copy(points[k].values, points[k].values + 10, v.values);
    }
    return result;
}

int WriteVelocityFile() {
    const SolverModelStore& store = SolverStore();
    return WriteVelocityRecords(store.velocities.Data(), store.velocities.Count());
}

int ComputeAndWriteVelocityFile() {
    std::vector<PointVelocity> points;
    return ComputePointVelocities(points) == 1 ? WriteVelocityRecords(points.data(), points.size()) : 0;
}
