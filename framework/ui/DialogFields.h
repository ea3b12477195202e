#pragma once
// Dialog fields on the dialog host: checking a field when the dialog is accepted, and reading and
// writing a field as a real number.

#include "framework/FieldValidation.h"
#include "platform/qt/Dialog.h"

// A hosted dialog as the field check sees it.
class CQtDialogFieldHost : public CDialogFieldHost {
public:
    explicit CQtDialogFieldHost(pellora::Dialog& dialog) : dialog_(dialog) {}
    bool HasItem(int itemId) const override;
    std::string ItemText(int itemId, std::size_t maxLength) const override;
    void FocusAndSelectAll(int itemId) override;
    pellora::OwnerId Owner() const override;
    // The main window keeps its enabled state: the box is application-modal, so nothing else takes
    // input while it is up, and disabling the main window would disable the dialogs it owns as well.

private:
    pellora::Dialog& dialog_;
};

// As the host-independent check; a field checked with IsRealText is also refused when anything but
// blanks follows the 23 characters that GetDlgItemFloat reads.
int ValidateDlgField(pellora::Dialog& dialog, int itemId, const DlgFieldPredicate& predicate,
                     ValueCheck check, int messageId);

// The field's first 23 characters read as a real (1.5D3 gives 1500); 0 for an empty field.
double GetDlgItemFloat(pellora::Dialog& dialog, int itemId);
// The value GetDlgItemFloat takes from a field's text (its first 23 characters), for checks of the value
// that is stored rather than of the whole text.
double FieldFloatOfText(const std::string& text);

// Sets the field to `value` written with the printf `format` the caller chooses (one double argument).
void SetDlgItemFloat(pellora::Dialog& dialog, int itemId, const char* format, float value);
