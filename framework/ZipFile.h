#pragma once
// The zip operations of the project archive, on libzip. Every failure comes back as a text; nothing
// throws. Members are plain file names: an archive never writes outside the folder it extracts into.

#include <cstdint>
#include <string>
#include <vector>

namespace MVX::zipfile {

// Writes an archive without members at path (refusing to replace an existing file).
bool WriteEmptyArchive(const std::string& path, std::string& error);

// Extracts every member of the archive into folder, which must exist and is expected to be empty.
// Refuses, before writing anything, an archive that is corrupt or truncated, a member whose name is not
// a plain file name (a folder part, "..", an absolute name, one too long for the file system) or is
// reserved for the programs' working files (a run's lock file, a replacement file being written), a member
// larger than the member limit or compressed beyond the compression limit, and members that together need
// more room than the disk has. A member that inflates beyond its recorded size is cut off and refused.
// Folder entries are passed over. `folderFault`, when given, tells a failure of the folder (no room,
// cannot create or write a file there) from one of the archive.
bool ExtractAll(const std::string& archive, const std::string& folder, std::string& error,
                bool* folderFault = nullptr);

// Writes a new archive at path (no file may be there) from the named files of folder, deflated at
// level 1, in the given order. On failure no archive is left at path.
bool WriteArchive(const std::string& path, const std::string& folder, const std::vector<std::string>& names,
                  std::string& error);

// Replaces in an existing archive every member whose name equals one of names (ignoring case) by the
// file of that name in folder; names the archive lacks are added. The archive is rewritten as a whole
// and renamed into place, so a failure leaves it as it was.
bool ReplaceMembers(const std::string& path, const std::string& folder, const std::vector<std::string>& names,
                    std::string& error);

// The largest member an archive may hold when extracted; far beyond any project file.
std::uint64_t MemberSizeLimit();
// Changes the limit (tests use a small one) and returns the previous limit.
std::uint64_t SetMemberSizeLimit(std::uint64_t limit);

// A member larger than minimumSize that inflates to more than maximumRatio times its compressed size is
// refused, and so are members that together do: a few megabytes of archive could otherwise fill the disk.
// Project files compress far less, and a stored member never inflates.
struct CompressionLimit {
    std::uint64_t minimumSize;
    std::uint64_t maximumRatio;
};
CompressionLimit GetCompressionLimit();
// Changes the limit (tests use a small minimum size) and returns the previous limit.
CompressionLimit SetCompressionLimit(CompressionLimit limit);

}  // namespace MVX::zipfile
