/*
 * Turns the text of the estimate dialogs' fields into a filled request, or into a refusal. Both
 * readers first check each field's text, then read the numbers, then compare them with each other,
 * and write the request only after the last check, so a refusal leaves it as it was. They return
 * -1 on success or the id of the field at fault. The remembered grass quality is the one value
 * kept here between dialogs.
 */
#include "functions/EstimateDialogFields.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "functions/EstimationMessages.h"
#include "functions/FunctionEditorCommands.h"
#include "functions/FunctionEditorIds.h"

namespace {

constexpr int kNoPointsToViewMessage = 1259;  // "Functions to view must contain a data point."

// Returns the field it was given, so that a check can show its message, move the focus and leave
// the reader in one return statement.
int Refuse(CDialogFieldHost& dialog, int field, int message) {
    ShowStringMessage(dialog.Owner(), message);
    dialog.FocusAndSelectAll(field);
    return field;
}

// Drops the parser's verdict, so it is meant for a field that has already passed its check.
double ReadReal(CDialogFieldHost& dialog, int field) {
    double value = 0.0;
    ParseRealField(dialog.ItemText(field, kDlgFieldTextMax).c_str(), value);
    return value;
}

std::int32_t ReadCount(CDialogFieldHost& dialog, int field) {
    std::int32_t value = 0;
    ParsePositiveCountField(dialog.ItemText(field, kDlgFieldTextMax).c_str(), value);
    return value;
}

}  // namespace

// The dialog's own format is kept when it reads back as the same float. With "%2.1f", 12.34 prints
// as 12.3 and fails; the loop then tries 1e+01, 12 and 12.3 and stops at 12.34. Nine significant
// digits are enough to bring back any finite float.
std::string RememberedParameterText(const char* format, float value) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    if (static_cast<float>(std::strtod(text, nullptr)) == value) return text;
    for (int digits = 1; digits <= 9; ++digits) {  // the fewest digits that read back as the value
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (static_cast<float>(std::strtod(text, nullptr)) == value) break;
    }
    return text;
}

bool EstimatePointCountFits(std::int32_t points) {
    return points <= static_cast<std::int32_t>(kMaxPastedPoints);
}

int ReadThermalEstimateFields(CDialogFieldHost& dialog, bool conductivity, int sourceFunction,
                              ThermalEstimateRequest& request) {
    if (sourceFunction <= 0) return Refuse(dialog, kEstimateSourceId, kNoWaterContentSelectedMessage);
    const int mineral = conductivity ? kMineralConductivityId : kMineralSpecificHeatId;
    const struct {
        int id;
        ValueCheck check;
        int message;
        bool integer;
    } fields[] = {{kEstimateMinimumId, ValueCheck::AnyValue, kAnyNumberMessage, false},
                  {kEstimateMaximumId, ValueCheck::AnyValue, kAnyNumberMessage, false},
                  {kEstimatePointsId, ValueCheck::Positive, kPositiveIntegerMessage, true},
                  {mineral, ValueCheck::Positive, kPositiveNumberMessage, false}};
    for (const auto& f : fields) {
        // The specific heat has no minimum field; its minimum is fixed at 0 below.
        if (f.id == kEstimateMinimumId && !conductivity) continue;
        // A blank field is no number here.
        const std::string text = dialog.ItemText(f.id, kDlgFieldTextMax);
        const bool blank = text.find_first_not_of(" \t") == std::string::npos;
        if (blank ||
            !ValidateDlgField(dialog, f.id, f.integer ? IsIntegerText : IsRealText, f.check, f.message)) {
            // For a blank field the condition above stopped before ValidateDlgField ran, so the
            // message has to be shown here.
            if (blank) return Refuse(dialog, f.id, f.message);
            return f.id;
        }
    }
    const float minimum = conductivity ? static_cast<float>(ReadReal(dialog, kEstimateMinimumId)) : 0.0f;
    const float maximum = static_cast<float>(ReadReal(dialog, kEstimateMaximumId));
    const std::int32_t points = ReadCount(dialog, kEstimatePointsId);
    // Both limits are compared as floats, the way the request stores them, and equal limits are
    // refused too. The focus goes to the minimum only where the dialog has that field.
    if (maximum <= minimum)
        return Refuse(dialog, conductivity ? kEstimateMinimumId : kEstimateMaximumId,
                      kMaximumNotAboveMinimumMessage);
    // The order picks the message: 1 point is caught here, while 2 points pass on to the minimum
    // of the thermal estimate below.
    if (points <= 1) return Refuse(dialog, kEstimatePointsId, kNoPointsToViewMessage);
    if (!EstimatePointCountFits(points))
        return Refuse(dialog, kEstimatePointsId, kTooManyEstimatePointsMessage);
    // Johansen's value at water content 0 is the line through the next two points.
    if (points < kMinimumThermalPoints)
        return Refuse(dialog, kEstimatePointsId, kTooFewEstimatePointsMessage);
    request.waterContentFunction = sourceFunction;
    request.mineralValue = static_cast<float>(ReadReal(dialog, mineral));
    request.minimumContent = minimum;
    request.maximumContent = maximum;
    request.pointCount = points;
    return -1;
}

int ReadLeafAreaIndexFields(CDialogFieldHost& dialog, GrassQuality quality,
                            LeafAreaIndexEstimateRequest& request) {
    for (int id : {kFirstSeasonDayId, kLastSeasonDayId, kEstimatePointsId}) {
        const std::string text = dialog.ItemText(id, kDlgFieldTextMax);
        std::int32_t value = 0;
        if (!ParsePositiveCountField(text.c_str(), value)) {
            // The parser decides whether the count is usable. If ValidateDlgField accepts a text
            // that the parser turned down, the field is still refused below, so no unread count
            // reaches the request.
            if (!ValidateDlgField(dialog, id, IsIntegerText, ValueCheck::Positive, kPositiveIntegerMessage))
                return id;
            return Refuse(dialog, id, kPositiveIntegerMessage);
        }
    }
    const std::int32_t first = ReadCount(dialog, kFirstSeasonDayId);
    const std::int32_t last = ReadCount(dialog, kLastSeasonDayId);
    const std::int32_t points = ReadCount(dialog, kEstimatePointsId);
    // Equal days pass: a season from day 120 to day 120 is accepted.
    if (first > last) return Refuse(dialog, kLastSeasonDayId, kLastDayMessage);
    if (points < kMinimumLeafAreaPoints)
        return Refuse(dialog, kEstimatePointsId, kTooFewLeafAreaPointsMessage);
    if (!EstimatePointCountFits(points))
        return Refuse(dialog, kEstimatePointsId, kTooManyEstimatePointsMessage);
    request.firstDay = first;
    request.lastDay = last;
    request.pointCount = points;
    request.quality = quality;
    return -1;
}

// Hands out a reference to the static itself, so a caller stores a new choice by assigning to the
// result.
GrassQuality& RememberedGrassQuality() {
    static GrassQuality quality = GrassQuality::Poor;
    return quality;
}
