/*
 * Scans a file name once, remembering the last dot since the last folder separator.
 */
#include "numerics/points/LocateExtension.h"

#include <cstring>

#include "numerics/properties/SoilMessages.h"
#include "numerics/properties/SoilModel.h"

int LocateExtension(const char* name, int& position, int& length) {
    position = 0;
    length = name ? static_cast<int>(std::strlen(name)) : 0;
    int dot = -1;
    for (int i = 0; i < length; ++i) {
        if (name[i] == '/' || name[i] == '\\') dot = -1;  // a dot in a folder name is no extension
        else if (name[i] == '.') dot = i;
    }
    if (dot < 0) {
        ShowStringMessage(SoilMessageOwner(), kInvalidDataFileNameMessage);
        return 0;
    }
    // a.b/dam.dat gives position 8 and length 11; a name ending in a dot gives position equal to
    // length.
    position = dot + 1;
    return 1;
}
