/*
 * Reads one function section of a data file into a FunctionTable. ReadFunctionSection takes a
 * header line for each function, has ParseHeader turn it into a record, reads the description line
 * where the kind and version have one, and leaves the point lines to ReadFunctionPoints. The file
 * version decides which of the header's fields are stored. A slot owns its point block and its
 * curve model, so ReleaseFunctionBlocks has to run before the slot is overwritten. A failure ends
 * the read at once with 0.
 */
#include "model/FunctionSectionReader.h"

#include <memory>
#include <new>
#include <vector>

#include "curves/CFuncFredXing.h"
#include "framework/CLocaleScope.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "model/ModelStrings.h"
#include "model/TableMemory.h"

namespace {

constexpr int kMaxFunctionNumber = 255;  // function numbers are bytes in other records
constexpr std::size_t kDescriptionCharacters = 79;

// One header line as read: the record to store (its blocks not yet read) and its closed-form curve.
struct FunctionHeader {
    int number = 0;
    int pointCount = 0;
    FunctionCurve record{};
    // Owned here until ReadFunctionSection hands it to the table slot, so a return before that
    // point frees it.
    std::unique_ptr<mvx::CFunc2D> curve;
    // Stays true for the kinds whose case in ParseHeader does not set it; their description line
    // is present in every version.
    bool hasDescription = true;
};

// The boundary type of the file's base type and option flag: the option marks the "no outflow" and
// "head at elevation" variants.
int BoundaryCode(int type, int option) {
    // Type 1 with option 1 becomes HeadNoOutflow, while type 2 with option 1 stays 2. The caller
    // checks that the result fits a byte.
    if (option == 1) {
        if (type == 1) return static_cast<int>(BoundaryFunctionType::HeadNoOutflow);
        if (type == 3) return static_cast<int>(BoundaryFunctionType::UnitFluxHeadAtElevation);
        if (type == 6) return static_cast<int>(BoundaryFunctionType::HeadVolumeNoOutflow);
    }
    return type;
}

// Parses the header line of one function. False with the fault to record.
bool ParseHeader(FunctionKind kind, const std::string& line, float version, FunctionHeader& h,
                 DataFileFault& fault) {
    FunctionCurve& r = h.record;
    FunctionEstimation& e = r.estimation;
    float fit = 0.0f;
    float seg = 1.5f;  // the Curve Segments exponent of a file that does not give it
    int got = 0;
    // Preset for the plain `return false` after a scan that found too little; the byte checks
    // replace it with OutOfRange.
    fault = DataFileFault::BadValue;
    bool v3 = VersionAtLeast(version, 3.0f);
    bool v5 = VersionAtLeast(version, 5.0f);

    switch (kind) {
        case FunctionKind::Conductivity: {
            int intA = 0, byteA = 0, intF = 0, intB = 0;
            float realA = 0.0f, realB = 0.0f, realG = 0.0f;
            got = ScanFields(line, "%d %d %f %f %d %f %f %d %f %d %d", &h.number, &h.pointCount, &fit, &seg,
                             &intA, &realA, &realB, &byteA, &realG, &intF, &intB);
            // The function number and the point count are enough. Variables for fields the line
            // does not give keep their initial values, which is why each one is initialised before
            // the scan.
            if (got < 2) return false;
            if (v3) {
                // Tested before the cast below, which would otherwise silently turn 300 into 44.
                // Files before version 3 skip both the test and the fields.
                if (!FitsByte(byteA)) return (fault = DataFileFault::OutOfRange, false);
                e.kindIntA = intA;
                e.kindRealA = realA;
                e.kindRealB = realB;
                e.kindByteA = static_cast<std::uint8_t>(byteA);
            }
            h.hasDescription = FunctionSectionHasDescriptions(kind, version);
            // These three are stored for any version, unlike the fields above.
            r.kindRealG = realG;
            r.kindIntF = intF;
            e.kindIntB = intB;
            // Only the three estimation methods exist; another code must not reach the estimator.
            if (intB > 2 || (intB < 0 && version < 6.0f)) {
                // A code of 3 is reset in every version; -1 is reset in a version 5 file but kept
                // from version 6 on. kindRealG is cleared together with the code.
                e.kindIntB = 0;
                r.kindRealG = 0.0f;
            }
            break;
        }
        case FunctionKind::WaterContent: {
            int intA = 0, byteB = 0, intF = 0, intC = 0, modelId = 0;
            float realA = 0.0f, realB = 0.0f, realG = 0.0f, realH = 0.0f;
            float realC = 0.0f, realD = 0.0f, realE = 0.0f, realF = 1.0f;
            // The scan may write 255 characters, which leaves one byte for the terminator.
            char parameters[256] = "";
            got = ScanFields(line, "%d %d %f %f %d %f %f %d %f %f %d %d %f %f %f %f %d %255[ +-.0123456789]",
                             &h.number, &h.pointCount, &fit, &seg, &intA, &realA, &realB, &byteB, &realG,
                             &realH, &intF, &intC, &realC, &realD, &realE, &realF, &modelId, parameters);
            if (got < 2) return false;
            if (v3) {
                if (!FitsByte(byteB)) return (fault = DataFileFault::OutOfRange, false);
                e.kindIntA = intA;
                e.kindRealA = realA;
                e.kindRealB = realB;
                e.kindByteB = static_cast<std::uint8_t>(byteB);
            }
            h.hasDescription = FunctionSectionHasDescriptions(kind, version);
            // Recorded before the version test, so older files set it too; it is 1 when the line
            // does not give the field.
            r.liquidLimitAsRead = realF;
            if (v5) {
                r.kindRealG = realG;
                r.kindRealH = realH;
                r.kindIntF = intF;
                e.kindIntC = intC;
                e.kindRealC = realC;
                e.kindRealD = realD;
                e.kindRealE = realE;
                e.kindRealF = realF;
                // Only model 1 builds a closed-form curve. For another id, or before version 5,
                // h.curve stays null and so does the slot's curveModel.
                if (modelId == 1) {
                    // Lives to the end of this block, so the parameter text is converted while the
                    // scope is in force.
                    CLocaleScope cLocale;
                    h.curve = CreateFredXingFromText(parameters);
                }
            }
            break;
        }
        case FunctionKind::Boundary: {
            int type = 0, option = 0, intD = 0, intE = 0;
            got = ScanFields(line, "%d %d %d %d %f %f %d %d", &h.number, &h.pointCount, &type, &option, &fit,
                             &seg, &intD, &intE);
            if (got < 2) return false;
            int code = BoundaryCode(type, option);
            if (!FitsByte(code)) return (fault = DataFileFault::OutOfRange, false);
            r.boundaryType = static_cast<BoundaryFunctionType>(code);
            r.kindIntD = intD;
            r.kindIntE = intE;
            h.hasDescription = FunctionSectionHasDescriptions(kind, version);
            break;
        }
        case FunctionKind::Modifier: {
            int intF = 0;
            got = ScanFields(line, "%d %d %f %f %d", &h.number, &h.pointCount, &fit, &seg, &intF);
            if (got < 2) return false;
            // An older file may carry the field, but it is read and dropped.
            if (v5) r.kindIntF = intF;
            h.hasDescription = FunctionSectionHasDescriptions(kind, version);
            break;
        }
        case FunctionKind::GrainSize:
            got = ScanFields(line, "%d %d %f %f", &h.number, &h.pointCount, &fit, &seg);
            if (got < 2) return false;
            break;
        case FunctionKind::ThermalConductivity:
        case FunctionKind::SpecificHeat: {
            int intA = 0, byteA = 0;
            float realA = 0.0f, realB = 0.0f, realG = 0.0f, realC = 0.0f;
            got = ScanFields(line, "%d %d %f %f %d %f %f %d %f %f", &h.number, &h.pointCount, &fit, &seg,
                             &intA, &realA, &realB, &byteA, &realG, &realC);
            if (got < 2) return false;
            // Unlike Conductivity, these kinds have no version test: the byte is checked and the
            // fields are stored for every file.
            if (!FitsByte(byteA)) return (fault = DataFileFault::OutOfRange, false);
            e.kindIntA = intA;
            e.kindRealA = realA;
            e.kindRealB = realB;
            e.kindByteA = static_cast<std::uint8_t>(byteA);
            r.kindRealG = realG;
            e.kindRealC = realC;
            break;
        }
        case FunctionKind::LeafAreaIndex: {
            int intA = 0;
            float realC = 0.0f, realE = 0.0f;
            got = ScanFields(line, "%d %d %f %f %d %f %f", &h.number, &h.pointCount, &fit, &seg, &intA,
                             &realC, &realE);
            if (got < 2) return false;
            e.kindIntA = intA;
            e.kindRealC = realC;
            e.kindRealE = realE;
            break;
        }
        case FunctionKind::PlantMoistureLimiting: {
            int intA = 0;
            got = ScanFields(line, "%d %d %f %f %d", &h.number, &h.pointCount, &fit, &seg, &intA);
            if (got < 2) return false;
            e.kindIntA = intA;
            break;
        }
        case FunctionKind::RootDepth: {
            int intA = 0, intG = 0;
            float realA = 0.0f, realB = 0.0f;
            got = ScanFields(line, "%d %d %f %f %d %f %f %d", &h.number, &h.pointCount, &fit, &seg, &intA,
                             &realA, &realB, &intG);
            if (got < 2) return false;
            e.kindIntA = intA;
            e.kindRealA = realA;
            e.kindRealB = realB;
            r.kindIntG = intG;
            break;
        }
    }
    // Common to all kinds. A header with just a number and a point count ends up with a fit of 0
    // and 1.5 segments.
    r.curveFit = fit;
    r.curveSegments = seg;
    return true;
}

}  // namespace

