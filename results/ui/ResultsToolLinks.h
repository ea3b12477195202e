#pragma once
// Connects the label and flow-path tools and the presentation dialogs to the results view: the
// view's click handlers of the contour-label, flux-label and flow-path tools, and the dialog
// procedures of Draw Contours, Element Regions and Draw Vectors, and the tracing of the stored flow
// paths after a problem opens. Installed after the presentation's own links.
void InstallResultsToolLinks();
