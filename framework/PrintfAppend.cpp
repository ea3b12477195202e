#include "framework/PrintfAppend.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "framework/CLocaleScope.h"

namespace {

struct Field {
    bool left = false, plus = false, space = false;
    int width = 0;       // -1: from the arguments
    int precision = -1;  // -1: none given; -2: from the arguments
    char conversion = '\0';
};

// Parses the conversion after '%' at `p`; false when it is not one handled here.
bool ParseField(const char*& p, Field& s) {
    for (;; ++p) {
        if (*p == '-')
            s.left = true;
        else if (*p == '+')
            s.plus = true;
        else if (*p == ' ')
            s.space = true;
        else
            break;
    }
    if (*p == '*') {
        s.width = -1;
        ++p;
    } else {
        while (*p >= '0' && *p <= '9') {
            if (*p == '0' && s.width == 0) return false;  // the '0' flag
            s.width = s.width * 10 + (*p++ - '0');
            if (s.width > 4096) return false;
        }
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            s.precision = -2;
            ++p;
        } else {
            s.precision = 0;
            while (*p >= '0' && *p <= '9') {
                s.precision = s.precision * 10 + (*p++ - '0');
                if (s.precision > 4096) return false;
            }
        }
    }
    s.conversion = *p;
    switch (*p) {
        case 'd':
        case 'i':
            if (s.precision != -1) return false;
            break;
        case 'e':
        case 'E':
        case 's':
            break;
        default:
            return false;
    }
    ++p;
    return true;
}

// The text before a conversion, and the conversion ('\0' for none: the end of the format).
struct Piece {
    const char* literal;
    std::size_t length;
    Field field;
    char shortLiteral[16];  // a literal of at most 16 characters, padded with zeros: copied in one move
    // %e or %E of six places in a fixed width, as the result files' columns are.
    bool sixPlaces = false;
};

constexpr int kMostPieces = 40;

// Splits `format` into pieces; false when a conversion is not handled here or there are too many.
bool Split(const char* format, Piece (&pieces)[kMostPieces], int& count) {
    count = 0;
    const char* p = format;
    for (;;) {
        if (count == kMostPieces) return false;
        Piece& piece = pieces[count++];
        piece.field = Field{};
        piece.sixPlaces = false;
        piece.literal = p;
        while (*p != '\0' && *p != '%') ++p;
        piece.length = static_cast<std::size_t>(p - piece.literal);
        if (*p == '%' && p[1] == '%') ++piece.length;  // a literal '%': it ends this piece's text
        std::memset(piece.shortLiteral, 0, sizeof piece.shortLiteral);
        if (piece.length <= sizeof piece.shortLiteral)
            std::memcpy(piece.shortLiteral, piece.literal, piece.length);
        if (*p == '\0') return true;
        ++p;
        if (*p == '%') {
            piece.field.conversion = '%';
            ++p;
            continue;
        }
        if (!ParseField(p, piece.field)) return false;
        const Field& f = piece.field;
        piece.sixPlaces = (f.conversion == 'e' || f.conversion == 'E') &&
                          (f.precision == 6 || f.precision == -1) && f.width >= 0;
    }
}

// A format split before, kept with its own copy of the text: the result writers format the same few
// formats for every line, and splitting one costs about as much as the numbers it holds.
struct SplitFormat {
    std::string text;
    Piece pieces[kMostPieces];  // their literals point into `text`
    int count = 0;
    bool handled = false;  // false: std::vsnprintf formats it
};

// The pieces of `format`, from the formats met lately on this thread or split now.
const SplitFormat& SplitOf(const char* format) {
    thread_local std::array<SplitFormat, 8> recent;
    thread_local std::size_t next = 0;
    // A writer formats one format line after line: the search starts at the one met last.
    thread_local std::size_t last = 0;
    for (std::size_t k = 0; k < recent.size(); ++k) {
        const std::size_t at = (last + k) % recent.size();
        if (!recent[at].text.empty() && std::strcmp(recent[at].text.c_str(), format) == 0) {
            last = at;
            return recent[at];
        }
    }
    last = next;
    SplitFormat& made = recent[next];
    next = (next + 1) % recent.size();
    made.text = format;
    made.handled = Split(made.text.c_str(), made.pieces, made.count);
    return made;
}

