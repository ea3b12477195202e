/*
 * Connects the solver to its stress partner through a posted message, a named mutex and named
 * shared blocks, and reads time steps and an iteration limit from the partner's data file. The
 * partner's window number comes first, since the block and mutex names are built from it.
 * OpenStressCoupling then drops an earlier coupling, opens the mutex, maps the KEY block and scans
 * the file, stopping at the first failure. The mutex and open blocks live in one process-wide
 * state, which ReleaseStressCoupling and ClosePartnerBlocks empty between them.
 */
#include "solver/StressLink.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "framework/TextBuffers.h"
#include "framework/TextScan.h"
#include "platform/core/LinkTransport.h"
#include "platform/core/SharedChannel.h"
#include "solver/CouplingMessages.h"
#include "solver/MaterialFunctions.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

using namespace pellora::channel;

namespace {

constexpr int kStressLinkMessageText = 800;  // "ZELMAR_FLUX coupling"
constexpr int kCannotFindPartnerMessage = 1016;

// Owns the mutex and each mapped block; erasing or replacing an entry ends the life of the bytes
// OpenPartnerBlock returned for it.
struct StressLinkState {
    std::unique_ptr<SharedMutex> mutex;
    std::map<int, std::unique_ptr<SharedBlock>> blocks;  // by string id
};

// Built at the first call, so it does not depend on the order in which other static objects are
// set up.
StressLinkState& Link() {
    static StressLinkState state;
    return state;
}

// Atomic, so the number can be set and read from different threads without a lock.
std::atomic<long long> g_partner{0};

bool IsPartnerBlockId(int id) {
    return id == kStressDataBlockText || (id >= kStressKeyBlockText && id <= kStressKeyBlockText + 6);
}

}  // namespace

void SetStressPartnerWindow(long long window) {
    g_partner = window;
}

long long StressPartnerWindow() {
    return g_partner.load();
}

void NotifyStressPartner(int code, long long lParam) {
    const long long partner = StressPartnerWindow();
    // Reading the number once keeps the test and the post on the same partner, even if it is
    // changed meanwhile.
    if (partner == 0) return;
    const unsigned id = pellora::RegisterLinkMessage(LoadProgramString(kStressLinkMessageText));
    if (id != 0) pellora::PostLinkMessage(partner, id, code, lParam);
}

// Window 255 gives "FF" followed by the loaded string. The number takes at most 16 digits, well
// within the buffer.
std::string PartnerBlockName(long long window, int id) {
    char name[64];
    std::snprintf(name, sizeof name, "%llX%s", static_cast<unsigned long long>(window),
                  LoadProgramString(id, 3).c_str());
    return name;
}

// For a data file "dam.dat" and window 4660 the name is "dam4660". A file name whose title comes
// out empty is used whole, so the name never consists of the number alone.
std::string PartnerMutexName(const std::string& dataFile, long long window) {
    const std::string name = GetFileNamePart(dataFile);
    const std::string title = GetPathWithoutExtension(name);
    return (title.empty() ? name : title) + std::to_string(window);
}

// The returned pointer is borrowed: the block stays owned by the link state. Opening an id again
// replaces its block, so pointers from the earlier opening must no longer be used.
unsigned char* OpenPartnerBlock(int id) {
    if (!IsPartnerBlockId(id)) return nullptr;
    ChannelError error = ChannelError::None;
    auto block = CurrentSpace().OpenBlock(PartnerBlockName(StressPartnerWindow(), id), error);
    if (!block) {
        ShowStringMessage(SolverMessageOwner(), error == ChannelError::CannotMap
                                                    ? kSharingMemoryMessage
                                                    : kCannotOpenMappedFileMessage);
        return nullptr;
    }
    unsigned char* data = block->Data();
    Link().blocks[id] = std::move(block);
    return data;
}

std::size_t PartnerBlockSize(int id) {
    auto found = Link().blocks.find(id);
    return found != Link().blocks.end() && found->second ? found->second->Size() : 0;
}

