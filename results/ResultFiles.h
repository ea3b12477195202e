#pragma once
// The result files of a step and their loading into the results model: heads and nodal fluxes,
// integration-point velocities and material properties carried to the nodes, flux-section totals,
// cover-layer and water-balance values, the element arrows, and the raw point values of a window of
// elements for the information tool.
//
// A step's head file is the data file's path without its extension, ".qh" and the step suffix ("00"
// steady state, "in" initial conditions, else the step in at least two digits); each other file of
// the step has its own extension and the same suffix. Names are matched without regard to case (the
// solver writes the water-balance file as ".QEF").
//
// Readers read through a line source and record why they stopped there (DataFileFault): a missing
// line or value, a number out of range, or rows that do not fit the data file's mesh (OtherMesh).
// Integration-point magnitudes (velocities, conductivities) are carried to the nodes as log10 values,
// -30 standing for zero, and averaged there geometrically; other quantities arithmetically.

#include <functional>
#include <string>

#include "framework/DataFileLines.h"
#include "results/ResultFileFlags.h"

inline constexpr char kHeadFileExtension[] = ".qh";
inline constexpr char kVelocityFileExtension[] = ".qv";
inline constexpr char kMaterialPropertyFileExtension[] = ".qm";
inline constexpr char kFluxFileExtension[] = ".qf";
inline constexpr char kCoverFluxFileExtension[] = ".qcf";
inline constexpr char kWaterBalanceFileExtension[] = ".qef";
// The step suffix of the initial conditions' files.
inline constexpr char kInitialStepSuffix[] = "in";

// The log10 that stands for a magnitude of zero.
constexpr double kLogOfZero = -30.0;

// Replaces the extension of the file name in `path` by `extension` (a '.' is kept in front of a text
// without one); with `keepSuffix` the step suffix of the old extension ("in", or its digits) follows
// the new one ("m.qh05", ".qv" -> "m.qv05"). 1; 0 with the path unchanged when its file name has no
// extension.
int SetResultFileExtension(std::string& path, const char* extension, bool keepSuffix);
// The same with the extension taken from the string table.
int SetResultFileExtensionById(std::string& path, int stringId, bool keepSuffix);

// Opens the file, reads it with `read` and closes it: 1, or 0 after `openMessage` when it cannot be
// opened, or after `readMessage` with the line and the file's name when `read` refuses it.
int ReadResultFile(const std::string& path, int openMessage, int readMessage,
                   const std::function<int(DataFileLineSource&)>& read);

// Loads the files of the selected step `stepIndex` that `flags` chooses, in the order of
// ResultFileFlags, after clearing the values of the step loaded before. A file that does not exist is
// no error: its quantities stay 0. Returns 1 (at once, reading nothing, when the step is the loaded
// one: callers that must reload set loadedStep to -1 first); 0 for an index outside the table, and 0
// after "Cannot open ..." or "Cannot read ... Line:" with the file and the line, the model's step
// values then as they were before the call. The caller sets loadedStep.
int LoadStepResults(int stepIndex, unsigned flags);

// The readers of one file each; 1, or 0 with the fault recorded in `lines`.
// Head file: the step's elapsed time (into steps[stepIndex]), each node's total head, boundary flux,
// temperature, gas concentration and gas flux; then ComputePressureHeads.
int ReadHeadFile(DataFileLineSource& lines, int stepIndex);
int ReadVelocityFile(DataFileLineSource& lines);
int ReadMaterialPropertyFile(DataFileLineSource& lines);
int ReadFluxFile(DataFileLineSource& lines);
int ReadCoverFluxFile(DataFileLineSource& lines);
int ReadWaterBalanceFile(DataFileLineSource& lines);
// The element arrows of a single-step view: each element's mean total velocity as a direction on the
// page and a magnitude, the largest of them and the magnification of the vector scale.
int ReadVelocityVectors(DataFileLineSource& lines);

// Pressure head (total head less the elevation: z in a plan view, y otherwise) and pore-water pressure
// (times the unit weight of water) at every node of an element whose material has a conductivity
// function; 0 at every other node. 1; 0 after "Not enough memory available.".
int ComputePressureHeads();

// Makes the element information window hold the point values of element slot `elementIndex` (from 0):
// a run of at most 150 slots around it, read from the velocity and material-property files of the
// first selected step. 1 (at once when the slot is in the window); 0 for a slot outside the element
// table, and 0 after the open or read message, the window then empty.
int LoadElementInfoWindow(int elementIndex);
