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
        piece.literal = p;
        while (*p != '\0' && *p != '%') ++p;
        piece.length = static_cast<std::size_t>(p - piece.literal);
        if (*p == '\0') return true;
        ++p;
        if (*p == '%') {  // a literal '%': it starts the next piece's text
            ++piece.length;
            piece.field.conversion = '%';
            ++p;
            continue;
        }
        if (!ParseField(p, piece.field)) return false;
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

void Pad(std::string& out, const char* text, std::size_t length, const Field& s) {
    const std::size_t width = s.width > 0 ? static_cast<std::size_t>(s.width) : 0;
    const std::size_t pad = length < width ? width - length : 0;
    // A number's field is padded here and appended whole: one append of the string instead of two.
    char field[64];
    if (pad > 0 && pad + length <= sizeof field) {
        char* p = field;
        if (!s.left) p = static_cast<char*>(std::memset(p, ' ', pad)) + pad;
        p = static_cast<char*>(std::memcpy(p, text, length)) + length;
        if (s.left) p = static_cast<char*>(std::memset(p, ' ', pad)) + pad;
        out.append(field, pad + length);
        return;
    }
    if (!s.left && pad > 0) out.append(pad, ' ');
    out.append(text, length);
    if (s.left && pad > 0) out.append(pad, ' ');
}

char SignOf(bool negative, const Field& s) {
    return negative ? '-' : s.plus ? '+' : s.space ? ' ' : '\0';
}

void AppendInteger(std::string& out, int value, const Field& s) {
    char text[16];
    char* p = text;
    const long long wide = value;
    if (const char sign = SignOf(wide < 0, s)) *p++ = sign;
    p = std::to_chars(p, text + sizeof text, wide < 0 ? -wide : wide).ptr;
    Pad(out, text, static_cast<std::size_t>(p - text), s);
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
    char text[kMostDigits];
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
    *out++ = e;
    *out++ = exponent10 < 0 ? '-' : '+';
    int x = exponent10 < 0 ? -exponent10 : exponent10;
    if (x >= 100) {
        *out++ = static_cast<char>('0' + x / 100);
        x %= 100;
    }
    *out++ = static_cast<char>('0' + x / 10);
    *out++ = static_cast<char>('0' + x % 10);
    return out;
}

void AppendScientific(std::string& out, double value, const Field& s) {
    const int precision = s.precision < 0 ? 6 : s.precision;
    if (!std::isfinite(value)) {
        char pattern[16], text[16];
        std::snprintf(pattern, sizeof pattern, "%%%s%s%s%c", s.left ? "-" : "", s.plus ? "+" : "",
                      s.space ? " " : "", s.conversion);
        const int n = std::snprintf(text, sizeof text, pattern, value);  // "-inf", "+nan" and the like
        Pad(out, text, static_cast<std::size_t>(n > 0 ? n : 0), s);
        return;
    }
    // Sign, one digit, the point and `precision` digits, the exponent: room for any precision allowed.
    char small[64];
    std::string large;
    const std::size_t room = static_cast<std::size_t>(precision) + 16;
    if (room > sizeof small) large.resize(room);
    char* const text = room > sizeof small ? large.data() : small;
    char* p = text;
    if (const char sign = SignOf(std::signbit(value), s)) *p++ = sign;
    char* end = RoundedScientific(p, std::fabs(value), precision, s.conversion);
    if (end == nullptr) {
        end = std::to_chars(p, text + room, std::fabs(value), std::chars_format::scientific, precision).ptr;
        if (s.conversion == 'E')
            for (char* q = p; q != end; ++q)
                if (*q == 'e') *q = 'E';
    }
    Pad(out, text, static_cast<std::size_t>(end - text), s);
}

void AppendText(std::string& out, const char* value, const Field& s) {
    if (value == nullptr) value = "(null)";
    std::size_t length = std::strlen(value);
    if (s.precision >= 0 && static_cast<std::size_t>(s.precision) < length)
        length = static_cast<std::size_t>(s.precision);
    Pad(out, value, length, s);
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
    const Piece* pieces = split.pieces;
    for (int k = 0; k < split.count; ++k) {
        if (pieces[k].length > 0) out.append(pieces[k].literal, pieces[k].length);
        Field s = pieces[k].field;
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
                AppendInteger(out, va_arg(args, int), s);
                break;
            case 's':
                AppendText(out, va_arg(args, const char*), s);
                break;
            default:
                AppendScientific(out, va_arg(args, double), s);
                break;
        }
    }
    return true;
}
