#pragma once
// The default settings of the results program: Save Default Settings keeps the current presentation
// settings in the program's profile (section "MVXSettings"), and every model reset that asks for
// defaults takes them back before a problem's own settings file overrides them. One named value per
// setting: "Custom Colors", "Grid Flags", "Contour Parameters", "Contour Method", "Contour Colors",
// "View", "Font Name", "Font Style", "Font Size", "Vector Data", "Graph Variables", "Graph Extract",
// "Graph Delimiter", "Graph Line Flags", "Graph Axis Flags", "Graph Font Flags", "Graph Font Size".

#include "platform/core/ProfileStore.h"

// Writes all 17 values, whether or not they differ from the built-in ones. 1 when every write
// succeeded, else 0 (the remaining values are still written); nothing is shown.
int SaveDefaultSettings();
int SaveDefaultSettings(pellora::ProfileStore& profile);

// Applies every value that the profile holds; a missing or empty value, or one that does not parse,
// leaves its settings as they are. A contour or graph quantity that its list does not offer is passed
// over.
void ReadDefaultSettings();
void ReadDefaultSettings(pellora::ProfileStore& profile);
