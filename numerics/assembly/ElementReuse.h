#pragma once
// The coupled matrices and loads of the elements whose state has not moved since the last assembly. An
// element whose nodes hold the same heads (now and at the step's start), temperatures, boundary values
// and statuses to the last bit, in an iteration with the same increment and weighting, gives the same
// matrix and loads, and its points record the same state again; the transient assembly takes such an
// element from here instead of evaluating its points, from one iteration to the next and from one step
// to the next. Ahead of a wetting front, in soil the water has not reached and with its temperatures
// held, many elements are so once the first steps are over. An element is kept with its terms under
// both linearisations of K, since the iterations turn Newton's step off and on again while the changes
// grow and shrink; it takes the other's in turn when it is next taken.
//
// Only an element whose terms follow from those inputs alone is kept: every point takes K from its nodes
// (so no change limit holds it, no restart file gave it and it is not on an infiltrating surface) and
// holds no ice. A run that freezes keeps none, since its phase-change search marks points between
// iterations.

#include <cstddef>
#include <memory>
#include <vector>

#include "numerics/equations/EquationNumbering.h"
#include "numerics/properties/SoilModel.h"

class CSparseSystem;

// What one iteration's element terms share besides their nodes: a change to the increment or the weighting
// makes every element new; one to the linearisation switches every kept element to its other terms.
struct ReuseIteration {
    double increment = 0.0;
    double weighting = 0.0;
    bool newton = false;
};

// One element's contribution: the coupled matrix C (rows and columns 0-7 the pressures of the slots,
// 8-15 their temperatures) and the loads it adds to its slots' water rows (the storage, explicit and
// gravity terms, then Newton's) and heat rows, each added only where that row is free. A time-stepping
// element also gives the only terms that change when K is linearised the other way (Newton's step on or
// off): the pressure block of C and Newton's loads, so that a kept element serves either way.
struct ElementContribution {
    double C[16][16];
    double waterLoad[8];
    double newtonLoad[8];
    double heatLoad[8];
    double otherPressureBlock[8][8];
    double otherNewtonLoad[8];
};

class CElementReuse {
public:
    // Starts an iteration's assembly: notes which nodes changed since the last one and forgets every
    // element when the shared terms changed or the last assembly did not finish. false after a node
    // could not be read (nothing is reused then).
    bool Begin(const CSoilModel& soil, const CEquationModel& equations, const ReuseIteration& iteration);
    // Whether element `e`, whose slots hold `node` (index from 0, -1 for an empty slot), is kept and none
    // of its nodes changed.
    bool Holds(long e, const int (&node)[8]) const;
    // Element e's kept entry as it is stored: `slots` used slots in slot order, the rows of C that belong
    // to them (the water rows, then the heat rows when it has a free heat row) over their 2 x slots
    // columns (pressures, then temperatures), row by row, and apart from them, for each used slot its
    // water load, Newton's load and, with heat rows, its heat load. The rows left out are prescribed heat
    // rows, whose values take their place. After the rows the store keeps the pressure block and Newton's
    // loads of the other linearisation, which Take swaps in when the linearisation changed since the
    // element was last kept or taken.
    struct Kept {
        const double* matrix;
        const double* loads;
        int slots;
        bool heatRows;
    };
    Kept Take(long e, const int (&node)[8]);
    // Where in A's rows element e's kept rows add (CSparseSystem::FindBlockOffsets for its `rows` x `cols`
    // block over `list`), found at its first use under the system's pattern; null where they cannot be
    // had. The element's equations are those of its nodes, which stay numbered alike while the pattern
    // does.
    const unsigned char* Offsets(long e, const CSparseSystem& system, const int* list, int rows, int cols);
    // Keeps element e's contribution when `reusable`, else forgets it; `heatRows`: one of its heat
    // equations is free. The assembly passes `reusable` only when every used slot's node has equations,
    // so that a kept entry's rows are those of the element's equation list.
    void Keep(long e, const int (&node)[8], const ElementContribution& in, bool heatRows, bool reusable);
    // The nodes whose rows of A an assembly must zero and add again, when A still holds the sums of the
    // last assembly, which ended with `matrixStamp` (CSparseSystem::MatrixStamp): those of every element
    // not taken from here. Null when A cannot be renewed in part: it changed since, the last assembly
    // did not finish, Begin switched the linearisation (every kept element's rows changed), or there is
    // no memory for the lists. Called after Begin.
    const std::vector<char>* NodesToRenew(const CSoilModel& soil, unsigned long long matrixStamp);
    // Called after NodesToRenew with each node's boundary term in `water` and `heat` (its loads before any
    // element adds to them), `nodes` of each. Where A is renewed in part, the loads are too: the nodes
    // whose loads must be summed again are those to renew and those whose boundary term changed; every
    // other node takes the sum the last assembly left it, which came of the same terms added in the same
    // order, and gives the marked list. Null otherwise: every node's loads are summed.
    const std::vector<char>* NodesToSum(double* water, double* heat, int nodes);
    // With a list from NodesToSum: the first element from `from` on that adds to a row to renew or to a
    // load to sum again (the element count if none does); the assembly passes the ones before it by, and
    // they are counted as taken. Without such a list, `from`.
    long NextToVisit(long from);
    // The assembly went through every element and left A with `matrixStamp` and the nodes' loads in
    // `water` and `heat` (null: none are kept, and the next assembly sums every load).
    void End(unsigned long long matrixStamp, const double* water, const double* heat, int nodes);
    // How many elements were taken from here so far.
    long Taken() const { return taken_; }

private:
    struct NodeInputs {
        SoilNode node;
        EquationStatus water;
        EquationStatus heat;
    };
    bool Size(const CSoilModel& soil, const CEquationModel& equations);
    void ForgetAll();
    // The elements of each node, from elementNodes_.
    void ListNodeElements(long elements, std::size_t nodes);

