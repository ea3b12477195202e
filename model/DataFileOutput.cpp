/*
 * Saves the model by handing its line writer to the whole-file project writer.
 */
#include "model/DataFileOutput.h"

#include "model/ModelDataFile.h"
#include "model/WholeProjectFile.h"

int SaveModelDataFile(const std::string& path) {
    return WriteWholeProjectFile(path, WriteModelDataFile);
}
