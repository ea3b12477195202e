#pragma once
// A 16-byte number: a double and two 32-bit words carried along with it. Files and dialogs exchange
// only the double; the words travel with copies so that records keep their size and layout.
//
// The arithmetic is plain IEEE double arithmetic and checks nothing (a division by zero gives the IEEE
// result). A result is a new value with clear carried words; the in-place operations keep the words of
// the value they change. Equality and order between real values are tested with CompareWithTolerance,
// never with ==.

#include <cstdint>
#include <string>

struct RealValue {
    double value;
    std::uint32_t carried[2];

    RealValue() = default;  // holds no defined value until assigned, like a plain double
    RealValue(double v) : value(v), carried{0, 0} {}

    static RealValue Add(const RealValue& a, const RealValue& b) { return a.value + b.value; }
    static RealValue SubtractFrom(const RealValue& x, const RealValue& v) { return x.value - v.value; }  // x - v
    static RealValue SubtractScalar(const RealValue& v, double d) { return v.value - d; }
    static RealValue MultiplyScalar(const RealValue& v, double d) { return v.value * d; }
    static RealValue DivideScalar(const RealValue& v, double d) { return v.value / d; }

    RealValue& AddAssign(const RealValue& d) { value += d.value; return *this; }
    RealValue& SubtractAssign(const RealValue& d) { value -= d.value; return *this; }
    RealValue& MultiplyAssign(const RealValue& d) { value *= d.value; return *this; }
    RealValue& DivideAssign(const RealValue& d) { value /= d.value; return *this; }

    RealValue Negate() const { return -value; }
    RealValue Log() const;                       // natural logarithm
    RealValue Power(const RealValue& y) const;   // the standard power function

    // Order within the common tolerance 2^-16 (see CompareWithTolerance).
    static bool IsLess(const RealValue& a, const RealValue& b);
    static bool IsGreater(const RealValue& a, const RealValue& b);

    RealValue& operator+=(const RealValue& d) { return AddAssign(d); }
    RealValue& operator-=(const RealValue& d) { return SubtractAssign(d); }
    RealValue& operator*=(const RealValue& d) { return MultiplyAssign(d); }
    RealValue& operator/=(const RealValue& d) { return DivideAssign(d); }
    RealValue operator-() const { return Negate(); }
};

static_assert(sizeof(RealValue) == 16, "RealValue keeps its record size");

inline RealValue operator+(const RealValue& a, const RealValue& b) { return a.value + b.value; }
inline RealValue operator-(const RealValue& a, const RealValue& b) { return a.value - b.value; }
inline RealValue operator*(const RealValue& a, const RealValue& b) { return a.value * b.value; }
inline RealValue operator/(const RealValue& a, const RealValue& b) { return a.value / b.value; }

// A copy of v, carried words included.
inline RealValue CopyRealValue(const RealValue& v) { return v; }

// The relative tolerance of every fuzzy comparison of the editors: 2^-16.
constexpr double kRealTolerance = 1.0 / 65536.0;

// +1 when a > b, -1 when a < b, 0 when they differ by no more than tolerance x 2^e, e the larger of
// the two binary exponents (frexp: mantissa in [0.5, 1), zero has exponent 0). A difference that is
// not a number gives -1.
int CompareWithTolerance(double a, double b, double tolerance);
int CompareWithTolerance(const RealValue& a, const RealValue& b, const RealValue& tolerance);

// The text of v with `digits` significant digits: fixed form when v has between 0 and `digits` digits
// before the point ("2.5", "10.", "12345"), otherwise exponent form with a three-digit exponent
// ("1.23e-003", "1.2346e+005"); zeros that end the fraction are dropped, the point stays.
std::string FormatRealValue(const RealValue& v, int digits);
