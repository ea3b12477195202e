// The function sections of the data file as the solver reads them. Each function is a header line, a
// description line (not kept) and its point lines "x y"; the points get slope 0 until the functions are
// prepared for a run.

#include <cmath>
#include <string>
#include <vector>

#include "curves/WaterContentPoints.h"
#include "framework/FiniteScan.h"
#include "framework/MessageBox.h"
#include "solver/DataFileSections.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

// Selects the header format in ParseHeader, the acceptance test in CheckFunctionRule, the point
// rule in ApplyFunctionRule and the store table in TableOf. A new section has to be considered in
// all four: without its own case ApplyFunctionRule keeps the points as read and TableOf falls
// through to the M table.
enum class FunctionSection { K, S, TK, TS, LAI, RD, PML, M };

// The values of a function's header line that the solver keeps.
struct FunctionHeader {
    // Position in the section's table, counted from 1; the reader refuses a number outside 1 to
    // the section's count before indexing with it.
    int number = 0;
    int pointCount = 0;
    double fitWeight = 0.0;
    double segmentsExponent = 0.0;
    // For RD this holds the distribution code converted to double, or 0 when the header has none.
    double saturatedValue = 0.0;
    // The slope mv from which the points of an S function are built or extended; the other
    // sections leave it 0.
    double compressibility = 0.0;
    double mineralValue = 0.0;
    int curveModel = 0;
    // Filled for S alone, where the line gives them in the order a, n, m.
    double a = 0.0, n = 0.0, m = 0.0;
};

// Parses a header line by section; false when it has too few values.
bool ParseHeader(FunctionSection section, const std::string& line, FunctionHeader& h) {
    // The minimum counts leave out the starred fields, which are skipped and not stored. Values
    // past the minimum are optional and keep their defaults: an S header can fill ten fields but
    // passes with seven, up to curveModel, and then a, n and m stay 0.
    switch (section) {
        case FunctionSection::K:
            // With four values saturatedValue stays 0, which CheckFunctionRule refuses when the
            // header also announces no points.
            return ScanFinite(line, "%d %d %lf %lf %*d %*f %*f %*d %lf", &h.number, &h.pointCount,
                              &h.fitWeight, &h.segmentsExponent, &h.saturatedValue) >= 4;
        case FunctionSection::S:
            return ScanFinite(
                       line,
                       "%d %d %lf %lf %*d %*f %*f %*d %lf %lf %*d %*d %*lf %*lf %*lf %*f %d %lf %lf %lf",
                       &h.number, &h.pointCount, &h.fitWeight, &h.segmentsExponent, &h.saturatedValue,
                       &h.compressibility, &h.curveModel, &h.a, &h.n, &h.m) >= 7;
        case FunctionSection::TK:
        case FunctionSection::TS:
            return ScanFinite(line, "%d %d %lf %lf %*d %*f %*f %*d %lf %lf", &h.number, &h.pointCount,
                              &h.fitWeight, &h.segmentsExponent, &h.saturatedValue, &h.mineralValue) >= 5;
        case FunctionSection::LAI:
            return ScanFinite(line, "%d %d %lf %lf", &h.number, &h.pointCount, &h.fitWeight,
                              &h.segmentsExponent) >= 4;
        case FunctionSection::RD: {
            int distribution = 0;
            // The distribution is scanned as an integer into a local because the header field that
            // carries it is a double. The four values before it are enough.
            int values = ScanFinite(line, "%d %d %lf %lf %*d %*f %*f %d", &h.number, &h.pointCount,
                                    &h.fitWeight, &h.segmentsExponent, &distribution);
            h.saturatedValue = distribution;
            return values >= 4;
        }
        case FunctionSection::PML:
            return ScanFinite(line, "%d %d %lf %lf", &h.number, &h.pointCount, &h.fitWeight,
                              &h.segmentsExponent) >= 4;
        case FunctionSection::M:
            return ScanFinite(line, "%d %d %lf %lf", &h.number, &h.pointCount, &h.fitWeight,
                              &h.segmentsExponent) == 4;
    }
    return false;
}

