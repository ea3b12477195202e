#pragma once
// The folder where the programs keep their shared temporary files.

#include <string>

namespace pellora {

// The calling user's private temporary folder under the system temporary folder ($TMPDIR when it is
// an absolute path, /tmp otherwise), created with mode 0700 when missing, so that programs of one user
// share it and other users cannot reach into it. Empty, with errno set, when it cannot be created or is
// not a folder that belongs to this user and is closed to others.
std::string PrivateTempFolder();

// Where PrivateTempFolder is, whether or not it can be used (for messages that name it).
std::string PrivateTempFolderPath();

}  // namespace pellora
