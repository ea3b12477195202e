#include "results/ResultFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <new>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "framework/FileExists.h"
#include "framework/FiniteScan.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/ProjectFiles.h"
#include "framework/ResultFileNames.h"
#include "framework/Rounding.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "platform/core/FileLookup.h"
#include "results/ElementGeometry.h"
#include "results/ResultsMessages.h"
#include "results/ResultsModel.h"
#include "shapes/PointExtrapolation.h"
#include "shapes/VectorBasics.h"

namespace {

constexpr int kMaxPoints = 9;
constexpr int kInfoWindowSize = 150;
constexpr int kInfoWindowLead = 75;  // slots before the picked one
constexpr double kMillimetresPerInch = 25.4;
constexpr int kVectorUnitInches = 5;
constexpr std::size_t kFluxTotalColumn = 28;  // where an older summary line gives its total after '='

// A value of the file as the model keeps it: beyond the range of a float it is the largest float.
float ToFloat(double value) {
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

bool IsRule(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] == '=';
}

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// Reads past the next rule; false (the file ends first) with the fault recorded.
bool SkipToRule(DataFileLineSource& lines) {
    std::string line;
    do {
        if (!lines.Require(line)) return false;
    } while (!IsRule(line));
    return true;
}

// The next line that is not blank: 1, 0 at the end of the file, -1 on a read failure.
int NextFilledLine(DataFileLineSource& lines, std::string& line) {
    int result;
    while ((result = lines.Next(line)) == 1)
        if (!IsBlank(line)) return 1;
    return result;
}

bool HasNode(const ContourElement& e, int slot) {
    return slot < 8 && e.nodes[slot] != 0;
}

const ContourMaterial* MaterialOf(const ResultsModel& m, const ContourElement& e) {
    if (e.material < 1 || e.material > m.materials.Count()) return nullptr;
    return &m.materials[e.material - 1u];
}

bool IsHidden(const ResultsModel& m, const ContourElement& e) {
    const ContourMaterial* material = MaterialOf(m, e);
    return material != nullptr && material->hidden != 0;
}

double KRatio(const ResultsModel& m, const ContourElement& e) {
    const ContourMaterial* material = MaterialOf(m, e);
    return material != nullptr ? material->kRatio : 1.0;
}

double LogMagnitude(double value, bool& zero) {
    if (value == 0.0) {
        zero = true;
        return kLogOfZero;
    }
    return std::log10(std::fabs(value));
}

// The rows of one element of a file of integration points (velocities or material properties), in
// element order: each element of the mesh, empty slots aside, has one row per integration point,
// numbered from 1; rows of any other element or point, or more rows than the mesh has elements, come
// from another mesh.
class PointRows {
public:
    explicit PointRows(DataFileLineSource& lines) : lines_(lines) {}

