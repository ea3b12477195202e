/*
 * Couples the solver to a transport partner through three shared memory blocks (message, Gauss
 * point records and node records) and two events by which the two sides take turns. The handle and
 * block sizes sit in one static state, and the blocks must be created before any exchange. Results
 * go out through FillTransportBlocks, ExchangeWithTransportPartner hands over the turn and waits,
 * and the concentrations are then read back from the node records. The message block's words carry
 * the block sizes and the run flag, and a failed wait or a zero run flag ends the computation. The
 * time steps and iteration limit of a coupled run come from the partner's own data file.
 */
#include "solver/TransportLink.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/ProjectFiles.h"
#include "framework/TextBuffers.h"
#include "framework/TextScan.h"
#include "numerics/points/GaussPointTables.h"
#include "solver/CouplingMessages.h"
#include "solver/RunState.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"
#include "solver/TransportWire.h"

using namespace pellora::channel;

namespace {

// A transport step of a large model can keep the partner busy for a long time; beyond this the partner
// is taken to have stopped answering.
constexpr int kDefaultAnswerLimitMs = 30 * 60 * 1000;

struct TransportLinkState {
    // Outlives the blocks: closing them leaves it in place, so they can be created again under the
    // same names.
    unsigned long long handle = 0;
    std::unique_ptr<SharedBlock> message, gauss, node;
    std::unique_ptr<SharedEvent> partnerTurn, solverTurn;
    // Sizes asked for at creation. They bound each later read and write of the records, even if
    // the model's counts change afterwards.
    std::size_t gaussBytes = 0, nodeBytes = 0;
};

TransportLinkState& Link() {
    static TransportLinkState state;
    return state;
}

// Atomic, so the limit can be changed from another thread while a run reads it.
std::atomic<int> g_answerLimit{kDefaultAnswerLimitMs};

// A block of `size` bytes named `name`, or null after its message.
std::unique_ptr<SharedBlock> CreateSharedBlock(const std::string& name, std::size_t size) {
    ChannelError error = ChannelError::None;
    auto block = CurrentSpace().CreateBlock(name, size, error);
    if (block) return block;
    ShowStringMessage(SolverMessageOwner(), error == ChannelError::AlreadyExists ? kFileMappingExistsMessage
                                            : error == ChannelError::CannotMap
                                                ? kCannotMapViewMessage
                                                : kCannotCreateFileMappingMessage);
    return nullptr;
}

// Elements with a zero or negative point count add nothing, which agrees with FillTransportBlocks,
// whose inner loop does not run for them.
std::size_t CountGaussPoints() {
    const SolverModelStore& store = SolverStore();
    std::size_t total = 0;
    for (std::size_t e = 0; e < store.elements.Count(); ++e)
        if (store.elements[e].pointCount > 0) total += static_cast<std::size_t>(store.elements[e].pointCount);
    return total;
}

// The size a word of the message block must still give, and the block it names.
bool BlockSizesHold() {
    TransportLinkState& link = Link();
    struct Expected {
        int word;
        const SharedBlock* block;
        std::size_t bytes;
        const char* stem;
    } expected[] = {{kGaussBytesWord, link.gauss.get(), link.gaussBytes, "GaussData"},
                    {kNodeBytesWord, link.node.get(), link.nodeBytes, "NodeData"}};
    for (const Expected& e : expected) {
        const long given = TransportWord(e.word);
        // A negative word turns into a huge unsigned number and so fails the comparison. The block
        // itself may be larger than asked for, but not smaller.
        if (e.block != nullptr && static_cast<std::size_t>(given) == e.bytes && e.block->Size() >= e.bytes)
            continue;
        char name[64];
        // Handle 255, for example, gives GaussData0xff.
        std::snprintf(name, sizeof name, "%s0x%llx", e.stem, link.handle);
        ShowFormattedMessage(SolverMessageOwner(), kTransportBlockSizeMessage, name, given,
                             static_cast<long>(e.bytes));
        return false;
    }
    return true;
}

}  // namespace

