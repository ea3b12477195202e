#pragma once
// The result files of a step as a bit set, which chooses the files LoadStepResults reads.

enum ResultFileFlags : unsigned {
    kHeadFileFlag = 0x01,              // ".qh", ReadHeadFile
    kVelocityFileFlag = 0x02,          // ".qv", ReadVelocityFile
    kMaterialPropertyFileFlag = 0x04,  // ".qm", ReadMaterialPropertyFile
    kFluxFileFlag = 0x08,              // ".qf", ReadFluxFile
    kCoverFluxFileFlag = 0x10,         // ".qcf", ReadCoverFluxFile
    kWaterBalanceFileFlag = 0x20,      // ".qef" (written ".QEF"), ReadWaterBalanceFile
    kAllResultFiles = 0xFFFF,
};
