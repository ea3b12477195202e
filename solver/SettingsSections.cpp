// The data file's settings sections as the solver reads them: TITLE, ANALYSIS, CONVERGE, RUNOFF, TIME
// and MATERIAL.

#include <cctype>
#include <cmath>
#include <string>

#include "framework/FiniteScan.h"
#include "framework/RowFieldScanner.h"
#include "numerics/properties/SoilModel.h"
#include "solver/DataFileSections.h"
#include "solver/SolverConstants.h"
#include "solver/SolverModelStore.h"

namespace {

// The count after the keyword of a section line; false when it is missing or beyond 32 bits (a scan
// would wrap it to some small count).
bool ScanSectionCount(const std::string& line, int& count) {
    // Steps over leading blanks and then the keyword itself, whatever its length, so one routine
    // serves every section. "MATERIAL 3" leaves " 3" to scan and gives 3.
    std::size_t at = 0;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    const std::string rest = line.substr(at);
    RowFieldScanner field(rest);
    std::int32_t value = 0;
    if (!field.Int(value)) return false;
    count = value;
    return true;
}

}  // namespace

// The count comes from the keyword line, which is still the current line of the reader. It is set
// to 0 first, so a line without a usable count leaves the caller with 0. CountFits weighs the
// count with the caller's bytes per record before the caller allocates a table of that size.
bool ReadSectionCount(CSolverDataInput& in, int& count, long long bytesPerRecord) {
    count = 0;
    if (!ScanSectionCount(in.Line(), count)) return in.Refuse();
    if (!in.CountFits(count, bytesPerRecord)) return in.Refuse();
    return true;
}

bool ReadNumberedSectionCount(CSolverDataInput& in, int& count) {
    count = 0;
    if (!ScanSectionCount(in.Line(), count)) return in.Refuse();
    // Materials and functions are numbered in bytes by the model; a larger count cannot be addressed. A
    // section may leave numbers out, so the count says nothing of the lines that follow.
    if (count < 0 || count > 255) return in.Refuse();
    return true;
}

namespace {

constexpr std::size_t kTitleCharacters = 79;
constexpr std::size_t kStampCharacters = 23;

// Takes what follows "STAMP" without its leading blanks: "TIMESTAMP 10:15" becomes "10:15". A line
// without that word is used whole, and one with nothing but blanks after it gives an empty text.
std::string StampText(const std::string& line) {
    std::string text = line;
    std::size_t stamp = text.find("STAMP");
    if (stamp != std::string::npos) text = text.substr(stamp + 5);
    std::size_t first = text.find_first_not_of(" \t");
    text = first == std::string::npos ? std::string() : text.substr(first);
    return CutToCharacters(text, kStampCharacters);
}

}  // namespace

// The four lines after the keyword are told apart by position alone: title, comments, date, time.
// A line left out would shift the ones after it. Texts stored before a failure stay here;
// ReadSolverModelDataFile empties the store when a section fails.
bool ReadTitleSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    if (!in.Require()) return false;
    store.title = CutToCharacters(in.TrimmedLine(), kTitleCharacters);
    if (!in.Require()) return false;
    store.comments = CutToCharacters(in.TrimmedLine(), kTitleCharacters);
    if (!in.Require()) return false;
    store.date = StampText(in.Line());
    if (!in.Require()) return false;
    store.timeText = StampText(in.Line());
    return true;
}

