/*
 * Writes the object sections of the page file as text lines that the section readers can take
 * back. The numbered sections share one pattern: a first pass counts the records that will be
 * written, the keyword line carries that count, and a second pass with the same filter writes them
 * under fresh running numbers. Only records owned by Define are written. A line that cannot be
 * written ends its section at once with 0, so what went before it stays in the file.
 */
#include <cctype>

#include "drawing/SettingsFields.h"
#include "drawing/SketchSections.h"
#include "drawing/TextMeasure.h"
#include "framework/CurrentDataFile.h"
#include "framework/FormatLine.h"
#include "framework/LineFile.h"
#include "framework/PathServices.h"

namespace {

bool Put(int file, const std::string& line) {
    return WriteTextLine(file, line) == 1;
}

// The keyword is padded to ten columns and the count to five, so TEXT with 3 gives the word, ten
// spaces and the digit. The readers split on blanks, so a longer count still reads back.
bool PutKeyword(int file, const char* keyword, int count) {
    return Put(file, FormatLine("%-10s%5d", keyword, count));
}

bool IsOwn(ObjectOwner owner) {
    return owner == ObjectOwner::Define;
}

// The test here must stay the same as the skip test in the line, circle and arc loops. A reader
// stops at the entry whose number reaches this count, so a difference would make it stop early or
// run on into the next section.
template <class Record>
int CountOwn(const std::vector<Record>& table) {
    int count = 0;
    for (const Record& r : table)
        if (IsOwn(r.owner) && r.number != 0) ++count;
    return count;
}

// What the file keeps of a text: a label's setting text, else the text itself.
std::string StoredText(const SketchText& text) {
    return text.kind != DynTextKind::Plain && text.dynText ? text.dynText->GetSettingText() : text.text;
}

// An empty plain text is left out, but a label is kept even when its text is empty, because its
// content comes from its generator. Both passes of the text writer use this test, which keeps
// count and entries in step.
bool IsWrittenText(const SketchText& text) {
    return IsOwn(text.owner) && text.number != 0 && (!text.text.empty() || text.kind != DynTextKind::Plain);
}

// The relative path the file keeps for a picture: the found file's path from the data file's folder,
// in the case it has on disk; the path the file gave for a picture that was not found, or while there
// is no data file.
std::string RelativePictureText(const PictureNode& node) {
    const std::string dataFile = CurrentDataFilePath();
    if (!node.found || dataFile.empty()) return node.relativePath;
    return MakeRelativePath(dataFile, node.path);
}

}  // namespace

// Axes with another owner write nothing at all and still give 1, since leaving them out is no
// failure. The chain of && stops at the first line that fails. The ranges go out as x minimum, x
// maximum, y maximum, y minimum, the order in which ReadAxesSection assigns them.
int WriteAxesSection(int file, const AxesDisplay& axes) {
    if (!IsOwn(axes.owner)) return 1;
    const bool ok =
        Put(file, "AXIS") &&
        Put(file, FormatLine("%3d %3d %3d %3d %3d %d", axes.left, axes.right, axes.top, axes.bottom,
                             axes.numbers, 1)) &&
        Put(file, axes.titleX) && Put(file, axes.titleY) &&
        Put(file, FormatLine("%5d %5d %s %s %s %s", axes.incrementCountX, axes.incrementCountY,
                             ReadBackText(axes.xMinimum).c_str(), ReadBackText(axes.xMaximum).c_str(),
                             ReadBackText(axes.yMaximum).c_str(), ReadBackText(axes.yMinimum).c_str()));
    return ok ? 1 : 0;
}

int WriteSketchTextSection(int file, const SketchObjects& objects) {
    int count = 0;
    for (const SketchText& t : objects.texts)
        if (IsWrittenText(t)) ++count;
    // The keyword line is written for a count of 0 too. On reading, it empties the table unless
    // the mode appends.
    if (!PutKeyword(file, "TEXT", count)) return 0;
    int running = 0;
    for (const SketchText& t : objects.texts) {
        if (!IsWrittenText(t)) continue;
        // The text is split before its entry line is written, because that line states how many
        // text lines follow the face and style lines. The reader takes exactly that many, whatever
        // they contain.
        const std::vector<std::string> lines = SplitTextLines(StoredText(t));
        const LogFont& f = t.font;
        // The running number replaces the record's own, which may have gaps: records numbered 1, 0
        // and 3 are written as 1 and 2 under a count of 2, so the last entry reaches the count and
        // ends the section.
        if (!Put(file, FormatLine("%5d %s %s %s %5d %5d %5d %5d %1d", ++running, ReadBackText(t.x).c_str(),
                                  ReadBackText(t.y).c_str(), ReadBackText(t.size).c_str(), f.orientation,
                                  f.weight, static_cast<int>(lines.size()), static_cast<int>(t.kind), 1)) ||
            !Put(file, f.faceName) ||
            !Put(file, FormatLine("%3d %3d %3d", f.italic, f.charSet, f.pitchAndFamily)))
            return 0;
        // Cutting shortens a line but never drops it, so the line count already written stays
        // true.
        for (const std::string& line : lines)
            if (!Put(file, LeadingCharacters(line, kSketchTextLineLength))) return 0;
    }
    return 1;
}

