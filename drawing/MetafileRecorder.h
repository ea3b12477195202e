#pragma once
// A device context that keeps what is drawn on it so that it can be written as a metafile: the
// drawing code draws on it as on any surface, and the writers of WindowsMetafile.h and
// EnhancedMetafile.h turn the calls into records. Texts are measured by the context of the view (or
// another one given), with the font the drawing selected, so that text placed by its measures comes
// out where it would on the screen.

#include <memory>

#include "platform/core/RecordingDeviceContext.h"

class MetafileRecorder : public pellora::RecordingDeviceContext {
public:
    // `measure` measures the texts; none takes the view's measuring context.
    explicit MetafileRecorder(std::unique_ptr<pellora::DeviceContext> measure = nullptr);

    pellora::TextMetrics GetTextMetrics() override;
    pellora::TextSize GetTextExtent(std::string_view text) override;
    bool GetCharAbcWidths(std::string_view text, std::vector<pellora::AbcWidth>& widths) override;

private:
    pellora::DeviceContext& Measure();

    std::unique_ptr<pellora::DeviceContext> measure_;
};
