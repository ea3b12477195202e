/*
 * Asks for a colour through the installed chooser, or through Qt's colour dialog when none is
 * installed, and marks the answer as palette-relative. The chooser is kept with the application
 * object, so a QApplication must exist before either public function is called.
 */
#include "framework/ui/ColourPicker.h"

#include <QColor>
#include <QColorDialog>

#include <utility>

#include "framework/ui/ApplicationOwned.h"

namespace {

struct InstalledColourChooser {
    ColourChooser chooser;
};

ColourChooser& Chooser() {
    return ApplicationOwned<InstalledColourChooser>().chooser;
}

std::optional<pellora::ColourRef> RunColourDialog(pellora::ColourRef initial, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(
        QColor(pellora::RedOf(initial), pellora::GreenOf(initial), pellora::BlueOf(initial)), parent);
    if (!chosen.isValid()) return std::nullopt;
    return pellora::PaletteRgb(chosen.red(), chosen.green(), chosen.blue()) & 0xFFFFFFu;
}

}  // namespace

pellora::ColourRef PickColor(pellora::ColourRef initial, QWidget* parent) {
    const pellora::ColourRef start = initial & 0xFFFFFFu;
    const std::optional<pellora::ColourRef> chosen = Chooser() ? Chooser()(start) : RunColourDialog(start, parent);
    if (!chosen) return initial;
    // The mask clears a top byte the chooser may have set: 0x000000FF comes back as 0x020000FF.
    return (*chosen & 0xFFFFFFu) | 0x02000000u;
}

void InstallColourChooser(ColourChooser chooser) {
    Chooser() = std::move(chooser);
}
