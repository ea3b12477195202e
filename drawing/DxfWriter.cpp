/*
 * Turns drawing primitives into the group-code lines of a DXF file. The figure writers (octagon,
 * arrowhead, sector marker) reduce themselves to WriteDxfSolid and WriteDxfPolyline, which write
 * through EntityStart and Point into a DxfOutput. That object collects text and, when it has a
 * descriptor, passes it on in blocks. The caller keeps the order: WriteDxfHeader,
 * BeginDxfEntities, the entities, EndDxfSection, EndDxfFile. A failed write is remembered in the
 * output, so the writers check nothing and WriteDxfFile learns of it from its last Flush, before
 * the new file takes the old one's place.
 */
#include "drawing/DxfWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <numbers>

#include "framework/FormatLine.h"
#include "framework/LineFileMessages.h"
#include "framework/MessageBox.h"
#include "framework/ReplacementFile.h"
#include "framework/RunningProgram.h"

namespace {

// Size at which Line hands the buffer to the descriptor, 65536 bytes. A block can run over it by
// part of a line, since the test follows the append.
constexpr std::size_t kDxfWriteBlock = 1 << 16;
// WriteDxfHeader declares this name in the layer table and EntityStart refers to it, so both must
// use the same constant.
constexpr const char* kLayer = "L1";
constexpr int kOctagonCorners = 8;
constexpr double kArrowHalfWidthFactor = 0.25;  // of the arrowhead's length, either side
constexpr int kSectorLightColour = 255;
constexpr int kSectorDarkColour = 250;

// Group 0 opens a new entity and thereby ends the one before it, so this must come ahead of the
// entity's other groups.
void EntityStart(DxfOutput& out, const char* kind, int colour) {
    out.Group(0, kind);
    out.Group(8, kLayer);
    out.GroupInt(62, colour);
}

// The y and z codes follow from the x code by adding 10 and 20: a first code of 11 gives 11, 21
// and 31.
void Point(DxfOutput& out, int firstCode, double x, double y) {
    out.Group(firstCode, x);
    out.Group(firstCode + 10, y);
    out.Group(firstCode + 20, 0.0);
}

// The four corners take the x codes 10 to 13. They are written in the order given, so the caller
// puts them in SOLID's own order.
void Solid(DxfOutput& out, int colour, const double (&x)[4], const double (&y)[4]) {
    EntityStart(out, "SOLID", colour);
    for (int k = 0; k < 4; ++k) Point(out, 10 + k, x[k], y[k]);
}

}  // namespace

std::string DxfOutput::Pad(int code) {
    return FormatLine("%3d", code);
}

// After a failure further lines are dropped. Without a descriptor the text just grows, for Text()
// to return.
void DxfOutput::Line(const std::string& line) {
    if (failed_) return;
    text_ += line;
    text_ += "\r\n";
    if (file_ >= 0 && text_.size() >= kDxfWriteBlock) Flush();
}

void DxfOutput::Group(int code, const std::string& value) {
    Code(code);
    Line(value);
}

// "%g" keeps six significant digits, so 1234.5678 goes out as 1234.57.
void DxfOutput::Group(int code, double value) {
    Code(code);
    Line(FormatLine("%g", value));
}

// Has its own name because an int given to Group would convert to double and be written with "%g",
// which turns 1234567 into 1.23457e+06.
void DxfOutput::GroupInt(int code, int value) {
    Code(code);
    Line(FormatLine("%d", value));
}

