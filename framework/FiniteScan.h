#pragma once
// The formatted scan of the readers of the solver and the results program, refusing reals that are no
// numbers: a "nan" or "inf" in a file, or a value beyond the range of a double (or of a float, for a
// float it fills), would run through every later step as garbage.

#include <cmath>
#include <string>

#include "framework/TextScan.h"

// What ScanFinite returns when a real it read is not finite: below every count a reader asks for, and
// distinct from the -1 of a line that ends before its first value.
inline constexpr int kScanNotFinite = -2;

// Whether a value ScanFinite filled is a finite number; values that are no reals always are.
inline bool ScannedValueIsFinite(const double* value) {
    return std::isfinite(*value);
}
inline bool ScannedValueIsFinite(const float* value) {
    return std::isfinite(*value);
}
template <class T>
bool ScannedValueIsFinite(const T*) {
    return true;
}

// ScanText into `values`; kScanNotFinite when one of the reals it filled is not finite.
template <class... T>
int ScanFinite(const std::string& line, const char* format, T*... values) {
    const int read = ScanText(line.c_str(), format, values...);
    return (ScannedValueIsFinite(values) && ...) ? read : kScanNotFinite;
}
