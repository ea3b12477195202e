/*
 * Converts the text of a DXF file into an enhanced metafile scaled to fit a page. One reader goes
 * over the text in three passes: the header gives the extents and text size, the layer table gives
 * colours, and the entities are drawn into a recorder whose calls are then encoded. The reader's
 * position carries over from pass to pass, so their order must stay. The scale and origin come
 * from the extents, before the first entity is read. Unusable extents fail the whole conversion,
 * while a figure with coordinates out of range is merely left out.
 */
#include "drawing/DxfPictureImport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <numbers>
#include <vector>

#include "drawing/DxfWriter.h"
#include "drawing/EnhancedMetafile.h"
#include "drawing/MetafileRecorder.h"
#include "drawing/MetafileRecords.h"
#include "drawing/TextMeasure.h"
#include "framework/TextScan.h"

namespace {

// The %79s in PairReader::Next must agree with this number, and the buffer there has one more
// place for the terminator.
constexpr std::size_t kValueLimit = 79;
constexpr std::size_t kTextLimit = 255;
constexpr double kSegmentsPerRadian = 11.459155902616464;  // one segment per 5 degrees
constexpr double kCoordinateLimit = 1.0e9;                 // hundredths of a millimetre
constexpr double kFontHeightLimit = 1.0e6;                 // 10 m of lettering, far beyond any page

struct Pair {
    int code = 0;
    std::string word;  // first blank-delimited word of the value line
    std::string line;  // the value line, cut to the text limit
    // An unreadable, infinite or NaN number reads as 0. The pair still counts in the tallies of
    // the entity readers.
    double Real() const {
        double v = 0.0;
        return ScanText(line.c_str(), "%lf", &v) == 1 && std::isfinite(v) ? v : 0.0;
    }
    // A value without digits reads as 0. The clamp keeps the result well inside int, so callers
    // can take its absolute value without overflow.
    int Int() const {
        long v = std::strtol(line.c_str(), nullptr, 10);
        return static_cast<int>(std::clamp<long>(v, -1000000000L, 1000000000L));
    }
};

// The file's pairs of lines, read one at a time over its text; a position can be gone back to, so
// that an entity ended by the next one's code 0 leaves that pair to be read again.
class PairReader {
public:
    // Only a reference is kept, so the text must outlive the reader.
    explicit PairReader(const std::string& text) : text_(text) {}

