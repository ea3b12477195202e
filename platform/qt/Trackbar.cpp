/*
 * Builds the slider and forwards its value changes to the dialog's callback.
 */
#include "platform/qt/Trackbar.h"

#include <QSlider>

#include "platform/qt/Dialog.h"

namespace pellora {

namespace {

constexpr int kTrackbarMaximum = 100;
constexpr int kTrackbarPage = 10;

}  // namespace

QWidget* MakeTrackbar(QWidget* parent, const ControlTemplate&, std::function<void(Notify)> notify) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, kTrackbarMaximum);
    slider->setPageStep(kTrackbarPage);
    // valueChanged also fires when code sets a different value, so the dialog hears of those
    // changes as well.
    QObject::connect(slider, &QSlider::valueChanged, slider, [notify] { notify(Notify::SelectionChange); });
    return slider;
}

}  // namespace pellora
