/*
 * Rewrites a '|' separated list of names and patterns as a Qt filter list.
 */
#include "framework/ui/FileFilter.h"

#include <QStringList>

#include "framework/StringTable.h"

QString QtFileFilter(int stringId) {
    const QStringList parts =
        QString::fromStdString(LoadProgramString(stringId)).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    // Parts are taken in pairs, so a last name without patterns is dropped.
    for (int k = 0; k + 1 < parts.size(); k += 2)
        filters << parts[k] + " (" + QString(parts[k + 1]).replace(';', ' ') + ")";
    return filters.join(";;");
}
