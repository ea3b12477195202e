/*
 * Flattens the model into one byte string, so that two models can be compared with a single
 * equality test. The settings come first as text, then each table as its count and raw records.
 * Blocks and curves owned by records are appended by content, because their addresses differ
 * between models holding equal data. The layout is that of the running build, so the string suits
 * comparison within it, not storage.
 */
#include "model/ReaderTestSupport.h"

#include <sstream>

#include "curves/CFuncFredXing.h"

namespace {

// Copies the object representation, so T must hold no pointers or handles; those would make equal
// data look different.
template <class T>
void AppendBytes(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Appends the records up to the count; `clean` clears the handles of a copy of each record.
template <class T, class Clean>
void AppendTable(std::string& out, const pellora::RecordTable<T>& table, Clean clean) {
    // The count goes first, so records of one table cannot be mistaken for those of the next.
    AppendBytes(out, table.Count());
    for (std::size_t i = 0; i < table.Count(); ++i) {
        // The copy lives in a raw buffer: the model's own record keeps its handles, and no
        // destructor of T runs on the copy.
        alignas(T) unsigned char raw[sizeof(T)];
        std::memcpy(raw, &table[i], sizeof(T));
        T* copy = reinterpret_cast<T*>(raw);
        clean(*copy);
        out.append(reinterpret_cast<const char*>(raw), sizeof(T));
    }
}

template <class T>
void AppendTable(std::string& out, const pellora::RecordTable<T>& table) {
    AppendTable(out, table, [](T&) {});
}

template <class T>
void AppendBlock(std::string& out, const RecordBlock<T>& block, std::int32_t count) {
    // The count is written even without a block, so a record claiming 5 points but having none
    // still differs from an empty one.
    AppendBytes(out, count);
    // Stops at the capacity if the count is larger: count 5 with capacity 3 writes the 5 and then
    // three records.
    for (std::int32_t k = 0; block && k < count && static_cast<std::uint32_t>(k) < block.capacity; ++k)
        AppendBytes(out, block[static_cast<std::size_t>(k)]);
}

std::string Fields(const DefineModelStore& m) {
    std::ostringstream s;
    // Nine significant digits tell any two different floats apart; the stream's default of six
    // would let close values print alike.
    s.precision(9);
    const AnalysisSettings& a = m.analysis;
    // The int casts print flags as numbers even if they are stored as characters. Brackets mark
    // where each text begins and ends, so an empty one still shows.
    s << a.analysisType << ' ' << a.analysisView << ' ' << a.thirdIdentifier << ' ' << a.sortOrder << ' '
      << a.waterUnitWeight << ' ' << a.density1 << ' ' << a.density2 << ' ' << a.phaseChangeTemperature << ' '
      << a.latentHeat << ' ' << int(a.groundFreezing) << ' ' << a.gaussRegions << ' ' << int(a.vegetation)
      << ' ' << int(a.runoff) << ' ' << a.gasDiffusion << " [" << a.title << "][" << a.comments << "]["
      << a.dateStamp << "][" << a.timeStamp << "] " << a.startStep << '\n';
    const ConvergenceSettings& c = m.convergence;
    s << c.maxIterations << ' ' << c.tolerance << ' ' << c.maxKChange << ' ' << c.kChangeRate << ' '
      << c.minKChange << ' ' << c.solverMaxIterations << ' ' << c.solverTolerance << ' ' << c.maxReviews
      << ' ' << c.iterativeSolver << '\n';
    const TimeSettings& t = m.time;
    s << t.startTime << ' ' << t.initialIncrement << ' ' << t.maxIncrement << ' ' << t.expansionFactor << ' '
      << t.generateCount << ' ' << t.saveStart << ' ' << t.saveMultiple << ' ' << t.adaptive << ' '
      << t.maxHeadChange << ' ' << t.adaptiveMethod << ' ' << t.minIncrement << '\n';
    s << m.pole.poleCount << ' ' << m.pole.x << ' ' << m.pole.y << '\n';
    const ClimateDataSet& k = m.climate;
    s << '[' << k.description << "] " << k.setNumber << ' ' << k.legacyValue << ' ' << k.latitude << ' '
      << k.maxSnowTemperature << ' ' << k.minRainTemperature << ' ' << k.startMonth << ' ' << k.startDay
      << ' ' << k.startYear << ' ' << k.distributionPattern << ' ' << k.rainfallPeriod << ' '
      << k.energySource;
    for (float v : k.offsets) s << ' ' << v;
    for (float v : k.scales) s << ' ' << v;
    s << '\n';
    return s.str();
}

}  // namespace

namespace pellora::test {

std::string ModelBytes() {
    const DefineModelStore& m = Model();
    std::string out = Fields(m);
    AppendTable(out, m.time.steps);
    AppendTable(out, m.climate.days);
    AppendTable(out, m.materials);
    for (const FunctionTable& table : m.functions) {
        // Both members are addresses, so they are blanked in the copy; the loop after this writes
        // what they point to.
        AppendTable(out, table, [](FunctionCurve& f) {
            f.points = RecordBlock<CurvePoint>{};
            f.curveModel = nullptr;
        });
        for (std::size_t i = 0; i < table.Count(); ++i) {
            AppendBlock(out, table[i].points, table[i].pointCount);
            // A curve is represented by its formatted parameters, and a dash stands for no curve,
            // so a missing one is not silently skipped.
            out += table[i].curveModel ? table[i].curveModel->FormatParameters() : std::string("-");
        }
    }
    AppendTable(out, m.nodes);
    AppendTable(out, m.elements);
    AppendTable(out, m.edges);
    AppendTable(out, m.fluxSections, [](FluxSection& s) { s.segments = RecordBlock<FluxSegment>{}; });
    // Follows the whole table, in record order, so each block can be matched to its record by
    // position.
    for (const FluxSection& s : m.fluxSections) AppendBlock(out, s.segments, s.segmentCount);
    AppendTable(out, m.waterTableLines,
                [](WaterTableLine& l) { l.segments = RecordBlock<WaterTableSegment>{}; });
    for (const WaterTableLine& l : m.waterTableLines) AppendBlock(out, l.segments, l.segmentCount);
    return out;
}

}  // namespace pellora::test