// A line is built here and appended to the string whole: one append per line instead of one per field,
// and a field of a few dozen characters is placed with moves of a fixed size.
class LineBuffer {
public:
    static constexpr std::size_t kSize = 512;
    static constexpr std::size_t kSlack = 128;  // past the room asked for, writable by fixed-size moves

    explicit LineBuffer(std::string& out) : out_(out) {}
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    // Room for n <= kSize characters at the returned place, and kSlack more to write over.
    char* Room(std::size_t n) {
        if (static_cast<std::size_t>(buffer_ + kSize - next_) < n) Flush();
        return next_;
    }
    void Advance(std::size_t n) { next_ += n; }
    void Put(const char* text, std::size_t length) {
        if (length > kSize) {
            Flush();
            out_.append(text, length);
            return;
        }
        std::memcpy(Room(length), text, length);
        next_ += length;
    }
    void PutSpaces(std::size_t count) {
        if (count > kSize) {
            Flush();
            out_.append(count, ' ');
            return;
        }
        std::memset(Room(count), ' ', count);
        next_ += count;
    }
    void Flush() {
        out_.append(buffer_, static_cast<std::size_t>(next_ - buffer_));
        next_ = buffer_;
    }

private:
    std::string& out_;
    char buffer_[kSize + kSlack];
    char* next_ = buffer_;
};

// `length` characters of `text` placed in their field.
void PutPadded(LineBuffer& line, const char* text, std::size_t length, const Field& s) {
    const std::size_t width = s.width > 0 ? static_cast<std::size_t>(s.width) : 0;
    const std::size_t pad = length < width ? width - length : 0;
    if (!s.left) line.PutSpaces(pad);
    line.Put(text, length);
    if (s.left) line.PutSpaces(pad);
}

// Fixed moves: a value's text, and the spaces of a field (which holds the text).
constexpr std::size_t kTextMove = 32, kFieldMove = 64;
static_assert(LineBuffer::kSlack >= kTextMove + kFieldMove);

// The same for a converted value, whose `text` has room for at least kTextMove characters: a short one is
// placed with moves of a fixed size.
void PutField(LineBuffer& line, const char* text, std::size_t length, const Field& s) {
    const std::size_t width = s.width > 0 ? static_cast<std::size_t>(s.width) : 0;
    const std::size_t pad = length < width ? width - length : 0;
    if (length <= kTextMove && pad + length <= kFieldMove) {
        char* at = line.Room(pad + length);
        if (s.left) {
            std::memcpy(at, text, kTextMove);
            std::memset(at + length, ' ', kFieldMove);
        } else {
            std::memset(at, ' ', kFieldMove);
            std::memcpy(at + pad, text, kTextMove);
        }
        line.Advance(pad + length);
        return;
    }
    PutPadded(line, text, length, s);
}

char SignOf(bool negative, const Field& s) {
    return negative ? '-' : s.plus ? '+' : s.space ? ' ' : '\0';
}

void AppendInteger(LineBuffer& out, int value, const Field& s) {
    char text[kTextMove];
    char* p = text;
    const long long wide = value;
    if (const char sign = SignOf(wide < 0, s)) *p++ = sign;
    p = std::to_chars(p, text + sizeof text, wide < 0 ? -wide : wide).ptr;
    PutField(out, text, static_cast<std::size_t>(p - text), s);
}

// The whole number nearest y (0 <= y < 2^54) in `digits`; false where y lies so near half-way between two
// that the roundings of its scaling may have decided which (within 2^-56 of y). With the 64-bit significand
// of the x87 format, 2^63 + y rounds to that whole number, which is then the significand's low bits: no
// change of the rounding mode, which floor and the conversion to an integer each make there.
#if defined(__x86_64__) || defined(__i386__)
constexpr bool kX87LongDouble = std::numeric_limits<long double>::digits == 64;
#else
constexpr bool kX87LongDouble = false;
#endif

bool NearestWhole(long double y, std::uint64_t& digits) {
    if constexpr (kX87LongDouble) {
        const long double sum = y + 0x1p63L;
        const long double nearest = sum - 0x1p63L;
        if (std::fabs(std::fabs(y - nearest) - 0.5L) <= y * 0x1p-56L) return false;
        std::uint64_t significand = 0;
        std::memcpy(&significand, &sum, sizeof significand);
        digits = significand - (std::uint64_t{1} << 63);
        return true;
    } else {
        const long double whole = std::floor(y), fraction = y - whole;
        if (std::fabs(fraction - 0.5L) <= y * 0x1p-56L) return false;
        digits = static_cast<std::uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);
        return true;
    }
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A decimal exponent as the letter, its sign and at least two digits.
char* WriteExponent(char* out, int exponent10, char e) {
    *out++ = e;
    *out++ = exponent10 < 0 ? '-' : '+';
    unsigned x = static_cast<unsigned>(exponent10 < 0 ? -exponent10 : exponent10);
    if (x >= 100) {
        *out++ = static_cast<char>('0' + x / 100);
        x %= 100;
    }
    std::memcpy(out, kDigitPairs + 2 * x, 2);
    return out + 2;
}

