#pragma once
// Several files saved as one: each new file is put on disk beside its target first, then a journal
// beside the first target lists every new file with the target it replaces, and only then are the new
// files renamed over their targets, after which the journal goes. A process killed between two renames
// leaves the journal behind; the next open of the files finishes the renames it lists, so the files are
// read either all as they were or all as saved.

#include <string>
#include <utility>
#include <vector>

// The journal that belongs to a save whose first file is `target`: hidden, beside it.
std::string SaveJournalPath(const std::string& target);

// Writes the journal of `renames` (new file, target) whole and on disk. False with errno set.
bool WriteSaveJournal(const std::string& target,
                      const std::vector<std::pair<std::string, std::string>>& renames);

// Removes the journal once every rename is done.
void RemoveSaveJournal(const std::string& target);

// Finishes a save that was interrupted between its renames: every new file the journal of `target`
// lists that is still there takes its target's place, and the journal goes. Nothing happens without a
// journal. Returns the number of files renamed.
int SettleInterruptedSave(const std::string& target);
