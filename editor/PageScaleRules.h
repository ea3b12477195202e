#pragma once
// The rules behind the Page and Scale dialogs, free of the dialogs themselves: page lengths kept in
// both inches and millimetres, the default printer's page, and the model extents that the page covers
// at given scales and origin. Every value the Scale dialog shows is kept as the number its edit shows
// ("%1.5g"), so that leaving an edit unchanged never counts as a change.

#include <functional>
#include <string>

#include "framework/EngineeringUnits.h"

// A page length in both page units, each rounded to the nearest 0.001.
struct PageLength {
    double inches = 0.0;
    double millimetres = 0.0;
};
// Sets both from `value` in `unit` (Inches or Millimetres).
void SetPageLength(PageLength& length, double value, EngineeringUnit unit);
double PageLengthIn(const PageLength& length, EngineeringUnit unit);
// A value typed in `unit` replaces the length when it differs from it by more than 0.001; true then.
bool TakeTypedPageLength(PageLength& length, double typed, EngineeringUnit unit);

// The default printer: its names and its page in the page unit.
struct PrinterPage {
    std::string device;  // in: a printer to ask for, or empty for the profile's default
    std::string driver;
    std::string port;
    double width = 0.0;
    double height = 0.0;
};
// Asks the printing system for a printer's page in millimetres; false when it has no such printer.
using PrinterPageSource = std::function<bool(const std::string& device, double& width, double& height)>;
void InstallPrinterPageSource(PrinterPageSource source);
// Fills the page of `printer.device`, or, when that is empty, of the profile's "device" of section
// "windows" ("device,driver,port"). Without such a value the page is 11 x 8.5 for Inches and 297 x 210
// otherwise, the names stay empty and 1 is returned. 0 after "No active printer found." (1076) when
// the printing system does not know the printer.
int DefaultPrinterPageSize(PrinterPage& printer, EngineeringUnit pageUnit);

// A number as an edit shows it: written with "%1.5g" and read back.
double AsShown(double value);
std::string ShownText(double value);

// The Scale dialog's working values: the page, the working origin and what the edits show.
struct ScaleWork {
    EngineeringUnit pageUnit = EngineeringUnit::Millimetres;
    double pageWidth = 0.0;  // page units
    double pageHeight = 0.0;
    double originX = 0.0;  // the working origin, page units
    double originY = 0.0;
    EngineeringUnit unit = EngineeringUnit::Metres;  // the model unit of the chosen unit system
    double horizontal = 0.0;                         // the scales 1 : horizontal, 1 : vertical
    double vertical = 0.0;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;  // the problem extents
    double widthX = 0.0, widthY = 0.0;                      // maximum minus minimum
};

// Model units per page unit at scale 1 (the page's B).
double PageUnitsPerModelUnit(EngineeringUnit pageUnit, EngineeringUnit unit);

// All four extents from the scales and the working origin.
void ExtentsFromOrigin(ScaleWork& work);
// The scales (and minima) typed: the minima stay, the origin and the maxima follow. False, with
// nothing changed, when a scale is 0.
bool ExtentsFromMinimum(ScaleWork& work, double horizontal, double vertical, double minX, double minY);
// The extents typed (in any order): the scales and the origin follow; the edits keep the typed text,
// so the extents shown stay as they were. False when all four equal what is shown.
bool ScalesFromExtents(ScaleWork& work, double minX, double minY, double maxX, double maxY);

enum class Extent { MinimumX, MinimumY, MaximumX, MaximumY };
// One extent typed with the scales locked: the opposite one moves so that the width stays. False when
// the value equals what is shown.
bool KeepExtentWidth(ScaleWork& work, Extent which, double value);

// The constants of a unit system (UnitSystemIndex): unit weight of water, latent heat of water and
// phase-change temperature, and its model unit.
struct UnitSystemDefaults {
    double unitWeightOfWater;
    double latentHeat;
    double phaseChangeTemperature;
    EngineeringUnit unit;
};
UnitSystemDefaults DefaultsOfUnitSystem(int unitSystem);

// `value` with `digits` significant digits, the shortest way ("%.*g").
std::string FormatSignificant(double value, int digits);
