// A second process for the save tests: opens a model and saves it to a target over and over, so that
// a test can kill it at any moment of a save. The two variants differ in both files.
//   SaveLoop <model> <target> once <A|B>   saves the model once, with title A or B, and ends
//   SaveLoop <model> <target> loop         saves it with the titles A and B in turn until killed

#include <cstdio>
#include <cstring>
#include <string>

#include "drawing/PageSettings.h"
#include "editor/ModelFiles.h"
#include "editor/PageSettingsConnection.h"
#include "mesh/EdgeTableConnection.h"
#include "model/ModelFileInput.h"
#include "model/ModelStore.h"
#include "model/ModelWiring.h"
#include "platform/core/MessageSink.h"
#include "resources/StringResources.h"

namespace {

// The variant shows in both files: the title in the data file, the grid spacing in the page file.
void SetTitle(const char* which) {
    std::snprintf(Model().analysis.title, sizeof Model().analysis.title, "Variant %s", which);
    ThePageSettings().grid.spacingX = which[0] == 'B' ? 2.5f : 1.5f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    InstallDefineStrings();
    ConnectModelToProjectFiles();
    ConnectEdgeTableToModel();
    ConnectPageSettingsToModel();
    if (NewModel(0, 0) != 1) return 3;
    Model().dataFilePath = argv[1];
    if (OpenModelFile(kImportDataFile) != 1) return 4;
    Model().dataFilePath = argv[2];
    if (std::strcmp(argv[3], "once") == 0) {
        SetTitle(argc > 4 ? argv[4] : "A");
        const int written = WriteModelFiles();
        FreeModel();
        return written == 1 ? 0 : 5;
    }
    for (unsigned round = 0;; ++round) {
        SetTitle(round % 2 ? "B" : "A");
        if (WriteModelFiles() != 1) return 6;
    }
}
