/*
 * Turns one line of text into a node or element row by reading its fields strictly in file order.
 * Each scan resets the row, then stores field after field through one RowFieldScanner, so the
 * sequence of calls is the file format. Whether the row is complete is left to the caller, who
 * gets the column count and the refusal flag.
 */
#include "framework/DataFileMeshRows.h"

#include "framework/RowFieldScanner.h"

namespace {

RowScan Result(const RowFieldScanner& f) {
    return RowScan{f.Count(), f.Refused()};
}

template <class Real>
RowScan ScanNodeColumns(const std::string& line, NodeRow<Real>& n) {
    // Columns the line does not reach keep these defaults instead of values from an earlier row;
    // laiScale is then 100, not 0.
    n = NodeRow<Real>{};
    RowFieldScanner f(line);
    f.Int(n.number);
    f.Real(n.x);
    f.Real(n.y);
    f.Real(n.z);
    f.Real(n.hydraulicValue);
    f.Int(n.hydraulicType);
    f.Int(n.hydraulicFunction);
    f.Int(n.review);
    f.Int(n.hydraulicModifier);
    f.Int(n.coverCode);
    f.Real(n.concentration);
    f.Real(n.thermalValue);
    f.Int(n.thermalType);
    f.Int(n.thermalFunction);
    f.Int(n.thermalModifier);
    f.Int(n.climateDataSet);
    f.Int(n.laiFunction);
    f.Int(n.rootDepthFunction);
    f.Int(n.pmlFunction);
    f.Int(n.initialType);
    f.Real(n.initialValue);
    f.Real(n.laiScale);
    f.Int(n.gasType);
    f.Int(n.gasFunction);
    f.Int(n.gasModifier);
    f.Real(n.gasValue);
    f.Int(n.gasInitialType);
    f.Real(n.gasInitialValue);
    return Result(f);
}

template <class Real>
RowScan ScanElementColumns(const std::string& line, ElementRow<Real>& e) {
    e = ElementRow<Real>{};
    RowFieldScanner f(line);
    f.Int(e.number);
    // Columns 2 to 9; with the number before them and the three fields after, they make the 12 of
    // kElementRowColumns.
    for (std::int32_t& node : e.nodes) f.Int(node);
    f.Int(e.material);
    f.Int(e.integrationPoints);
    f.Real(e.thickness);
    f.Int(e.xInfinity);
    f.Int(e.yInfinity);
    f.Int(e.coverLayer);
    return Result(f);
}

}  // namespace

RowScan ScanNodeRow(const std::string& line, NodeRow<float>& row) {
    return ScanNodeColumns(line, row);
}

RowScan ScanNodeRow(const std::string& line, NodeRow<double>& row) {
    return ScanNodeColumns(line, row);
}

RowScan ScanPackedNodeRow(const std::string& line, NodeRow<float>& n) {
    n = NodeRow<float>{};
    RowFieldScanner f(line);
    float unused = 0.0f;
    f.Int(n.number);
    f.Real(n.x);
    f.Real(n.y);
    f.Real(n.z);
    f.Real(n.hydraulicValue);
    f.Real(unused);
    // The widths cut up one run of digits: 213104 gives type 2, function 13, review 1 and modifier
    // 4.
    f.Digits(1, n.hydraulicType);
    f.Digits(2, n.hydraulicFunction);
    f.Digits(1, n.review);
    f.Digits(2, n.hydraulicModifier);
    return Result(f);
}

RowScan ScanElementRow(const std::string& line, ElementRow<float>& row) {
    return ScanElementColumns(line, row);
}

RowScan ScanElementRow(const std::string& line, ElementRow<double>& row) {
    return ScanElementColumns(line, row);
}
