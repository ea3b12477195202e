#pragma once
// String ids (solver string table) of the messages of the equation systems and their solves.

constexpr int kMessageInsufficientMemory = 1138;     // "Insufficient available memory."
constexpr int kMessageVectorLengthsMinus = 9420;     // "Incompatible vector lengths in -."
constexpr int kMessageVectorLengthsPlus = 9421;      // "Incompatible vector lengths in +."
constexpr int kMessageVectorLengthsDot = 9422;       // dot product of vectors of different lengths
constexpr int kMessageSingularSystem = 9423;         // zero or negligible pivot; %d = equation from 1
constexpr int kMessageInvalidNumberInSystem = 9424;  // NaN or infinity in A or b; %d = equation from 1
constexpr int kMessageInvalidSolution = 9425;        // the solve overflowed; %d = equation from 1
constexpr int kMessageInvalidEquationList = 9426;    // bad element list; %d = element from 1
constexpr int kMessageUnusedEquation = 9427;         // %d = equation from 1 that no element lists
constexpr int kMessageEquationOutOfRange = 9428;     // %d = the equation number given
constexpr int kMessageListSizeMismatch = 9429;       // element matrix or values longer than the list
constexpr int kMessageMatrixShapes = 9430;           // dense product of incompatible shapes
constexpr int kMessageEquationModelMissing = 9431;   // numbering or loading without a model or system
constexpr int kMessageNodeOutOfRange = 9432;         // %d = node index from 1
