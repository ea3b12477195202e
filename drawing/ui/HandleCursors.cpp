/*
 * Translates a selection handle's resize direction into the Qt cursor shape; a value that matches
 * no case gets the plain arrow.
 */
#include "drawing/ui/HandleCursors.h"

Qt::CursorShape HandleCursorShape(HandleCursor cursor) {
    switch (cursor) {
        case HandleCursor::SizeNeSw:
            return Qt::SizeBDiagCursor;
        case HandleCursor::SizeNs:
            return Qt::SizeVerCursor;
        case HandleCursor::SizeNwSe:
            return Qt::SizeFDiagCursor;
        case HandleCursor::SizeWe:
            return Qt::SizeHorCursor;
    }
    return Qt::ArrowCursor;
}
