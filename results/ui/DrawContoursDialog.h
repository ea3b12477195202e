#pragma once
// The Draw Contours dialog: the modeless dialog of the Draw Contours tool. It chooses the contoured
// quantity, the contour levels (start, increment, number) and the shading (method, colours per
// interval, start and end colour). Apply recomputes while it stays open, OK commits and closes, Cancel
// puts back the settings it found (recomputing when Apply was used).