// Sets the unit constants as well as the analysis settings. ReadMaterialSection uses the time unit
// set here, so the ANALYSIS section has to come before MATERIAL in the file.
bool ReadAnalysisSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    if (!in.Require()) return false;
    int type = 0, view = 0, constant = 0, freezing = 0, regions = 0, vegetation = 0, gas = 0;
    double unitWeight = 0.0, phaseChange = 0.0, latentHeat = 0.0;
    char unitText[64] = "";
    // Eleven values are stored; the fifth number of the line is skipped and not counted. Ten reach
    // as far as the unit text, so only the last value, gas, may be missing, and it then stays 0.
    // The width 63 leaves room for the terminator in unitText.
    int values =
        ScanFinite(in.Line(), "%d %d %lf %d %*d %lf %lf %d %d %d %63s %d", &type, &view, &unitWeight,
                   &constant, &phaseChange, &latentHeat, &freezing, &regions, &vegetation, unitText, &gas);
    // Every value of the file is in the unit system the unit text names: a line that stops before it
    // cannot be used.
    if (values < 10) return in.Refuse();

    SolverAnalysisSettings& analysis = store.analysis;
    analysis.analysisType = type;
    analysis.analysisView = view;
    analysis.unitWeightOfWater = unitWeight;
    analysis.phaseChangeTemperature = phaseChange;
    analysis.latentHeatOfWater = latentHeat;
    analysis.includeGroundFreezing = freezing;
    analysis.gaussRegionsPerIteration = regions;
    analysis.includeVegetation = vegetation;
    analysis.transientWeight = 1.0;

    // One number of the line sets three flags: 0 clears them all, 1 sets oxygen and gasOn, 2 sets
    // radon and gasOn with oxygen at 0.
    store.gas.oxygen = gas == 2 ? 0 : gas;
    store.gas.radon = gas == 2 ? 1 : 0;
    store.gas.gasOn = gas != 0 ? 1 : 0;

    UnitSystemConstants& units = store.units;
    const AnalysisUnitSystem system = UnitSystemFromUnitText(unitText);
    // The length unit, time unit, day length, latent heat and maximum suction have to change
    // together, since they describe one system. A text that gives neither of the two metric
    // systems takes the imperial values in feet and hours.
    if (system == AnalysisUnitSystem::JoulesSecondMetre) {
        units.lengthUnit = kMetresLengthUnit;
        units.timeUnit = kSecondsTimeUnit;
        units.dayLength = kSecondsPerDay;
        units.latentHeatOfVaporisation = kVapourLatentHeatJoules;
        units.maximumSuction = kMaximumSuctionMetric;
    } else if (system == AnalysisUnitSystem::KilojoulesDayMetre) {
        units.lengthUnit = kMetresLengthUnit;
        units.timeUnit = kDaysTimeUnit;
        units.dayLength = kDaysPerDay;
        units.latentHeatOfVaporisation = kVapourLatentHeatKilojoules;
        units.maximumSuction = kMaximumSuctionMetric;
    } else {
        units.lengthUnit = kFeetLengthUnit;
        units.timeUnit = kHoursTimeUnit;
        units.dayLength = kHoursPerDay;
        units.latentHeatOfVaporisation = kVapourLatentHeatBtu;
        units.maximumSuction = kMaximumSuctionImperial;
    }
    units.gasDiffusionInWater = kGasDiffusionInWater;
    units.gasDiffusionInAir = kGasDiffusionInAir;
    units.referenceHenryCoefficient = kReferenceHenryCoefficient;
    return true;
}

// The defaults are stored before the scan, which overwrites as many as the line supplies. The
// first three values, maximumIterations, tolerance and maximumKChange, get no default here and
// keep what the store held when the line stops before them.
bool ReadConvergeSection(CSolverDataInput& in) {
    SolverConvergenceSettings& c = SolverStore().convergence;
    c.read = 1;
    if (!in.Require()) return false;
    c.rateOfKChange = 1.0;
    c.minimumKChange = kDefaultMinimumKChange;
    c.solverMaximumIterations = kDefaultSolverIterations;
    c.solverTolerance = kDefaultSolverTolerance;
    c.maximumReviews = kDefaultMaximumReviews;
    c.iterativeSolver = 0;
    // Values missing at the end of the line keep their defaults.
    if (ScanFinite(in.Line(), "%d %lf %lf %lf %lf %d %lf %d %d", &c.maximumIterations, &c.tolerance,
                   &c.maximumKChange, &c.rateOfKChange, &c.minimumKChange, &c.solverMaximumIterations,
                   &c.solverTolerance, &c.maximumReviews, &c.iterativeSolver) == kScanNotFinite)
        return in.Refuse();
    // Taken after the scan so that the copy holds the value of the file.
    c.maximumKChangeCopy = c.maximumKChange;
    return true;
}

// The section's presence turns runoff on. The result of the scan is not checked, so a line without
// a number leaves the 1, while a 0 on the line turns runoff off.
bool ReadRunoffSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    if (!in.Require()) return false;
    store.runoff = 1;
    ScanFinite(in.Line(), "%d", &store.runoff);
    return true;
}