// Seven digits (precision 6, the result files' own) as "d.dddddd": the pairs worked out in 32 bits and
// placed with moves of two characters.
char* WriteSevenDigits(char* out, std::uint32_t digits) {
    const std::uint32_t first = digits / 1000000, rest = digits % 1000000;
    const std::uint32_t high = rest / 10000, low = rest % 10000;
    out[0] = static_cast<char>('0' + first);
    out[1] = '.';
    std::memcpy(out + 2, kDigitPairs + 2 * high, 2);
    std::memcpy(out + 4, kDigitPairs + 2 * (low / 100), 2);
    std::memcpy(out + 6, kDigitPairs + 2 * (low % 100), 2);
    return out + 8;
}

// `digits` (precision + 1 of them, at most 16) as "d.ddde+XX", with `e` for the exponent's letter.
char* WriteScientific(char* out, std::uint64_t digits, int precision, int exponent10, char e) {
    if (precision == 6)
        return WriteExponent(WriteSevenDigits(out, static_cast<std::uint32_t>(digits)), exponent10, e);
    char text[16];
    int i = precision;
    for (; i >= 1; i -= 2) {  // two digits at a time
        const std::size_t pair = 2 * static_cast<std::size_t>(digits % 100);
        digits /= 100;
        text[i - 1] = kDigitPairs[pair];
        text[i] = kDigitPairs[pair + 1];
    }
    if (i == 0) text[0] = static_cast<char>('0' + digits);
    *out++ = text[0];
    if (precision > 0) {
        *out++ = '.';
        std::memcpy(out, text + 1, static_cast<std::size_t>(precision));
        out += precision;
    }
    return WriteExponent(out, exponent10, e);
}

// As RoundedScientific, in double arithmetic, for the precisions of the result files (up to 8) and the
// numbers from about 1e-34 to 1e43: one product with the double nearest a power of ten, two
// roundings each within 2^-53 of the scaled value, so a value further than 2^-50 of itself from half-way
// is rounded as printf rounds it: its precision + 1 digits and decimal exponent (within +-44). False where
// this does not decide. Few branches: the numbers of a result file change magnitude from one to the next.
bool QuickDigits(double magnitude, int precision, std::uint64_t& digits, int& exponent10) {
    static constexpr double
        kPowers[] = {1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33,
                     1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21,
                     1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,
                     1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,
                     1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,
                     1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,
                     1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,
                     1e40,  1e41,  1e42,  1e43,  1e44};  // 10^-44 .. 10^44, each the double nearest it
    constexpr int kLeast = -44, kMost = 44;
    constexpr int kMostPrecision = 8;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);  // the magnitude's sign bit is clear
    // log10(2) times the binary exponent, as 78913 / 2^18 gives it, is the decimal exponent or one below.
    exponent10 = ((biased - 1023) * 78913) >> 18;
    if (precision > kMostPrecision || biased == 0 || exponent10 < kLeast + kMostPrecision + 2 ||
        exponent10 > kMost - 2)
        return false;  // zero, the subnormals, and beyond the table
    exponent10 += magnitude >= kPowers[exponent10 + 1 - kLeast] ? 1 : 0;
    // magnitude x 10^(precision - exponent10), which has precision + 1 digits before the point.
    const double y = magnitude * kPowers[precision - exponent10 - kLeast];
    const double low = kPowers[precision - kLeast], high = kPowers[precision + 1 - kLeast];
    if (!(y >= low && y < high)) return false;  // a magnitude within rounding of a power of ten
    digits = static_cast<std::uint64_t>(y);     // y < 10^9: whole part and fraction are exact
    const double fraction = y - static_cast<double>(digits);
    if (std::fabs(fraction - 0.5) <= y * 0x1p-50) return false;
    digits += fraction > 0.5 ? 1 : 0;
    if (static_cast<double>(digits) == high) {  // 9.99...95 and up round to the next power of ten
        digits /= 10;
        ++exponent10;
    }
    return true;
}

