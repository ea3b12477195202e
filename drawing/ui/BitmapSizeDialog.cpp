/*
 * Lets the user choose a bitmap's pixel size while its proportions stay fixed. One scale factor
 * over the natural size is the real state, and both fields and the file size line are derived from
 * it. A finished edit sets the scale from the field that was left, and then Show rewrites both
 * fields. The caller reads the outcome through Scale().
 */
#include "drawing/ui/BitmapSizeDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "drawing/DrawingExport.h"

// The natural sides are raised to at least 1 because FieldDone divides by them.
BitmapSizeDialog::BitmapSizeDialog(int naturalX, int naturalY, double scale, QWidget* parent)
    : QDialog(parent),
      naturalX_(std::max(1, naturalX)),
      naturalY_(std::max(1, naturalY)),
      scale_(scale > 0 ? scale : 1.0) {
    setWindowTitle(tr("Bitmap dimensions"));
    auto* group = new QGroupBox(tr("Number of pixels"), this);
    x_ = new QLineEdit(group);
    x_->setObjectName("3151");
    y_ = new QLineEdit(group);
    y_->setObjectName("3152");
    size_ = new QLabel(group);
    size_->setObjectName("3153");
    auto* form = new QFormLayout(group);
    form->addRow(tr("X:"), x_);
    form->addRow(tr("Y:"), y_);
    form->addRow(size_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // Qt emits editingFinished for Return or a loss of focus, not for setText, so the texts that
    // Show writes do not call FieldDone again.
    connect(x_, &QLineEdit::editingFinished, this, [this] { FieldDone(true); });
    connect(y_, &QLineEdit::editingFinished, this, [this] { FieldDone(false); });
    // The fraction is dropped: a natural width of 101 at scale 0.5 starts as 50. The lower bound
    // of 1 keeps a tiny scale from showing 0 pixels.
    x_->setText(QString::number(std::max(1, static_cast<int>(naturalX_ * scale_))));
    y_->setText(QString::number(std::max(1, static_cast<int>(scale_ * naturalY_))));
    size_->setText(tr("File size: %1 KB").arg(BitmapFileSizeKB(x_->text().toInt(), y_->text().toInt())));
}

void BitmapSizeDialog::FieldDone(bool width) {
    bool ok = false;
    const long long v = (width ? x_ : y_)->text().trimmed().toLongLong(&ok);
    // An empty, non-numeric or non-positive entry leaves the scale and the typed text alone.
    if (!ok || v <= 0) return;
    // With a natural size of 400 by 300, a typed width of 600 gives scale 1.5, and Show then sets
    // the height to 450.
    scale_ = static_cast<double>(v) / (width ? naturalX_ : naturalY_);
    Show();
}

void BitmapSizeDialog::Show() {
    // Adding 0.5 before the cast rounds to the nearest pixel. The cap is applied while the value
    // is still a double, since converting one beyond the range of int is undefined.
    const int x = std::max(1, static_cast<int>(std::min(naturalX_ * scale_ + 0.5, 1.0e9)));
    const int y = std::max(1, static_cast<int>(std::min(scale_ * naturalY_ + 0.5, 1.0e9)));
    x_->setText(QString::number(x));
    y_->setText(QString::number(y));
    size_->setText(tr("File size: %1 KB").arg(BitmapFileSizeKB(x, y)));
}

QString BitmapSizeDialog::SizeLine() const {
    return size_->text();
}