    bool Next(Pair& p) {
        std::string codeLine, valueLine;
        if (!Line(codeLine) || !Line(valueLine)) {
            // A code line without its value line is no pair. Moving to the end makes later calls
            // fail as well, until a Seek.
            at_ = text_.size();
            return false;
        }
        // An unreadable code becomes -1, which matches none of the codes tested in this file, so
        // the pair is passed over and the reading stays in step.
        if (std::sscanf(codeLine.c_str(), "%d", &p.code) != 1) p.code = -1;
        p.line = valueLine.substr(0, kTextLimit);
        char word[kValueLimit + 1] = "";
        if (std::sscanf(p.line.substr(0, kValueLimit).c_str(), "%79s", word) != 1) word[0] = 0;
        p.word = word;
        return true;
    }
    // The next pair unless it starts another entity (code 0), which is then left to be read again.
    bool NextInEntity(Pair& p) {
        // The position is taken before the read, so going back restores both lines of the pair.
        // False therefore means either the next entity or the end of the text.
        const std::size_t before = at_;
        if (!Next(p)) return false;
        if (p.code != 0) return true;
        at_ = before;
        return false;
    }
    std::size_t Position() const { return at_; }
    void Seek(std::size_t at) { at_ = at; }

private:
    bool Line(std::string& line) {
        if (at_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', at_);
        if (end == std::string::npos) end = text_.size();
        // One character beyond the text limit is kept, so that a full line of 255 still has its
        // carriage return to be removed below. The position moves past the whole line, however
        // much of it was cut.
        line.assign(text_, at_, std::min(end - at_, kTextLimit + 1));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // After a last line without a newline this is one past the size, which is why the test
        // above uses >= and not equality.
        at_ = end + 1;
        return true;
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

struct Header {
    double minX = 0, minY = 0, maxX = 0, maxY = 0, textSize = 1.0;
    bool extMin = false, extMax = false, textSizeFound = false;
};

// Pass 1. False on failure; the reader is then past the header.
bool ReadHeader(PairReader& in, Header& h) {
    bool failed = false;
    Pair p, q;
    while (in.Next(p)) {
        if (p.code == 9 && (p.word == "$EXTMIN" || p.word == "$EXTMAX")) {
            const bool min = p.word == "$EXTMIN";
            // An x adds 1 and a y adds 10, so 11 means one of each, in either order. A second x
            // before the y leads to 12, and the corner counts as not found. The z value (code 30)
            // is passed over, and a foreign code marks the header as failed.
            int tally = 0;
            while (tally < 11 && in.Next(q)) {
                if (q.code == 10)
                    (min ? h.minX : h.maxX) = q.Real(), tally += 1;
                else if (q.code == 20)
                    (min ? h.minY : h.maxY) = q.Real(), tally += 10;
                else if (q.code != 30)
                    failed = true, tally = 11 + 1;
            }
            (min ? h.extMin : h.extMax) = tally == 11;
        } else if (p.code == 9 && p.word == "$TEXTSIZE") {
            // The size must be the very next pair; anything else fails the header at once.
            if (!in.Next(q) || q.code != 40) return false;
            h.textSize = q.Real();
            h.textSizeFound = true;
        } else if (p.code == 0 && p.word == "ENDSEC") {
            // The section may end without extents and still succeed here; the caller checks for
            // them separately.
            if (!h.textSizeFound) h.textSize = 1.0;
            return !failed;
        }
        // With all three values known the rest of the header is not read. The next pass searches
        // by table name, so it can start in the middle of the header.
        if (h.extMin && h.extMax && h.textSizeFound) return !failed;
    }
    return false;
}

struct Layers {
    // A deque leaves its strings in place when more are added, so the c_str pointers handed to the
    // rows stay good. A vector would move the strings as it grows.
    std::deque<std::string> names;
    std::vector<DxfKeyword> rows;
};

// Pass 2: the layer colours. Pass 3 goes on from where it ends, or from the start of the file when
// the layer table has no end.
void ReadLayers(PairReader& in, Layers& layers) {
    bool inTable = false, layerTable = false, haveRows = false, inEntry = false;
    std::size_t capacity = 0;
    std::string name;
    int colour = -1;
    Pair p;
    while (in.Next(p)) {
        if (p.code == 0 && p.word == "TABLE") inTable = true;
        if (p.code == 2 && p.word == "LAYER") layerTable = true;
        if (p.code == 70 && inTable && layerTable && !haveRows) {
            // The table's announced count serves as an upper bound on the rows and is itself held
            // between 1 and the limit, so a wild number in the file cannot set the size.
            capacity = static_cast<std::size_t>(std::clamp(p.Int(), 1, kDxfLayerLimit));
            haveRows = true;
        } else if (p.code == 0 && p.word == "LAYER" && haveRows) {
            inEntry = true;
            // Name and colour are cleared so that an incomplete entry does not borrow from the one
            // before it.
            name.clear();
            colour = -1;
        } else if (inEntry && p.code == 2) {
            name = p.word.substr(0, 31);
        } else if (inEntry && p.code == 62) {
            // DXF marks a layer that is switched off by a negative colour; the sign is dropped, so
            // -5 gives colour 5.
            colour = std::min(std::abs(p.Int()), 255);
        }
        // The row is added once both parts are known, whichever came first. Clearing inEntry keeps
        // later pairs of the same entry from adding it again.
        if (inEntry && !name.empty() && colour >= 0) {
            layers.names.push_back(name);
            layers.rows.push_back(DxfKeyword{colour, layers.names.back().c_str()});
            inEntry = false;
            if (layers.rows.size() >= capacity) return;
        }
        // The ends of tables before the layer table are ignored, since layerTable is still false
        // there.
        if (p.code == 0 && p.word == "ENDTAB" && layerTable) return;
    }
    in.Seek(0);
}

class DxfDrawing {
public:
    DxfDrawing(pellora::DeviceContext& dc, const Layers& layers, double originX, double originY, double scale,
               double textSize, bool abc)
        : dc_(dc), layers_(layers), x0_(originX), y0_(originY), s_(scale), textSize_(textSize), abc_(abc) {}

    void Entities(PairReader& in);

private:
    // From the lower-left corner of the extents, so that a drawing in survey coordinates keeps its
    // precision and its size alone decides whether it fits.
    bool Scaled(double x, double y, pellora::PagePoint& out) const {
        // With the origin at x = 500000 and a scale of 100, x = 500012.5 becomes 1250. The limit
        // is tested before the conversion, because a double outside the range of the integer type
        // has no defined result. On false, out is left unchanged.
        const double sx = (x - x0_) * s_, sy = (y - y0_) * s_;
        if (!std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx) > kCoordinateLimit ||
            std::fabs(sy) > kCoordinateLimit)
            return false;
        out = pellora::PagePoint{static_cast<std::int32_t>(std::trunc(sx)),
                                 static_cast<std::int32_t>(std::trunc(sy))};
        return true;
    }
    // The colour rule: a layer's colour or an explicit one; 7 is black except in SOLID.
    bool Colour(const Pair& p, int& colour, bool& explicitColour, bool solid) {
        // True means that the pair was a colour pair and has been used up. An explicit colour wins
        // in either order: it replaces a layer's colour and blocks a later one.
        if (p.code == 8 && !explicitColour)
            colour = FindDxfKeyword(layers_.rows, p.word);
        else if (p.code == 62)
            colour = std::abs(p.Int()) % 256, explicitColour = true;
        else
            return false;
        // Entry 7 is white in the colour table and would vanish on white paper, so lines and texts
        // take entry 0, black.
        if (colour == 7 && !solid) colour = 0;
        return true;
    }
    void PenOf(int colour) {
        dc_.SelectPen(pellora::Pen{pellora::PenStyle::Solid, 1, DxfColourTableEntry(colour)});
    }
    void Hollow() {
        dc_.SelectBrush(pellora::Brush{pellora::BrushStyle::Hollow, 0, pellora::HatchStyle::Horizontal});
    }

    void Tallied(PairReader& in, const std::string& kind);
    void Polyline(PairReader& in);
    void Text(PairReader& in);
    pellora::LogFont Font(double height, double rotation) const;

    pellora::DeviceContext& dc_;
    const Layers& layers_;
    double x0_, y0_;
    double s_;
    double textSize_;
    bool abc_;
};

void DxfDrawing::Entities(PairReader& in) {
    Pair p;
    // Skips to the name of the entities section. If there is none, the text is used up and nothing
    // gets drawn.
    while (in.Next(p) && !(p.code == 2 && p.word == "ENTITIES")) {
    }
    while (in.Next(p)) {
        // Pairs of entities that are not handled here are skipped one by one. Each reader called
        // below leaves the next entity's code 0 pair in place, so this loop finds it.
        if (p.code != 0) continue;
        if (p.word == "POLYLINE")
            Polyline(in);
        else if (p.word == "TEXT")
            Text(in);
        else if (p.word == "LINE" || p.word == "CIRCLE" || p.word == "ARC" || p.word == "ELLIPSE" ||
                 p.word == "SOLID")
            Tallied(in, p.word);
    }
}

// LINE, CIRCLE, ARC, ELLIPSE and SOLID: each required code adds its weight, and the figure is drawn
// the moment the tally reaches the total (a repeated code makes it miss).
void DxfDrawing::Tallied(PairReader& in, const std::string& kind) {
    struct Weight {
        int code;
        int weight;
    };
    static const std::vector<Weight> kLine = {{10, 1}, {20, 10}, {11, 100}, {21, 1000}};
    static const std::vector<Weight> kCircle = {{10, 1}, {20, 10}, {40, 100}};
    static const std::vector<Weight> kArc = {{10, 1}, {20, 10}, {40, 100}, {50, 1000}, {51, 10000}};
    static const std::vector<Weight> kEllipse = {{10, 1},   {20, 1},    {11, 10},  {21, 10},
                                                 {40, 100}, {41, 1000}, {42, 1000}};
    static const std::vector<Weight> kSolid = {{10, 1},   {20, 1},   {11, 10},   {21, 10},
                                               {12, 100}, {22, 100}, {13, 1000}, {23, 1000}};
    const bool solid = kind == "SOLID";
    const std::vector<Weight>& weights = kind == "LINE"      ? kLine
                                         : kind == "CIRCLE"  ? kCircle
                                         : kind == "ARC"     ? kArc
                                         : kind == "ELLIPSE" ? kEllipse
                                                             : kSolid;
    // The totals are the sums of the weights with each code taken once. A LINE goes 1, 11, 111,
    // 1111 and is drawn at the last step; for an ELLIPSE the sum is 2 + 20 + 100 + 2000 = 2122.
    const int total = kind == "LINE"      ? 1111
                      : kind == "CIRCLE"  ? 111
                      : kind == "ARC"     ? 11111
                      : kind == "ELLIPSE" ? 2122
                                          : 2222;
    int colour = 0, tally = 0;
    bool explicitColour = false;
    std::map<int, double> v;
    // The device keeps the pen of the entity before, so each figure starts again from black.
    // Colour pairs count only if they come before the pair that completes the tally, because the
    // figure is drawn at that moment.
    PenOf(0);
    if (solid)
        dc_.SelectBrush(pellora::Brush{pellora::BrushStyle::Solid, DxfColourTableEntry(0),
                                       pellora::HatchStyle::Horizontal});
    Pair p;
    while (in.NextInEntity(p)) {
        if (Colour(p, colour, explicitColour, solid)) {
            PenOf(colour);
            if (solid)
                dc_.SelectBrush(pellora::Brush{pellora::BrushStyle::Solid, DxfColourTableEntry(colour),
                                               pellora::HatchStyle::Horizontal});
            continue;
        }
        const auto w =
            std::find_if(weights.begin(), weights.end(), [&](const Weight& x) { return x.code == p.code; });
        if (w == weights.end()) continue;
        v[p.code] = p.Real();
        tally += w->weight;
        // Weights are positive, so the tally passes the total just once and a figure is not drawn
        // twice.
        if (tally != total) continue;
        pellora::PagePoint a, b, c, d;
        if (kind == "LINE") {
            if (Scaled(v[10], v[20], a) && Scaled(v[11], v[21], b)) {
                dc_.MoveTo(a.x, a.y);
                dc_.LineTo(b.x, b.y);
            }
        } else if (kind == "CIRCLE" || kind == "ARC") {
            const double cx = v[10], cy = v[20], r = v[40];
            // Without this the outline would be filled with whatever brush is selected, such as
            // the black one set at the start or that of an earlier SOLID.
            Hollow();
            // The figure is given by its bounding box: centre (10, 10) and radius 5 at scale 100
            // from a zero origin give 500 to 1500 both ways.
            if (!Scaled(cx - r, cy - r, a) || !Scaled(cx + r, cy + r, b)) continue;
            if (kind == "CIRCLE") {
                dc_.Ellipse(pellora::PageRect{a.x, a.y, b.x, b.y});
            } else {
                // The file gives degrees. The device takes the two ends as points, so both are
                // worked out on the circle and must fit the coordinate range too.
                const double a1 = v[50] * std::numbers::pi / 180.0, a2 = v[51] * std::numbers::pi / 180.0;
                if (Scaled(cx + r * std::cos(a1), cy + r * std::sin(a1), c) &&
                    Scaled(cx + r * std::cos(a2), cy + r * std::sin(a2), d))
                    dc_.Arc(pellora::PageRect{a.x, a.y, b.x, b.y}, c, d);
            }
        } else if (kind == "ELLIPSE") {
            const double cx = v[10], cy = v[20], mx = v[11], my = v[21];
            // Codes 11 and 21 give the end of the major axis relative to the centre, and code 40
            // the ratio of the minor axis to it. An end of (3, 4) with ratio 0.5 gives half axes
            // of 5 and 2.5, turned by about 53 degrees.
            const double major = std::hypot(mx, my), minor = v[40] * major, theta = std::atan2(my, mx);
            // A span beyond a full turn draws nothing more, so it is cut to one.
            const double span = std::clamp(v[42] - v[41], -2.0 * std::numbers::pi, 2.0 * std::numbers::pi);
            // A span of 1 radian gives 11 segments. Below about 10 degrees there would be fewer
            // than two, so three are used, which also keeps the division by n defined.
            int n = static_cast<int>(span * kSegmentsPerRadian);
            if (n <= 1) n = 3;
            std::vector<pellora::PagePoint> points;
            bool inside = true;
            for (int k = 0; k <= n && inside; ++k) {
                // Both ends are included, so n segments take n + 1 points. The point is found on
                // the unturned ellipse, then turned by theta and moved to the centre.
                const double t = v[41] + k * span / n, ea = major * std::cos(t), eb = minor * std::sin(t);
                pellora::PagePoint q;
                inside = Scaled(cx + ea * std::cos(theta) - eb * std::sin(theta),
                                cy + ea * std::sin(theta) + eb * std::cos(theta), q);
                points.push_back(q);
            }
            // One point out of range drops the whole curve, so no partial outline appears.
            if (inside) dc_.Polyline(points);
        } else {
            if (!Scaled(v[10], v[20], a) || !Scaled(v[11], v[21], b) || !Scaled(v[12], v[22], c) ||
                !Scaled(v[13], v[23], d))
                continue;
            // SOLID stores its last two corners crosswise: a square comes as (0,0), (1,0), (0,1),
            // (1,1). Going a, b, d, c follows the outline, while a, b, c, d would cross itself.
            // Equal third and fourth corners mean a triangle.
            if (v[12] == v[13] && v[22] == v[23])
                dc_.Polygon({a, b, d});
            else
                dc_.Polygon({a, b, d, c});
        }
    }
}

void DxfDrawing::Polyline(PairReader& in) {
    int colour = 0, tally = 0;
    bool explicitColour = false, closed = false, inVertex = false, started = false, vertexSeen = false;
    double x = 0, y = 0;
    pellora::PagePoint first{0, 0};
    PenOf(0);
    Pair p;
    // VERTEX and SEQEND also have code 0 but belong to this entity, so NextInEntity cannot be
    // used. The position before each pair is kept here to give a foreign entity back.
    for (std::size_t before = in.Position(); in.Next(p); before = in.Position()) {
        if (p.code == 0) {
            if (p.word == "VERTEX") {
                inVertex = vertexSeen = true;
                tally = 0;
                continue;
            }
            if (p.word == "SEQEND") {
                // The closing line goes to the first vertex that was really drawn; with none drawn
                // there is nothing to close.
                if (closed && started) dc_.LineTo(first.x, first.y);
                return;
            }
            in.Seek(before);  // ended by another entity, not closed
            return;
        }
        // The colour is settled before the first vertex; layer and colour pairs inside the
        // vertices do not change the pen.
        if (!vertexSeen && (p.code == 8 || p.code == 62)) {
            if (Colour(p, colour, explicitColour, false)) PenOf(colour);
            continue;
        }
        if (p.code == 70) closed = p.Int() == 1;
        // The POLYLINE entity can have a point of its own ahead of the vertices, which must not be
        // drawn as one.
        if (!inVertex) continue;
        if (p.code == 10)
            x = p.Real(), tally += 1;
        else if (p.code == 20)
            y = p.Real(), tally += 10;
        else
            continue;
        if (tally != 11) continue;
        tally = 0;
        pellora::PagePoint q;
        // A vertex out of range is left out, and the next good one is joined straight to the last
        // one drawn.
        if (!Scaled(x, y, q)) continue;
        if (!started) {
            dc_.MoveTo(q.x, q.y);
            first = q;
            started = true;
        } else {
            dc_.LineTo(q.x, q.y);
        }
    }
}

pellora::LogFont DxfDrawing::Font(double height, double rotation) const {
    pellora::LogFont f{};
    // The clamp comes before the conversion so that a huge height cannot leave the range of the
    // integer.
    f.height =
        static_cast<std::int32_t>(std::clamp(std::trunc(s_ * height), -kFontHeightLimit, kFontHeightLimit));
    // Font angles are in tenths of a degree. Whole turns are removed first, which keeps the number
    // small: 405 degrees becomes 45 and then 450.
    const std::int32_t angle = static_cast<std::int32_t>(std::trunc(std::fmod(rotation, 360.0) * 10.0 + 0.5));
    f.escapement = f.orientation = abc_ ? -angle : angle;
    std::strcpy(f.faceName, "Arial");
    return f;
}

void DxfDrawing::Text(PairReader& in) {
    int colour = 0, tally = 0, justifyH = 0, justifyV = 0;
    bool explicitColour = false, applied = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, height = textSize_, rotation = 0;
    std::string text;
    Pair p;
    while (in.NextInEntity(p)) {
        if (Colour(p, colour, explicitColour, false)) {
            applied = true;
            dc_.SetTextColour(DxfColourTableEntry(colour));
            continue;
        }
        switch (p.code) {
            case 10:
                x1 = p.Real(), tally += 1;
                break;
            case 20:
                y1 = p.Real(), tally += 1;
                break;
            case 11:
                x2 = p.Real(), tally += 10;
                break;
            case 21:
                y2 = p.Real(), tally += 10;
                break;
            case 40:
                height = p.Real();
                break;
            case 50:
                rotation = p.Real();
                break;
            case 72:
                justifyH = p.Int();
                break;
            case 73:
                justifyV = p.Int();
                break;
            case 1:
                text = p.line;
                StripDxfTextCodes(text);
                tally += 100;
                break;
            default:
                break;
        }
    }
    // The string adds 100 and a coordinate adds 1 or 10, so a string without a position stays at
    // 100 and is dropped. The text can also be empty once its control codes are stripped.
    if (tally <= 100 || text.empty()) return;
    if (height <= 0) height = textSize_;
    // The text colour of an earlier TEXT is still set in the device, so black is set when this one
    // brought no colour.
    if (!applied) dc_.SetTextColour(DxfColourTableEntry(0));
    double A = 0, D = 0, W = 0, H = 0;
    // Selects the font for the present height and rotation, then reads its sizes back into drawing
    // units by dividing by the scale. H is the ascent without the internal leading. Call it again
    // after changing height or rotation, or the font and sizes are out of date.
    auto measure = [&]() {
        dc_.SelectFont(Font(height, rotation));
        const pellora::TextMetrics m = dc_.GetTextMetrics();
        A = m.ascent / s_, D = m.descent / s_;
        W = dc_.GetTextExtent(text).cx / s_;
        H = A - m.internalLeading / s_;
    };
    measure();
    if ((justifyH == 3 || justifyH == 5) && justifyV == 0) {
        // These two modes stretch the text between its two points: a measured width of 40 over a
        // distance of 60 makes the height 1.5 times as large. The direction between the points
        // replaces the rotation, and clearing the justification makes the text start at the first
        // point.
        if (W > 0) height = height * std::hypot(x2 - x1, y2 - y1) / W;
        rotation = std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi;
        justifyH = justifyV = 0;
    } else if (H > 0) {
        // The height in the file is meant for H, not for the font's nominal height. If a height of
        // 10 measures as H = 8, the font is asked for 12.5, whose H is then about 10.
        height = height * height / H;
    }
    // Selects the corrected font for drawing and renews W, H and D, on which the placing below
    // depends.
    measure();
    double rx = x1, ry = y1;
    if (justifyH != 0 || justifyV != 0) {
        // dx and dy lead from the left end of the baseline to the justification point, measured
        // along and across the unturned text. Centred text has half its width as dx,
        // right-justified text the full width.
        const double dx = justifyH == 1 || justifyH == 4 ? W / 2 : justifyH == 2 ? W : 0.0;
        double dy = justifyV == 1 ? -D : justifyV == 2 ? H / 2 : justifyV == 3 ? H : 0.0;
        if (justifyH == 4) dy = (H + D) / 2;
        const double r = rotation * std::numbers::pi / 180.0;
        // The offset is turned with the text and taken from the second point. Right-justified text
        // 40 wide at 90 degrees starts 40 below that point and runs up to it.
        rx = x2 - dx * std::cos(r) + dy * std::sin(r);
        ry = y2 - dx * std::sin(r) - dy * std::cos(r);
    }
    pellora::PagePoint q;
    // The point is the left end of the baseline, which relies on the text alignment set on the
    // recorder before the entities are drawn.
    if (Scaled(rx, ry, q)) dc_.TextOut(q.x, q.y, text);
}

}  // namespace

PictureFileStatus ConvertDxfTextToMetafile(const std::string& text, const DxfFitPage& page,
                                           PictureBytes& metafile) {
    // Emptied first, so that a failed conversion does not leave an earlier picture with the
    // caller.
    metafile.clear();
    PairReader in(text);
    Header h;
    // Without extents there is nothing to fit to the page.
    if (!ReadHeader(in, h) || !h.extMin || !h.extMax) return PictureFileStatus::Damaged;
    Layers layers;
    ReadLayers(in, layers);
    const double sxFit = h.maxX - h.minX > 0 ? 100.0 * page.width / (h.maxX - h.minX) : 1.0;
    const double syFit = h.maxY - h.minY > 0 ? 100.0 * page.height / (h.maxY - h.minY) : 1.0;
    // The smaller scale lets both directions fit. A page of 200 by 100 and a drawing of 50 by 40
    // give 400 and 250; 250 is used, and the frame becomes 12500 by 10000.
    const double s = std::min(sxFit, syFit);
    // The frame starts at (0, 0), where the lower-left corner of the extents is drawn.
    std::int32_t frame[4] = {0, 0, 0, 0};
    const double size[2] = {s * (h.maxX - h.minX), s * (h.maxY - h.minY)};
    for (int k = 0; k < 2; ++k) {
        // Tested before the conversion to an integer, which is undefined for values that do not
        // fit.
        if (!std::isfinite(size[k]) || std::fabs(size[k]) > kCoordinateLimit)
            return PictureFileStatus::Damaged;
        frame[k + 2] = static_cast<std::int32_t>(std::trunc(size[k]));
    }
    MetafileRecorder recorder;
    recorder.SelectPen(pellora::Pen{pellora::PenStyle::Solid, 1, pellora::PaletteRgb(0, 0, 0)});
    recorder.SelectBrush(pellora::Brush{pellora::BrushStyle::Solid, pellora::PaletteRgb(0, 0, 0),
                                        pellora::HatchStyle::Horizontal});
    recorder.SetBackgroundMode(pellora::BackgroundMode::Transparent);
    recorder.SetTextAlign(pellora::kTextAlignLeft | pellora::kTextAlignBaseline);
    pellora::LogFont base{};
    base.height = static_cast<std::int32_t>(
        std::clamp(std::trunc(s * h.textSize), -kFontHeightLimit, kFontHeightLimit));
    std::strcpy(base.faceName, "Arial");
    recorder.SelectFont(base);
    // Asked once while Arial is selected; the answer serves every text, since Font picks the same
    // face.
    const bool abc = HasAbcWidths(recorder);
    DxfDrawing drawing(recorder, layers, h.minX, h.minY, s, h.textSize, abc);
    drawing.Entities(in);
    EmfLayout layout;
    layout.mapMode = emf::kMapHiMetric;
    // In this map mode y grows upwards, so the window's top-left corner lies at the full height of
    // the frame and the extents' lower-left corner comes out at the bottom.
    layout.windowOrigin = pellora::PagePoint{0, frame[1] + frame[3]};
    std::copy(frame, frame + 4, layout.frame);
    metafile = EncodeEnhancedMetafile(recorder.Calls(), layout);
    return PictureFileStatus::Loaded;
}

PictureFileStatus ConvertDxfToMetafile(const std::string& path, const DxfFitPage& page,
                                       PictureBytes& metafile) {
    PictureBytes bytes;
    metafile.clear();
    if (!ReadPictureFile(path, bytes, kPictureFileLimit)) return PictureFileStatus::CannotOpen;
    // The temporary string lives until the call returns, as long as the reader inside refers to
    // it.
    return ConvertDxfTextToMetafile(std::string(bytes.begin(), bytes.end()), page, metafile);
}