// The model must be loaded first, since the block sizes come from its elements and nodes. On
// failure the blocks made so far stay in the link until CloseTransportSharedMemory releases them.
int CreateTransportSharedMemory(unsigned long long handle) {
    TransportLinkState& link = Link();
    link.handle = handle;
    const TransportNames names = FormatTransportNames(handle);
    // The message block comes first because SetTransportWord does nothing without it, and the two
    // size words below would be lost.
    link.message = CreateSharedBlock(names.message, kTransportMessageBytes);
    if (!link.message) return 0;
    link.gaussBytes = kTransportRecordBytes * CountGaussPoints();
    link.nodeBytes = kTransportRecordBytes * SolverStore().nodes.Count();
    SetTransportWord(kGaussBytesWord, static_cast<std::int32_t>(link.gaussBytes));
    link.gauss = CreateSharedBlock(names.gauss, link.gaussBytes);
    if (!link.gauss) return 0;
    SetTransportWord(kNodeBytesWord, static_cast<std::int32_t>(link.nodeBytes));
    link.node = CreateSharedBlock(names.node, link.nodeBytes);
    if (!link.node) return 0;
    ChannelError error = ChannelError::None;
    link.partnerTurn = CurrentSpace().CreateEvent(names.partnerTurn, error);
    // The second event is tried only if the first was made, so one message covers a failure of
    // either.
    if (link.partnerTurn) link.solverTurn = CurrentSpace().CreateEvent(names.solverTurn, error);
    if (link.partnerTurn && link.solverTurn) return 1;
    ShowStringMessage(SolverMessageOwner(), kCannotCreateEventMessage);
    return 0;
}

void SetTransportWindowNumber(unsigned long long handle) {
    Link().handle = handle;
}

// Closing first releases the old blocks and events before the same names are asked for again; the
// handle survives the close.
int RecreateTransportSharedMemory() {
    CloseTransportSharedMemory();
    return CreateTransportSharedMemory(Link().handle);
}

void CloseTransportSharedMemory() {
    TransportLinkState& link = Link();
    link.message.reset();
    link.gauss.reset();
    link.node.reset();
    link.partnerTurn.reset();
    link.solverTurn.reset();
}

bool TransportSharedMemoryExists() {
    return Link().message != nullptr;
}

// If stripping the extension leaves nothing, the suffix is added to the whole name instead.
std::string TransportDataFilePath(const std::string& dataFile) {
    const std::string base = GetPathWithoutExtension(dataFile);
    return (base.empty() ? dataFile : base) + ".zkr";
}

namespace {

// Replaces the time-step table by `n` zero records. 1, or 0 after its message.
int ResizeTimeStepTable(std::size_t n) {
    SolverModelStore& store = SolverStore();
    store.timeSteps.Free();
    store.timeSteps.SetCount(0);
    if (!AllocateSolverTable(store.timeSteps, n)) return 0;
    store.time.stepCount = static_cast<int>(n);
    return 1;
}

// Reads what the coupled run takes from an open partner file; the offending line goes to `bad`.
// 1 read, 0 bad line, -1 failure with its own message.
int ScanTransportFile(int file, std::string& bad) {
    SolverModelStore& store = SolverStore();
    std::string line;
    bool failed = false;
    // Keeps the first offending line only. Scanning goes on after it, so the store may already
    // hold values from good lines when the result is 0.
    auto fail = [&](const std::string& at) {
        if (!failed) bad = at;
        failed = true;
    };
    int got;
    while ((got = ReadLine(file, line)) == 1) {
        TrimLeft(line);
        if (line.compare(0, 4, "CTIM") == 0) {
            int count = 0;
            if (ScanText(line.c_str(), "%*s %d", &count) != 1 || count < 1) {
                fail(line);
                continue;
            }
            if (!ResizeTimeStepTable(static_cast<std::size_t>(count))) return -1;
            for (int i = 0; i < count; ++i) {
                std::string row;
                SolverTimeStep& step = store.timeSteps[static_cast<std::size_t>(i)];
                int save = 1;
                if (ReadLine(file, row) != 1) {
                    fail(row);
                    break;
                }
                // The skipped step number is not counted, so a row "4 0.5 2.0" gives two fields:
                // increment 0.5 and elapsed time 2.0.
                const int fields =
                    ScanText(row.c_str(), "%*d %lf %lf %d", &step.increment, &step.elapsedTime, &save);
                // A row without its increment and elapsed time would run the step with nothing.
                if (fields < 2 || !std::isfinite(step.increment) || !std::isfinite(step.elapsedTime) ||
                    step.increment <= 0.0) {
                    // The scan may have filled some fields before the row was rejected, so the
                    // record is cleared again.
                    step = SolverTimeStep{};
                    fail(row);
                    continue;
                }
                // A row without a save flag counts as a saved step.
                step.save = fields >= 3 ? save : 1;
            }
        }
        if (line.compare(0, 8, "CONVERGE") == 0) {
            std::string row;
            int limit = 0;
            // The limit stands on the line after the keyword. The second number is skipped and not
            // counted, so one converted field is enough.
            if (ReadLine(file, row) != 1 || ScanText(row.c_str(), "%d %*f", &limit) < 1 || limit < 1) {
                fail(row);
                continue;
            }
            store.convergence.maximumIterations = limit;
        }
    }
    if (got < 0) fail(line);
    return failed ? 0 : 1;
}

}  // namespace

