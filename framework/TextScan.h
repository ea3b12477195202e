#pragma once
// The programs' formatted scan: the standard scan formats plus two conversions for reals.
//   %r   reads a real into a float (as %f does);
//   %lr  reads a real into the double of a RealValue (pass a RealValue*); its carried words are kept.
// A field width may stand between '%' and the length or conversion letter, as usual.

// Returns the number of conversions assigned, -1 when the text ends before the first conversion, and
// 0 without scanning for a format with more than 13 conversions that take a destination.
// Destinations of conversions that were not assigned keep their values. Numbers are read with '.' as
// the decimal point in every locale. A %d whose number does not fit an int is not assigned, and the count
// ends before it (a later destination that is not a number of %d, %r or %lr may still have been written).
int ScanText(const char* text, const char* format, ...);

// Most destinations one scan may fill.
constexpr int kScanTextMaxConversions = 13;
