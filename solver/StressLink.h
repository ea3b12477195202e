#pragma once
// The solver's side of the link with the stress partner, which starts the solver with its own window
// number and drives a stress-coupled run through "ZELMAR_FLUX coupling". At a start the solver opens
// the partner's mutex (the data file's title followed by the partner's number in decimal) and maps its
// KEY block (the partner's number in upper-case hexadecimal followed by "KEY"), and takes the time steps
// and the iteration limit from the partner's data file (the data file's name with the extension "BQG").
// The calculation thread runs no flow for this type; the finish lets the mutex and the block go.

#include <string>

// The partner's window number from the command line; 0 = none.
void SetStressPartnerWindow(long long window);
long long StressPartnerWindow();

// Codes the solver sends the partner.
inline constexpr int kStressRunEndedCode = 890;     // the coupled run stopped or failed
inline constexpr int kStressFileMissingCode = 894;  // the data file handed over does not exist

// Posts "ZELMAR_FLUX coupling" with `code` and `lParam` to the partner; nothing without one.
void NotifyStressPartner(int code, long long lParam);

// The name of the partner block whose code is string `id` ("%X%s").
std::string PartnerBlockName(long long window, int id);
// The partner's mutex of data file `dataFile` ("%s%d": file name without folder and extension).
std::string PartnerMutexName(const std::string& dataFile, long long window);

// Opens the partner's block of string `id` (801, 810-816) read-write and returns its bytes, or null
// after "Cannot open memory-mapped file." or "Error occurred when sharing memory between ZELMAR and
// PELLORA."; other ids give null at once.
unsigned char* OpenPartnerBlock(int id);
// Bytes of an open partner block; 0 when it is not open.
std::size_t PartnerBlockSize(int id);

// The start of a stress-coupled run: the partner's mutex and KEY block, then its data file. 1, or 0
// after "Cannot find ZELMAR SOLVE." (no partner), "Cannot create mutex." (the partner is told 890),
// the block's message or the data file's.
[[nodiscard]] int OpenStressCoupling();

// Reads the partner's data file: its TIME steps replace the time-step table and a CONVERGE limit above
// the solver's replaces it. 1, or 0 after "PELLORA cannot open the specified ZELMAR data file.",
// "Error while PELLORA SOLVE is reading the ZELMAR data file.\n" with the line, or "Insufficient
// available memory.".
[[nodiscard]] int ScanStressDataFile();

// Forgets the data blocks' handles, then prepares the material functions as any run does.
[[nodiscard]] int PrepareCoupledFunctions();

// Unmaps and closes the partner's data blocks that are open (all but KEY). Never fails.
void ClosePartnerBlocks();
// Lets the partner's mutex and KEY block go; nothing when they are not open, so it may be called twice.
void ReleaseStressCoupling();
bool StressCouplingIsOpen();