int ReadTransportDataFile() {
    const std::string path = TransportDataFilePath(SolverStore().currentDataFile);
    const int file = OpenProjectFile(path, nullptr, OF_READ);
    if (file < 0) {
        ShowStringMessage(SolverMessageOwner(), kCannotOpenTransportFileMessage);
        return 0;
    }
    std::string bad;
    const int read = ScanTransportFile(file, bad);
    ReadLine(file, "clearbuf");
    close(file);
    // A result of -1 has already shown its own message, so only a bad line is reported here.
    if (read == 0) ShowStringMessageWithText(SolverMessageOwner(), kCannotReadDataFileMessage, bad.c_str());
    return read == 1 ? 1 : 0;
}

int TransportAnswerLimit() {
    return g_answerLimit.load();
}

// Returns the previous limit, so a caller can put it back later.
int SetTransportAnswerLimit(int milliseconds) {
    return g_answerLimit.exchange(milliseconds);
}

// Returns 1 only if the partner answered and both block sizes still hold. Once a wait has begun,
// each other outcome shows a message and stops the computation; without the event it returns 0 at
// once, silently.
int WaitForTransportPartner() {
    TransportLinkState& link = Link();
    if (!link.solverTurn) return 0;
    // Read once, so the message reports the limit this wait used even if it is changed meanwhile.
    const int limit = TransportAnswerLimit();
    const WaitResult result = link.solverTurn->Wait(limit, [] { return IsComputing(); });
    if (result == WaitResult::Signalled) {
        // A failed size check leaves the chain and reaches SetComputing(false) below, like a
        // timeout.
        if (BlockSizesHold()) return 1;
    } else if (result == WaitResult::TimedOut) {
        ShowFormattedMessage(SolverMessageOwner(), kPartnerTimedOutMessage, limit / 1000);
    } else {
        ShowStringMessage(SolverMessageOwner(), kPartnerWaitEndedMessage);
    }
    SetComputing(false);
    return 0;
}

int GiveTransportPartnerTurn() {
    TransportLinkState& link = Link();
    if (link.partnerTurn && link.partnerTurn->Set()) return 1;
    ShowStringMessage(SolverMessageOwner(), kCannotSetEventMessage);
    return 0;
}

// The turn is given before the wait, because the partner answers only after its own event is set.
int ExchangeWithTransportPartner() {
    if (!GiveTransportPartnerTurn() || !WaitForTransportPartner()) return 0;
    // Zero in the run word is the partner's request to stop: the run ends without a message. A
    // missing message block also reads as zero.
    if (TransportWord(kRunWord) != 0) return 1;
    SetComputing(false);
    return 0;
}

// Clears the run word before waking the partner, so that it finds the zero when it wakes. It does
// not wait for an answer.
void SignalTransportStep() {
    TransportLinkState& link = Link();
    if (!link.message) return;
    SetTransportWord(kRunWord, 0);
    if (link.partnerTurn) link.partnerTurn->Set();
}

// Eight words of four bytes each; word 3 starts at byte 12. An index outside 0 to 7 gives 0, the
// same as a stored zero.
std::int32_t TransportWord(int word) {
    TransportLinkState& link = Link();
    if (!link.message || word < 0 || word >= 8) return 0;
    return ReadWireInt(link.message->Data() + 4 * word);
}

void SetTransportWord(int word, std::int32_t value) {
    TransportLinkState& link = Link();
    if (!link.message || word < 0 || word >= 8) return;
    WriteWireInt(link.message->Data() + 4 * word, value);
}

