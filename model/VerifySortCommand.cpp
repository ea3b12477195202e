/*
 * Runs sorting and then verification, either with a dialog or silently before solving. Both ways
 * first reset the shared stop flag and error count, and verification starts only after a
 * successful sort.
 */
#include "model/VerifySortCommand.h"

#include "framework/MessageBox.h"
#include "model/ModelSnapshot.h"
#include "model/ModelSort.h"
#include "model/ModelStore.h"
#include "model/ModelVerify.h"
#include "model/UndoRedo.h"
#include "model/VerifyStrings.h"

namespace {
constexpr int kStringFailedToVerify = 61289;
}  // namespace

int RunVerifySort(VerifyListener* dialog) {
    VerifyStopRequested() = 0;
    VerifyErrorCount() = 0;
    int result = 0;
    if (PostVerifyString(dialog, kStringSortingVertically)) {
        Model().analysis.sortOrder = 0;
        if (SortModel(dialog, 1) && PostVerifyString(dialog, kStringVerifyingData))
            result = VerifyModel(dialog);
    }
    // Reached after a stop or failure too, since sortOrder or the sort may already have changed
    // the model.
    SetModelModified();
    (void)TheUndoRedo().Commit(0);
    return result;
}

int SortAndVerifyForSolve() {
    static CVorn1Snapshot before;
    const bool unmodified = Model().modified == 0;
    // The snapshot must precede the sort, and only an unmodified model needs one.
    const bool taken = unmodified && before.Take();
    VerifyStopRequested() = 0;
    int verified = SortModel(nullptr, 1) ? VerifyModel(nullptr) : 0;
    if (taken && before.IsEqual()) Model().modified = 0;
    // Verification can run to its end and return 1 with errors counted, so both are tested.
    if (!verified || VerifyErrorCount() > 0) {
        ShowStringMessage(0, kStringFailedToVerify);
        return 0;
    }
    return 1;
}
