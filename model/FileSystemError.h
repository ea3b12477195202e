#pragma once
// The message of a project file that could not be created, opened or put in place.

// Shows "Cannot open file." followed by a blank and the system's text for the last error (errno), or
// the plain text when there is no system error. Returns 0.
int ShowFileSystemError();
