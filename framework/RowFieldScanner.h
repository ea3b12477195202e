#pragma once
// Reads the numbers of one row of a keyword text file field after field, as a scan with "%d" and "%f"
// conversions would, and counts the values read. After the first field that cannot be read nothing
// more is read. An integer beyond the 32-bit range, or a real that is not finite (or beyond the range
// of the type it fills), is not read and refuses the row: a scan would wrap the one and carry the
// other through every later step.

#include <cstdint>
#include <string>

class RowFieldScanner {
public:
    explicit RowFieldScanner(const std::string& line) : text_(line.c_str()), end_(line.c_str() + line.size()) {}

    bool Int(std::int32_t& value);
    bool Real(double& value);
    bool Real(float& value);
    // An integer of at most `width` characters, its sign included, as "%1d" or "%2d" reads it: the
    // older node rows pack several codes into one run of digits.
    bool Digits(int width, std::int32_t& value);

    int Count() const { return count_; }
    // Whether a field held a number that cannot be used (out of range, or not finite).
    bool Refused() const { return refused_; }

private:
    bool Stop(bool refused);

    const char* text_;
    const char* end_;
    int count_ = 0;
    bool stopped_ = false;
    bool refused_ = false;
};
