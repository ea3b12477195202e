/*
 * Turns the three answers of the save question into a go-ahead for the caller, and reaches the
 * settings writer through a function kept in the application object. The writer runs only on Yes;
 * No lets the caller go on without it.
 */
#include "results/ui/ContourSave.h"

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "platform/core/Assert.h"
#include "platform/qt/WindowIds.h"
#include "results/ContourAppState.h"
#include "results/ContourTitle.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourView.h"

int ContourAskSaveChanges() {
    const std::string& path = ContourApp().currentFileName;
    const std::string name =
        path.empty() ? LoadProgramString(kUntitledText) : path.substr(FileNamePosition(path));
    const std::string text = LoadProgramString(kSaveChangesQuestion) + name;
    const int answer = ShowCaptionedMessage(pellora::WindowId(TheContourView()),
                                            pellora::MB_YESNOCANCEL | pellora::MB_ICONQUESTION,
                                            LoadProgramString(kContourCaptionText).c_str(), text.c_str());
    // Any answer other than Yes or No becomes 0, the cancel value, so SaveIfModified tells its
    // caller to stop.
    return answer == pellora::IDYES ? 2 : answer == pellora::IDNO ? 1 : 0;
}

int SaveIfModified() {
    const int answer = ContourAskSaveChanges();
    if (answer == 0) return 0;
    if (answer == 2) return SaveContourFile() ? 1 : 0;
    return 1;
}

void InstallContourFileSaver(ContourFileSaver saver) {
    TheContourApplication().saver = std::move(saver);
}

// Where execution goes on past the assertion, a missing saver gives 0, which SaveIfModified passes
// on like a failed save.
int SaveContourFile() {
    const ContourFileSaver& saver = TheContourApplication().saver;
    PELLORA_ASSERT(saver, "the file saver is not installed");
    return saver ? saver() : 0;
}
