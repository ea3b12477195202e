#pragma once
// The window cursors of the selection frame's handles (drawing/SelectionFrame.h).

#include <Qt>

#include "drawing/SelectionFrame.h"

Qt::CursorShape HandleCursorShape(HandleCursor cursor);
