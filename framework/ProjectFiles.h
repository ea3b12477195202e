#pragma once
// Every program opens its project files through OpenProjectFile, whether the project is a set of plain
// files in a folder or a compressed project (".qnz"). A file of the product family whose archive exists
// is opened in the archive's shared temporary directory; the caller puts a written member back with
// UpdateProjectArchive. Each program keeps the archives it opened in one registry until
// CloseAllArchives. Every lookup of an archive first settles a backup that a killed rebuild left
// (RecoverArchiveBackup), so such a project is never taken for missing.

#include <memory>
#include <string>

#include "framework/ArchiveDirectory.h"

// OpenProjectFile styles (the values of the system's OpenFile styles).
constexpr unsigned OF_READ = 0x0000;
constexpr unsigned OF_WRITE = 0x0001;
constexpr unsigned OF_READWRITE = 0x0002;
constexpr unsigned OF_SHARE_EXCLUSIVE = 0x0010;
constexpr unsigned OF_CREATE = 0x1000;
constexpr unsigned OF_EXIST = 0x4000;
constexpr unsigned OF_REOPEN = 0x8000;

// The failure value of OpenProjectFile.
constexpr int kInvalidFileHandle = -1;

// Opens a project file and returns a file descriptor (closed with close()), or -1 with errno set.
//   OF_READ                 read an existing file
//   OF_EXIST                test existence: the descriptor is closed at once and its number returned
//   OF_CREATE [| OF_WRITE]  create or truncate for writing
//   OF_REOPEN | OF_WRITE    write an existing file
//   any other               read and write an existing file
// With OF_SHARE_EXCLUSIVE no other open of the file succeeds while it is open (and it fails while
// another is open); an existence test finds the file all the same. Something other than a plain file
// (a FIFO, a device, a folder) is refused with EISDIR, without waiting on it. Names are looked up ignoring
// case; a file that exists in another case is reused rather than created a second time. `unused` is accepted
// for the callers' sake and never read. A project path that is the archive itself (dam.qnz) opens its data
// file member (dam.qnd); the archive is created empty only by the create styles.
int OpenProjectFile(const std::string& path, void* unused, unsigned style);

class CReplacementFile;

// Opens a project file that is about to be written whole, where OpenProjectFile with OF_CREATE |
// OF_WRITE would (in the archive's temporary directory for a member of a compressed project, with the
// same look-ups, messages and creation of a new archive), but leaves the file as it is: the text goes
// to `output`, which takes the file's place only when committed. The caller then puts a member back
// with UpdateProjectArchive. False with errno set when the file cannot be created.
bool OpenProjectFileReplacement(const std::string& path, CReplacementFile& output);

// The registered archive of a project file, opened and registered when its file exists; null when the
// file has no archive, its archive does not exist, or it could not be opened.
MVX::CArchiveDirectory* FindOrOpenArchive(const std::string& path);

// Puts a written project file back into its archive, or with `all` rebuilds the archive from its whole
// directory. True also when there is nothing to do (a plain project); false when the archive could not
// be written (the file stays in the directory and is never deleted unsaved).
bool UpdateProjectArchive(const std::string& path, bool all);

// Closes every registered archive and empties the registry. Always true.
bool CloseAllArchives();

// Save As into a compressed project: copies the source project's files (the data, page and settings
// files, and with the solution the convergence log and result files) into the target archive. A target
// archive that this call created is deleted again when the copy fails.
bool CopyProjectFiles(const std::string& source, const std::string& target, bool includeSolution);

// Whether Save As may write to path: a known file type with no rival (dam.qnd beside dam.qnz).
bool CheckSaveTarget(const std::string& path);

// Offers to convert a project of an older version into a compressed project (runs Save As on Yes).
void OfferProjectConversion();

// Whether Save As runs for a conversion offered by OfferProjectConversion.
bool IsConvertingProject();

// Clears the model's six project member references and marks a model as loaded. Returns 1.
int ResetProjectFileReferences();

// The archive of a project file (".*" stands for a project's files); empty when it has none.
std::string ProjectArchivePath(const std::string& path);

// The path to work on for a project file whose archive is reached through a symbolic link (the archive
// itself or a folder on its way): the file of the same extension beside the archive the link leads to,
// named after that archive, so that every program names the project's members as the archive does.
// Any other path is returned as it is.
std::string ResolveProjectPath(const std::string& path);

// When the archive of a project file exists but cannot be opened, shows 9310 with the reason (a damaged
// archive, a temporary folder that cannot take its files) and returns true; false otherwise.
bool ShowProjectArchiveFailure(const std::string& path);

// Whether the archive of a compressed project can be written back under its name: the zip library
// first writes it beside itself as "<archive>.XXXXXX", which must still be a name the folder can hold.
// True for a plain project. When false, `longest` is the longest archive name (".qnz" included) that
// can be written back there.
bool ArchiveNameFitsWriteBack(const std::string& path, long& longest);

// The error text of the last archive that failed to open through the registry.
std::string ArchiveRegistryError();

// Why the archive that holds `path` refused the last change: its own reason, or the registry's when it
// could not be opened (clearer than whatever errno the zip library left behind). Empty when neither says.
std::string ArchiveErrorText(const std::string& path);
