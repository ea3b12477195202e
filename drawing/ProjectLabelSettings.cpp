/*
 * Moves project label settings between the program and an editable copy. ReadProjectLabelSettings
 * fills the copy from the item list, the label's mask and the custom strings;
 * ResetProjectLabelTitles changes the copy alone; ApplyProjectLabelSettings writes it back. Row
 * order ties the steps together, because a row's index is its bit in the mask.
 */
#include "drawing/ProjectLabelSettings.h"

#include "drawing/CustomStrings.h"
#include "drawing/DrawingStrings.h"
#include "drawing/SettingsFields.h"
#include "framework/StringTable.h"

namespace {

unsigned SeparatorId() {
    return static_cast<unsigned>(LabelSeparatorStringId());
}

}  // namespace

ProjectLabelSettings ReadProjectLabelSettings(const CDynTextProjID& label) {
    ProjectLabelSettings settings;
    std::string title, value;
    unsigned labelId = 0;
    // Items are numbered from 1 but mask bits from 0, so item 3 is read from bit 2. The loop ends
    // at the first number without an item.
    for (int item = 1; GetProjectIdItem(item, title, value, labelId); ++item) {
        ProjectLabelRow row;
        row.labelId = labelId;
        row.title = title;
        row.include = ((static_cast<unsigned>(label.Mask()) >> (item - 1)) & 1u) != 0;
        settings.rows.push_back(row);
    }
    if (!TheCustomStrings().Lookup(SeparatorId(), settings.separator)) settings.separator = ": ";
    return settings;
}

std::string ProjectLabelRowName(const ProjectLabelRow& row) {
    return LoadProgramString(static_cast<int>(row.labelId));
}

void ResetProjectLabelTitles(ProjectLabelSettings& settings) {
    for (ProjectLabelRow& row : settings.rows) row.title = ProjectLabelRowName(row);
    settings.separator = LoadProgramString(static_cast<int>(SeparatorId()));
}

bool ApplyProjectLabelSettings(const ProjectLabelSettings& settings, CDynTextProjID& label) {
    CCustomStrings& strings = TheCustomStrings();
    bool titleChanged = false;
    unsigned mask = 0;
    for (std::size_t r = 0; r < settings.rows.size(); ++r) {
        const ProjectLabelRow& row = settings.rows[r];
        std::string current;
        strings.Lookup(row.labelId, current);
        // The title is cut before it is compared, so characters beyond the limit do not count as a
        // change.
        const std::string title = LeadingCharacters(row.title, kProjectLabelTitleLength);
        if (title != current) {
            strings.SetText(row.labelId, title);
            titleChanged = true;
        }
        if (row.include) mask |= 1u << r;
    }
    const std::size_t shown = settings.rows.size();
    // Three rows give ~7, which keeps bit 3 and higher. Shifting a 32-bit value by 32 is
    // undefined, hence the separate case.
    const unsigned above = shown >= 32 ? 0u : ~((1u << shown) - 1u);
    label.SetMask(static_cast<int>((static_cast<unsigned>(label.Mask()) & above) | mask));
    std::string separator;
    strings.Lookup(SeparatorId(), separator);
    const std::string wanted = LeadingCharacters(settings.separator, kProjectLabelTitleLength);
    strings.SetText(SeparatorId(), wanted);
    // The old separator was read before SetText replaced it, so this comparison still sees the
    // change.
    return titleChanged || wanted != separator;
}
