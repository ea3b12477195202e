#pragma once
// Checking a dialog's numeric fields when the dialog is accepted. Dialogs validate their fields one by
// one in field order and stop at the first failure, leaving the dialog open with that field selected.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/MessageSink.h"

// The rule a numeric field must satisfy. Any other value rejects every non-blank text.
enum class ValueCheck : int {
    AnyValue = 1,
    Positive = 2,     // > 0
    NonNegative = 3,  // >= 0
    Negative = 4,     // < 0
    NonPositive = 5,  // <= 0
};

// Non-zero when the text is acceptable under the check. A blank text passes every check but Positive.
int IsIntegerText(const char* text, ValueCheck check);
// Reals may use 'E', 'e', 'D' or 'd' before the exponent; a non-zero magnitude below 1e-37 or above
// 1e37 is refused.
int IsRealText(const char* text, ValueCheck check);

// The checks of dialogs that take a field's number as they check it: a real number, a real number > 0,
// a whole number >= 0, a whole number > 0, each by the rules of IsRealText and IsIntegerText except
// that a blank field is no number. True with the number in `value`; false leaves `value` alone.
bool ParseRealField(const char* text, double& value);
bool ParsePositiveRealField(const char* text, double& value);
bool ParseCountField(const char* text, std::int32_t& value);
bool ParsePositiveCountField(const char* text, std::int32_t& value);

// The real conversion of dialog fields: leading blanks and tabs skipped, one optional sign, digits
// with an optional point and fraction, an optional exponent after E, e, D or d; it stops at the first
// character that does not fit (1.5D3 gives 1500; a text without a number gives 0).
double ConvertFieldReal(const char* text);

// The dialog whose field is checked, as the dialog host offers it.
class CDialogFieldHost {
public:
    virtual ~CDialogFieldHost() = default;
    virtual bool HasItem(int itemId) const = 0;
    // The item's text, at most `maxLength` characters.
    virtual std::string ItemText(int itemId, std::size_t maxLength) const = 0;
    // Gives the item the keyboard focus and selects its whole text.
    virtual void FocusAndSelectAll(int itemId) = 0;
    // The dialog as the owner of a message box.
    virtual pellora::OwnerId Owner() const = 0;
    // While the box is up the program's main window takes no input: disables it and returns whether
    // it was enabled, then enables it again.
    virtual bool DisableMainWindow() { return false; }
    virtual void EnableMainWindow() {}
};

// A field predicate: the field's text and the check; non-zero when acceptable.
using DlgFieldPredicate = std::function<int(const char* text, ValueCheck check)>;

// 1 when the item's text passes the predicate or the dialog has no such item. Otherwise shows the
// string `messageId` owned by the dialog, focuses and selects the item, and returns 0.
int ValidateDlgField(CDialogFieldHost& dialog, int itemId, const DlgFieldPredicate& predicate,
                     ValueCheck check, int messageId);

// Longest field text read for checking.
constexpr std::size_t kDlgFieldTextMax = 275;
