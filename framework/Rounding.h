#pragma once
// Rounding of numbers shown to the user: zoom factors, grid and axis steps, page sizes, coordinates.

// Half away from zero, limited to the range of a 32-bit integer; NaN gives 0.
int RoundToInt(float value);

// Rounds `value` in place to a multiple of |increment|: mode 1 the nearest (halves away from zero),
// 2 the next one up, 3 the next one down; for up and down a quotient whose fractional part is 1e-10
// or less is kept. Other modes leave the value unchanged; an increment of 0 gives 0.
void RoundToIncrement(double& value, double increment, int mode);

// `value` rounded to `digits` significant decimal digits (halves away from zero).
double RoundToSignificant(double value, int digits);
float RoundFloatToSignificant(float value, int digits);

// numerator / divisor truncated, plus one when twice the remainder is at least the divisor (halves
// go up for non-negative operands). A divisor of 0 gives 0.
int DivideRounded(int numerator, int divisor);

// One ten-thousandth of the largest power of ten not above `extent` (a value within about 2^-16,
// relatively, below a power of ten counts as that power): 53.34 gives 0.001, 100 gives 0.01. Decimal
// exponents are limited to -26..33; an extent of 0 or one that is not finite gives the tolerance of
// the nearest end of that range. Two points closer than this are one point of the model.
double CoincidenceTolerance(double extent);
