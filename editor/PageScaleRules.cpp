/*
 * Converts between page size, origin, scales and model extents, which ScaleWork holds together.
 * Extents follow from origin and scales, or scales and origin follow from extents. Many results
 * pass through AsShown, which cuts them to the five significant digits of their text, so that the
 * exact comparisons made here match values read back from that text. The widths left by one
 * calculation are what KeepExtentWidth later uses to shift a pair of limits. Separate helpers keep
 * page lengths in both units and find the printer's page size.
 */
#include "editor/PageScaleRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "framework/MessageBox.h"
#include "framework/Rounding.h"
#include "framework/RunningProgram.h"
#include "platform/core/ProfileStore.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kInchesPerMillimetre = 0.03937007874015748;
// Serves both as the rounding step of stored lengths and as the tolerance below which a typed
// length counts as unchanged.
constexpr double kLengthStep = 0.001;
constexpr int kRoundNearest = 1;
constexpr int kNoPrinterMessage = 1076;

PrinterPageSource& Source() {
    static PrinterPageSource source;
    return source;
}

double Rounded(double value) {
    RoundToIncrement(value, kLengthStep, kRoundNearest);
    return value;
}

// Page lengths in centimetres.
double PageCm(double value, EngineeringUnit pageUnit) {
    return value * (pageUnit == EngineeringUnit::Inches ? 2.54 : 0.1);
}

// Model units per centimetre of paper at scale 1.
double ModelUnitsPerCm(EngineeringUnit unit) {
    return unit == EngineeringUnit::Feet ? 0.03280839895013123 : 0.01;
}

// Centimetres back to page units.
double CmToPage(double cm, EngineeringUnit pageUnit) {
    return cm * (pageUnit == EngineeringUnit::Inches ? 0.39370078740157477 : 10.0);
}

// Needs minX and minY set beforehand. A 297 mm wide page at scale 100 in metres gives 29.7 * 100 *
// 0.01 = 29.7 above minX. The widths are taken from the rounded maxima, so they agree with the
// limits.
void SetMaxima(ScaleWork& w, double horizontal, double vertical, double f) {
    w.maxX = AsShown(PageCm(w.pageWidth, w.pageUnit) * horizontal * f + w.minX);
    w.maxY = AsShown(PageCm(w.pageHeight, w.pageUnit) * vertical * f + w.minY);
    w.widthX = w.maxX - w.minX;
    w.widthY = w.maxY - w.minY;
}

// Moves `from` past the comma, or to the end of the text after the last part, so further calls
// return empty strings: "A,B" gives "A", "B", "".
std::string Part(const std::string& text, std::size_t& from) {
    const std::size_t comma = text.find(',', from);
    std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    from = comma == std::string::npos ? text.size() : comma + 1;
    return part;
}

}  // namespace

// Both units are derived from the value given, not from each other's rounded result: 297 mm is
// stored as 297 and 11.693 inches.
void SetPageLength(PageLength& length, double value, EngineeringUnit unit) {
    if (unit == EngineeringUnit::Inches) {
        length.inches = Rounded(value);
        length.millimetres = Rounded(value * kMillimetresPerInch);
    } else {
        length.millimetres = Rounded(value);
        length.inches = Rounded(value * kInchesPerMillimetre);
    }
}

double PageLengthIn(const PageLength& length, EngineeringUnit unit) {
    return unit == EngineeringUnit::Inches ? length.inches : length.millimetres;
}

bool TakeTypedPageLength(PageLength& length, double typed, EngineeringUnit unit) {
    // Without this test, confirming an unchanged 11.693 inches would turn a stored 297 mm into
    // 297.002.
    if (std::fabs(typed - PageLengthIn(length, unit)) <= kLengthStep) return false;
    SetPageLength(length, typed, unit);
    return true;
}

void InstallPrinterPageSource(PrinterPageSource source) {
    Source() = std::move(source);
}

int DefaultPrinterPageSize(PrinterPage& printer, EngineeringUnit pageUnit) {
    printer.driver.clear();
    printer.port.clear();
    if (printer.device.empty()) {
        // The profile entry is split at its commas into device, driver and port. With no entry, a
        // landscape page of 11 by 8.5 inches or 297 by 210 mm is used and the call still succeeds.
        const std::string value = pellora::CurrentProfileStore()->GetString("windows", "device", "");
        if (value.empty()) {
            const bool inches = pageUnit == EngineeringUnit::Inches;
            printer.width = inches ? 11.0 : 297.0;
            printer.height = inches ? 8.5 : 210.0;
            return 1;
        }
        std::size_t from = 0;
        printer.device = Part(value, from);
        printer.driver = Part(value, from);
        printer.port = Part(value, from);
    }
    double width = 0.0, height = 0.0;
    // The source reports millimetres, hence the factor below. On failure width and height keep
    // their old values, though the names may already be filled in.
    if (!Source() || !Source()(printer.device, width, height)) {
        ShowStringMessage(ViewWindowOwner(), kNoPrinterMessage);
        return 0;
    }
    const double factor = pageUnit == EngineeringUnit::Inches ? kInchesPerMillimetre : 1.0;
    printer.width = width * factor;
    printer.height = std::fabs(height) * factor;
    return 1;
}