// Numbers the records by element and then by point, both from 1, in the order FillTransportBlocks
// reads them. With 3 points in the first element, index 3 is element 2, point 1.
void ResetGaussVelocities() {
    SolverModelStore& store = SolverStore();
    std::size_t k = 0;
    for (std::size_t e = 0; e < store.elements.Count(); ++e)
        for (int p = 0; p < store.elements[e].pointCount && k < store.velocities.Count(); ++p, ++k) {
            GaussVelocity& v = store.velocities[k];
            v.element = static_cast<std::int32_t>(e + 1);
            v.point = p + 1;
            for (double& value : v.values) value = 0.0;
        }
}

void FillTransportBlocks() {
    TransportLinkState& link = Link();
    SolverModelStore& store = SolverStore();
    if (!link.gauss || !link.node) return;
    const GaussPointTables& tables = store.gaussTables;
    std::size_t k = 0;
    for (std::size_t e = 0; e < store.elements.Count(); ++e) {
        const int count = store.elements[e].pointCount;
        for (int p = 0; p < count; ++p, ++k) {
            // Checks that the whole record fits: the block keeps its size from creation, while the
            // point counts are read afresh here.
            if ((k + 1) * kTransportRecordBytes > link.gaussBytes) return;
            unsigned char* r = link.gauss->Data() + k * kTransportRecordBytes;
            WriteWireInt(r + kGaussElementOffset, static_cast<std::int32_t>(e + 1));
            WriteWireInt(r + kGaussPointOffset, p + 1);
            // A point without a stored velocity is sent as zero, so the partner doesn't read a
            // value left from an earlier exchange.
            const GaussVelocity* v = k < store.velocities.Count() ? &store.velocities[k] : nullptr;
            WriteWireDouble(r + kGaussVelocityXOffset, v ? v->values[0] : 0.0);
            WriteWireDouble(r + kGaussVelocityYOffset, v ? v->values[1] : 0.0);
            double theta = 0.0;
            if (e < tables.waterOffsets.Count()) {
                // The element's offset and point count locate the water content in the shared
                // table. A negative or too large entry leaves it at zero.
                const long entry = GaussEntry(tables.waterOffsets[e], count, WaterBlock::WaterContent, p);
                if (entry >= 0 && static_cast<std::size_t>(entry) < tables.water.Count())
                    theta = tables.water[static_cast<std::size_t>(entry)];
            }
            WriteWireDouble(r + kGaussWaterContentOffset, theta);
        }
    }
    const std::size_t nodes = store.nodes.Count();
    for (std::size_t i = 0; i < nodes && (i + 1) * kTransportRecordBytes <= link.nodeBytes; ++i) {
        unsigned char* r = link.node->Data() + i * kTransportRecordBytes;
        WriteWireInt(r + kNodeNumberOffset, static_cast<std::int32_t>(i + 1));
        WriteWireDouble(r + kNodeFluxOffset, i < store.nodalFlux.Count() ? store.nodalFlux[i] : 0.0);
        WriteWireDouble(r + kNodeHeadOffset, i < store.waterStates.Count() ? store.waterStates[i].head : 0.0);
    }
}

// Fills `relative` with concentrations divided by the reference density. On a value that is not
// finite it returns 0, with the entries before that node already overwritten.
int ReadTransportConcentrations(double* relative, std::size_t nodes) {
    TransportLinkState& link = Link();
    // A zero reference density is replaced by 1, which avoids dividing by zero and passes the
    // concentrations on unscaled. With a reference of 1000, a concentration of 250 becomes 0.25.
    const double reference = SolverStore().density[0] != 0.0 ? SolverStore().density[0] : 1.0;
    for (std::size_t i = 0; i < nodes; ++i) {
        // Stays zero for nodes beyond the end of the block, or when there is no node block.
        double c = 0.0;
        if (link.node && (i + 1) * kTransportRecordBytes <= link.nodeBytes)
            c = ReadWireDouble(link.node->Data() + i * kTransportRecordBytes + kNodeConcentrationOffset);
        // A NaN would spread through the loads into every head of the next solve.
        if (!std::isfinite(c)) {
            ShowFormattedMessage(SolverMessageOwner(), kConcentrationNotNumberMessage,
                                 static_cast<int>(i + 1));
            return 0;
        }
        relative[i] = c / reference;
    }
    return 1;
}
