#pragma once
// Measuring texts of several lines, as the sketch texts, the axes and the picking code need their
// boxes. A text's lines are separated by CR, LF, CR LF or LF CR.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DeviceContext.h"

// The lines of a text. An empty text is one empty line; a break at the very end adds no line.
std::vector<std::string> SplitTextLines(std::string_view text);

struct TextExtent {
    int cx = 0;
    int cy = 0;
};

// The box of a text in the context's current font: the widest line by the sum of the line heights
// (an empty line counts as one line height). With character widths (a scalable font) a line covers
// its characters' widths and what its last character reaches past the end; the box adds the most any
// line's first character reaches back before the lines' common start, and is turned by `angle`
// (tenths of a degree) to the box that holds it. Without them a turned text counts its lines side by
// side. Returns that reach back (0 when no character reaches back): the box starts that far before
// the lines' start.
int MeasureMultilineText(pellora::DeviceContext& dc, std::string_view text, TextExtent& extent, int angle);

// Whether the context's current font gives character widths (a scalable outline font).
bool HasAbcWidths(pellora::DeviceContext& dc);
// The same for a font description, tried in the view's measuring context.
bool FontHasAbcWidths(const pellora::LogFont& font);
