#pragma once
// A stand-in for the transport partner: it finds the solver's blocks and events by name, gives the
// first turn, and then at every turn it gets notes what the turn was ('B' before a step or after the
// last one, 'I' after an iteration it asked for), writes its concentrations and asks for the
// iterations of its script. Every wait has a short time limit, so a test never hangs on it. Used on a
// thread of the test (in-process space) and by the fake_transport_partner program (system space).

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/SharedChannel.h"
#include "solver/TransportWire.h"

namespace pellora::test {

struct TransportPartnerScript {
    unsigned long long handle = 0;
    int steps = 1;
    std::vector<int> iterations;  // per step (from step 1); missing steps ask for none
    double concentration = 0.0;   // written into every node record at every turn
    int stopAtTurn = 0;           // at this turn (from 1) leave the run word at 0; 0 never
    int silentAfterTurn = 0;      // after this many turns stop answering; 0 never
    int wrongSizeAtTurn = 0;      // at this turn spoil the point block's size word; 0 never
    int waitMs = 5000;            // the longest it waits for anything
};

struct TransportPartnerRecord {
    std::string order;      // 'B' and 'I' per turn received
    bool found = false;     // the blocks and events were found
    bool timedOut = false;  // a wait for the solver ran out
    std::int32_t gaussBytes = 0, nodeBytes = 0;
    std::vector<double> velocityY;  // liquid velocity y of every point at the last turn
    std::vector<double> nodeFlux;   // nodal water flux of every node at the last turn
    std::vector<double> nodeHead;
};

class FakeTransportPartner {
public:
    FakeTransportPartner(pellora::channel::SharedSpace& space, TransportPartnerScript script)
        : space_(space), script_(std::move(script)) {}

    // The whole conversation; returns what it saw.
    TransportPartnerRecord Run() {
        using namespace pellora::channel;
        TransportPartnerRecord record;
        const TransportNames names = FormatTransportNames(script_.handle);
        std::unique_ptr<SharedBlock> message, gauss, node;
        std::unique_ptr<SharedEvent> partnerTurn, solverTurn;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(script_.waitMs);
        ChannelError error = ChannelError::None;
        while (std::chrono::steady_clock::now() < until) {
            message = space_.OpenBlock(names.message, error);
            gauss = space_.OpenBlock(names.gauss, error);
            node = space_.OpenBlock(names.node, error);
            partnerTurn = space_.OpenEvent(names.partnerTurn, error);
            solverTurn = space_.OpenEvent(names.solverTurn, error);
            if (message && gauss && node && partnerTurn && solverTurn) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!(message && gauss && node && partnerTurn && solverTurn)) return record;
        record.found = true;
        unsigned char* words = message->Data();
        record.gaussBytes = ReadWireInt(words + 4 * kGaussBytesWord);
        record.nodeBytes = ReadWireInt(words + 4 * kNodeBytesWord);

        WriteWireInt(words + 4 * kRunWord, 1);
        WriteConcentrations(*node);
        solverTurn->Set();

        int step = 0, done = 0, turn = 0;
        bool askedIteration = false;
        for (;;) {
            if (partnerTurn->Wait(script_.waitMs) != WaitResult::Signalled) {
                record.timedOut = true;
                return record;
            }
            ++turn;
            if (ReadWireInt(words + 4 * kRunWord) == 0) return record;  // the solver ended the run
            if (askedIteration) {
                record.order += 'I';
                ++done;
            } else {
                record.order += 'B';
                ++step;
                done = 0;
            }
            Observe(*gauss, *node, record);
            if (step > script_.steps) return record;  // the turn after the last step
            if (script_.silentAfterTurn > 0 && turn >= script_.silentAfterTurn) return record;
            const int wanted =
                step - 1 < static_cast<int>(script_.iterations.size()) ? script_.iterations[step - 1] : 0;
            askedIteration = done < wanted;
            WriteWireInt(words + 4 * kIterateWord, askedIteration ? 1 : 0);
            if (turn == script_.stopAtTurn) WriteWireInt(words + 4 * kRunWord, 0);
            if (turn == script_.wrongSizeAtTurn)
                WriteWireInt(words + 4 * kGaussBytesWord, record.gaussBytes + 32);
            WriteConcentrations(*node);
            solverTurn->Set();
            if (turn == script_.stopAtTurn) return record;
        }
    }

private:
    void WriteConcentrations(pellora::channel::SharedBlock& node) const {
        for (std::size_t at = 0; at + kTransportRecordBytes <= node.Size(); at += kTransportRecordBytes)
            WriteWireDouble(node.Data() + at + kNodeConcentrationOffset, script_.concentration);
    }
    static void Observe(pellora::channel::SharedBlock& gauss, pellora::channel::SharedBlock& node,
                        TransportPartnerRecord& record) {
        record.velocityY.clear();
        record.nodeFlux.clear();
        record.nodeHead.clear();
        for (std::size_t at = 0; at + kTransportRecordBytes <= gauss.Size(); at += kTransportRecordBytes)
            record.velocityY.push_back(ReadWireDouble(gauss.Data() + at + kGaussVelocityYOffset));
        for (std::size_t at = 0; at + kTransportRecordBytes <= node.Size(); at += kTransportRecordBytes) {
            record.nodeFlux.push_back(ReadWireDouble(node.Data() + at + kNodeFluxOffset));
            record.nodeHead.push_back(ReadWireDouble(node.Data() + at + kNodeHeadOffset));
        }
    }

    pellora::channel::SharedSpace& space_;
    TransportPartnerScript script_;
};

}  // namespace pellora::test
