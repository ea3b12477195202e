/*
 * Checks CSimpleDate against tables of texts, the calendar of the standard library and a clock
 * that the tests set. A date is built from a text and an order code, and the tests follow it from
 * the parsed month, day and year to its Julian day number and back. Today's date, the age and the
 * time of day come from the installed local clock, so the fixture puts its own clock in place
 * before a test and the former one back afterwards. Refused dates have a defined behaviour too:
 * they answer with zeros and empty texts.
 */
#include "framework/SimpleDate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "framework/LocalClock.h"

namespace {

// Every test runs at a fixed local time.
class SimpleDateTest : public ::testing::Test {
protected:
    // The clock reads the member at the moment it is asked, so a test can move the time by
    // assigning to it. The lambda holds a pointer to the fixture, which is why TearDown must take
    // it out again before the fixture is gone.
    void SetUp() override { previous_ = InstallLocalClock([this] { return now; }); }
    void TearDown() override { InstallLocalClock(previous_); }
    LocalDateTime now{2024, 3, 15, 14, 5, 9};

private:
    std::function<LocalDateTime()> previous_;
};

struct Fields {
    int month, day, year;
    bool operator==(const Fields&) const = default;
};

Fields FieldsOf(const CSimpleDate& d) { return {d.GetMonth(), d.GetDay(), d.GetYear()}; }

// Month first, which is what order code 0 expects; the calendar loop feeds its dates through this.
std::string Text(int month, int day, int year) {
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

}  // namespace

// Codes 0 and 3 read month, day, year; 1 and 4 day, month, year; 2 and 5 year, month, day. Codes
// outside 0 to 5 leave three zeros. Years up to 35 gain 2000 and 36 to 99 gain 1900, so "1/2/35"
// is 2035 and "1/2/36" is 1936, while 100 stays 100.
TEST_F(SimpleDateTest, ThreeFieldOrdersAndTheTwoDigitYearPivot) {
    struct Case {
        const char* text;
        int orderType;
        Fields parsed;  // as ParseDate leaves them
        bool valid;
    } cases[] = {
        {"12-25-99", 3, {12, 25, 1999}, true},   {"12/25/1999", 0, {12, 25, 1999}, true},
        {"25.12.99", 1, {12, 25, 1999}, true},   {"25/12/99", 4, {12, 25, 1999}, true},
        {"2020.7.4", 5, {7, 4, 2020}, true},     {"2020-07-04", 2, {7, 4, 2020}, true},
        {"1/2/35", 0, {1, 2, 2035}, true},       {"1/2/36", 0, {1, 2, 1936}, true},
        {"1/2/99", 0, {1, 2, 1999}, true},       {"1/2/100", 0, {1, 2, 100}, true},
        {"1/2/0", 0, {1, 2, 2000}, true},        {"5", 3, {5, 0, 2000}, false},
        {"29/02/2000", 4, {2, 29, 2000}, true},  {"29/02/1900", 4, {2, 29, 1900}, false},
        {"29/02/2024", 4, {2, 29, 2024}, true},  {"31/04/2021", 4, {4, 31, 2021}, false},
        {"0/1/2020", 0, {0, 1, 2020}, false},    {"13/1/2020", 0, {13, 1, 2020}, false},
        {"", 0, {0, 0, 0}, false},               {"x/y/z", 0, {0, 0, 0}, false},
        {"12/25/1999", 6, {0, 0, 0}, false},     {"12/25/1999", -1, {0, 0, 0}, false},
        {"99999999999/4/-5", 0, {2147483647, 4, 2000}, false},  // huge fields limited; "-" splits
    };
    for (const Case& c : cases) {
        CSimpleDate date(c.text, c.orderType);
        // Starting from -1 shows that ParseDate writes the three fields even when it can read
        // nothing: the refused rows expect 0, not -1.
        Fields parsed{-1, -1, -1};
        date.ParseDate(c.text, parsed.month, parsed.day, parsed.year);
        EXPECT_EQ(parsed, c.parsed) << c.text << " type " << c.orderType;
        EXPECT_EQ(date.IsValid(), c.valid ? 1 : 0) << c.text;
        if (c.valid) {
            EXPECT_EQ(FieldsOf(date), c.parsed) << c.text;
        } else {
            // The getters hide the fields of a refused date, although ParseDate reported them:
            // "13/1/2020" parses to month 13 but reads back as 0. Weekday 0 is also Sunday, so
            // only IsValid tells the two apart.
            EXPECT_EQ(FieldsOf(date), (Fields{0, 0, 0})) << c.text;
            EXPECT_EQ(date.GetJulianDay(), 0);
            EXPECT_EQ(date.GetDayOfWeek(), 0);
        }
    }
}

TEST_F(SimpleDateTest, JulianDaysAndWeekdaysOfEveryDayFrom1900To2100) {
    using namespace std::chrono;
    EXPECT_EQ(CSimpleDate("1/1/2000", 0).GetJulianDay(), 2451545);
    // The independent reference is the proleptic Gregorian calendar of the standard library: day 0 of
    // the system clock, 1 January 1970, is Julian day 2440588.
    int checked = 0;
    for (sys_days day = sys_days{year{1900} / January / 1}; day <= sys_days{year{2100} / December / 31};
         day += days{1}) {
        year_month_day ymd{day};
        int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        int y = static_cast<int>(ymd.year());
        CSimpleDate date(Text(m, d, y).c_str(), 0);
        // ASSERT rather than EXPECT ends the test at the first wrong day instead of reporting tens
        // of thousands of them.
        ASSERT_EQ(date.GetJulianDay(), day.time_since_epoch().count() + 2440588) << Text(m, d, y);
        ASSERT_EQ(date.GetDayOfWeek(), static_cast<int>(weekday{day}.c_encoding())) << Text(m, d, y);
        int month = 0, dd = 0, yy = 0;
        // The way back: the fields are computed from the object's own day number, so an error in
        // either direction shows up here.
        date.FromJulianDay(month, dd, yy);
        ASSERT_EQ((Fields{month, dd, yy}), (Fields{m, d, y}));
        ++checked;
    }
    // Guards against a loop that ends early: 201 years of 365 days make 73365, plus 49 leap days
    // from 1904 to 2096, as 1900 and 2100 are not leap years.
    EXPECT_EQ(checked, 73414);
}

TEST_F(SimpleDateTest, KnownWeekdays) {
    EXPECT_EQ(CSimpleDate("1/1/2000", 0).GetDayOfWeek(), 6);   // Saturday
    EXPECT_EQ(CSimpleDate("7/20/1969", 0).GetDayOfWeek(), 0);  // Sunday
    EXPECT_EQ(CSimpleDate("2/29/2024", 0).GetDayOfWeek(), 4);  // Thursday
    EXPECT_EQ(CSimpleDate("12/31/2100", 0).GetDayOfWeek(), 5);  // Friday
}

TEST_F(SimpleDateTest, AddingDaysAndComparing) {
    CSimpleDate a("2/28/2001", 0);
    a.AddDays(1);
    EXPECT_EQ(FieldsOf(a), (Fields{3, 1, 2001}));
    CSimpleDate b("1/1/2000", 0);
    // 2000 is a leap year, so 366 days lead exactly to the next 1 January; going back 367 then
    // lands one day before the start.
    b.AddDays(366);
    EXPECT_EQ(FieldsOf(b), (Fields{1, 1, 2001}));
    b.AddDays(-367);
    EXPECT_EQ(FieldsOf(b), (Fields{12, 31, 1999}));

    CSimpleDate invalid("2/30/2001", 0);
    int before = CSimpleDate("2/30/2001", 0).GetJulianDay();
    // Adding days to a refused date does nothing; it must not turn into a valid one by way of its
    // day number.
    invalid.AddDays(5);
    EXPECT_EQ(invalid.GetJulianDay(), before);
    EXPECT_EQ(invalid.IsValid(), 0);

    CSimpleDate start("3/1/2020", 0), end("3/2/2020", 0);
    EXPECT_TRUE(start.IsOnOrAfter(end));  // the other date is the same or later
    EXPECT_TRUE(start.IsOnOrAfter(start));
    EXPECT_FALSE(end.IsOnOrAfter(start));
    // A refused date has day number 0, which would pass as earlier than any modern date, so the
    // comparison has to look at validity and not just at the numbers.
    EXPECT_FALSE(invalid.IsOnOrAfter(end));

    CSimpleDate big("1/1/2147483647", 0);  // the day number is limited, nothing overflows
    big.AddDays(2147483647);
    EXPECT_EQ(big.IsValid(), 1);
}

// The constructor refuses 4/31/2021, yet the clamp still arrives at 4/30/2021, so the object must
// keep the parsed fields behind the zeros of its getters. February follows the year: 28 in 2001,
// 29 in 2000.
TEST_F(SimpleDateTest, ClampDayToMonthAndParseIntoTheObject) {
    struct Case {
        const char* text;
        Fields clamped;
    } cases[] = {{"4/31/2021", {4, 30, 2021}}, {"2/30/2001", {2, 28, 2001}}, {"2/31/2000", {2, 29, 2000}},
                 {"1/15/2020", {1, 15, 2020}}};
    for (const Case& c : cases) {
        CSimpleDate d(c.text, 0);
        d.ClampDayToMonth();
        EXPECT_EQ(FieldsOf(d), c.clamped) << c.text;
    }
    // Parse changes the fields but not the day number until UpdateJulianDay.
    CSimpleDate d("1/1/2000", 0);
    EXPECT_EQ(d.Parse("1/2/2000"), 1);
    EXPECT_EQ(d.GetDay(), 2);
    EXPECT_EQ(d.GetJulianDay(), 2451545);
    d.UpdateJulianDay();
    EXPECT_EQ(d.GetJulianDay(), 2451546);
}

TEST_F(SimpleDateTest, TodayAndAgeInYears) {
    CSimpleDate today(0);
    EXPECT_EQ(FieldsOf(today), (Fields{3, 15, 2024}));
    int todayNumber = today.GetJulianDay();
    struct Case {
        int daysAgo;
        // 2024 has its 29 February before 15 March, so 365 days ago is 16 March 2023 and the year
        // is not yet full; 366 days reach 15 March 2023 and give 1. The entry -10 lies in the
        // future and gives 0.
        int age;
    } cases[] = {{0, 0}, {-10, 0}, {365, 0}, {366, 1}, {730, 1}, {731, 2}, {36525, 100}};
    for (const Case& c : cases) {
        CSimpleDate d(today);
        d.AddDays(-c.daysAgo);
        EXPECT_EQ(d.GetJulianDay(), todayNumber - c.daysAgo);
        EXPECT_EQ(d.GetAgeInYears(), c.age) << c.daysAgo << " days ago";
    }
    EXPECT_EQ(CSimpleDate("2/30/2001", 0).GetAgeInYears(), 0);
}

TEST_F(SimpleDateTest, TimeOfDayTexts) {
    struct Case {
        int hour, minute, second;
        const char* longWithAmPm;
        const char* longPlain;
        const char* shortWithAmPm;
        int hour24;
    } cases[] = {
        {0, 5, 9, "12:05:09   AM", "12:05:09   ", "12:05 AM", 0},
        {12, 30, 0, "12:30:00   PM", "12:30:00   ", "12:30 PM", 12},
        {23, 59, 59, "11:59:59   PM", "11:59:59   ", "11:59 PM", 23},
        {9, 0, 1, "09:00:01   AM", "09:00:01   ", "09:00 AM", 9},
    };
    CSimpleDate date("6/1/2010", 0);
    for (const Case& c : cases) {
        // The date object is older than this assignment, so the expected texts show that the time
        // is read from the clock at each call and has nothing to do with 6/1/2010.
        now = {2024, 3, 15, c.hour, c.minute, c.second};
        std::string text;
        date.FormatTime(text, 1);
        EXPECT_EQ(text, c.longWithAmPm);
        date.FormatTime(text, 0);
        EXPECT_EQ(text, c.longPlain);
        date.FormatShortTime(text, 1);
        EXPECT_EQ(text, c.shortWithAmPm);
        EXPECT_EQ(date.GetHour(), c.hour24);
        EXPECT_EQ(date.GetMinute(), c.minute);
        EXPECT_EQ(date.GetSecond(), c.second);
    }
    // Five characters and the terminator; the clock still stands at the last case, whose full text
    // is "09:00:01   AM".
    char small[6];
    date.FormatTimeInto(small, sizeof small, 1);
    EXPECT_STREQ(small, "09:00");  // cut to the buffer, always terminated
    char roomy[32];
    date.FormatShortTimeInto(roomy, sizeof roomy, 1);
    EXPECT_STREQ(roomy, "09:00 AM");

    CSimpleDate invalid("2/30/2001", 0);
    // The old content shows that a refused date empties the target instead of leaving it as it
    // was.
    std::string text = "stale";
    invalid.FormatTime(text, 1);
    EXPECT_EQ(text, "");
    invalid.FormatShortTimeInto(roomy, sizeof roomy, 1);
    EXPECT_STREQ(roomy, "");
    EXPECT_EQ(invalid.GetHour(), 0);
}
