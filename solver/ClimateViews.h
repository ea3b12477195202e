#pragma once
// The climate model of the solver's store: the climate nodes, days and device records seen by the climate
// surface and the thermosyphon and convective boundaries. Installed and removed with the store's other
// views.

void InstallClimateViews();
void RemoveClimateViews();
