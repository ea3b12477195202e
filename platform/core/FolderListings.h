#pragma once
// The names in folders, listed once for lookups that ignore case and kept while a folder stays as it
// was listed: a run that writes thousands of result files beside its model would otherwise read the
// whole folder again for each file it opens.
//
// A listing is kept while the folder's identity and modification time are those it was listed with.
// The file system stamps that time with a coarse clock, so a change made in the same tick as the
// listing would not show; a listing taken within a short settling time of the folder's last change is
// therefore used only for that settling time and then taken again. The program's own new files are
// added by NoteFileCreated, which keeps the listing of a folder being written in use.

#include <optional>
#include <string>
#include <string_view>

namespace pellora {

// The name in `folder` ("" for the current one) that equals `name` ignoring ASCII case, the first in
// name order that is no file of a case twin of its title (CaseTwins.h); nothing when there is none or the
// folder cannot be read.
std::optional<std::string> FindNameInFolder(const std::string& folder, std::string_view name);
// The same, telling in `folderThere` whether anything (a folder or not) is at `folder`.
std::optional<std::string> FindNameInFolder(const std::string& folder, std::string_view name,
                                            bool& folderThere);
// The name in `folder` that stands for `name`: `name` itself where it exists (asked of the disk, which
// alone is sure of it), else as FindNameInFolder.
std::optional<std::string> FindNameInFolderExactFirst(const std::string& folder, std::string_view name,
                                                      bool& folderThere);
// The same for a name the caller is about to create exclusively (O_EXCL), taking a file that exists as
// found: a listing in use that holds the name in no case answers alone, since a file of that name made
// in the moments it may miss makes the creation fail rather than go unseen.
std::optional<std::string> FindNameToCreate(const std::string& folder, std::string_view name,
                                            bool& folderThere);

// Tells the listings that this program has just created the file `path`.
void NoteFileCreated(const std::string& path);

// Forgets every listing (for tests).
void ForgetFolderListings();

}  // namespace pellora
