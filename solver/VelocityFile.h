#pragma once
// The velocity file of a saved transient step (".qv": total, liquid and vapour velocity and hydraulic
// gradient at every integration point), written from the GaussVelocity table.

// Refills the GaussVelocity table from the current nodal state. 1, or 0 after a message.
[[nodiscard]] int ComputeGaussVelocities();

// Writes the velocity file of the current step from the table. 1, or 0 after its message.
[[nodiscard]] int WriteVelocityFile();

// The elements whose velocities the file below takes in at a time: only their records are held (on a
// mesh of 100 000 elements every point's would take 35 MB).
constexpr long kVelocityFileElements = 2048;

// Computes the velocities of the current nodal state and writes them to the velocity file of the current
// step, without the table: a transient run reads them only for the file, and on a large mesh the table
// would hold their room through the iterations. 1, or 0 after a message.
[[nodiscard]] int ComputeAndWriteVelocityFile(long elementsAtATime = kVelocityFileElements);