std::string ShownText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%1.5g", value);
    return text;
}

// 123456 becomes 123460, the number its text "1.2346e+05" stands for.
double AsShown(double value) {
    return std::atof(ShownText(value).c_str());
}

double PageUnitsPerModelUnit(EngineeringUnit pageUnit, EngineeringUnit unit) {
    const bool feet = unit == EngineeringUnit::Feet;
    if (pageUnit == EngineeringUnit::Inches) return feet ? 12.0 : 39.37007874015748;
    return feet ? 304.79999999999995 : 1000.0;
}

// With an origin 20 mm in, scale 100 and metres, minX is -(100 * 2 * 0.01) = -2; a 297 mm page
// then ends at 27.7.
void ExtentsFromOrigin(ScaleWork& w) {
    const double f = ModelUnitsPerCm(w.unit);
    w.minX = AsShown(-(w.horizontal * PageCm(w.originX, w.pageUnit) * f));
    w.minY = AsShown(-(w.vertical * PageCm(w.originY, w.pageUnit) * f));
    SetMaxima(w, w.horizontal, w.vertical, f);
}

bool ExtentsFromMinimum(ScaleWork& w, double horizontal, double vertical, double minX, double minY) {
    // A zero scale would divide by zero below; it is refused before anything in w changes.
    if (horizontal == 0.0 || vertical == 0.0) return false;
    const double f = ModelUnitsPerCm(w.unit);
    w.horizontal = horizontal;
    w.vertical = vertical;
    w.minX = minX;
    w.minY = minY;
    w.originX = CmToPage(-minX / (horizontal * f), w.pageUnit);
    w.originY = CmToPage(-minY / (vertical * f), w.pageUnit);
    SetMaxima(w, horizontal, vertical, f);
    return true;
}

// Unchanged extents are detected before the swap, and limits given in reverse are put in order.
// From -2 to 27.7 m on a 297 mm page gives 29.7 / 0.297 = 100 and an origin of 2 * 1000 / 100 = 20
// mm. The new limits themselves are not written to w.
bool ScalesFromExtents(ScaleWork& w, double minX, double minY, double maxX, double maxY) {
    if (minX == w.minX && minY == w.minY && maxX == w.maxX && maxY == w.maxY) return false;
    if (minX > maxX) std::swap(minX, maxX);
    if (minY > maxY) std::swap(minY, maxY);
    const double b = PageUnitsPerModelUnit(w.pageUnit, w.unit);
    const double hs = maxX != minX ? (maxX - minX) / (w.pageWidth / b) : 0.0;
    const double vs = maxY != minY ? (maxY - minY) / (w.pageHeight / b) : 0.0;
    // An empty range gives scale 0 and leaves that origin alone. The origin uses the scale before
    // rounding.
    if (hs != 0.0) w.originX = -minX * b / hs;
    if (vs != 0.0) w.originY = -minY * b / vs;
    w.horizontal = AsShown(hs);
    w.vertical = AsShown(vs);
    w.widthX = maxX - minX;
    w.widthY = maxY - minY;
    return true;
}

// Moves the opposite limit along: with limits 0 and 29.7, a new maximum of 40 makes the minimum
// 10.3. The widths must already be set.
bool KeepExtentWidth(ScaleWork& w, Extent which, double value) {
    switch (which) {
        case Extent::MinimumX:
            if (value == w.minX) return false;
            w.minX = value;
            w.maxX = AsShown(value + w.widthX);
            return true;
        case Extent::MaximumX:
            if (value == w.maxX) return false;
            w.maxX = value;
            w.minX = AsShown(value - w.widthX);
            return true;
        case Extent::MinimumY:
            if (value == w.minY) return false;
            w.minY = value;
            w.maxY = AsShown(value + w.widthY);
            return true;
        case Extent::MaximumY:
            if (value == w.maxY) return false;
            w.maxY = value;
            w.minY = AsShown(value - w.widthY);
            return true;
    }
    return false;
}

UnitSystemDefaults DefaultsOfUnitSystem(int unitSystem) {
    switch (unitSystem) {
        case kUnitsKilojoulesMetresDays:
            return {9.807, 334000.0, 0.0, EngineeringUnit::Metres};
        case kUnitsBtuFeetHours:
            return {62.4, 8975.0, 32.0, EngineeringUnit::Feet};
        // Any other number gets this row, which differs from the kilojoule one only in a second
        // value a thousand times larger.
        default:
            return {9.807, 3.34e8, 0.0, EngineeringUnit::Metres};
    }
}

std::string FormatSignificant(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}
