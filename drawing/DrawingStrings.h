#pragma once
// String-table ids of the texts that the page code shows or reads. Where the results program numbers a
// text differently, the id is picked for the running program (framework/RunningProgram.h).

#include "framework/RunningProgram.h"

enum DrawingStringId : int {
    kStringElementPrefix = 485,  // "Element "
    kStringUntitled = 1049,      // "(untitled)"
    kStringProductTag = 1571,    // "PELLORA", the page file's FILEINFO tag
    kStringObjectsLayer = 1696,  // "PELLORA Objects", the model drawing's entry in the picture list
    // The labels of the project-label items: 1797 + the item.
    kStringProjectIdLabelBase = 1797,
    kStringLabelDescription = 1798,
    kStringLabelComments = 1799,
    kStringLabelFileName = 1800,
    kStringLabelLastSavedDate = 1801,
    kStringLabelLastSavedTime = 1802,
    kStringLabelAnalysisType = 1803,
    kStringLabelAnalysisView = 1804,
    kStringSteadyState = 1840,
    kStringTransient = 1841,
    kStringTwoDimensional = 1842,
    kStringAxisymmetric = 1843,
    kStringPlan = 1844,
    kStringConsolidation = 1845,
    kStringDensityDependent = 1846,
    kStringLabelSeparator = 1900,           // ": "
    kStringCannotOpenFile = 1036,           // "Cannot open file."
    kStringCannotWriteToDisk = 1865,        // "Cannot write to disk."
    kStringBadMetafileFormat = 2779,        // a .wmf file without the placeable key
    kStringReferencePointsAligned = 2780,   // point B on A's page row or column
    kStringImageTypeNotSupported = 2781,    // a picture file of another extension
    kStringDamagedPicture = 2782,           // "The picture file is damaged: " and the path
    kStringErrorReadingSketchData = 10047,  // "Error reading sketch data from file %s"
    kStringCannotReadPageFile = 11008,      // the page file cannot be read; the page is generated
    kStringOnlyMetresAndFeet = 11018,       // an engineering unit other than metres or feet
};

// The separator between a project label's titles and values (": "), and the name shown for a model
// not saved yet.
inline int LabelSeparatorStringId() {
    return ProgramStringId(kStringLabelSeparator, kStringLabelSeparator, 2101);
}
inline int UntitledStringId() {
    return ProgramStringId(kStringUntitled, kStringUntitled, 1064);
}