    // The rows of the element: `values` receives `columns` values after the element and point
    // numbers of each row.
    bool ReadElement(const ContourElement& e, int columns, double values[kMaxPoints][8]) {
        // No rule has more points; the mesh reader refuses such elements.
        if (e.pointCount > kMaxPoints) return lines_.Fail(DataFileFault::OtherMesh);
        std::string line;
        for (int k = 0; k < e.pointCount; ++k) {
            if (!lines_.Require(line)) return false;
            int element = 0, point = 0;
            double* v = values[k];
            const int read = ScanFinite(line, "%d %d %lf %lf %lf %lf %lf %lf %lf %lf", &element, &point,
                                        &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
            if (read < 2) return lines_.Fail(DataFileFault::BadValue);
            if (element != e.number || point != k + 1) return lines_.Fail(DataFileFault::OtherMesh);
            if (read < 2 + columns) return lines_.Fail(DataFileFault::BadValue);
        }
        return true;
    }

    // Past the last element only blank lines may follow.
    bool End() {
        std::string line;
        const int result = NextFilledLine(lines_, line);
        if (result == 1) return lines_.Fail(DataFileFault::OtherMesh);
        return result == 0;
    }

private:
    DataFileLineSource& lines_;
};

// The point counts whose values the extrapolation carries to the nodes.
bool Extrapolates(int pointCount) {
    return pointCount == 1 || pointCount == 3 || pointCount == 4 || pointCount == 9;
}

// The values of one element's points at its node slots.
void PointValuesToNodes(long element, const ContourElement& e, const double points[kMaxPoints],
                        double nodes[8]) {
    if (e.pointCount < 4) {
        ExtrapolatePointValuesToNodes(element, points, nodes);
        return;
    }
    for (int k = 0; k < 8; ++k) {
        nodes[k] = 0.0;
        if (!HasNode(e, k)) continue;
        double weights[8];
        NodeExtrapolationWeights(e.pointCount, k, weights);
        nodes[k] = DotProduct(weights, points, 8);  // the centre of 9 points takes no part
    }
}

// A point whose magnitude was zero (log -30) takes the mean log of the element's other points, over
// the points 0 to 7 whose node slot of the same number holds a node.
void ReplaceZeroLogs(const ContourElement& e, double values[kMaxPoints]) {
    double sum = 0.0;
    int others = 0;
    const int last = std::min<int>(e.pointCount, 8);
    for (int k = 0; k < last; ++k)
        if (HasNode(e, k) && values[k] != kLogOfZero) {
            sum += values[k];
            ++others;
        }
    if (others == 0) return;
    for (int k = 0; k < last; ++k)
        if (HasNode(e, k) && values[k] == kLogOfZero) values[k] = sum / others;
}

// Sums of point quantities at the nodes and the number of elements that gave each node its values.
class NodeSums {
public:
    bool Allocate(std::size_t nodes, int quantities) {
        quantities_ = quantities;
        return pellora::GrowsWithinMemory([&] {
            sums_.assign(nodes * static_cast<std::size_t>(quantities), 0.0);
            counts_.assign(nodes, 0);
        });
    }
    // Adds an element's quantities (point values per quantity) at its node slots.
    void AddElement(long element, const ContourElement& e, double points[][kMaxPoints]) {
        const std::size_t nodeCount = counts_.size();
        double atNodes[8];
        for (int q = 0; q < quantities_; ++q) {
            PointValuesToNodes(element, e, points[q], atNodes);
            for (int k = 0; k < 8; ++k)
                if (HasNode(e, k) && static_cast<std::size_t>(e.nodes[k]) <= nodeCount)
                    sums_[Index(e.nodes[k], q)] += atNodes[k];
        }
        for (int k = 0; k < 8; ++k)
            if (HasNode(e, k) && static_cast<std::size_t>(e.nodes[k]) <= nodeCount)
                ++counts_[e.nodes[k] - 1u];
    }
    int Count(std::size_t node) const { return counts_[node]; }
    // The mean of quantity q at the node (0-based).
    double Mean(std::size_t node, int q) const { return sums_[node * quantities_ + q] / counts_[node]; }

private:
    std::size_t Index(std::int32_t number, int q) const {
        return static_cast<std::size_t>(number - 1) * static_cast<std::size_t>(quantities_) + q;
    }
    int quantities_ = 0;
    std::vector<double> sums_;
    std::vector<int> counts_;
};

// The quantities of the velocity file carried to the nodes, in the order of the sums.
enum VelocitySum : int {
    kSumLogX,
    kSumLogY,
    kSumX,
    kSumY,
    kSumGradX,
    kSumGradY,
    kSumLiqX,
    kSumLiqY,
    kSumVapX,
    kSumVapY,
    kVelocitySums
};

enum MaterialSum : int {
    kSumLogKx,
    kSumLogKy,
    kSumSlope,
    kSumWater,
    kSumIce,
    kSumVapour,
    kSumDiffusion,
    kMaterialSums
};

int NoMemory() {
    ShowStringMessage(MainWindowOwner(), kNoMemoryMessage);
    return 0;
}

// A reader that runs out of memory: the message is shown and the source knows it.
int NoMemory(DataFileLineSource& lines) {
    lines.FailReported();
    return NoMemory();
}

// Reads a file of integration points (`columns` values a row) and sums at the nodes the `Quantities`
// point quantities that `fill` makes of each row (fill(element, row, points, point, zero) sets `zero`
// for a magnitude of zero); the zeros of the `logs` quantities take the mean of their element's other
// points first. Elements of hidden materials give nothing. False with the fault recorded.
template <int Quantities, class Fill>
bool SumPointFile(DataFileLineSource& lines, int columns, std::initializer_list<int> logs, NodeSums& sums,
                  Fill fill) {
    const ResultsModel& m = TheResultsModel();
    if (!SkipToRule(lines)) return false;
    if (!sums.Allocate(m.nodes.Count(), Quantities)) return NoMemory(lines);
    PointRows rows(lines);
    for (std::size_t i = 0; i < m.elements.Count(); ++i) {
        const ContourElement& e = m.elements[i];
        if (e.number == 0) continue;
        double read[kMaxPoints][8] = {};
        if (!rows.ReadElement(e, columns, read)) return false;
        if (IsHidden(m, e) || !Extrapolates(e.pointCount)) continue;
        double points[Quantities][kMaxPoints] = {};
        bool zero = false;
        for (int k = 0; k < e.pointCount; ++k) fill(e, read[k], points, k, zero);
        if (zero)
            for (int q : logs) ReplaceZeroLogs(e, points[q]);
        sums.AddElement(static_cast<long>(i + 1), e, points);
    }
    return rows.End();
}

// The model's values of a step, kept while a step loads so that a failed load leaves them as they were.
struct StepValues {
    pellora::RecordTable<ContourNode> nodes;
    pellora::RecordTable<NodeResults> results;
    pellora::RecordTable<CoverNode> cover;
    pellora::RecordTable<ContourFluxSection> fluxSections;
    MeshWaterBalance balance{};
    float elapsedTime = 0.0f;
};

void CopyTable(auto& target, const auto& source) {
    target.Resize(source.Capacity());
    std::copy(source.Data(), source.Data() + source.Capacity(), target.Data());
    target.SetCount(source.Count());
}

bool KeepStepValues(const ResultsModel& m, int stepIndex, StepValues& kept) {
    return pellora::GrowsWithinMemory([&] {
        CopyTable(kept.nodes, m.nodes);
        CopyTable(kept.results, m.nodeResults);
        CopyTable(kept.cover, m.coverNodes);
        CopyTable(kept.fluxSections, m.fluxSections);
        kept.balance = m.waterBalance;
        kept.elapsedTime = m.steps[static_cast<std::size_t>(stepIndex)].elapsedTime;
    });
}

void RestoreStepValues(ResultsModel& m, int stepIndex, StepValues& kept) {
    m.nodes = std::move(kept.nodes);
    m.nodeResults = std::move(kept.results);
    m.coverNodes = std::move(kept.cover);
    m.fluxSections = std::move(kept.fluxSections);
    m.waterBalance = kept.balance;
    m.steps[static_cast<std::size_t>(stepIndex)].elapsedTime = kept.elapsedTime;
}

void ClearStepValues(ResultsModel& m) {
    for (ContourNode& node : m.nodes) node.totalHead = node.temperature = node.gasConcentration = 0.0f;
    for (std::size_t i = 0; i < m.nodeResults.Capacity(); ++i) m.nodeResults[i] = NodeResults{};
    m.waterBalance = MeshWaterBalance{};
    for (CoverNode& cover : m.coverNodes) std::fill(cover.values, cover.values + kCoverNodeValues, 0.0f);
    // Totals of a step without a flux file must not be those of the step before.
    for (ContourFluxSection& section : m.fluxSections) section.totalFlux = section.cumulativeVolume = 0.0f;
}

struct StepFile {
    unsigned flag;
    const char* extension;  // null: the step's head file itself
    int openMessage;
    int readMessage;
    int (*read)(DataFileLineSource&, int);
};

const StepFile kStepFiles[] = {
    {kHeadFileFlag, nullptr, kCannotOpenHeadFileMessage, kCannotReadHeadFileMessage, ReadHeadFile},
    {kVelocityFileFlag, kVelocityFileExtension, kCannotOpenVelocityFileMessage,
     kCannotReadVelocityFileMessage, [](DataFileLineSource& lines, int) { return ReadVelocityFile(lines); }},
    {kMaterialPropertyFileFlag, kMaterialPropertyFileExtension, kCannotOpenMaterialFileMessage,
     kCannotReadFileMessage, [](DataFileLineSource& lines, int) { return ReadMaterialPropertyFile(lines); }},
    {kFluxFileFlag, kFluxFileExtension, kCannotOpenFluxFileMessage, kCannotReadFluxFileMessage,
     [](DataFileLineSource& lines, int) { return ReadFluxFile(lines); }},
    {kCoverFluxFileFlag, kCoverFluxFileExtension, kCannotOpenFileMessage, kCannotReadFileMessage,
     [](DataFileLineSource& lines, int) { return ReadCoverFluxFile(lines); }},
    {kWaterBalanceFileFlag, kWaterBalanceFileExtension, kCannotOpenFileMessage, kCannotReadFileMessage,
     [](DataFileLineSource& lines, int) { return ReadWaterBalanceFile(lines); }},
};

std::string StepHeadFile(const ResultsModel& m, int stepIndex) {
    return m.steps[static_cast<std::size_t>(stepIndex)].headFile;
}

}  // namespace

int ReadResultFile(const std::string& path, int openMessage, int readMessage,
                   const std::function<int(DataFileLineSource&)>& read) {
    const int file = OpenProjectFile(path, nullptr, OF_READ);
    if (file < 0) {
        ShowStringMessage(MainWindowOwner(), openMessage);
        return 0;
    }
    LineReaderState state;
    DataFileLineSource lines(file, state);
    lines.RequireLineEnds();
    const int result = read(lines);
    ReadLine(file, "clearbuf", 0, state);
    ::close(file);
    // The message names the file as it is on disk (the water-balance file is found in capitals).
    if (!result)
        lines.ShowFailure(MainWindowOwner(), readMessage,
                          pellora::ResolvePathIgnoringCase(path).value_or(path));
    return result;
}

int SetResultFileExtension(std::string& path, const char* extension, bool keepSuffix) {
    const std::string text = extension[0] == '.' ? extension + 1 : extension;
    std::string changed;
    if (keepSuffix) {
        if (!ChangeResultExtension(path, text.c_str(), changed)) return 0;
    } else {
        const std::string base = GetPathWithoutExtension(path);
        if (base.empty()) return 0;
        changed = base + "." + text;
    }
    path = changed;
    return 1;
}

int SetResultFileExtensionById(std::string& path, int stringId, bool keepSuffix) {
    return SetResultFileExtension(path, LoadProgramString(stringId).c_str(), keepSuffix);
}

int ComputePressureHeads() {
    ResultsModel& m = TheResultsModel();
    std::vector<char> inside;
    if (!pellora::GrowsWithinMemory([&] { inside.assign(m.nodes.Count(), 0); })) return NoMemory();
    for (const ContourElement& e : m.elements) {
        const ContourMaterial* material = MaterialOf(m, e);
        if (e.number == 0 || material == nullptr || material->conductivityFunction == 0) continue;
        for (std::int32_t node : e.nodes)
            if (node >= 1 && static_cast<std::size_t>(node) <= inside.size()) inside[node - 1u] = 1;
    }
    const bool plan = m.geometry == kPlanGeometry;
    for (std::size_t i = 0; i < m.nodes.Count() && i < m.nodeResults.Capacity(); ++i) {
        float* words = m.nodeResults[i].words;
        const ContourNode& node = m.nodes[i];
        const double pressureHead =
            inside[i] ? node.totalHead - static_cast<double>(plan ? node.z : node.y) : 0.0;
        words[kPressureHeadWord] = ToFloat(pressureHead);
        words[kPoreWaterPressureWord] = ToFloat(pressureHead * m.unitWeight);
    }
    return 1;
}

int ReadHeadFile(DataFileLineSource& lines, int stepIndex) {
    ResultsModel& m = TheResultsModel();
    std::string line;
    for (int k = 0; k < 5; ++k)
        if (!lines.Require(line)) return 0;
    // Values are read as the solver writes them, as doubles, and kept as floats.
    double elapsed = 0.0;
    if (ScanFinite(line, " %*d %lf", &elapsed) != 1) return lines.Fail(DataFileFault::BadValue);
    if (stepIndex >= 0 && static_cast<std::size_t>(stepIndex) < m.steps.Count())
        m.steps[static_cast<std::size_t>(stepIndex)].elapsedTime = ToFloat(elapsed);
    if (!SkipToRule(lines)) return 0;
    const int count = static_cast<int>(m.nodes.Count());
    for (int number = 0; number < count;) {
        if (!lines.Require(line)) return 0;
        double head = 0.0, flux = 0.0, temperature = 0.0, concentration = 0.0, gasFlux = 0.0;
        const int read = ScanFinite(line, "%d %lf %lf %*f %lf %lf %lf", &number, &head, &flux, &temperature,
                                    &concentration, &gasFlux);
        if (read < 2) return lines.Fail(DataFileFault::BadValue);
        if (number > count) return lines.Fail(DataFileFault::OtherMesh);
        if (number < 1) continue;
        ContourNode& node = m.nodes[static_cast<std::size_t>(number - 1)];
        node.totalHead = ToFloat(head);
        node.temperature = ToFloat(temperature);
        node.gasConcentration = ToFloat(concentration);
        float* words = m.nodeResults[static_cast<std::size_t>(number - 1)].words;
        words[kBoundaryFluxWord] = ToFloat(flux);
        words[kGasFluxWord] = ToFloat(gasFlux);
    }
    // Rows beyond the last node come from a larger mesh.
    int next = 0;
    const int more = NextFilledLine(lines, line);
    if (more < 0) return 0;
    if (more == 1 && ScanFields(line, "%d", &next) == 1) return lines.Fail(DataFileFault::OtherMesh);
    if (!ComputePressureHeads()) {
        lines.FailReported();
        return 0;
    }
    return 1;
}

int ReadVelocityFile(DataFileLineSource& lines) {
    ResultsModel& m = TheResultsModel();
    NodeSums sums;
    // Total x, y; liquid x, y; vapour x, y; gradient x, y.
    const auto fill = [](const ContourElement&, const double* v, double points[][kMaxPoints], int k,
                         bool& zero) {
        points[kSumX][k] = v[0];
        points[kSumY][k] = v[1];
        points[kSumLogX][k] = LogMagnitude(v[0], zero);
        points[kSumLogY][k] = LogMagnitude(v[1], zero);
        points[kSumLiqX][k] = LogMagnitude(v[2], zero);
        points[kSumLiqY][k] = LogMagnitude(v[3], zero);
        points[kSumVapX][k] = LogMagnitude(v[4], zero);
        points[kSumVapY][k] = LogMagnitude(v[5], zero);
        points[kSumGradX][k] = v[6];
        points[kSumGradY][k] = v[7];
    };
    if (!SumPointFile<kVelocitySums>(lines, 8, {kSumLogX, kSumLogY, kSumLiqX, kSumLiqY, kSumVapX, kSumVapY},
                                     sums, fill))
        return 0;
    for (std::size_t n = 0; n < m.nodes.Count(); ++n) {
        if (sums.Count(n) == 0) continue;
        float* w = m.nodeResults[n].words;
        w[kXVelocityWord] = ToFloat(std::pow(10.0, sums.Mean(n, kSumLogX)));
        w[kYVelocityWord] = ToFloat(std::pow(10.0, sums.Mean(n, kSumLogY)));
        w[kLiquidXVelocityWord] = ToFloat(std::pow(10.0, sums.Mean(n, kSumLiqX)));
        w[kLiquidYVelocityWord] = ToFloat(std::pow(10.0, sums.Mean(n, kSumLiqY)));
        w[kVapourXVelocityWord] = ToFloat(std::pow(10.0, sums.Mean(n, kSumVapX)));
        w[kVapourYVelocityWord] = ToFloat(std::pow(10.0, sums.Mean(n, kSumVapY)));
        w[kSignedXVelocityWord] = ToFloat(sums.Mean(n, kSumX));
        w[kSignedYVelocityWord] = ToFloat(sums.Mean(n, kSumY));
        w[kXGradientWord] = ToFloat(std::fabs(sums.Mean(n, kSumGradX)));
        w[kYGradientWord] = ToFloat(std::fabs(sums.Mean(n, kSumGradY)));
        w[kXYVelocityWord] = ToFloat(std::hypot(w[kXVelocityWord], w[kYVelocityWord]));
        w[kXYGradientWord] = ToFloat(std::hypot(w[kXGradientWord], w[kYGradientWord]));
        w[kLiquidXYVelocityWord] = ToFloat(std::hypot(w[kLiquidXVelocityWord], w[kLiquidYVelocityWord]));
        w[kVapourXYVelocityWord] = ToFloat(std::hypot(w[kVapourXVelocityWord], w[kVapourYVelocityWord]));
    }
    return 1;
}

int ReadMaterialPropertyFile(DataFileLineSource& lines) {
    ResultsModel& m = TheResultsModel();
    NodeSums sums;
    // Pore-water pressure (not used), conductivity, slope, water, ice, vapour pressure, diffusion.
    const auto fill = [&m](const ContourElement& e, const double* v, double points[][kMaxPoints], int k,
                           bool& zero) {
        const double kx = v[1], ky = v[1] * KRatio(m, e);
        points[kSumLogKx][k] = kx > 0.0 ? std::log10(kx) : (zero = true, kLogOfZero);
        points[kSumLogKy][k] = ky > 0.0 ? std::log10(ky) : (zero = true, kLogOfZero);
        points[kSumSlope][k] = v[2];
        points[kSumWater][k] = v[3];
        points[kSumIce][k] = v[4];
        points[kSumVapour][k] = v[5];
        points[kSumDiffusion][k] = v[6];
    };
    if (!SumPointFile<kMaterialSums>(lines, 7, {kSumLogKx, kSumLogKy}, sums, fill)) return 0;
    for (std::size_t n = 0; n < m.nodes.Count(); ++n) {
        if (sums.Count(n) == 0) continue;
        float* w = m.nodeResults[n].words;
        w[kXConductivityWord] = ToFloat(std::pow(10.0, sums.Mean(n, kSumLogKx)));
        w[kYConductivityWord] = ToFloat(std::pow(10.0, sums.Mean(n, kSumLogKy)));
        w[kWaterContentSlopeWord] = ToFloat(sums.Mean(n, kSumSlope));
        w[kWaterContentWord] = ToFloat(sums.Mean(n, kSumWater));
        w[kIceContentWord] = ToFloat(sums.Mean(n, kSumIce));
        w[kVapourPressureWord] = ToFloat(sums.Mean(n, kSumVapour));
        w[kGasDiffusionWord] = ToFloat(sums.Mean(n, kSumDiffusion));
    }
    return 1;
}

int ReadFluxFile(DataFileLineSource& lines) {
    ResultsModel& m = TheResultsModel();
    if (!SkipToRule(lines)) return 0;
    const int count = static_cast<int>(m.fluxSections.Count());
    std::string line;
    for (;;) {
        if (!lines.Require(line)) return 0;
        if (IsRule(line)) return 1;  // the end of the summary table
        int section = 0;
        if (ScanFields(line, " %*s %d", &section) != 1) continue;
        // A section the data file does not have belongs to another problem's file.
        if (section < 1 || section > count) return lines.Fail(DataFileFault::OtherMesh);
        ContourFluxSection& s = m.fluxSections[static_cast<std::size_t>(section - 1)];
        if (line.find('=') != std::string::npos) {
            double total = 0.0;
            if (line.size() > kFluxTotalColumn &&
                ScanFinite(line.substr(kFluxTotalColumn), " %lf", &total) == 1)
                s.totalFlux = ToFloat(total);
            continue;
        }
        // Read as doubles: a summary beyond the range of a float is no line to pass over.
        double total = 0.0, cumulative = 0.0;
        if (ScanFinite(line, "%*s%*s%*s %lf %*f %*f %*f %lf", &total, &cumulative) == 2) {
            s.totalFlux = ToFloat(total);
            s.cumulativeVolume = ToFloat(cumulative);
        }
    }
}

int ReadCoverFluxFile(DataFileLineSource& lines) {
    ResultsModel& m = TheResultsModel();
    if (!SkipToRule(lines)) return 0;
    std::string line;
    const std::size_t layers = m.coverNodes.Count();
    for (std::size_t i = 0; i < layers; ++i) {
        if (!lines.Require(line)) return 0;
        double v[kCoverNodeValues] = {};
        // A file of fewer layers reaches its node table here.
        if (IsRule(line) || ScanFinite(line, "%*s %*s %*s %lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2],
                                       &v[3], &v[4], &v[5], &v[6]) < 1)
            return lines.Fail(DataFileFault::OtherMesh);
        CoverNode& cover = m.coverNodes[i];
        cover.identifier = i + 1 == layers ? 99 : static_cast<std::int32_t>(i + 1);
        std::transform(v, v + kCoverNodeValues, cover.values, ToFloat);
    }
    if (!SkipToRule(lines)) return 0;
    int result;
    while ((result = NextFilledLine(lines, line)) == 1) {
        int node = 0;
        double v[kCoverNodeValues] = {};
        if (ScanFinite(line, "%d %lf %lf %lf %lf %lf %lf %lf", &node, &v[0], &v[1], &v[2], &v[3], &v[4],
                       &v[5], &v[6]) != 8)
            return lines.Fail(DataFileFault::BadValue);
        if (node < 1 || static_cast<std::size_t>(node) > m.nodes.Count())
            return lines.Fail(DataFileFault::OtherMesh);
        float* w = m.nodeResults[static_cast<std::size_t>(node - 1)].words;
        std::transform(v, v + 6, w + kCoverLiquidFluxWord, ToFloat);
        w[kCoverCumulativeGasFluxWord] = ToFloat(v[6]);
    }
    return result == 0 ? 1 : 0;
}

int ReadWaterBalanceFile(DataFileLineSource& lines) {
    ResultsModel& m = TheResultsModel();
    if (!SkipToRule(lines)) return 0;
    std::string line;
    if (!lines.Require(line)) return 0;
    double volumes[kMeshBalanceVolumes] = {};
    if (ScanFinite(line, "%lf %lf %lf %lf %lf %lf %lf", &volumes[0], &volumes[1], &volumes[2], &volumes[3],
                   &volumes[4], &volumes[5], &volumes[6]) != kMeshBalanceVolumes)
        return lines.Fail(DataFileFault::BadValue);
    std::transform(volumes, volumes + kMeshBalanceVolumes, m.waterBalance.volumes, ToFloat);
    // The interval table ends at a row without a number; the cumulative table at the end of the file.
    for (int table = 0; table < 2; ++table) {
        if (!SkipToRule(lines)) return 0;
        const int firstWord = table == 0 ? kIntervalClimateWord : kCumulativeClimateWord;
        int result;
        while ((result = lines.Next(line)) == 1) {
            int node = 0;
            double v[8] = {};
            const int read = ScanFinite(line, "%d %lf %lf %lf %lf %lf %lf %lf %lf", &node, &v[0], &v[1],
                                        &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
            if (read < 1 && IsBlank(line) && table == 1) continue;
            if (read < 1 && table == 0) break;
            if (read != 9) return lines.Fail(DataFileFault::BadValue);
            if (node < 1 || static_cast<std::size_t>(node) > m.nodes.Count())
                return lines.Fail(DataFileFault::OtherMesh);
            std::transform(v, v + 8, m.nodeResults[static_cast<std::size_t>(node - 1)].words + firstWord,
                           ToFloat);
        }
        if (result < 0) return 0;
        if (result == 0 && table == 0) return lines.Fail(DataFileFault::Truncated);
    }
    return 1;
}

int ReadVelocityVectors(DataFileLineSource& lines) {
    ResultsModel& m = TheResultsModel();
    if (!SkipToRule(lines)) return 0;
    const PageMapping& mapping = ThePageSettings().mapping;
    const double aspect =
        mapping.verticalScale > 0.0f ? mapping.horizontalScale / mapping.verticalScale : 1.0;
    double largest = -1e30, largestVx = 0.0, largestVy = 0.0;
    // The arrows are kept apart until the whole file has been read.
    struct Arrow {
        float pageDirection, modelDirection, magnitude;
    };
    std::vector<Arrow> arrows;
    if (!pellora::GrowsWithinMemory([&] { arrows.assign(m.elements.Count(), Arrow{0.0f, 0.0f, 0.0f}); }))
        return NoMemory(lines);
    PointRows rows(lines);
    for (std::size_t i = 0; i < m.elements.Count(); ++i) {
        const ContourElement& e = m.elements[i];
        if (e.number == 0) continue;
        double read[kMaxPoints][8] = {};
        if (!rows.ReadElement(e, 2, read)) return 0;
        double vx = 0.0, vy = 0.0;
        for (int k = 0; k < e.pointCount; ++k) {
            vx += read[k][0];
            vy += read[k][1];
        }
        if (e.pointCount > 0) {
            vx /= e.pointCount;
            vy /= e.pointCount;
        }
        // The direction the arrow has on the page.
        const double direction = vy == 0.0 ? (vx >= 0.0 ? 0.0 : 180.0)
                                           : std::atan2(vy * aspect, vx) * 180.0 / 3.14159265358979323846;
        const double modelDirection =
            vy == 0.0 ? (vx >= 0.0 ? 0.0 : 180.0) : std::atan2(vy, vx) * 180.0 / 3.14159265358979323846;
        const double magnitude = std::hypot(vx, vy);
        arrows[i] = {ToFloat(direction), ToFloat(modelDirection), ToFloat(magnitude)};
        if (magnitude > largest) {
            largest = magnitude;
            largestVx = vx;
            largestVy = vy;
        }
    }
    if (!rows.End()) return 0;
    for (std::size_t i = 0; i < m.elements.Count(); ++i) {
        m.elements[i].vectorDirection = arrows[i].pageDirection;
        m.elements[i].vectorModelDirection = arrows[i].modelDirection;
        m.elements[i].vectorMagnitude = arrows[i].magnitude;
    }
    VectorScale& scale = m.vectorScale;
    scale.maximumVelocity = largest > -1e30 ? ToFloat(largest) : 0.0f;
    scale.maximumVx = ToFloat(largestVx);
    scale.maximumVy = ToFloat(largestVy);
    double dx = largestVx, dy = largestVy;
    WorldToPaperCmUnzoomed(mapping, dx, dy);
    const double pageLength = 10.0 * std::hypot(dx, dy);
    double arrow = scale.maximumArrowLength * (scale.unit == kVectorUnitInches ? kMillimetresPerInch : 1.0);
    RoundToIncrement(arrow, 0.001, 1);
    scale.magnification = pageLength > 0.0 && std::isfinite(pageLength) ? ToFloat(arrow / pageLength) : 0.0f;
    return 1;
}

int LoadStepResults(int stepIndex, unsigned flags) {
    ResultsModel& m = TheResultsModel();
    if (stepIndex < 0 || static_cast<std::size_t>(stepIndex) >= m.steps.Count()) return 0;
    if (stepIndex == m.loadedStep) return 1;
    StepValues kept;
    if (!KeepStepValues(m, stepIndex, kept)) return NoMemory();
    ClearStepValues(m);
    const std::string headFile = StepHeadFile(m, stepIndex);
    for (const StepFile& f : kStepFiles) {
        if ((flags & f.flag) == 0) continue;
        std::string path = headFile;
        if (f.extension != nullptr && !SetResultFileExtension(path, f.extension, true)) continue;
        if (!FileExists(path)) continue;
        const auto read = [&](DataFileLineSource& lines) { return f.read(lines, stepIndex); };
        if (!ReadResultFile(path, f.openMessage, f.readMessage, read)) {
            RestoreStepValues(m, stepIndex, kept);
            return 0;
        }
    }
    return 1;
}

int LoadElementInfoWindow(int elementIndex) {
    ResultsModel& m = TheResultsModel();
    const int count = static_cast<int>(m.elements.Count());
    if (elementIndex < 0 || elementIndex >= count || m.steps.Count() == 0) return 0;
    if (m.infoFirst >= 0 && elementIndex >= m.infoFirst && elementIndex <= m.infoLast) return 1;
    int first = std::max(0, elementIndex - kInfoWindowLead);
    int last = first + kInfoWindowSize - 1;
    if (last >= count) {
        last = count - 1;
        if (first > 0) first = std::max(0, count - kInfoWindowSize);
    }
    m.infoFirst = m.infoLast = -1;
    if (!AllocGlobalArray(m.elementInfo, last - first + 1)) return 0;
    m.elementInfo.SetCount(static_cast<std::size_t>(last - first + 1));

    struct InfoFile {
        const char* extension;
        int openMessage, readMessage, columns;
    };
    const InfoFile files[] = {
        {kVelocityFileExtension, kCannotOpenVelocityFileMessage, kCannotReadVelocityFileMessage, 8},
        {kMaterialPropertyFileExtension, kCannotOpenMaterialFileMessage, kCannotReadFileMessage, 7}};
    for (const InfoFile& f : files) {
        std::string path = m.steps[0].headFile;
        if (!SetResultFileExtension(path, f.extension, true) || !FileExists(path)) continue;
        const auto read = [&](DataFileLineSource& lines) {
            if (!SkipToRule(lines)) return 0;
            PointRows rows(lines);
            for (int slot = 0; slot <= last; ++slot) {
                const ContourElement& e = m.elements[static_cast<std::size_t>(slot)];
                if (e.number == 0) continue;
                double v[kMaxPoints][8] = {};
                if (!rows.ReadElement(e, f.columns, v)) return 0;
                if (slot < first) continue;
                float* q = m.elementInfo[static_cast<std::size_t>(slot - first)].values;
                auto set = [q](int quantity, int point, double value) {
                    q[quantity * kElementInfoPoints + point] = ToFloat(value);
                };
                for (int k = 0; k < std::min<int>(e.pointCount, kMaxPoints); ++k) {
                    const double* r = v[k];
                    if (f.columns == 8) {
                        set(kInfoXVelocity, k, r[0]);
                        set(kInfoYVelocity, k, r[1]);
                        set(kInfoXYVelocity, k, std::hypot(r[0], r[1]));
                        set(kInfoXGradient, k, r[6]);
                        set(kInfoYGradient, k, r[7]);
                        set(kInfoXYGradient, k, std::hypot(r[6], r[7]));
                        set(kInfoLiquidXVelocity, k, r[2]);
                        set(kInfoLiquidYVelocity, k, r[3]);
                        set(kInfoLiquidXYVelocity, k, std::hypot(r[2], r[3]));
                        set(kInfoVapourXVelocity, k, r[4]);
                        set(kInfoVapourYVelocity, k, r[5]);
                        set(kInfoVapourXYVelocity, k, std::hypot(r[4], r[5]));
                    } else {
                        set(kInfoPressure, k, r[0]);
                        set(kInfoXConductivity, k, r[1]);
                        set(kInfoYConductivity, k, r[1] * KRatio(m, e));
                        set(kInfoWaterContentSlope, k, r[2]);
                        set(kInfoWaterContent, k, r[3]);
                        set(kInfoIceContent, k, r[4]);
                        set(kInfoVapourPressure, k, r[5]);
                        set(kInfoGasDiffusion, k, r[6]);
                    }
                }
            }
            return 1;
        };
        if (!ReadResultFile(path, f.openMessage, f.readMessage, read)) {
            AllocGlobalArray(m.elementInfo, 0);
            return 0;
        }
    }
    m.infoFirst = first;
    m.infoLast = last;
    return 1;
}