// An output in memory keeps its text and reports success. With a descriptor the buffer is empty
// afterwards, so the call from the destructor writes nothing twice.
bool DxfOutput::Flush() {
    if (file_ < 0 || failed_) return !failed_;
    std::size_t written = 0;
    while (written < text_.size()) {
        // write may take only part of the block, so the loop goes on from the bytes already
        // accepted; an interrupted call is simply repeated.
        const ssize_t n = ::write(file_, text_.data() + written, text_.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure too, otherwise the loop could turn forever without
        // progress.
        if (n <= 0) {
            failed_ = true;
            text_.clear();
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    text_.clear();
    return true;
}

// The extents precede the entities in the file, so the caller must know them before drawing
// anything. Both sections opened here are also closed here.
void WriteDxfHeader(DxfOutput* out, double xmin, double ymin, double xmax, double ymax) {
    if (!out) return;
    out->Group(0, "SECTION");
    out->Group(2, "HEADER");
    out->Group(9, "$ACADVER");
    out->Group(1, "AC1009");
    out->Group(9, "$EXTMIN");
    Point(*out, 10, xmin, ymin);
    out->Group(9, "$EXTMAX");
    Point(*out, 10, xmax, ymax);
    out->Group(0, "ENDSEC");
    out->Group(0, "SECTION");
    out->Group(2, "TABLES");
    out->Group(0, "TABLE");
    out->Group(2, "LAYER");
    out->Group(70, "1");
    out->Group(0, "LAYER");
    out->Group(2, kLayer);
    out->Group(70, "64");
    out->Group(62, "1");
    out->Group(6, "CONTINUOUS");
    out->Group(0, "ENDTAB");
    out->Group(0, "ENDSEC");
}

void BeginDxfEntities(DxfOutput* out) {
    if (!out) return;
    out->Group(0, "SECTION");
    out->Group(2, "ENTITIES");
}

void EndDxfSection(DxfOutput* out) {
    if (out) out->Group(0, "ENDSEC");
}

void EndDxfFile(DxfOutput* out) {
    if (out) out->Group(0, "EOF");
}

void WriteDxfText(DxfOutput* out, const std::string& text, int colour, double x, double y, double height,
                  double rotation, int justifyH, int justifyV) {
    if (!out) return;
    EntityStart(*out, "TEXT", colour);
    Point(*out, 10, x, y);
    // The same point again as the alignment point, which DXF readers use in place of the first one
    // when a justification other than 0 is given.
    Point(*out, 11, x, y);
    out->GroupInt(72, justifyH);
    out->GroupInt(73, justifyV);
    out->Group(40, height);
    out->Group(50, rotation);
    out->Group(1, text);
}

void WriteDxfLine(DxfOutput* out, int colour, double x1, double y1, double x2, double y2) {
    if (!out) return;
    EntityStart(*out, "LINE", colour);
    Point(*out, 10, x1, y1);
    Point(*out, 11, x2, y2);
}

// The vertices are separate entities between POLYLINE and SEQEND; group 66 announces them. If the
// lists differ in length, the surplus of the longer one is ignored.
void WriteDxfPolyline(DxfOutput* out, int colour, const std::vector<double>& xs,
                      const std::vector<double>& ys, bool closed) {
    if (!out) return;
    std::size_t count = std::min(xs.size(), ys.size());
    if (count < 2) return;
    // Group 70 already closes the figure, so a repeated first point would add an edge of no
    // length. A square given as five points is written with four vertices.
    if (closed && xs[count - 1] == xs[0] && ys[count - 1] == ys[0]) --count;
    // Tested again because dropping the repeated point can leave a single one, as for two equal
    // points.
    if (count < 2) return;
    EntityStart(*out, "POLYLINE", colour);
    out->Group(6, "CONTINUOUS");
    out->Group(66, "  1");
    if (closed) out->Group(70, "  1");
    for (std::size_t i = 0; i < count; ++i) {
        EntityStart(*out, "VERTEX", colour);
        out->Group(6, "CONTINUOUS");
        Point(*out, 10, xs[i], ys[i]);
    }
    out->Group(0, "SEQEND");
    out->Group(8, "0");
}

void WriteDxfSolid(DxfOutput* out, int outlineColour, int fillColour, const std::vector<double>& xs,
                   const std::vector<double>& ys) {
    if (!out) return;
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n < 3) return;
    if (fillColour >= 0) {
        if (n == 3) {
            // SOLID has four corners, so a triangle repeats its third.
            Solid(*out, fillColour, {xs[0], xs[1], xs[2], xs[2]}, {ys[0], ys[1], ys[2], ys[2]});
        } else if (n == 4) {
            // SOLID takes its corners in the order of a Z: the third and fourth change places.
            Solid(*out, fillColour, {xs[0], xs[1], xs[3], xs[2]}, {ys[0], ys[1], ys[3], ys[2]});
        } else {
            // A fan around the mean: six points give six triangles, the last joining point 5 to
            // point 0. It matches the figure when each edge can be seen from the mean, as in a
            // convex one.
            double mx = 0.0, my = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                mx += xs[i];
                my += ys[i];
            }
            mx /= static_cast<double>(n);
            my /= static_cast<double>(n);
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t j = (i + 1) % n;
                Solid(*out, fillColour, {mx, xs[i], xs[j], xs[j]}, {my, ys[i], ys[j], ys[j]});
            }
        }
    }
    // An outline in the fill's colour would not show, so it is left out.
    if (outlineColour >= 0 && outlineColour != fillColour) WriteDxfPolyline(out, outlineColour, xs, ys, true);
}

// r reaches to the corners, not the sides; corner 0 lies at (cx + r, cy) and the rest follow
// counter-clockwise every 45 degrees.
void WriteDxfOctagon(DxfOutput* out, int outlineColour, int fillColour, double cx, double cy, double r) {
    if (!out) return;
    std::vector<double> xs(kOctagonCorners), ys(kOctagonCorners);
    for (int k = 0; k < kOctagonCorners; ++k) {
        const double angle = k * 45.0 * std::numbers::pi / 180.0;
        xs[static_cast<std::size_t>(k)] = cx + r * std::cos(angle);
        ys[static_cast<std::size_t>(k)] = cy + r * std::sin(angle);
    }
    if (fillColour >= 0) {
        for (int k = 0; k < kOctagonCorners; ++k) {
            const std::size_t a = static_cast<std::size_t>(k),
                              b = static_cast<std::size_t>((k + 1) % kOctagonCorners);
            // Outline colour -1 keeps the edges between the triangles from being drawn; only the
            // rim is outlined below.
            WriteDxfSolid(out, -1, fillColour, {cx, xs[a], xs[b]}, {cy, ys[a], ys[b]});
        }
    }
    if (outlineColour >= 0 && outlineColour != fillColour) WriteDxfPolyline(out, outlineColour, xs, ys, true);
}

