#pragma once
// Opens the solver's window beside the stress partner's window (PartnerPlacement.h), pushing the
// partner aside when its side lacks the room. Only where the window system lets one program see and
// move another's window (X11); elsewhere the window opens where the system puts it.

class QWidget;

// `partner` is the partner's link endpoint from the command line (0: none). True when it was placed.
bool PlaceBesidePartnerWindow(QWidget* mainWindow, long long partner);
