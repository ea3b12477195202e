#pragma once
// The solver's side of the link with the transport partner: the three shared blocks and two events it
// creates (TransportWire.h), the partner's data file, and the hand-off of the turn. The partner works
// while the solver waits for "DoXkpCalc", the solver while the partner waits for "DoZkrCalc"; each side
// touches the blocks only between receiving its turn and giving it away. The objects are created on the
// user-interface thread before a run and used by the calculation thread during it.

#include <cstdint>
#include <string>

#include "platform/core/SharedChannel.h"

// Creates the blocks and events named after main window `handle` (remembered for the next start) and
// writes the sizes of the point and node blocks into the message block. 1, or 0 after "Cannot create
// file mapping.", "File mapping already exists.", "Cannot map view of file." or "Cannot create event.";
// what was created before a failure stays until CloseTransportSharedMemory.
[[nodiscard]] int CreateTransportSharedMemory(unsigned long long handle);
// The main-window number the names are made of (CreateTransportSharedMemory sets it too).
void SetTransportWindowNumber(unsigned long long handle);
// Creates them again with the handle of the last creation.
[[nodiscard]] int RecreateTransportSharedMemory();
// Closes the blocks and events; nothing when none exist.
void CloseTransportSharedMemory();
bool TransportSharedMemoryExists();

// Reads the partner's data file (the data file's name with the extension "zkr"): its CTIME steps replace
// the time-step table and its CONVERGE line gives the iteration limit. 1, or 0 after "Cannot open *.zkr
// file.", "Cannot read Data file, check line:\n" with the line, "Cannot free memory." or "Insufficient
// available memory.".
[[nodiscard]] int ReadTransportDataFile();
// The partner's data file of data file `dataFile`.
std::string TransportDataFilePath(const std::string& dataFile);

// How long the solver waits for the partner's turn before it gives up (milliseconds); tests shorten it.
int TransportAnswerLimit();
int SetTransportAnswerLimit(int milliseconds);  // returns the one replaced

// Waits for the partner's turn. 1 when the partner gave it; 0 after a message when Stop or closing ended
// the wait, the time limit passed or the blocks no longer have the sizes the model needs; the computing
// flag is then cleared.
[[nodiscard]] int WaitForTransportPartner();
// Gives the partner its turn and waits for it to give it back: 1 when the run goes on; 0 when the
// partner left the run word at 0 (the computing flag is cleared, quietly), after "Cannot set event.", or
// as WaitForTransportPartner.
[[nodiscard]] int ExchangeWithTransportPartner();
// Gives the partner its turn without waiting. 1, or 0 after "Cannot set event.".
[[nodiscard]] int GiveTransportPartnerTurn();
// Writes 0 into the run word and gives the partner its turn, so a partner waiting for the solver learns
// that the run has ended; nothing when no message block exists.
void SignalTransportStep();

// The message block's words.
std::int32_t TransportWord(int word);
void SetTransportWord(int word, std::int32_t value);

// Every GaussVelocity record numbered (element and point from 1) with its velocities zeroed.
void ResetGaussVelocities();
// The point records (element, point, liquid velocity, water content) and the node records (number,
// water flux, head) from the current state; the partner's fields are left alone.
void FillTransportBlocks();
// The partner's concentrations divided by the ReferenceConcentration, one per node, into `relative`.
// 1, or 0 after a message when one is not a number.
[[nodiscard]] int ReadTransportConcentrations(double* relative, std::size_t nodes);
