#pragma once
// Cursor coordinates in the status bar: a sign column and a fixed number of digits.

#include <string>

// Writes `value` with a sign column ('-' or a blank) and `digits` digits in all, integer digits
// first: integer digits beyond the count become '0' (the magnitude stays), and fraction digits fill
// up the count. 1234.56789 with 6 digits gives " 1234.56"; 1234567 with 3 gives " 1230000".
void FormatDigits(double value, std::string& out, int digits);

struct CoordinateDigits {
    int x = 5;
    int y = 5;
};

// Digit counts for FormatDigits that show the page's world extents (x1..x2, y1..y2) to a useful
// resolution: 5, plus the decades by which an extent's lower end exceeds its range.
CoordinateDigits ComputeCoordinateDigits(double x1, double x2, double y1, double y2);
