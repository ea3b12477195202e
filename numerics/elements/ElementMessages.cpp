/*
 * Builds the area message from two string-table halves with the element number between them, and
 * returns 0 so that a caller can report and fail in one statement.
 */
#include "numerics/elements/ElementMessages.h"

#include <cerrno>
#include <string>

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "numerics/elements/ElementMesh.h"

int ShowElementAreaMessage(long elementNumber, bool infiniteTexts) {
    std::string text = LoadProgramString(infiniteTexts ? kInfiniteAreaMessage : kFiniteAreaMessage);
    text += std::to_string(elementNumber);
    text += LoadProgramString(infiniteTexts ? kInfiniteAreaMessageEnd : kFiniteAreaMessageEnd);
    errno = 0;  // the caption is plain "Error", not a stale system error
    // Passing the text through "%s" keeps a percent sign in it from being read as a format.
    ShowMessageBox(KernelMessageOwner(), pellora::MB_OK | pellora::MB_ICONEXCLAMATION, "%s", text.c_str());
    return 0;
}
