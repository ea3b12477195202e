/*
 * Shows the message for a failed file operation, adding the system's error text when errno is set.
 */
#include "model/FileSystemError.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"

namespace {
constexpr int kStringCannotOpenFile = 1036;
}

int ShowFileSystemError() {
    // Saved first, because later calls may change errno.
    int error = errno;
    if (error == 0) return ShowStringMessage(MainWindowOwner(), kStringCannotOpenFile);
    std::string text = " ";
    text += std::strerror(error);
    errno = error;  // the caption carries the code
    return ShowStringMessageWithText(MainWindowOwner(), kStringCannotOpenFile, text.c_str());
}