const char* FunctionSectionKeyword(FunctionKind kind) {
    switch (kind) {
        case FunctionKind::Conductivity:
            return "KFUNCTION";
        case FunctionKind::WaterContent:
            return "SFUNCTION";
        case FunctionKind::Boundary:
            return "BFUNCTION";
        case FunctionKind::Modifier:
            return "MFUNCTION";
        case FunctionKind::GrainSize:
            return "GFUNCTION";
        case FunctionKind::ThermalConductivity:
            return "TKFUNCTION";
        case FunctionKind::SpecificHeat:
            return "TSFUNCTION";
        case FunctionKind::LeafAreaIndex:
            return "LAIFUNCTION";
        case FunctionKind::PlantMoistureLimiting:
            return "PMLFUNCTION";
        case FunctionKind::RootDepth:
            return "RDFUNCTION";
    }
    // Reached only by a value that matches none of the cases above.
    return "";
}

// Frees what the record owns and resets the count and the curve pointer, so the record can be
// refilled. Since curveModel becomes null, a second call deletes nothing.
void ReleaseFunctionBlocks(FunctionCurve& curve) {
    FreeRecordBlock(curve.points);
    curve.pointCount = 0;
    delete curve.curveModel;
    curve.curveModel = nullptr;
}

// On entry curve.pointCount is the number of point lines to read, as announced by the header. It
// is set to 0 at once and gets its value back only when the block is filled, so a failed read
// never leaves a count without points behind it.
int ReadFunctionPoints(DataFileLineSource& source, FunctionCurve& curve) {
    FreeRecordBlock(curve.points);
    int count = curve.pointCount;
    curve.pointCount = 0;
    if (count < 0) return source.Fail(DataFileFault::OutOfRange);
    // The points are gathered before the block is made, so that a count the file does not back with
    // lines costs no memory.
    std::vector<CurvePoint> points;
    std::string line;
    for (int i = 0; i < count; ++i) {
        if (!source.Require(line)) return 0;
        CurvePoint p{};
        // Both coordinates are required here; a line with only x is a bad value.
        if (ScanFields(line, "%f %f", &p.x, &p.y) != 2) return source.Fail(DataFileFault::BadValue);
        try {
            points.push_back(p);
        } catch (const std::bad_alloc&) {
            ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
            // The message has already been shown, so the failure goes through FailReported instead
            // of Fail with a fault code.
            return source.FailReported();
        }
    }
    if (!AllocateRecordBlock(curve.points, points.size())) {
        ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
        return source.FailReported();
    }
    for (std::size_t i = 0; i < points.size(); ++i) curve.points[i] = points[i];
    curve.pointCount = count;
    return 1;
}