// The digits of `magnitude` (finite, not negative) rounded to `precision` places after the first, written
// as "d.ddde+XX" with `e` for the exponent's letter; null when this cannot decide the rounding, and
// std::to_chars must. It scales by a power of ten in 64-bit long double arithmetic, a few times as fast
// as the exact conversion: the few roundings of the scaling move the scaled value by far less than
// 2^-56 of itself, so only a value that near half-way between two roundings is left undecided.
char* RoundedScientific(char* out, double magnitude, int precision, char e) {
    static constexpr long double kPowers[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                              1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                              1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};  // all exact
    constexpr int kLargestPower = 27;
    constexpr int kMostDigits = 16;  // the scaled value's whole part, below 10^16, is exact in 64 bits
    if (std::numeric_limits<long double>::digits < 64 || precision + 1 > kMostDigits) return nullptr;
    if (magnitude == 0.0) {
        *out++ = '0';
        if (precision > 0) {
            *out++ = '.';
            std::memset(out, '0', static_cast<std::size_t>(precision));
            out += precision;
        }
        *out++ = e;
        *out++ = '+';
        *out++ = '0';
        *out++ = '0';
        return out;
    }
    // magnitude x 10^(precision - exponent10), which has precision + 1 digits before the point.
    auto scaled = [&](int exponent10) {
        long double y = magnitude;
        int k = precision - exponent10;
        for (; k > kLargestPower; k -= kLargestPower) y *= kPowers[kLargestPower];
        for (; k < -kLargestPower; k += kLargestPower) y /= kPowers[kLargestPower];
        return k >= 0 ? y * kPowers[k] : y / kPowers[-k];
    };
    int exponent2 = 0;
    std::frexp(magnitude, &exponent2);
    // log10(2) (exponent2 - 1), as 78913 / 2^18 gives it, is within one of the decimal exponent.
    int exponent10 = ((exponent2 - 1) * 78913) >> 18;
    const long double low = kPowers[precision], high = kPowers[precision + 1];
    long double y = scaled(exponent10);
    if (y >= high)
        y = scaled(++exponent10);
    else if (y < low)
        y = scaled(--exponent10);
    if (y < low || y >= high) return nullptr;
    std::uint64_t digits = 0;
    if (!NearestWhole(y, digits)) return nullptr;
    if (static_cast<long double>(digits) == high) {  // 9.99...95 and up round to the next power of ten
        digits /= 10;
        ++exponent10;
    }
    return WriteScientific(out, digits, precision, exponent10, e);
}

// `digits` (precision + 1 of them) written in place in their field: sign, one digit, the point and
// `precision` digits, a two-digit exponent. False, with nothing written, where the field is wider than
// the fixed moves reach. Always inlined: in the six-place path the precision then folds to a constant,
// which a call would cost the result files a quarter of their formatting time.
[[gnu::always_inline]] inline bool PlaceDigits(LineBuffer& out, char sign, std::uint64_t digits,
                                               int precision, int exponent10, const Field& s) {
    const std::size_t length = (sign != '\0' ? 1 : 0) + 1 + (precision > 0 ? precision + 1 : 0) + 4;
    const std::size_t width = s.width > 0 ? static_cast<std::size_t>(s.width) : 0;
    const std::size_t pad = length < width ? width - length : 0;
    if (pad + length > kFieldMove) return false;
    char* at = out.Room(pad + length);
    std::memset(at, ' ', kFieldMove);
    char* p = s.left ? at : at + pad;
    if (sign != '\0') *p++ = sign;
    WriteScientific(p, digits, precision, exponent10, s.conversion);
    out.Advance(pad + length);
    return true;
}

