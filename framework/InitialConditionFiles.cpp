/*
 * Tests three file names for existence and reduces the answers to one enum value.
 */
#include "framework/InitialConditionFiles.h"

#include "framework/FileExists.h"

InitialConditionFileSet ClassifyInitialConditionFiles(const std::string& headFile,
                                                      const std::string& conductivityFile,
                                                      const std::string& porePressureFile) {
    bool heads = FileExists(headFile);
    bool conductivity = FileExists(conductivityFile);
    bool porePressures = FileExists(porePressureFile);
    // The order decides: with all three files present this test wins and the conductivity file has
    // no influence, while conductivity without heads falls through to the tests below.
    if (heads && porePressures) return InitialConditionFileSet::HeadAndPwp;
    if (heads && conductivity) return InitialConditionFileSet::HeadAndK;
    if (heads) return InitialConditionFileSet::Head;
    if (porePressures) return InitialConditionFileSet::PwpOnly;
    return InitialConditionFileSet::None;
}