int ReadFunctionSection(DataFileLineSource& source, FunctionKind kind, FunctionTable& table, int count,
                        float version) {
    // Since function numbers may not exceed the count, this limit also makes the cast to a byte
    // further down lossless: 255 is accepted, 256 is not.
    if (count < 0 || count > kMaxFunctionNumber) return source.Fail(DataFileFault::OutOfRange);
    std::string line;
    // The section ends with the function whose number equals the count, not after `count`
    // functions. With a count of 4 and the numbers 1, 3, 4 in the file, the loop stops after three
    // functions. A count of 0 reads no line at all.
    for (int number = 0; number != count;) {
        if (!source.Require(line)) return 0;
        FunctionHeader header;
        DataFileFault fault = DataFileFault::None;
        if (!ParseHeader(kind, line, version, header, fault)) return source.Fail(fault);
        number = header.number;
        // With a count of 10, number 12 is reported as NumberAboveCount and number 0 as
        // OutOfRange. Both tests must precede the use of number - 1 as an index.
        if (number > count) return source.Fail(DataFileFault::NumberAboveCount);
        if (number < 1 || header.pointCount < 0) return source.Fail(DataFileFault::OutOfRange);
        // Room is made up to this number only, not for the whole announced count.
        if (!ReserveRecords(table, static_cast<std::size_t>(number))) {
            ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
            return source.FailReported();
        }
        FunctionCurve& slot = table[static_cast<std::size_t>(number - 1)];
        // The slot may hold a function from before, or an earlier one of the same number in this
        // section. Its blocks have to go first, because the assignment below overwrites the
        // pointers to them; the later function wins.
        ReleaseFunctionBlocks(slot);
        slot = header.record;
        slot.number = static_cast<std::uint8_t>(number);
        // Passes the announced number of points to ReadFunctionPoints.
        slot.pointCount = header.pointCount;
        // From here on the slot owns the curve, and ReleaseFunctionBlocks deletes it.
        slot.curveModel = header.curve.release();
        if (header.hasDescription) {
            if (!source.Require(line)) return 0;
            CopyTrimmedText(slot.description, sizeof slot.description, line, kDescriptionCharacters);
        } else {
            // No line is consumed in this case; the next one in the file already belongs to the
            // points.
            CopyTrimmedText(slot.description, sizeof slot.description, std::string(), kDescriptionCharacters);
        }
        if (!ReadFunctionPoints(source, slot)) return 0;
    }
    // Reached only after the function numbered `count` was read, or directly when the count is 0,
    // which leaves an empty table.
    table.SetCount(static_cast<std::size_t>(count));
    return 1;
}

// The first four kinds have a description line from version 3 on: a KFUNCTION section of version 2
// goes straight from header to points, while a GFUNCTION section has the line in any version. A
// wrong answer here would shift the reading of all following lines by one.
bool FunctionSectionHasDescriptions(FunctionKind kind, float version) {
    switch (kind) {
        case FunctionKind::Conductivity:
        case FunctionKind::WaterContent:
        case FunctionKind::Boundary:
        case FunctionKind::Modifier:
            return VersionAtLeast(version, 3.0f);
        default:
            return true;
    }
}
