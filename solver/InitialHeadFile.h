#pragma once
#include <string>
// The initial state of a time-stepping run (".qhin": head, nodal flux, cumulative volume and
// temperature of every node), with the material-property, velocity and flux files of the
// initial-condition file copied beside it (".qmin", ".qvin", ".qfin").

// Skips (1) a restart whose initial head file is one of this data file's own; otherwise removes the
// old companions, writes ".qhin" and copies the companions that exist. 1, or 0 after its message.
int WriteInitialHeadFile();

// Whether `headFile` is one of the head files of `dataFile`: the two paths without their extensions
// are equal regardless of case.
bool IsOwnHeadFile(const std::string& dataFile, const std::string& headFile);
