/*
 * Splits a text into lines and measures the box they fill in a device context's current font. Each
 * line is measured on its own, and the text metrics supply the height for lines that have no
 * width. Whether the context gives character widths decides how the lines add up and whether the
 * box is turned by trigonometry. The font must be selected before measuring; only the check of a
 * font description selects one itself.
 */
#include "drawing/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/DrawingState.h"

std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines(1);
    // The text a, CR LF, CR LF, b gives "a", "" and "b"; two equal characters in a row, as in LF
    // LF, are two breaks.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            lines.back() += c;
            continue;
        }
        // CR LF and LF CR are one break.
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
        if (i + 1 < text.size()) lines.emplace_back();
    }
    return lines;
}

int MeasureMultilineText(pellora::DeviceContext& dc, std::string_view text, TextExtent& extent, int angle) {
    const int lineHeight = dc.GetTextMetrics().height;
    int width = 0, height = 0, overhang = 0;
    bool turned = false;
    std::vector<pellora::AbcWidth> abc;
    for (const std::string& line : SplitTextLines(text)) {
        const pellora::TextSize size = dc.GetTextExtent(line);
        const int lineCy = size.cx == 0 ? lineHeight : size.cy;
        if (dc.GetCharAbcWidths(line, abc)) {
            turned = true;
            // What a line covers from its start on, and how far its first character reaches back
            // before it: lines start at one place, so the box takes the widest of the one and the
            // farthest of the other.
            int w = 0;
            for (const pellora::AbcWidth& c : abc) w += c.a + c.b + c.c;
            // With widths adding up to 50 and a last c of -2, the line covers 52; a first a of -3
            // then adds 3 to the box.
            if (!abc.empty() && abc.back().c < 0) w -= abc.back().c;
            if (!abc.empty() && abc.front().a < 0) overhang = std::max(overhang, -abc.front().a);
            width = std::max(width, w);
            height += lineCy;
        } else if (angle == 0) {
            width = std::max(width, size.cx);
            height += lineCy;
        } else {
            width += size.cx == 0 ? lineHeight : size.cx;
            height = std::max(height, size.cy);
        }
    }
    width += overhang;
    if (turned && angle != 0) {
        // A box of 100 by 20 at angle 300 (30 degrees) becomes 96 by 67, cut down to whole units.
        const double radians = angle / 10.0 * std::numbers::pi / 180.0;
        const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
        extent.cx = static_cast<int>(c * width + s * height);
        extent.cy = static_cast<int>(c * height + s * width);
    } else {
        extent.cx = width;
        extent.cy = height;
    }
    return overhang;
}

bool HasAbcWidths(pellora::DeviceContext& dc) {
    std::vector<pellora::AbcWidth> abc;
    return dc.GetCharAbcWidths("A", abc);
}

bool FontHasAbcWidths(const pellora::LogFont& font) {
    std::unique_ptr<pellora::DeviceContext> dc = ViewMeasuringContext();
    dc->SelectFont(font);
    return HasAbcWidths(*dc);
}