// Only a mutex that cannot be opened is reported to the partner from here. When the KEY block or
// the file fails, the mutex stays in the link state until ReleaseStressCoupling is called.
int OpenStressCoupling() {
    const long long partner = StressPartnerWindow();
    if (partner == 0) {
        ShowStringMessage(SolverMessageOwner(), kCannotFindPartnerMessage);
        return 0;
    }
    // Lets go of what an earlier start left behind before the new names are opened.
    ReleaseStressCoupling();
    ChannelError error = ChannelError::None;
    Link().mutex = CurrentSpace().OpenMutex(PartnerMutexName(SolverStore().currentDataFile, partner), error);
    if (!Link().mutex) {
        ShowStringMessage(SolverMessageOwner(), kCannotCreateMutexMessage);
        NotifyStressPartner(kStressRunEndedCode, 0);
        return 0;
    }
    if (!OpenPartnerBlock(kStressKeyBlockText)) return 0;
    return ScanStressDataFile();
}

namespace {

// The partner data file, read line by line; every read that must give a line goes through Next.
class StressFileReader {
public:
    // Borrows the file handle; ScanStressDataFile opens and closes it.
    explicit StressFileReader(int file) : file_(file) {}
    // The next line (leading blanks removed); false at the end or on failure.
    bool Next(std::string& line) {
        if (ReadLine(file_, line) != 1) return false;
        TrimLeft(line);
        // Kept only for lines that were read, so after a failure at the end of the file the
        // message still shows the last real line.
        last_ = line;
        return true;
    }
    // Skips `count` lines; false when the file ends first.
    bool Skip(long count) {
        std::string line;
        for (long i = 0; i < count; ++i)
            if (!Next(line)) return false;
        return true;
    }
    const std::string& Last() const { return last_; }

private:
    int file_;
    std::string last_;
};

// Compares the start of the line only, with case: "NODE" also accepts "NODES 12". A line shorter
// than the keyword does not match.
bool Keyword(const std::string& line, const char* keyword, std::size_t length) {
    return line.compare(0, length, keyword, length) == 0;
}

// The count of a keyword line ("%*s %d"); false when it is missing or negative.
bool Count(const std::string& line, int& count) {
    // The skipped word is not counted by the scan, so a result of 1 means the number itself was
    // read.
    return ScanText(line.c_str(), "%*s %d", &count) == 1 && count >= 0;
}

// Lines "%d " until the number read reaches n.
bool SkipNumberedRecords(StressFileReader& in, int n, int linesAfter) {
    int number = 0;
    std::string line;
    // The loop follows the record numbers, not a tally of records: with n = 5, records numbered 1,
    // 2 and 5 end it after three. With n = 0 nothing is read.
    while (number < n) {
        if (!in.Next(line) || ScanText(line.c_str(), "%d", &number) != 1) return false;
        if (!in.Skip(linesAfter)) return false;
    }
    return true;
}

// Reads one section by its keyword line. 1 read (or not a section), 0 unreadable, -1 failed with a
// message of its own.
int ReadStressSection(StressFileReader& in, const std::string& line, bool& found) {
    SolverModelStore& store = SolverStore();
    int count = 0;
    if (Keyword(line, "TITLE", 5)) {
        found = true;
        return in.Skip(4) ? 1 : 0;
    }
    if (Keyword(line, "ANALYSIS", 7)) {
        found = true;
        return in.Skip(1) ? 1 : 0;
    }
    if (Keyword(line, "CONVERGE", 8)) {
        found = true;
        std::string row;
        int limit = 0;
        // The two suppressed fields do not add to the result, so a line holding just the limit is
        // accepted.
        if (!in.Next(row) || ScanText(row.c_str(), "%d %*f %*f", &limit) < 1) return 0;
        // The limit can only rise: a solver limit of 50 stays when the file says 20 and becomes 80
        // when it says 80.
        if (limit >= store.convergence.maximumIterations) store.convergence.maximumIterations = limit;
        return 1;
    }
    if (Keyword(line, "MATERIAL", 8)) {
        found = true;
        return Count(line, count) && SkipNumberedRecords(in, count, 2) ? 1 : 0;
    }
    if (Keyword(line, "BCFUNCTION", 9) || Keyword(line, "ACFUNCTION", 9) || Keyword(line, "HFUNCTION", 9) ||
        Keyword(line, "BFUNCTION", 9) || Keyword(line, "PRESSUREBCFUNCTION", 18)) {
        found = true;
        if (!Count(line, count)) return 0;
        for (int f = 0; f < count; ++f) {
            std::string row;
            int number = 0, points = 0;
            // Each function is a heading row followed by points + 1 lines; a row "3 10" skips 11.
            if (!in.Next(row) || ScanText(row.c_str(), "%d %d", &number, &points) != 2 || points < 0 ||
                !in.Skip(points + 1L))
                return 0;
        }
        return 1;
    }
    if (Keyword(line, "TIME ", 5)) {
        found = true;
        if (!Count(line, count)) return 0;
        // The table is sized before any row is read, so a later unreadable row returns 0 with the
        // old steps already replaced.
        if (!AllocateSolverTable(store.timeSteps, static_cast<std::size_t>(count))) return -1;
        store.time.stepCount = count;
        for (int i = 0; i < count; ++i) {
            std::string row;
            int number = 0, save = 1;
            SolverTimeStep& step = store.timeSteps[static_cast<std::size_t>(i)];
            if (!in.Next(row)) return 0;
            const int fields =
                ScanText(row.c_str(), "%d %lf %lf %d", &number, &step.increment, &step.elapsedTime, &save);
            if (fields < 3) return 0;
            // The fourth field is optional; a row without it marks its step as saved.
            step.save = fields == 4 ? save : 1;
        }
        return 1;
    }
    if (Keyword(line, "NODE", 4) || Keyword(line, "POLE", 4) || Keyword(line, "PRESSUREBOUNDARY", 16) ||
        Keyword(line, "STRUCTURAL", 10) || Keyword(line, "WATERTABLE", 10) || Keyword(line, "ELEMENT", 7)) {
        found = true;
        return Count(line, count) && in.Skip(count) ? 1 : 0;
    }
    if (Keyword(line, "MATLCOLOR", 9)) {
        found = true;
        return Count(line, count) && SkipNumberedRecords(in, count, 0) ? 1 : 0;
    }
    // An unrecognised line is passed over and leaves `found` alone, which lets the scan step
    // across lines between sections.
    return 1;
}

// "dam.dat" becomes "dam.BQG"; a name with nothing left before its extension gets the new
// extension added to the whole name.
std::string StressDataFilePath(const std::string& dataFile) {
    const std::string base = GetPathWithoutExtension(dataFile);
    return (base.empty() ? dataFile : base) + ".BQG";
}

}  // namespace

