#pragma once
// Where the solver's window opens beside the window of the stress partner that drives a coupled run:
// on the side of the partner with more room, the partner pushed aside when that side lacks the room.
// Screen pixels throughout.

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;   // one past the last column
    int bottom = 0;  // one past the last row
    int Width() const { return right - left; }
};

struct PartnerPlacement {
    int x = 0;  // the solver's window
    int y = 0;
    bool movePartner = false;
    int partnerLeft = 0;  // the partner's new left edge when it moves (same top and size)
};

// The solver window `width` wide beside `partner` on a screen `screenWidth` wide.
PartnerPlacement PlaceBesidePartner(int screenWidth, int width, const ScreenRect& partner);
