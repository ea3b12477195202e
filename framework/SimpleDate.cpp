/*
 * Keeps a date as month, day and year beside its Julian day number, with a time of day from the
 * local clock. The two forms are not tied together: SetToday and Parse change the fields alone and
 * need UpdateJulianDay after them, while AddDays moves the day number and derives the fields from
 * it. Parsing accepts numbers that form no date; IsValid is tested later by the getters, the
 * formatters and AddDays, which then give 0, an empty text or no change.
 */
#include "framework/SimpleDate.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/LocalClock.h"
#include "framework/Tokenizer.h"

namespace {

// Days before each month, January to after December.
constexpr int kDaysBeforeMonth[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

int ClampToInt(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// A decimal integer at the start of a token (blanks and one sign allowed); 0 when there is none.
int TokenInteger(const std::string& token) {
    // strtoll sets errno when a number overflows; the caller's value is put back so that parsing a
    // date does not disturb it.
    int savedErrno = errno;
    long long value = std::strtoll(token.c_str(), nullptr, 10);
    errno = savedErrno;
    return ClampToInt(value);
}

void CopyCut(char* buffer, std::size_t size, const std::string& text) {
    if (!buffer || size == 0) return;
    // One byte is kept back for the terminator: a size of 6 takes at most five characters.
    std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

}  // namespace

CSimpleDate::CSimpleDate(int orderType) : orderType_(orderType) {
    // Calls to virtual methods from a constructor run this class's own versions, not those of a
    // derived class.
    SetToday();
    UpdateJulianDay();
    SetCurrentTime();
}

CSimpleDate::CSimpleDate(const char* text, int orderType) : orderType_(orderType) {
    ParseDate(text, month_, day_, year_);
    UpdateJulianDay();
    SetCurrentTime();
}

bool CSimpleDate::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CSimpleDate::DaysInMonth(int month, int year) {
    if (month < 1 || month > 12) return 0;
    // February is 59 - 31 = 28 before the leap day is added.
    int days = kDaysBeforeMonth[month] - kDaysBeforeMonth[month - 1];
    return month == 2 && IsLeapYear(year) ? days + 1 : days;
}

int CSimpleDate::IsValid() const {
    return year_ >= 0 && month_ >= 1 && month_ <= 12 && day_ >= 1 && day_ <= DaysInMonth(month_, year_) ? 1
                                                                                                        : 0;
}

int CSimpleDate::GetAgeInYears() {
    if (!IsValid()) return 0;
    CSimpleDate today(orderType_);
    if (julianDay_ >= today.julianDay_) return 0;
    long long days = static_cast<long long>(today.julianDay_) - julianDay_;
    // The product is truncated: 365 days give 0.9993 and so 0 years, 366 give 1.002 and so 1.
    return ClampToInt(static_cast<long long>(static_cast<double>(days) * 0.002737907006988508));
}

int CSimpleDate::GetDayOfWeek() {
    if (!IsValid()) return 0;
    // Day 2451545, a Saturday, gives 2451546 % 7 = 6. The sum is widened first so that the largest
    // day number does not overflow.
    return static_cast<int>((static_cast<long long>(julianDay_) + 1) % 7);
}

int CSimpleDate::GetDay() const {
    return IsValid() ? day_ : 0;
}
int CSimpleDate::GetMonth() const {
    return IsValid() ? month_ : 0;
}
int CSimpleDate::GetYear() const {
    return IsValid() ? year_ : 0;
}

void CSimpleDate::GetDate(int& month, int& day, int& year) const {
    if (!IsValid()) return;
    month = month_;
    day = day_;
    year = year_;
}

int CSimpleDate::GetHour() const {
    return IsValid() ? hour12_ + (pm_ ? 12 : 0) : 0;
}
int CSimpleDate::GetMinute() const {
    return IsValid() ? minute_ : 0;
}
int CSimpleDate::GetSecond() const {
    return IsValid() ? second_ : 0;
}

void CSimpleDate::FormatTime(std::string& out, int withAmPm) {
    // The clock is read before the validity test, so the stored hour, minute and second change
    // even when the text stays empty.
    SetCurrentTime();
    out.clear();
    if (!IsValid()) return;
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d   %s", hour12_ == 0 ? 12 : hour12_, minute_, second_,
                  withAmPm == 1 ? (pm_ ? "PM" : "AM") : "");
    out = text;
}

void CSimpleDate::FormatShortTime(std::string& out, int withAmPm) {
    SetCurrentTime();
    out.clear();
    if (!IsValid()) return;
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d %s", hour12_ == 0 ? 12 : hour12_, minute_,
                  withAmPm == 1 ? (pm_ ? "PM" : "AM") : "");
    out = text;
}

void CSimpleDate::FormatTimeInto(char* buffer, std::size_t size, int withAmPm) {
    std::string text;
    FormatTime(text, withAmPm);
    CopyCut(buffer, size, text);
}

void CSimpleDate::FormatShortTimeInto(char* buffer, std::size_t size, int withAmPm) {
    std::string text;
    FormatShortTime(text, withAmPm);
    CopyCut(buffer, size, text);
}

int CSimpleDate::SetToday() {
    LocalDateTime now = CurrentLocalDateTime();
    year_ = now.year;
    month_ = now.month;
    day_ = now.day;
    return 1;
}

int CSimpleDate::Parse(const char* text) {
    return ParseDate(text, month_, day_, year_);
}

int CSimpleDate::ParseDate(const char* text, int& month, int& day, int& year) {
    CTokenizer tokens(text ? text : "", "/.-", 0);
    int first = TokenInteger(tokens.Token(1));
    int second = TokenInteger(tokens.Token(2));
    int third = TokenInteger(tokens.Token(3));
    switch (orderType_) {
        case 0:
        case 3:
            month = first, day = second, year = third;
            break;
        case 1:
        case 4:
            day = first, month = second, year = third;
            break;
        case 2:
        case 5:
            year = first, month = second, day = third;
            break;
        default:
            month = day = year = 0;
            break;
    }
    // When all three fields are 0 the year stays 0 instead of becoming 2000. Otherwise 35 becomes
    // 2035, 36 becomes 1936, and 100 or more is kept.
    if (month != 0 || day != 0 || year != 0) {
        if (year < 36)
            year += 2000;
        else if (year < 100)
            year += 1900;
    }
    return 1;
}

void CSimpleDate::UpdateJulianDay() {
    julianDay_ = ToJulianDay(month_, day_, year_);
}

int CSimpleDate::ToJulianDay(int month, int day, int year) {
    return DayNumber(month, day, year);
}

int CSimpleDate::DayNumber(int month, int day, int year) {
    long long m = month, d = day, y = year;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. 1 January 2000 is taken as month 13 of 1999: 1 + 306 +
    // 729635 + 499 - 19 + 4 + 1721119 = 2451545.
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    return ClampToInt(d + (153 * m - 457) / 5 + 365 * y + y / 4 - y / 100 + y / 400 + 1721119);
}

void CSimpleDate::UpdateFromJulianDay() {
    FromJulianDay(month_, day_, year_);
}

// Fliegel and Van Flandern (1968), the inverse of the day number.
void CSimpleDate::FromJulianDay(int& month, int& day, int& year) {
    // For 2451545, a starts at 2520114, b is 68 and a drops to 36465; c is 99, a becomes 337 and e
    // is 11. That leaves day 337 - 336 = 1, f = 1, month 11 + 2 - 12 = 1 and year 1900 + 99 + 1 =
    // 2000. Here f carries January and February over into the next calendar year.
    long long a = static_cast<long long>(julianDay_) + 68569;
    long long b = 4 * a / 146097;
    a -= (146097 * b + 3) / 4;
    long long c = 4000 * (a + 1) / 1461001;
    a = a - 1461 * c / 4 + 31;
    long long e = 80 * a / 2447;
    long long dd = a - 2447 * e / 80;
    long long f = e / 11;
    day = ClampToInt(dd);
    month = ClampToInt(e + 2 - 12 * f);
    year = ClampToInt(100 * (b - 49) + c + f);
}

void CSimpleDate::ClampDayToMonth() {
    if (month_ < 1 || month_ > 12) return;
    int length = DaysInMonth(month_, year_);
    // Only the day field changes; the day number keeps its old value until UpdateJulianDay is
    // called.
    if (day_ > length) day_ = length;
}

void CSimpleDate::SetCurrentTime() {
    LocalDateTime now = CurrentLocalDateTime();
    pm_ = now.hour >= 12 ? 1 : 0;
    // Midnight and noon are both stored as 0 and differ only in the PM flag, which lets GetHour
    // add 12 to get 12 to 23.
    hour12_ = pm_ ? now.hour - 12 : now.hour;
    minute_ = now.minute;
    second_ = now.second;
}

int CSimpleDate::GetJulianDay() const {
    return IsValid() ? julianDay_ : 0;
}

bool CSimpleDate::IsOnOrAfter(const CSimpleDate& other) const {
    // Compares stored day numbers, so both dates need UpdateJulianDay after a change to their
    // fields.
    return IsValid() && other.julianDay_ >= julianDay_;
}

CSimpleDate& CSimpleDate::AddDays(int days) {
    if (!IsValid()) return *this;
    // Starts from the stored day number, not from the fields. The sum is made in 64 bits and
    // clamped, and negative days move back.
    julianDay_ = ClampToInt(static_cast<long long>(julianDay_) + days);
    UpdateFromJulianDay();
    return *this;
}
