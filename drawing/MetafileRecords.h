/*
 * Names the record types by which metafile records are told apart, one set per format. The Windows
 * set is 16 bits wide and the enhanced set 32, and equal names can carry different values, such as
 * kPolygon with 0x0324 and 3, so code has to pick the namespace of the format it handles. The
 * enhanced set also holds the header signature, the stock-object flag and the mapping modes.
 */
#pragma once
// The record numbers of Windows metafiles and enhanced metafiles that our players and writers know.

#include <cstdint>

namespace wmf {
constexpr std::uint16_t kEof = 0x0000;
constexpr std::uint16_t kRealizePalette = 0x0035;
// Palettes, pattern brushes and regions take a slot in the object table just as pens do. Their
// records have to be counted even where nothing is drawn with them, or later object numbers would
// point at the wrong entries.
constexpr std::uint16_t kCreatePalette = 0x00F7;
constexpr std::uint16_t kSetBkMode = 0x0102;
constexpr std::uint16_t kSetMapMode = 0x0103;
constexpr std::uint16_t kSetRop2 = 0x0104;
constexpr std::uint16_t kSetPolyFillMode = 0x0106;
constexpr std::uint16_t kSelectObject = 0x012D;
constexpr std::uint16_t kSetTextAlign = 0x012E;
constexpr std::uint16_t kDibCreatePatternBrush = 0x0142;
constexpr std::uint16_t kDeleteObject = 0x01F0;
constexpr std::uint16_t kCreatePatternBrush = 0x01F9;
constexpr std::uint16_t kSetBkColor = 0x0201;
constexpr std::uint16_t kSetTextColor = 0x0209;
constexpr std::uint16_t kSetTextJustification = 0x020A;
// Origin and extent records store y before x, as kMoveTo and kLineTo do.
constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint16_t kSetViewportOrg = 0x020D;
constexpr std::uint16_t kSetViewportExt = 0x020E;
constexpr std::uint16_t kLineTo = 0x0213;
constexpr std::uint16_t kMoveTo = 0x0214;
constexpr std::uint16_t kSelectPalette = 0x0234;
constexpr std::uint16_t kCreatePenIndirect = 0x02FA;
constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
constexpr std::uint16_t kCreateBrushIndirect = 0x02FC;
// Points in polygon and polyline records run x before y, unlike the single points of other
// records.
constexpr std::uint16_t kPolygon = 0x0324;
constexpr std::uint16_t kPolyline = 0x0325;
constexpr std::uint16_t kEllipse = 0x0418;
constexpr std::uint16_t kFloodFill = 0x0419;
constexpr std::uint16_t kRectangle = 0x041B;
constexpr std::uint16_t kSetPixel = 0x041F;
constexpr std::uint16_t kTextOut = 0x0521;
constexpr std::uint16_t kPolyPolygon = 0x0538;
constexpr std::uint16_t kRoundRect = 0x061C;
constexpr std::uint16_t kCreateRegion = 0x06FF;
constexpr std::uint16_t kArc = 0x0817;
constexpr std::uint16_t kPie = 0x081A;
constexpr std::uint16_t kChord = 0x0830;
// An optional rectangle sits between the fixed fields and the text, so where the text starts
// depends on the option flags.
constexpr std::uint16_t kExtTextOut = 0x0A32;
constexpr std::uint16_t kStretchDib = 0x0F43;
}  // namespace wmf

namespace emf {
constexpr std::uint32_t kHeader = 1;
constexpr std::uint32_t kPolygon = 3;
constexpr std::uint32_t kPolyline = 4;
constexpr std::uint32_t kPolyPolygon = 8;
constexpr std::uint32_t kSetWindowExtEx = 9;
constexpr std::uint32_t kSetWindowOrgEx = 10;
constexpr std::uint32_t kSetViewportExtEx = 11;
constexpr std::uint32_t kSetViewportOrgEx = 12;
constexpr std::uint32_t kEof = 14;
constexpr std::uint32_t kSetPixelV = 15;
constexpr std::uint32_t kSetMapMode = 17;
constexpr std::uint32_t kSetBkMode = 18;
constexpr std::uint32_t kSetRop2 = 20;
constexpr std::uint32_t kSetTextAlign = 22;
constexpr std::uint32_t kSetTextColor = 24;
constexpr std::uint32_t kSetBkColor = 25;
constexpr std::uint32_t kMoveToEx = 27;
constexpr std::uint32_t kSelectObject = 37;
// Creation records of this format name the table number they fill, so no free slot has to be
// searched for.
constexpr std::uint32_t kCreatePen = 38;
constexpr std::uint32_t kCreateBrushIndirect = 39;
constexpr std::uint32_t kDeleteObject = 40;
constexpr std::uint32_t kEllipse = 42;
constexpr std::uint32_t kRectangle = 43;
constexpr std::uint32_t kRoundRect = 44;
constexpr std::uint32_t kArc = 45;
constexpr std::uint32_t kChord = 46;
constexpr std::uint32_t kPie = 47;
constexpr std::uint32_t kLineTo = 54;
constexpr std::uint32_t kStretchDiBits = 81;
constexpr std::uint32_t kExtCreateFontIndirectW = 82;
constexpr std::uint32_t kExtTextOutW = 84;
// The 16 variants hold the same figures with 16-bit coordinates in place of 32-bit ones.
constexpr std::uint32_t kPolygon16 = 86;
constexpr std::uint32_t kPolyline16 = 87;
constexpr std::uint32_t kPolyPolygon16 = 91;
constexpr std::uint32_t kExtCreatePen = 95;

// Stored low byte first, so the file holds the bytes 20 45 4D 46.
constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
// Marks a stock object in an object number: 0x80000007 without this bit is 7, the black pen of
// MetafilePlayback::SelectStock.
constexpr std::uint32_t kStockObject = 0x80000000u;

// Mapping modes.
constexpr std::uint32_t kMapText = 1;
// Modes 2 to 6 have fixed physical units and y growing upwards.
constexpr std::uint32_t kMapLoMetric = 2;
constexpr std::uint32_t kMapHiMetric = 3;
constexpr std::uint32_t kMapLoEnglish = 4;
constexpr std::uint32_t kMapHiEnglish = 5;
constexpr std::uint32_t kMapTwips = 6;
// The scale comes from the window and viewport extents; this mode keeps both axes equal, the next
// lets them differ.
constexpr std::uint32_t kMapIsotropic = 7;
constexpr std::uint32_t kMapAnisotropic = 8;
}  // namespace emf
