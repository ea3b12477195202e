#pragma once
// "Bitmap dimensions": the pixel width (3151) and height (3152) of an exported bitmap, one following
// the other in the area's proportions when it loses the focus, and the file size line (3153).

#include <QDialog>

class QLabel;
class QLineEdit;

class BitmapSizeDialog : public QDialog {
public:
    // The natural size is the bitmap at scale 1; `scale` the one to start with (1 when not above 0).
    BitmapSizeDialog(int naturalX, int naturalY, double scale, QWidget* parent = nullptr);

    double Scale() const { return scale_; }
    QLineEdit& WidthEdit() { return *x_; }
    QLineEdit& HeightEdit() { return *y_; }
    QString SizeLine() const;
    // A field's new value, as when it loses the focus: the scale follows a valid number above 0.
    void FieldDone(bool width);

private:
    void Show();

    int naturalX_, naturalY_;
    double scale_;
    QLineEdit *x_, *y_;
    QLabel* size_;
};
