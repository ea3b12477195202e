/*
 * Builds the text block that identifies a project, one line of label and value for each selected
 * item. The project's data come from a function set by InstallProjectIdentificationSource; until
 * one is installed, default values are used. GetProjectIdItem joins a label from the custom
 * strings with the value ItemValue picks, and CDynTextProjID::GetText walks through the items and
 * keeps those its mask selects. The mask travels as text through GetSettingText and ParseSetting.
 */
#include "drawing/DynText.h"

#include <utility>

#include "drawing/CustomStrings.h"
#include "drawing/DrawingStrings.h"
#include "framework/DataFileLines.h"
#include "framework/FormatLine.h"
#include "framework/PathServices.h"
#include "framework/StringTable.h"

namespace {

// Created on first use, so a source can be installed even during static initialisation. The
// reference lets one accessor serve both installing and reading.
std::function<ProjectIdentification()>& IdentificationSource() {
    static std::function<ProjectIdentification()> source;
    return source;
}

int AnalysisTypeStringId(ProjectAnalysisType type) {
    switch (type) {
        case ProjectAnalysisType::SteadyState:
            return kStringSteadyState;
        case ProjectAnalysisType::Transient:
            return kStringTransient;
        case ProjectAnalysisType::Consolidation:
            return kStringConsolidation;
        case ProjectAnalysisType::DensityDependent:
            // Leaves the switch so that a value outside the enumeration gets this string too.
            break;
    }
    return kStringDensityDependent;
}

int AnalysisViewStringId(ProjectAnalysisView view) {
    switch (view) {
        case ProjectAnalysisView::TwoDimensional:
            return kStringTwoDimensional;
        case ProjectAnalysisView::Axisymmetric:
            return kStringAxisymmetric;
        case ProjectAnalysisView::Plan:
            break;
    }
    return kStringPlan;
}

std::string ItemValue(ProjectIdItem item, const ProjectIdentification& id) {
    switch (item) {
        case ProjectIdItem::Description:
            return id.title;
        case ProjectIdItem::Comments:
            return id.comments;
        case ProjectIdItem::FileName:
            // A project without a file path shows the program's string for an untitled one.
            return id.dataFilePath.empty() ? LoadProgramString(UntitledStringId())
                                           : GetFileNamePart(id.dataFilePath);
        case ProjectIdItem::LastSavedDate:
            return id.savedDate;
        case ProjectIdItem::LastSavedTime:
            return id.savedTime;
        case ProjectIdItem::AnalysisType:
            return LoadProgramString(AnalysisTypeStringId(id.analysisType));
        case ProjectIdItem::AnalysisView:
            return LoadProgramString(AnalysisViewStringId(id.analysisView));
    }
    return std::string();
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

void InstallProjectIdentificationSource(std::function<ProjectIdentification()> source) {
    IdentificationSource() = std::move(source);
}

// Items count from 1. Outside the range the result is 0 and the outputs stay untouched, which is
// how GetText finds the end of its loop.
int GetProjectIdItem(int item, std::string& label, std::string& value, unsigned& labelId) {
    if (item < 1 || item > kProjectIdItemCount) return 0;
    const std::function<ProjectIdentification()>& source = IdentificationSource();
    // The source is asked anew at each call, so GetText queries it once per item, unselected ones
    // included.
    const ProjectIdentification id = source ? source() : ProjectIdentification{};
    labelId = static_cast<unsigned>(kStringProjectIdLabelBase + item);
    TheCustomStrings().Lookup(labelId, label);
    value = ItemValue(static_cast<ProjectIdItem>(item), id);
    return 1;
}

// The result refers to a member that the next call rebuilds.
const std::string& CDynTextProjID::GetText() {
    std::string separator;
    TheCustomStrings().Lookup(static_cast<unsigned>(LabelSeparatorStringId()), separator);
    text_.clear();
    std::string label, value;
    for (int item = 1; GetItem(item, label, value); ++item) {
        // Bit 0 stands for item 1, so mask 5 selects items 1 and 3. The unsigned cast keeps the
        // shift free of the sign.
        if (!((static_cast<unsigned>(mask_) >> (item - 1)) & 1u)) continue;
        text_ += label;
        // An item without a label shows its value alone, with no separator in front.
        if (!label.empty()) text_ += separator;
        text_ += value;
        text_ += "\r\n";
    }
    while (!text_.empty() && IsWhiteSpace(text_.back())) text_.pop_back();
    return text_;
}

const std::string& CDynTextProjID::GetSettingText() {
    setting_ = FormatLine("%5d", mask_);
    return setting_;
}

// Text without a number leaves the mask as it was, and the result is 1 all the same.
int CDynTextProjID::ParseSetting(const std::string& text) {
    int mask = 0;
    if (ScanFields(text, "%d", &mask) == 1) mask_ = mask;
    return 1;
}

// The copy takes the mask along and belongs to the caller.
std::unique_ptr<CDynText> CDynTextProjID::Clone() const {
    return std::make_unique<CDynTextProjID>(*this);
}

int CDynTextProjID::GetItem(int item, std::string& label, std::string& value) const {
    unsigned labelId = 0;
    return GetProjectIdItem(item, label, value, labelId);
}
