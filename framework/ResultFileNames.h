#pragma once
// The names of the result files of a run, shared by the solver that writes them and the results
// program that reads them. Every result file lies beside the data file and is named by the result base
// (the data file without its extension), the stem of its kind and the step suffix: the step in at least
// two digits ("dam.qh00", "dam.qh07", "dam.qh123"), or "in" for the initial conditions ("dam.qhin").

#include <string>

// Result base + stem + the step in at least two digits.
std::string ResultFileName(const std::string& resultBase, const char* stem, int step);

// The companion of a result file: `path` with the letters of its extension replaced by `letters`, the
// step digits (or "in") kept ("m.qh02", "qcf" -> "m.qcf02"). False when the path has no extension.
bool ChangeResultExtension(const std::string& path, const char* letters, std::string& companion);
