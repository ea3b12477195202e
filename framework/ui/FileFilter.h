#pragma once
// File-dialog filters of the string table ("Name (*.a)|*.a|...") as Qt's file dialogs take them.

#include <QString>

// The filter string `stringId` as a Qt filter list ("Name (*.a *.b);;...").
QString QtFileFilter(int stringId);