// Unlike most sections here, the settings stand on the keyword line itself, which is why it is
// scanned before any further line is required. Seven numbers between the count and the adaptive
// flag are skipped, and all five stored values must be present.
bool ReadTimeSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    int count = 0, adaptive = 0, method = 0;
    double maximumChange = 0.0, minimumIncrement = 0.0;
    if (ScanFinite(in.Line(), "%*s %d %*lf %*lf %*lf %*lf %*d %*d %*d %d %lf %d %lf", &count, &adaptive,
                   &maximumChange, &method, &minimumIncrement) != 5)
        return in.Refuse();
    if (!in.CountFits(count, 6)) return in.Refuse();
    SolverTimeSettings& time = store.time;
    time.stepCount = count;
    time.stepCountCopy = count;
    time.adaptive = adaptive;
    // The file gives the change in percent and the store keeps a fraction: 5 becomes 0.05. Without
    // adaptive stepping the value of the line is ignored and 1.0 is stored.
    time.maximumChange = adaptive == 0 ? 1.0 : maximumChange * 0.01;
    time.adaptiveMethod = static_cast<AdaptiveMethod>(method);
    time.minimumIncrement = minimumIncrement;

    if (!AllocateSolverTable(store.timeSteps, static_cast<std::size_t>(count))) return false;
    // Goes by the capacity, not the count, so that any spare record also has its save flag set.
    for (std::size_t i = 0; i < store.timeSteps.Capacity(); ++i) store.timeSteps[i].save = 1;
    for (int i = 0; i < count; ++i) {
        if (!in.Require()) return false;
        SolverTimeStep& step = store.timeSteps[static_cast<std::size_t>(i)];
        int save = 1;
        int values = ScanFinite(in.Line(), "%*d %lf %lf %d", &step.increment, &step.elapsedTime, &save);
        if (values < 2) return in.Refuse();
        // The increment and the elapsed time are required. A line without the third value saves
        // its step; a 0 there is kept.
        step.save = values == 3 ? save : 1;
    }
    return true;
}

// Each line names the material it describes, and its record is found from that number, not from
// the line's position. A number that comes twice overwrites the earlier record.
bool ReadMaterialSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    int count = 0;
    if (!ReadNumberedSectionCount(in, count)) return false;
    store.materialCountByte = static_cast<std::uint8_t>(count);
    if (!AllocateSolverTable(store.materials, static_cast<std::size_t>(count))) return false;
    const int timeUnit = store.units.timeUnit;
    // Half-lives are given in years and the solver works in the model's time unit, so the year is
    // expressed in that unit: 365 for days, 8760 for hours.
    const double yearInTimeUnits = timeUnit == kDaysTimeUnit    ? kDaysPerYear
                                   : timeUnit == kHoursTimeUnit ? kHoursPerYear
                                                                : kSecondsPerYear;
    int number = 0;
    // The material numbered count ends the section, not the number of lines read: with a count of
    // 3, lines for 1 and 3 are enough. That material must therefore come last, and a count of 0
    // reads no line.
    while (count > 0 && number != count) {
        if (!in.Require()) return false;
        int k = 0, s = 0, tk = 0, ts = 0;
        double ratio = 0.0, direction = 0.0, halfLife = 0.0;
        // The half-life is kept as read: a gas run refuses one that is no number or negative with the
        // material's number (CheckGasProperties).
        int values = ScanText(in.Line().c_str(), "%d %d %d %d %d %lf %lf %lf", &number, &k, &s, &tk, &ts,
                              &ratio, &direction, &halfLife);
        // Seven values reach as far as the direction, so only the half-life may be missing. The
        // range check on number protects the table index below. The ratio and the direction are
        // tested here because ScanText, used for the half-life's sake, lets values through that
        // are not finite.
        if (values < 7 || number < 1 || number > count || !std::isfinite(ratio) || !std::isfinite(direction))
            return in.Refuse();
        SolverMaterial& material = store.materials[static_cast<std::size_t>(number - 1)];
        material.conductivityFunction = k;
        material.waterContentFunction = s;
        material.thermalConductivityFunction = tk;
        material.heatCapacityFunction = ts;
        material.conductivityRatio = ratio;
        material.conductivityAngle = direction;
        material.gasHalfLife = halfLife;
        // The decay constant is ln 2 over the half-life in model time units: 2 years in a model of
        // days is 730, giving about 0.00095 per day. A missing, zero, negative or non-finite
        // half-life gives 0, which means no decay, and avoids a division by zero.
        double converted = halfLife * yearInTimeUnits;
        material.gasDecayConstant =
            std::isfinite(converted) && converted > 1e-5 ? std::log(2.0) / converted : 0.0;
    }
    return true;
}
