#include "solver/VelocityFile.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <vector>

#include "numerics/points/GaussVelocities.h"
#include "numerics/properties/SoilModel.h"
#include "solver/ResultFiles.h"
#include "solver/RunMessages.h"
#include "solver/SolverModelStore.h"

namespace {

constexpr char kVelocityTitles[] =
    "Elem# Pnt#    TotVel X       TotVel Y       LiqVel X       LiqVel Y       VapVel X       VapVel Y       "
    "HydGrad X      HydGrad Y ";
constexpr int kVelocityRule = 130;

// The velocities of the integration points of elements [from, to) into `points`: 1, 0 after a message
// (the records made so far kept), or -1 after "Insufficient available memory.".
int ComputePointVelocities(std::vector<PointVelocity>& points, long from, long to) {
    try {
        return ComputeGaussVelocities(points, from, to);
    } catch (const std::exception&) {
        ShowSolverMemoryMessage();
        return -1;
    }
}

// Starts the velocity file of the current step: created, with its header. False when it cannot be
// (the file then closed after its message).
bool BeginVelocityFile(CResultFile& file) {
    const SolverModelStore& store = SolverStore();
    const int step = store.currentStep;
    if (!file.Create(ResultFileName(store.resultBase, ".qv", step), kCannotOpenVelocityFileMessage)) return false;
    if (file.Header(step, StepElapsedTime(step), kVelocityTitles, kVelocityRule)) return true;
    file.Close(kCannotCloseVelocityFileMessage);
    return false;
}

// Writes `count` records of `records` (GaussVelocity or PointVelocity: element, point and the ten values)
// to the file. False when a line could not be written.
template <class Record>
bool WriteRecords(CResultFile& file, const Record* records, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const Record& g = records[k];
        const double* v = g.values;  // liquid, hydraulic gradient, vapour
        if (!file.Format("%5d%5d%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E%+15.6E", g.element, g.point,
                         v[0] + v[4], v[1] + v[5], v[0], v[1], v[4], v[5], v[2], v[3]))
            return false;
    }
    return true;
}

}  // namespace

int ComputeGaussVelocities() {
    SolverModelStore& store = SolverStore();
    std::vector<PointVelocity> points;
    const int result = ComputePointVelocities(points, 0, LONG_MAX);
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
    CResultFile file;
    if (!BeginVelocityFile(file)) return 0;
    WriteRecords(file, store.velocities.Data(), store.velocities.Count());
    return file.Close(kCannotCloseVelocityFileMessage);
}

int ComputeAndWriteVelocityFile(long elementsAtATime) {
    const CSoilModel* model = CurrentSoilModel();
    const long elements = model != nullptr ? model->ElementCount() : 0;
    const long part = std::max(elementsAtATime, 1L);
    auto partEnd = [&](long from) { return from + std::min(part, elements - from); };
    std::vector<PointVelocity> points;
    // The first part before the file: velocities that cannot be computed leave no file.
    if (ComputePointVelocities(points, 0, partEnd(0)) != 1) return 0;
    CResultFile file;
    if (!BeginVelocityFile(file)) return 0;
    for (long from = 0;;) {
        if (!WriteRecords(file, points.data(), points.size())) break;
        from = partEnd(from);
        if (from >= elements) break;
        if (ComputePointVelocities(points, from, partEnd(from)) != 1) {
            file.Close(kCannotCloseVelocityFileMessage);
            return 0;
        }
    }
    return file.Close(kCannotCloseVelocityFileMessage);
}
