#pragma once
// The wire format between the solver and the transport partner: the names of the three shared blocks
// and two events (the solver's main-window number in lower-case hexadecimal), and the layouts of the
// blocks. All integers are 32-bit signed and all doubles IEEE 754 binary64, little-endian, unpadded.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// Words of the 32-byte message block.
enum TransportWord : int {
    kRunWord = 0,            // partner: nonzero goes on, 0 stops the run (the solver writes 0 to stop)
    kHaltWord = 1,           // partner: halt requested
    kIterateWord = 2,        // partner: another iteration of the current step wanted
    kConvergenceWord = 3,    // solver: convergence code of the last iteration
    kReviewChangedWord = 4,  // solver: 1 once a boundary review changed a condition
    kContinuedWord = 5,      // partner: continued iterations (the solver reports and clears it)
    kGaussBytesWord = 6,     // solver: size of the GaussData block
    kNodeBytesWord = 7,      // solver: size of the NodeData block
};
inline constexpr std::size_t kTransportMessageBytes = 32;
inline constexpr std::size_t kTransportRecordBytes = 32;  // of a point and of a node

// Offsets in a point record: element, point (from 1), liquid velocity x, y, volumetric water content.
inline constexpr std::size_t kGaussElementOffset = 0;
inline constexpr std::size_t kGaussPointOffset = 4;
inline constexpr std::size_t kGaussVelocityXOffset = 8;
inline constexpr std::size_t kGaussVelocityYOffset = 16;
inline constexpr std::size_t kGaussWaterContentOffset = 24;
// Offsets in a node record: node (from 1), 4 bytes the solver leaves alone, nodal water flux, total
// head, and the partner's concentration.
inline constexpr std::size_t kNodeNumberOffset = 0;
inline constexpr std::size_t kNodeFluxOffset = 8;
inline constexpr std::size_t kNodeHeadOffset = 16;
inline constexpr std::size_t kNodeConcentrationOffset = 24;

// The object names of main window `handle`.
struct TransportNames {
    std::string message, gauss, node, partnerTurn, solverTurn;
};
inline TransportNames FormatTransportNames(unsigned long long handle) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%llx", handle);
    return {std::string("MsgData") + hex, std::string("GaussData") + hex, std::string("NodeData") + hex,
            std::string("DoZkrCalc") + hex, std::string("DoXkpCalc") + hex};
}

// Unaligned little-endian access (the hosts we build for are little-endian).
inline std::int32_t ReadWireInt(const unsigned char* at) {
    std::int32_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
inline void WriteWireInt(unsigned char* at, std::int32_t v) {
    std::memcpy(at, &v, sizeof v);
}
inline double ReadWireDouble(const unsigned char* at) {
    double v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
inline void WriteWireDouble(unsigned char* at, double v) {
    std::memcpy(at, &v, sizeof v);
}