int WriteSketchLineSection(int file, const SketchObjects& objects) {
    if (!PutKeyword(file, "LINE", CountOwn(objects.lines))) return 0;
    int running = 0;
    for (const SketchLine& l : objects.lines) {
        if (!IsOwn(l.owner) || l.number == 0) continue;
        // The arrowhead of end 2 comes before that of end 1, as the reader expects. Swapping them
        // would turn every arrow round on the next read.
        if (!Put(file, FormatLine("%5d %s %s %s %s %1d %1d %1d %1d", ++running, ReadBackText(l.x1).c_str(),
                                  ReadBackText(l.y1).c_str(), ReadBackText(l.x2).c_str(),
                                  ReadBackText(l.y2).c_str(), l.arrowEnd2, l.arrowEnd1, l.thickness, 1)))
            return 0;
    }
    return 1;
}

int WriteSketchCircleSection(int file, const SketchObjects& objects) {
    if (!PutKeyword(file, "CIRCLE", CountOwn(objects.circles))) return 0;
    int running = 0;
    for (const SketchCircle& c : objects.circles) {
        if (!IsOwn(c.owner) || c.number == 0) continue;
        if (!Put(file, FormatLine("%5d %s %s %s %s %1d", ++running, ReadBackText(c.cx).c_str(),
                                  ReadBackText(c.cy).c_str(), ReadBackText(c.px).c_str(),
                                  ReadBackText(c.py).c_str(), 1)))
            return 0;
    }
    return 1;
}

int WriteSketchArcSection(int file, const SketchObjects& objects) {
    if (!PutKeyword(file, "ARC", CountOwn(objects.arcs))) return 0;
    int running = 0;
    for (const SketchArc& a : objects.arcs) {
        if (!IsOwn(a.owner) || a.number == 0) continue;
        // Both ends are stored as points, and no radius or angle is written.
        if (!Put(file, FormatLine("%5d %s %s %s %s %s %s %1d", ++running, ReadBackText(a.cx).c_str(),
                                  ReadBackText(a.cy).c_str(), ReadBackText(a.x1).c_str(),
                                  ReadBackText(a.y1).c_str(), ReadBackText(a.x2).c_str(),
                                  ReadBackText(a.y2).c_str(), 1)))
            return 0;
    }
    return 1;
}

// The list runs from back to front and the file from front to back, hence the reverse walk. A list
// of A, the objects layer and B is written as B, OBJECT, A under a count of 3.
int WritePictureSection(int file, const SketchObjects& objects) {
    int count = 0;
    for (const PictureNode& p : objects.pictures)
        if (IsOwn(p.owner)) ++count;
    if (!PutKeyword(file, "IMAGE", count)) return 0;
    for (auto it = objects.pictures.rbegin(); it != objects.pictures.rend(); ++it) {
        const PictureNode& p = *it;
        if (!IsOwn(p.owner)) continue;
        if (p.kind == PictureKind::ObjectsLayer) {
            // This line is one of the counted entries, and the reader uses up one turn of its loop
            // on it. Pictures written before it return in front of the model, those after it
            // behind.
            if (!Put(file, "OBJECT")) return 0;
            continue;
        }
        // Both paths are kept because the reader tries the relative one first, then the absolute
        // one, then the bare file name beside the data file.
        if (!Put(file, p.path) || !Put(file, RelativePictureText(p)) ||
            !Put(file, FormatLine("%s %s %s %s %d", ReadBackText(p.x1).c_str(), ReadBackText(p.y1).c_str(),
                                  ReadBackText(p.x2).c_str(), ReadBackText(p.y2).c_str(), 1)))
            return 0;
    }
    return 1;
}