// Reads `count` point lines "x y" into `points`.
bool ReadPointLines(CSolverDataInput& in, int count, std::vector<SolverCurvePoint>& points) {
    points.clear();
    try {
        // Reserving the whole count first means the push_back calls below do not allocate, so
        // running out of memory shows up here, inside the try block.
        points.reserve(static_cast<std::size_t>(count));
    } catch (const std::exception&) {
        ShowSolverMemoryMessage();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!in.Require()) return false;
        SolverCurvePoint point{};
        if (ScanFinite(in.Line(), "%lf %lf", &point.x, &point.y) != 2) return in.Refuse();
        points.push_back(point);
    }
    return true;
}

// Gives `function` a new block holding `points`; false after the memory message.
template <class F>
bool StorePoints(F& function, const std::vector<SolverCurvePoint>& points) {
    // The old block goes before the new one is requested, so a failed allocation leaves the
    // function without points rather than with its former ones.
    ReleaseFunctionPoints(function);
    // The count comes from the vector and not from the header, because ApplyFunctionRule may have
    // added points: a K function announced with 0 points is stored with 2.
    function.pointCount = static_cast<std::int32_t>(points.size());
    if (points.empty()) return true;
    function.points = AllocateCurvePoints(points.size());
    if (!function.points) {
        // Keeps the count in step with the absent block, so that no loop over the points runs into
        // a null pointer.
        function.pointCount = 0;
        ShowSolverMemoryMessage();
        return false;
    }
    for (std::size_t i = 0; i < points.size(); ++i) function.points[i] = {points[i].x, points[i].y, 0.0};
    return true;
}

// Whether a header describes a function the solver can build from what the file gives; false after
// the message on the header line.
bool CheckFunctionRule(CSolverDataInput& in, FunctionSection section, const FunctionHeader& h) {
    // Runs before the description and the points are read, while the header is still the current
    // line, so that a refusal refers to the header.
    switch (section) {
        case FunctionSection::K:
        case FunctionSection::TK:
        case FunctionSection::TS:
            // Without points the function is the constant saturated value.
            if (h.pointCount == 0 && !(h.saturatedValue > 0.0)) return in.Refuse();
            return true;
        case FunctionSection::S:
            // With fewer than two points the curve has to be built from the saturated value and
            // mv, so neither may be 0. With two or more points an mv of 0 is accepted.
            if (h.pointCount < 2 && (h.saturatedValue == 0.0 || h.compressibility == 0.0)) return in.Refuse();
            // The points are extended with the slope mv beyond saturation; a negative mv cannot be.
            if (h.pointCount >= 1 && h.compressibility < 0.0) return in.Refuse();
            return true;
        case FunctionSection::LAI:
        case FunctionSection::RD:
        case FunctionSection::PML:
            // These sections have no rule that builds points from header values, so at least one
            // point must come from the file.
            if (h.pointCount == 0) return in.Refuse();
            return true;
        case FunctionSection::M:
            // An M function without points is accepted and stored empty.
            return true;
    }
    return true;
}

// The points a function keeps: as read, or built by its section's rule.
void ApplyFunctionRule(FunctionSection section, const FunctionHeader& h, bool imperial,
                       std::vector<SolverCurvePoint>& points) {
    const double value = h.saturatedValue;
    const double mv = h.compressibility;
    switch (section) {
        case FunctionSection::K:
        case FunctionSection::TK:
        case FunctionSection::TS:
            // Two equal points make the constant: a saturated value of 2.5 gives (0, 2.5) and (10,
            // 2.5). Points from the file are kept as they are.
            if (points.empty()) points = {{0.0, value, 0.0}, {10.0, value, 0.0}};
            return;
        case FunctionSection::S:
            // An mv of 0 arrives here only with two or more points, which then stay as read.
            if (!(mv > 0.0)) return;
            if (points.empty()) {
                // A line of slope mv from the saturated value at x = 0: with value 0.4 and mv 0.01
                // the points are (0, 0.4) and (10, 0.5).
                points = {{0.0, value, 0.0}, {10.0, value + 10.0 * mv, 0.0}};
            } else if (points.size() == 1) {
                SolverCurvePoint p = points[0];
                // The single point is the start of the line, so the saturated value is not used:
                // (5, 0.3) with mv 0.01 gets the second point (15, 0.4).
                points.push_back({p.x + 10.0, p.y + 10.0 * mv, 0.0});
            } else {
                ExtendBeyondSaturation(points, mv, KilopascalInModelUnits(imperial));
            }
            return;
        default:
            return;
    }
}

