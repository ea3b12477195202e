#pragma once
// The user's default page settings ("Save Default Settings"), kept in the profile section
// "MVXSettings" as fifteen text values. A new model starts from them.

#include "drawing/PageFontSize.h"
#include "drawing/PageSettings.h"
#include "platform/core/ProfileStore.h"

// Reads each value that is present and not empty into `settings`, in the order of the table of
// values; a value that breaks its rule is skipped (the setting stays) and makes the result false, and
// the other values are still read. A value that names feet takes the feet unit system with it and one
// that names metres leaves the feet unit system, so that the scale's unit and unit system always
// agree; number steps of 0 or less count as 1 and a grid spacing of 0 makes both spacings 1. Font sizes
// and grid spacings that a page file would refuse are skipped.
bool LoadDefaultPageSettings(PageSettings& settings, pellora::ProfileStore& profile);

// Writes the fifteen values. A page unit other than millimetres or inches, or an engineering unit
// outside the five, is not written and makes the result false; so does a value the store refused.
bool SaveDefaultPageSettings(const PageSettings& settings, pellora::ProfileStore& profile);

// The same for the program's page settings and profile.
bool LoadDefaultPageSettings();
bool SaveDefaultPageSettings();
