/*
 * Helpers for text controls: choosing a font, showing an edit in that font, and replacing tabs.
 * Font choice goes to an installed chooser if there is one and otherwise to Qt's font dialog, with
 * LogFont converted to QFont and back around it.
 */
#include "drawing/ui/SketchTextControls.h"

#include <QFontDialog>

#include <algorithm>
#include <cmath>

#include "drawing/FontRoutines.h"
#include "drawing/PageSettings.h"
#include "framework/ui/ApplicationOwned.h"
#include "platform/qt/Dialog.h"

namespace {

using pellora::LogFont;

constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;
constexpr double kEditPoints = 9.0;

struct InstalledTextFontChooser {
    TextFontChooser chooser;
};

TextFontChooser& Chooser() {
    return ApplicationOwned<InstalledTextFontChooser>().chooser;
}

// A font without a face (a text that never had one) takes the application's.
QFont QtFontOf(const LogFont& font, double points) {
    QFont q;
    if (font.faceName[0]) q.setFamily(QString::fromUtf8(font.faceName));
    q.setPointSizeF(points);
    // Any weight above 400 counts as bold, so 500 shows bold and comes back from the dialog as
    // 700.
    q.setWeight(font.weight > kNormalWeight ? QFont::Bold : QFont::Normal);
    q.setItalic(font.italic != 0);
    q.setUnderline(font.underline != 0);
    q.setStrikeOut(font.strikeOut != 0);
    return q;
}

}  // namespace

std::string FontDisplayName(const LogFont& font) {
    return std::string(font.faceName) + " " + GetFontStyleName(font);
}

bool ChooseTextFont(QWidget* parent, LogFont& font, int& pointTenths) {
    if (Chooser()) return Chooser()(font, pointTenths);
    bool ok = false;
    // The size is in tenths of a point and its sign is ignored: -120 starts at 12 points. Zero is
    // raised to 0.1, since Qt needs a size above zero.
    const QFont start = QtFontOf(font, std::max(1, std::abs(pointTenths)) / 10.0);
    const QFont chosen = QFontDialog::getFont(&ok, start, parent, QString(), QFontDialog::ScalableFonts);
    // On Cancel the caller's font and size stay as they were.
    if (!ok) return false;
    SetFaceName(font, chosen.family().toStdString());
    font.weight = chosen.bold() ? kBoldWeight : kNormalWeight;
    font.italic = chosen.italic() ? 1 : 0;
    font.underline = chosen.underline() ? 1 : 0;
    font.strikeOut = chosen.strikeOut() ? 1 : 0;
    pointTenths = static_cast<int>(std::lround(chosen.pointSizeF() * 10.0));
    return true;
}

// Returns the previous chooser so that the caller can put it back; installing an empty one brings
// Qt's dialog back.
TextFontChooser InstallTextFontChooser(TextFontChooser chooser) {
    TextFontChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

void SetEditDisplayFont(pellora::Dialog& dialog, int editId, const LogFont& font) {
    if (QWidget* edit = dialog.item(editId)) edit->setFont(QtFontOf(font, kEditPoints));
}

bool ReplaceTabsWithBlanks(pellora::Dialog& dialog, int editId) {
    pellora::EditHandle edit = dialog.edit(editId);
    std::string text = edit.text();
    // Without a tab the edit is not written at all, and false tells the caller so.
    if (text.find('\t') == std::string::npos) return false;
    std::replace(text.begin(), text.end(), '\t', ' ');
    edit.setText(text);
    return true;
}
