/*
 * Answers text measurements from a separate context, while the drawing itself goes to the
 * recording base class.
 */
#include "drawing/MetafileRecorder.h"

#include "drawing/DrawingState.h"

MetafileRecorder::MetafileRecorder(std::unique_ptr<pellora::DeviceContext> measure)
    : measure_(measure ? std::move(measure) : ViewMeasuringContext()) {}

pellora::DeviceContext& MetafileRecorder::Measure() {
    // Selected before each measurement, because the drawing may have changed the recorder's font
    // since the last one.
    measure_->SelectFont(CurrentFont());
    return *measure_;
}

pellora::TextMetrics MetafileRecorder::GetTextMetrics() {
    return Measure().GetTextMetrics();
}

pellora::TextSize MetafileRecorder::GetTextExtent(std::string_view text) {
    return Measure().GetTextExtent(text);
}

bool MetafileRecorder::GetCharAbcWidths(std::string_view text, std::vector<pellora::AbcWidth>& widths) {
    return Measure().GetCharAbcWidths(text, widths);
}
