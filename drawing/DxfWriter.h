#pragma once
// Writing drawings as DXF files of release 12 ("AC1009"): a file of group-code and value lines, the
// code right-aligned in three characters, reals with "%g", integers with "%d", lines ended by CR LF.
// Every entity lies on the one layer "L1", carries its colour (an index of the 256-colour DXF
// table) and has z 0; coordinates are model coordinates.
//
// The entity writers take the output first and do nothing when it is null.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/DeviceContext.h"

// Where DXF lines go: a file descriptor (buffered) or a text in memory. A write that fails is
// remembered and the rest is dropped.
class DxfOutput {
public:
    DxfOutput() = default;  // into Text()
    explicit DxfOutput(int file) : file_(file) {}
    ~DxfOutput() { Flush(); }
    DxfOutput(const DxfOutput&) = delete;
    DxfOutput& operator=(const DxfOutput&) = delete;

    void Line(const std::string& line);
    void Code(int code) { Line(Pad(code)); }
    void Group(int code, const std::string& value);
    void Group(int code, double value);
    void GroupInt(int code, int value);

    // Writes what is buffered to the file; false when a write failed (now or before).
    bool Flush();
    bool Failed() const { return failed_; }
    const std::string& Text() const { return text_; }

private:
    static std::string Pad(int code);

    int file_ = -1;
    std::string text_;
    bool failed_ = false;
};

void WriteDxfHeader(DxfOutput* out, double xmin, double ymin, double xmax, double ymax);
void BeginDxfEntities(DxfOutput* out);
void EndDxfSection(DxfOutput* out);
void EndDxfFile(DxfOutput* out);

// Horizontal justification 0 left, 1 centre, 2 right; vertical 0 baseline, 1 bottom, 2 middle, 3 top.
void WriteDxfText(DxfOutput* out, const std::string& text, int colour, double x, double y, double height,
                  double rotation, int justifyH, int justifyV);
void WriteDxfLine(DxfOutput* out, int colour, double x1, double y1, double x2, double y2);
// Nothing for fewer than two points; a closed polyline whose last point repeats the first drops it.
void WriteDxfPolyline(DxfOutput* out, int colour, const std::vector<double>& xs,
                      const std::vector<double>& ys, bool closed);
// A filled figure as SOLIDs in `fillColour` (none when it is negative): a triangle, a quadrilateral
// (its corners in the order SOLID takes them), or a fan of triangles around the points' mean; then,
// when `outlineColour` is 0 or more and differs, its closed outline. Nothing for fewer than 3 points.
void WriteDxfSolid(DxfOutput* out, int outlineColour, int fillColour, const std::vector<double>& xs,
                   const std::vector<double>& ys);
void WriteDxfOctagon(DxfOutput* out, int outlineColour, int fillColour, double cx, double cy, double r);
// A filled triangle with its tip at (x2, y2), `size` long back along the segment and half as wide.
void WriteDxfArrowHead(DxfOutput* out, int outlineColour, int fillColour, double x1, double y1, double x2,
                       double y2, double size);
void WriteDxfCircle(DxfOutput* out, int colour, double cx, double cy, double r);
// Counter-clockwise from `start` to `end` degrees.
void WriteDxfArc(DxfOutput* out, int colour, double cx, double cy, double r, double start, double end);
// A marker of eight triangles filled white and grey in pairs, outlined in grey.
void WriteDxfSectorMarker(DxfOutput* out, double cx, double cy, double r);

// The index of the DXF colour nearest to an RGB colour: greys are matched with greys only (black and
// white only when the grey is black or white); other colours with every entry but black and white.
// Ties keep the lower index; white comes back as 255.
int NearestDxfColour(int red, int green, int blue);
// The same for a colour of the drawing code, a pen's colour and a brush's colour.
int DxfColourOfRgb(pellora::ColourRef colour);
int DxfColourOfPen(const pellora::Pen& pen);
int DxfColourOfBrush(const pellora::Brush& brush);
// The RGB value of a DXF colour index (0 to 255).
pellora::ColourRef DxfColourTableEntry(int index);

// Writes a DXF file in full or not at all: `write` fills the output, which goes to a new file beside
// `path` that replaces `path` only when every byte is on disk. Returns 1; 0 after "Cannot write to
// disk." and the path when the file cannot be made or written (the file at `path` is then as it was).
int WriteDxfFile(const std::string& path, const std::function<void(DxfOutput& out)>& write);

// The cleaned text of a DXF TEXT entity: cut at its first line feed, trailing blanks removed, and the
// control codes "%%..." turned into what they stand for ("%%%" a percent sign, "%%d", "%%p" and
// "%%nnn" a blank, "%%o" and "%%u" nothing).
void StripDxfTextCodes(std::string& text);

struct DxfKeyword {
    int value;
    const char* name;
};
// The value of the first entry named exactly `name`, 0 when none is.
int FindDxfKeyword(const std::vector<DxfKeyword>& table, const std::string& name);
