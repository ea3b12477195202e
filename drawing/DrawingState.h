#pragma once
// What every drawing pass of a program consults besides its settings: the flags that a metafile copy
// sets around its pass, and the device context of the view window in which texts are measured when
// the target of a drawing is not the view (a metafile, a DXF file, the segment builders).

#include <functional>
#include <memory>

#include "platform/core/DeviceContext.h"

// 1 while a drawing is recorded as a metafile (sizes then come from the view's measuring context).
int& DrawingToMetafile();
// 1 while a drawing is rendered into an old-style metafile: marker sizes are not equalised on it.
int& MetafileRendering();
// Multiplies the escapement of scalable text fonts; 1 except for metafile writers that record angles
// the other way round.
int& TextEscapementSign();

// A device context of the view window in page units, its window origin at (0, client height - page
// height) of the program's page mapping, for measuring texts. The view installs the source when it is
// made; without one a fixed-pitch recording context at 96 pixels an inch stands in (headless runs).
std::unique_ptr<pellora::DeviceContext> ViewMeasuringContext();
void InstallViewMeasuringContext(std::function<std::unique_ptr<pellora::DeviceContext>()> source);