// Both members refer to the store itself, so what the reader writes through them lands there
// without copying back.
struct FunctionTableRef {
    RecordTable<SolverFunction>& table;
    std::uint8_t& countByte;
};

// M leaves the switch and uses the return after it, so that every path returns a table.
FunctionTableRef TableOf(FunctionSection section) {
    SolverModelStore& s = SolverStore();
    switch (section) {
        case FunctionSection::K:
            return {s.kFunctions, s.kCountByte};
        case FunctionSection::S:
            return {s.sFunctions, s.sCountByte};
        case FunctionSection::TK:
            return {s.tkFunctions, s.tkCountByte};
        case FunctionSection::TS:
            return {s.tsFunctions, s.tsCountByte};
        case FunctionSection::LAI:
            return {s.laiFunctions, s.laiCountByte};
        case FunctionSection::RD:
            return {s.rdFunctions, s.rdCountByte};
        case FunctionSection::PML:
            return {s.pmlFunctions, s.pmlCountByte};
        case FunctionSection::M:
            break;
    }
    return {s.mFunctions, s.mCountByte};
}

// Goes to CountFits with a header's point count, before that count is used to reserve memory or to
// read lines.
constexpr long long kPointBytes = 4;

// Empties the section's table, sizes it from the section's count and fills it by function number.
// A failure part of the way returns false and leaves the functions stored so far in the table.
bool ReadFunctionSection(CSolverDataInput& in, FunctionSection section) {
    FunctionTableRef ref = TableOf(section);
    ReleaseFunctionTable(ref.table);
    int count = 0;
    if (!ReadNumberedSectionCount(in, count)) return false;
    ref.countByte = static_cast<std::uint8_t>(count);
    if (!AllocateSolverTable(ref.table, static_cast<std::size_t>(count))) return false;

    std::vector<SolverCurvePoint> points;
    int number = 0;
    // The section ends with the function whose number equals the count, not after that many
    // headers. With a count of 3, headers 1 and 3 end it after two functions, and slot 2 stays as
    // it was allocated. A count of 0 reads no function.
    while (count > 0 && number != count) {
        if (!in.Require()) return false;
        // A new header in each round, so that optional values absent from this line are not
        // carried over from the previous function.
        FunctionHeader h;
        if (!ParseHeader(section, in.Line(), h) || h.number < 1 || h.number > count ||
            !in.CountFits(h.pointCount, kPointBytes))
            return in.Refuse();
        if (!CheckFunctionRule(in, section, h)) return false;
        number = h.number;
        if (!in.Require()) return false;  // the description
        if (!ReadPointLines(in, h.pointCount, points)) return false;
        // Has to come after the points are read and before StorePoints, which copies the finished
        // list into the store.
        ApplyFunctionRule(section, h, SolverStore().units.lengthUnit == kFeetLengthUnit, points);
        // The points built beyond saturation may overflow.
        for (const SolverCurvePoint& p : points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return in.Refuse();

        SolverFunction& f = ref.table[static_cast<std::size_t>(number - 1)];
        // A number that occurs twice reaches the same slot again, so its earlier points are
        // released before the assignment below drops the pointer to them. The later function
        // replaces the earlier one.
        ReleaseFunctionPoints(f);
        f = SolverFunction{};
        f.fitWeight = h.fitWeight;
        f.segmentsExponent = h.segmentsExponent;
        f.saturatedValue = h.saturatedValue;
        f.compressibility = h.compressibility;
        f.mineralValue = h.mineralValue;
        f.fredlundXingA = h.a;
        f.fredlundXingM = h.m;
        f.fredlundXingN = h.n;
        f.curveModel = h.curveModel;
        if (!StorePoints(f, points)) return false;
    }
    return true;
}

}  // namespace

