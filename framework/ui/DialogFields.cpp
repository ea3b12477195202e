/*
 * Adapts a hosted dialog to the field check and converts fields to and from real numbers. Checking
 * and reading share one limit of 23 characters, so digits that reading would cut off are refused
 * by the check.
 */
#include "framework/ui/DialogFields.h"

#include <QString>

#include <algorithm>
#include <cstdio>

namespace {

// The characters of a field that are read as its real number.
constexpr qsizetype kRealFieldLength = 23;

bool OnlyBlanksPastRealField(const char* text) {
    // For a text of 23 characters or fewer the rest is empty, and all_of over nothing is true, so
    // short texts pass.
    const QString rest = QString::fromUtf8(text).mid(kRealFieldLength);
    return std::all_of(rest.begin(), rest.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

}  // namespace

bool CQtDialogFieldHost::HasItem(int itemId) const {
    return dialog_.hasItem(itemId);
}

std::string CQtDialogFieldHost::ItemText(int itemId, std::size_t maxLength) const {
    QString text = QString::fromStdString(dialog_.control(itemId).text());
    // The cut is made on the decoded text, so maxLength counts UTF-16 units and not the bytes of
    // the UTF-8 string.
    return text.left(static_cast<qsizetype>(maxLength)).toStdString();
}

void CQtDialogFieldHost::FocusAndSelectAll(int itemId) {
    dialog_.control(itemId).setFocus();
    dialog_.edit(itemId).selectAll();
}

pellora::OwnerId CQtDialogFieldHost::Owner() const {
    return dialog_.windowId();
}

int ValidateDlgField(pellora::Dialog& dialog, int itemId, const DlgFieldPredicate& predicate,
                     ValueCheck check, int messageId) {
    CQtDialogFieldHost host(dialog);
    // A real field is read from its first characters only: a number that goes on past them would be
    // stored as another number than the one checked.
    using Rule = int (*)(const char*, ValueCheck);
    // The target is found only when the predicate holds a plain function pointer of this type; a
    // lambda around IsRealText goes the ordinary way below.
    if (const Rule* rule = predicate.target<Rule>(); rule && *rule == IsRealText) {
        const auto real = [](const char* text, ValueCheck c) {
            return OnlyBlanksPastRealField(text) ? IsRealText(text, c) : 0;
        };
        return ValidateDlgField(host, itemId, real, check, messageId);
    }
    return ValidateDlgField(host, itemId, predicate, check, messageId);
}

double FieldFloatOfText(const std::string& fieldText) {
    std::string text = QString::fromStdString(fieldText).left(kRealFieldLength).toStdString();
    return text.empty() ? 0.0 : ConvertFieldReal(text.c_str());
}

double GetDlgItemFloat(pellora::Dialog& dialog, int itemId) {
    if (!dialog.hasItem(itemId)) return 0.0;
    return FieldFloatOfText(dialog.control(itemId).text());
}

void SetDlgItemFloat(pellora::Dialog& dialog, int itemId, const char* format, float value) {
    char text[128];
    // A null format falls back to "%g", which writes 1500 as "1500"; longer results are cut at 127
    // characters.
    std::snprintf(text, sizeof text, format ? format : "%g", static_cast<double>(value));
    dialog.control(itemId).setText(text);
}