void AppendScientific(LineBuffer& out, double value, const Field& s) {
    const int precision = s.precision < 0 ? 6 : s.precision;
    if (!std::isfinite(value)) {
        char pattern[16], text[kTextMove];
        std::snprintf(pattern, sizeof pattern, "%%%s%s%s%c", s.left ? "-" : "", s.plus ? "+" : "",
                      s.space ? " " : "", s.conversion);
        const int n = std::snprintf(text, sizeof text, pattern, value);  // "-inf", "+nan" and the like
        PutField(out, text, static_cast<std::size_t>(n > 0 ? n : 0), s);
        return;
    }
    const char sign = SignOf(std::signbit(value), s);
    const double magnitude = std::fabs(value);
    std::uint64_t digits = 0;
    int exponent10 = 0;
    if (QuickDigits(magnitude, precision, digits, exponent10) &&
        PlaceDigits(out, sign, digits, precision, exponent10, s))
        return;
    // Sign, one digit, the point and `precision` digits, the exponent: room for any precision allowed,
    // and at least the kTextMove characters a value is moved with.
    char small[2 * kTextMove];
    std::string large;
    const std::size_t room = static_cast<std::size_t>(precision) + 16;
    if (room > sizeof small) large.resize(room);
    char* const text = room > sizeof small ? large.data() : small;
    char* p = text;
    if (sign != '\0') *p++ = sign;
    char* end = RoundedScientific(p, magnitude, precision, s.conversion);
    if (end == nullptr) {
        end = std::to_chars(p, text + room, magnitude, std::chars_format::scientific, precision).ptr;
        if (s.conversion == 'E')
            for (char* q = p; q != end; ++q)
                if (*q == 'e') *q = 'E';
    }
    PutField(out, text, static_cast<std::size_t>(end - text), s);
}

// A number of six places, zero or in QuickDigits's range (which excludes the non-finite); false, with
// nothing written, for AppendScientific to write.
bool AppendSixPlaces(LineBuffer& out, double value, const Field& s) {
    std::uint64_t digits = 0;
    int exponent10 = 0;
    const double magnitude = std::fabs(value);
    // Zero is 0.000000e+00, which QuickDigits leaves to the slower path.
    if (magnitude != 0.0 && !QuickDigits(magnitude, 6, digits, exponent10)) return false;
    return PlaceDigits(out, SignOf(std::signbit(value), s), digits, 6, exponent10, s);
}

void AppendText(LineBuffer& out, const char* value, const Field& s) {
    if (value == nullptr) value = "(null)";
    std::size_t length = std::strlen(value);
    if (s.precision >= 0 && static_cast<std::size_t>(s.precision) < length)
        length = static_cast<std::size_t>(s.precision);
    PutPadded(out, value, length, s);
}

bool AppendWithPrintf(std::string& out, const char* format, va_list args) {
    CLocaleScope cLocale;  // '.' as the decimal point, as the conversions above give it
    va_list again;
    va_copy(again, args);
    char small[512];
    const int length = std::vsnprintf(small, sizeof small, format, args);
    bool ok = length >= 0;
    if (ok && static_cast<std::size_t>(length) < sizeof small) {
        out.append(small, static_cast<std::size_t>(length));
    } else if (ok) {
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(out.data() + at, static_cast<std::size_t>(length) + 1, format, again);
        out.resize(at + static_cast<std::size_t>(length));
    }
    va_end(again);
    return ok;
}

}  // namespace

bool AppendPrintf(std::string& out, const char* format, va_list args) {
    const SplitFormat& split = SplitOf(format);
    if (!split.handled) return AppendWithPrintf(out, format, args);
    LineBuffer line(out);
    const Piece* pieces = split.pieces;
    for (int k = 0; k < split.count; ++k) {
        const Piece& piece = pieces[k];
        if (piece.length > sizeof piece.shortLiteral) {
            line.Put(piece.literal, piece.length);
        } else if (piece.length > 0) {
            std::memcpy(line.Room(piece.length), piece.shortLiteral, sizeof piece.shortLiteral);
            line.Advance(piece.length);
        }
        if (piece.sixPlaces) {
            const double value = va_arg(args, double);
            if (!AppendSixPlaces(line, value, piece.field)) AppendScientific(line, value, piece.field);
            continue;
        }
        Field s = piece.field;
        if (s.conversion == '\0' || s.conversion == '%') continue;
        if (s.width == -1) {
            s.width = va_arg(args, int);
            if (s.width < 0) {  // a negative width from the arguments is the '-' flag
                s.left = true;
                s.width = s.width == -2147483647 - 1 ? 0 : -s.width;
            }
        }
        if (s.precision == -2) {
            s.precision = va_arg(args, int);
            if (s.precision < 0) s.precision = -1;  // as if none were given
        }
        switch (s.conversion) {
            case 'd':
            case 'i':
                AppendInteger(line, va_arg(args, int), s);
                break;
            case 's':
                AppendText(line, va_arg(args, const char*), s);
                break;
            default:
                AppendScientific(line, va_arg(args, double), s);
                break;
        }
    }
    line.Flush();
    return true;
}
