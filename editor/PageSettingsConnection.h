#pragma once
// The page settings and the definition program's model: the model takes its units from the
// engineering scale and gives them back when a data file has been read; a new model resets the page;
// the model's coincidence tolerances follow the page mapping; a changed custom string marks the model
// changed; project labels show the model's identification.

// Installs the model's hooks and the page's observers. Called once at start-up (and by tests).
void ConnectPageSettingsToModel();

// The page layout of the model from its numbered nodes and its unit weight of water, for a model
// without a readable page file (see ApplyDefaultPageLayout in drawing/PageLayout.h). Returns 1; 0 when
// the model has no nodes; -1 when the page mapping cannot be computed.
int ApplyDefaultPageLayout();