    std::vector<NodeInputs> nodes_;
    std::vector<char> nodeChanged_;
    std::vector<std::size_t> offset_;  // of each element's entry, offset_[e + 1] - offset_[e] its size
    std::vector<std::size_t> loadOffset_;  // of each element's loads
    std::unique_ptr<double[]> values_;
    std::unique_ptr<double[]> loads_;
    std::vector<char> kept_;
    std::vector<char> keptNewton_;           // the linearisation each kept element's rows hold
    std::vector<std::size_t> offsetsStart_;  // of each element's offsets in A's rows
    std::unique_ptr<unsigned char[]> offsets_;
    std::vector<char> offsetsFound_;       // 0 not looked for, 1 found, 2 not to be had
    unsigned long long offsetsStamp_ = 0;  // the pattern they were found under
    std::vector<int> elementNodes_;  // eight slots per active element, index from 0 or -1; read once
    std::vector<int> nodeElementStarts_;  // and the other way: node n's elements are
    std::vector<int> nodeElements_;       // nodeElements_[nodeElementStarts_[n] .. nodeElementStarts_[n + 1])
    std::vector<int> changedNodes_;       // the nodes Begin found changed
    std::vector<char> visit_;             // the elements NextToVisit stops at
    std::vector<char> renew_;
    bool renewGiven_ = false;       // NodesToRenew gave renew_ in this assembly
    std::vector<double> boundary_;  // each node's water and heat boundary terms in the last assembly
    std::vector<double> sums_;      // and its loads at the end of the last finished one
    std::vector<char> sum_;         // the nodes whose loads this assembly sums again
    bool sumGiven_ = false;
    ReuseIteration last_{};
    unsigned long long endStamp_ = 0;
    bool endStampValid_ = false;
    bool previousFinished_ = false;
    bool finished_ = false;
    bool usable_ = false;
    bool switched_ = false;  // the linearisation changed since the last assembly
    long taken_ = 0;
};

// The store of the transient assemblies on this thread, or null when none is installed.
CElementReuse* CurrentElementReuse();

// Installs a store for the transient assemblies on this thread while it lives, when `on`. The run
// that installs it must change nothing an element reads but through the inputs compared above.
class ReuseUnchangedElements {
public:
    explicit ReuseUnchangedElements(bool on);
    ~ReuseUnchangedElements();
    ReuseUnchangedElements(const ReuseUnchangedElements&) = delete;
    ReuseUnchangedElements& operator=(const ReuseUnchangedElements&) = delete;
    long Taken() const { return store_.Taken(); }

private:
    CElementReuse store_;
    CElementReuse* previous_ = nullptr;
    bool on_ = false;
};
