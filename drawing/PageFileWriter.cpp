/*
 * Writes a page file as a fixed sequence of text lines in the layout that ReadPageFileSettings
 * reads back. WritePageFile puts out the header sections, hands the same open file to the object
 * sections and ends with the custom colours. A step runs only after the one before it succeeded,
 * so on a failure the lines already written stay in the file and the result is 0.
 */
#include "drawing/PageFileWriter.h"

#include <string>

#include "drawing/DrawingStrings.h"
#include "drawing/EngineeringUnitTable.h"
#include "drawing/GridLine.h"
#include "framework/FormatLine.h"
#include "framework/LineFile.h"
#include "framework/StringTable.h"
#include "framework/UnitTexts.h"

namespace {

class PageFileWriter {
public:
    PageFileWriter(int file, const PageSettings& settings) : file_(file), s_(settings) {}

    bool WriteHeader() {
        // The reader skips the first word of this line and scans the number after it, so the tag
        // must be one word and not empty: with no tag, "5.20" itself would be skipped and the
        // version not found.
        std::string tag = LoadProgramString(kStringProductTag);
        const PageSetup& page = s_.page;
        const EngineeringScale& scale = s_.scale;
        const LogFont& font = s_.font.font;
        // The chain stops at the first line that fails. The reader takes a section's lines by
        // position, so none may be dropped or moved; the font sizes line needs no test because
        // 5.20 is above 3.0.
        return Put("FILEINFO") &&
               Put(FormatLine("%s %#2.2f", tag.empty() ? "PELLORA" : tag.c_str(), kPageFileVersion)) &&
               Put("PAGE") && Put(IsPaperUnit(page.unit) ? EngineeringUnitKeyword(page.unit) : "") &&
               Put(FormatLine("%+12.4e %+12.4e", page.width, page.height)) &&
               Put(FormatLine("%+12.4e %+12.4e", page.originX, page.originY)) && Put("ENGINEERING") &&
               Put(EngineeringUnitKeyword(scale.unit)) &&
               Put(FormatLine("%+12.4e %+12.4e %1d", static_cast<double>(scale.horizontalScale),
                              static_cast<double>(scale.verticalScale), scale.lockScales)) &&
               Put(GetConductivityUnitText(scale.unitSystem)) && Put("WINDOW") &&
               Put(FormatLine("%5d %5d", s_.mapping.scrollX, s_.mapping.scrollY)) && Put("VIEW") &&
               Put(FormatViewOptions(s_.view)) && Put("FONTVIEW") && Put(font.faceName) &&
               Put(FormatLine("%5d %3d %3d %3d", font.weight, font.italic, font.charSet,
                              font.pitchAndFamily)) &&
               Put(FormatLine("%+12.4e %+12.4e %+12.4e", static_cast<double>(s_.font.nodeNumberSize),
                              static_cast<double>(s_.font.elementNumberSize),
                              static_cast<double>(s_.font.axesSize))) &&
               Put("ZOOM") && Put(FormatLine("%+12.4e", static_cast<double>(s_.mapping.zoom))) &&
               Put("GRID") && Put(GridLineText(s_.grid));
    }

    bool WriteCustomColours() {
        // The reader expects one line for each entry of customColours, so changing the size of
        // that array changes the file format.
        if (!Put(FormatLine("%-10s", "CUSTCOLORS"))) return false;
        for (std::uint32_t colour : s_.customColours)
            if (!Put(FormatLine(" %5d %5d %5d", RedOf(colour), GreenOf(colour), BlueOf(colour))))
                return false;
        return true;
    }

private:
    bool Put(const std::string& line) { return WriteTextLine(file_, line) == 1; }

    int file_;
    const PageSettings& s_;
};

}  // namespace

int WritePageFile(int file, const PageSettings& settings, PageFileObjectSections& objects) {
    PageFileWriter writer(file, settings);
    if (!writer.WriteHeader()) return 0;
    if (!objects.WriteSections(file, settings)) return 0;
    return writer.WriteCustomColours() ? 1 : 0;
}

int WritePageFile(int file) {
    return WritePageFile(file, ThePageSettings(), TheObjectSections());
}