int ScanStressDataFile() {
    const int file = OpenProjectFile(StressDataFilePath(SolverStore().currentDataFile), nullptr, OF_READ);
    if (file < 0) {
        ShowStringMessage(SolverMessageOwner(), kCannotOpenStressDataFileMessage);
        return 0;
    }
    StressFileReader in(file);
    std::string line;
    bool found = false;
    int result = 1;
    // FILEINFO is recognised on the first line only. Any other first line is handled as a possible
    // section, so a file without that heading still loads.
    if (in.Next(line) && Keyword(line, "FILEINFO", 8)) {
        found = true;
        if (!in.Skip(1)) result = 0;
    } else if (!line.empty()) {
        result = ReadStressSection(in, line, found);
    }
    while (result == 1 && in.Next(line)) result = ReadStressSection(in, line, found);
    // A file in which no keyword was recognised counts as unreadable, even though no read failed.
    if (result == 1 && !found) result = 0;
    // A result of -1 has shown its own message already, so only 0 shows one here; both return 0 to
    // the caller.
    if (result == 0)
        ShowStringMessageWithText(SolverMessageOwner(), kStressDataFileReadMessage, in.Last().c_str());
    ReadLine(file, "clearbuf");
    close(file);
    return result == 1 ? 1 : 0;
}

int PrepareCoupledFunctions() {
    ClosePartnerBlocks();
    return PrepareMaterialFunctions();
}

void ClosePartnerBlocks() {
    auto& blocks = Link().blocks;
    // Erasing returns the following entry, so the loop never steps from an erased one. The KEY
    // block stays for ReleaseStressCoupling.
    for (auto it = blocks.begin(); it != blocks.end();)
        it = it->first == kStressKeyBlockText ? std::next(it) : blocks.erase(it);
}

void ReleaseStressCoupling() {
    StressLinkState& link = Link();
    if (link.mutex) {
        // Unlocked while the object still exists, then destroyed; the null pointer left behind
        // makes a second call skip this part.
        link.mutex->Unlock();
        link.mutex.reset();
    }
    link.blocks.erase(kStressKeyBlockText);
}

bool StressCouplingIsOpen() {
    // Either half is enough, so a start that got the mutex but not the KEY block still counts as
    // open.
    return Link().mutex != nullptr || Link().blocks.count(kStressKeyBlockText) != 0;
}
