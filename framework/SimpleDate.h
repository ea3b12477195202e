#pragma once
// A calendar date with a time of day, kept both as month/day/year and as a Julian day number so that
// dates compare, subtract and move by whole days (the climate data set's start, end and days).

#include <cstddef>
#include <string>

class CSimpleDate {
public:
    // The order of the fields in a date text: 0 or 3 month/day/year, 1 or 4 day/month/year,
    // 2 or 5 year/month/day; any other order makes every field 0.
    explicit CSimpleDate(int orderType);
    // The date parsed from `text` (not validated), its day number, and the current time of day.
    CSimpleDate(const char* text, int orderType);
    virtual ~CSimpleDate() = default;

    // Whole years from the date to today; 0 for an invalid date or one today or later.
    virtual int GetAgeInYears();
    // 0 Sunday to 6 Saturday; 0 for an invalid date.
    virtual int GetDayOfWeek();
    // 1 when the year is 0 or more, the month 1 to 12 and the day within the month, else 0.
    virtual int IsValid() const;
    // The fields, or 0 for an invalid date. GetDate fills its outputs only for a valid date.
    virtual int GetDay() const;
    virtual int GetMonth() const;
    virtual int GetYear() const;
    virtual void GetDate(int& month, int& day, int& year) const;
    virtual int GetHour() const;  // 0 to 23
    virtual int GetMinute() const;
    virtual int GetSecond() const;

    // The current time of day as "hh:mm:ss   AM" (12-hour clock, 0 shown as 12; AM/PM only with
    // `withAmPm` 1) or, short, "hh:mm AM". An invalid date gives an empty text. The *Into forms cut
    // the text to fit `size` bytes with its terminator.
    virtual void FormatTimeInto(char* buffer, std::size_t size, int withAmPm);
    virtual void FormatTime(std::string& out, int withAmPm);
    virtual void FormatShortTimeInto(char* buffer, std::size_t size, int withAmPm);
    virtual void FormatShortTime(std::string& out, int withAmPm);

    // Today's month, day and year from the local clock (the day number is not updated). Returns 1.
    virtual int SetToday();
    // Parses `text` into this date's fields (the day number is not updated). Returns 1.
    virtual int Parse(const char* text);
    // Parses a date text in this date's field order; a two-digit year below 36 is taken as 20xx,
    // one below 100 as 19xx. Returns 1; the result is not validated.
    virtual int ParseDate(const char* text, int& month, int& day, int& year);
    virtual void UpdateJulianDay();
    virtual int ToJulianDay(int month, int day, int year);
    virtual void UpdateFromJulianDay();
    virtual void FromJulianDay(int& month, int& day, int& year);
    // Lowers the day to the length of the month (month 1 to 12).
    virtual void ClampDayToMonth();
    // Reads the local time of day into the hour, minute, second and the PM flag.
    virtual void SetCurrentTime();

    // The day number, or 0 for an invalid date.
    int GetJulianDay() const;
    // True when this date is valid and `other`'s day number is the same or later.
    bool IsOnOrAfter(const CSimpleDate& other) const;
    // Moves a valid date by `days`; an invalid date is left unchanged.
    CSimpleDate& AddDays(int days);

    // The Julian day number of a Gregorian date (2451545 for 1 January 2000), without a date object.
    static int DayNumber(int month, int day, int year);
    static bool IsLeapYear(int year);
    // Days in month 1 to 12 of `year`; 0 for another month.
    static int DaysInMonth(int month, int year);

private:
    int year_ = 0;
    int month_ = 0;
    int day_ = 0;
    int julianDay_ = 0;
    int orderType_ = 0;
    int hour12_ = 0;  // 0 to 11; 0 is shown as 12
    int minute_ = 0;
    int second_ = 0;
    int pm_ = 0;
};
