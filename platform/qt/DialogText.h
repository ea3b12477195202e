#pragma once
// Texts as the dialog host's controls show them, shared by the host and the control handles.

#include <QString>

namespace pellora {

// A static text shows "&x" as an underlined x; without a control to focus the '&' is dropped.
QString StaticDisplayText(const QString& text);

}  // namespace pellora