// This function and those after it down to M only name their section. B has its own reader because
// its header and its record differ.
bool ReadKFunctionSection(CSolverDataInput& in) {
    return ReadFunctionSection(in, FunctionSection::K);
}
bool ReadSFunctionSection(CSolverDataInput& in) {
    return ReadFunctionSection(in, FunctionSection::S);
}
bool ReadTKFunctionSection(CSolverDataInput& in) {
    return ReadFunctionSection(in, FunctionSection::TK);
}
bool ReadTSFunctionSection(CSolverDataInput& in) {
    return ReadFunctionSection(in, FunctionSection::TS);
}
bool ReadLAIFunctionSection(CSolverDataInput& in) {
    return ReadFunctionSection(in, FunctionSection::LAI);
}
bool ReadRDFunctionSection(CSolverDataInput& in) {
    return ReadFunctionSection(in, FunctionSection::RD);
}
bool ReadPMLFunctionSection(CSolverDataInput& in) {
    return ReadFunctionSection(in, FunctionSection::PML);
}
bool ReadMFunctionSection(CSolverDataInput& in) {
    return ReadFunctionSection(in, FunctionSection::M);
}

// Follows the same steps as ReadFunctionSection, but the points are stored exactly as read, with
// no rule applied and no minimum number of them.
bool ReadBFunctionSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    ReleaseFunctionTable(store.bFunctions);
    int count = 0;
    if (!ReadNumberedSectionCount(in, count)) return false;
    store.bCountByte = static_cast<std::uint8_t>(count);
    if (!AllocateSolverTable(store.bFunctions, static_cast<std::size_t>(count))) return false;

    std::vector<SolverCurvePoint> points;
    int number = 0;
    while (count > 0 && number != count) {
        if (!in.Require()) return false;
        int pointCount = 0, type = 0, option = 0, cyclic = 0, curveType = 0;
        double fit = 0.0, exponent = 0.0;
        // Scans straight into the loop's number, which is range-checked before it is used as an
        // index. Seven of the eight values are required; curveType stays 0 when it is absent.
        int values = ScanFinite(in.Line(), "%d %d %d %d %lf %lf %d %d", &number, &pointCount, &type, &option,
                                &fit, &exponent, &cyclic, &curveType);
        if (values < 7 || number < 1 || number > count || !in.CountFits(pointCount, kPointBytes))
            return in.Refuse();
        if (!in.Require()) return false;  // the description
        if (!ReadPointLines(in, pointCount, points)) return false;

        SolverBoundaryFunction& f = store.bFunctions[static_cast<std::size_t>(number - 1)];
        ReleaseFunctionPoints(f);
        f = SolverBoundaryFunction{};
        f.boundaryType = type;
        f.optionFlag = option;
        f.cyclic = cyclic;
        f.curveType = curveType;
        f.fitWeight = fit;
        f.segmentsExponent = exponent;
        if (!StorePoints(f, points)) return false;
        // The period is the x of the last point in file order: points at 0, 12 and 24 give 24.
        f.period = points.empty() ? 0.0 : points.back().x;
    }
    return true;
}

// Stores nothing, but the lines must still be consumed and counted so that the reader stands at
// the end of the section for whatever follows.
bool SkipGFunctionSection(CSolverDataInput& in) {
    int count = 0;
    if (!ReadNumberedSectionCount(in, count)) return false;
    int number = 0;
    while (count > 0 && number != count) {
        if (!in.Require()) return false;
        int pointCount = 0;
        if (ScanFinite(in.Line(), "%d %d", &number, &pointCount) != 2 || number < 1 || number > count ||
            !in.CountFits(pointCount, kPointBytes))
            return in.Refuse();
        // Runs once more than the point count: a function with 5 points takes 6 lines after its
        // header.
        for (int i = 0; i <= pointCount; ++i)  // the description and the points
            if (!in.Require()) return false;
    }
    return true;
}