// From (0, 0) to (10, 0) with size 4, the base centre is (6, 0) and half the width is 1, giving
// the corners (10, 0), (6, 1) and (6, -1). A segment of no length has no direction and draws
// nothing.
void WriteDxfArrowHead(DxfOutput* out, int outlineColour, int fillColour, double x1, double y1, double x2,
                       double y2, double size) {
    if (!out || size <= 0.0) return;
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) return;
    const double ux = dx / length, uy = dy / length;
    const double bx = x2 - size * ux, by = y2 - size * uy;
    const double half = size * kArrowHalfWidthFactor;
    WriteDxfSolid(out, outlineColour, fillColour, {x2, bx - half * uy, bx + half * uy},
                  {y2, by + half * ux, by - half * ux});
}

void WriteDxfCircle(DxfOutput* out, int colour, double cx, double cy, double r) {
    if (!out) return;
    EntityStart(*out, "CIRCLE", colour);
    Point(*out, 10, cx, cy);
    out->Group(40, r);
}

void WriteDxfArc(DxfOutput* out, int colour, double cx, double cy, double r, double start, double end) {
    if (!out) return;
    EntityStart(*out, "ARC", colour);
    Point(*out, 10, cx, cy);
    out->Group(40, r);
    out->Group(50, start);
    out->Group(51, end);
}

void WriteDxfSectorMarker(DxfOutput* out, double cx, double cy, double r) {
    if (!out) return;
    std::vector<double> xs, ys;
    for (int k = 0; k <= kOctagonCorners; ++k) {
        // The remainder makes the ninth point use angle 0 again, so it equals the first exactly
        // and the fan below needs no wrap-around.
        const double angle = (k % kOctagonCorners) * 45.0 * std::numbers::pi / 180.0;
        xs.push_back(cx + r * std::cos(angle));
        ys.push_back(cy + r * std::sin(angle));
    }
    for (int k = 0; k < kOctagonCorners; ++k) {
        const std::size_t a = static_cast<std::size_t>(k), b = a + 1;
        // Triangles 0, 1, 4 and 5 are light, 2, 3, 6 and 7 dark, so opposite quarters match.
        const int colour = (k / 2) % 2 == 0 ? kSectorLightColour : kSectorDarkColour;
        WriteDxfSolid(out, -1, colour, {cx, xs[a], xs[b]}, {cy, ys[a], ys[b]});
    }
    // Through all eight corners and back to the first, as an open polyline.
    WriteDxfPolyline(out, kSectorDarkColour, xs, ys, false);
}

int WriteDxfFile(const std::string& path, const std::function<void(DxfOutput& out)>& write) {
    CReplacementFile file;
    bool ok = file.Create(path);
    if (ok) {
        {
            // The inner block ends the output's life before Commit, so nothing can reach the
            // descriptor after that.
            DxfOutput out(file.Descriptor());
            write(out);
            ok = out.Flush();
        }
        ok = ok && file.Commit() == CReplacementFile::CommitResult::Committed;
    }
    // Failure to create, to write or to commit ends here alike, and the new file is given up
    // before the message appears.
    if (!ok) {
        file.Abandon();
        ShowStringMessageWithText(MainWindowOwner(), LineFileWriteFailedId(), path.c_str());
        return 0;
    }
    return 1;
}

// Trailing blanks go before the codes are replaced, so a blank that stands for a code survives at
// the end: "5%%d" becomes "5 ".
void StripDxfTextCodes(std::string& text) {
    const std::size_t feed = text.find('\n');
    if (feed != std::string::npos) text.erase(feed);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::string out;
    const std::size_t n = text.size();
    for (std::size_t p = 0; p < n;) {
        // A code needs two percent signs and one more character; a lone "%" or a final "%%" is
        // copied as it stands.
        if (text[p] != '%' || p + 2 >= n || text[p + 1] != '%') {
            out += text[p++];
            continue;
        }
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[p + 2])));
        // Six percent signs and a "c" are one code, not "%%%" twice.
        if (p + 6 < n && text.compare(p, 6, "%%%%%%") == 0 &&
            std::tolower(static_cast<unsigned char>(text[p + 6])) == 'c') {
            out += ' ';
            p += 7;
        } else if (c == '%') {
            out += '%';
            p += 3;
        } else if (c == 'o' || c == 'u') {  // overline and underline on or off
            p += 3;
        } else if (c == 'd' || c == 'p' || c == 'c') {  // degree, plus-minus and diameter signs
            out += ' ';
            p += 3;
        } else {  // "%%nnn": a character by its number
            out += ' ';
            // Skips both signs and three characters, so "A%%065B" becomes "A B"; the limit covers
            // a number cut short by the end of the text.
            p = std::min(p + 5, n);
        }
    }
    text = out;
}

// The comparison is case-sensitive. An entry whose value is 0 cannot be told from a missing name.
int FindDxfKeyword(const std::vector<DxfKeyword>& table, const std::string& name) {
    for (const DxfKeyword& k : table)
        if (name == k.name) return k.value;
    return 0;
}
