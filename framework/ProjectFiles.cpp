#include "framework/ProjectFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "framework/MessageBox.h"
#include "framework/ModelMemberFiles.h"
#include "framework/OfficeFile.h"
#include "framework/PathServices.h"
#include "framework/ProjectFileTexts.h"
#include "framework/ProjectFileUi.h"
#include "framework/ReplacementFile.h"
#include "framework/StringTable.h"
#include "platform/core/FileLookup.h"
#include "platform/core/FolderListings.h"

namespace fs = std::filesystem;

namespace {

// The archives this program holds, by archive key. The solver reaches it from two threads.
struct OpenArchiveMap {
    std::recursive_mutex mutex;
    std::map<std::string, std::unique_ptr<MVX::CArchiveDirectory>> archives;
    std::string lastError;
};

OpenArchiveMap& Registry() {
    static OpenArchiveMap map;
    return map;
}

std::atomic<bool> converting{false};

bool IsCreateStyle(unsigned style) {
    return style == OF_CREATE || style == (OF_CREATE | OF_WRITE);
}

bool FileIsThere(const std::string& path) {
    return pellora::ResolvePathIgnoringCase(path).has_value();
}

// The file a style acts on, case ignored: an existing file in any case, or for the create styles a
// new file of the given name in the existing folder. `exists` tells which it is.
std::optional<std::string> ResolveForStyle(const std::string& path, unsigned style, bool& exists) {
    if (!IsCreateStyle(style)) {
        auto found = pellora::ResolvePathIgnoringCase(path);
        exists = found.has_value();
        return found;
    }
    return pellora::ResolvePathForCreation(path, exists);
}

int OpenPlainFile(const std::string& path, unsigned style) {
    bool exclusive = (style & OF_SHARE_EXCLUSIVE) != 0;
    style &= ~OF_SHARE_EXCLUSIVE;
    bool found = false;
    auto target = ResolveForStyle(pellora::NormalizeSeparators(path), style, found);
    if (!target) {
        errno = ENOENT;
        return kInvalidFileHandle;
    }
    int flags = O_CLOEXEC;
    if (style == OF_READ || style == OF_EXIST)
        flags |= O_RDONLY;
    else if (IsCreateStyle(style))
        flags |= O_WRONLY | O_CREAT;
    else if (style == (OF_REOPEN | OF_WRITE))
        flags |= O_WRONLY;
    else
        flags |= O_RDWR;
    // A file the lookup found missing is made afresh: what this open creates is a new, empty plain
    // file, so there is nothing to check or truncate. One somebody made since is opened as found.
    if (!found && (flags & O_CREAT)) {
        const int fd = ::open(target->c_str(), flags | O_EXCL, 0666);
        if (fd >= 0) {
            pellora::NoteFileCreated(*target);
            if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return fd;
            ::close(fd);
            errno = EACCES;
            return kInvalidFileHandle;
        }
        found = errno == EEXIST;
    }
    // A FIFO or device in the file's place must not hold the program in open(): it is opened without
    // waiting, refused, and a plain file goes back to blocking input and output. (One put there since
    // the lookup found nothing is refused after the open.)
    struct stat st {};
    const bool existed = found && ::stat(target->c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode)) {
        errno = EISDIR;
        return kInvalidFileHandle;
    }
    int fd = ::open(target->c_str(), flags | O_NONBLOCK, 0666);
    if (fd < 0) return kInvalidFileHandle;
    if (!existed && (flags & O_CREAT)) pellora::NoteFileCreated(*target);
    // F_SETFL takes only the status flags (O_NONBLOCK among them) from open's flags.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, flags) != 0) {
        ::close(fd);
        errno = EISDIR;
        return kInvalidFileHandle;
    }
    // An existence test uses nothing of the file: it finds one that somebody holds (a running solver's
    // lock file, say).
    if (style == OF_EXIST) {
        ::close(fd);
        return fd;
    }
    // Sharing as the programs expect it: an exclusive open excludes every other open of the file.
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        errno = EACCES;
        return kInvalidFileHandle;
    }
    // Truncated only once it is certain that nobody holds the file exclusively. An empty file is left
    // alone: truncating it changes nothing, yet the file system then writes the file out at its close,
    // which costs a run that saves every step most of its file time.
    struct stat now {};
    if (IsCreateStyle(style) && (::fstat(fd, &now) != 0 || now.st_size > 0) && ::ftruncate(fd, 0) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return kInvalidFileHandle;
    }
    return fd;
}

// The registered archive at archivePath, opened and registered when its file exists. `openFailed`
// tells an archive that exists but could not be opened from one that does not exist.
MVX::CArchiveDirectory* LookUpArchive(const std::string& archivePath, bool* openFailed = nullptr) {
    if (openFailed) *openFailed = false;
    if (archivePath.empty()) return nullptr;
    const bool maybeThere = MVX::RecoverArchiveBackup(archivePath);
    OpenArchiveMap& map = Registry();
    std::lock_guard<std::recursive_mutex> lock(map.mutex);
    // The key takes several looks at the disk: a program without open archives (a run writing its
    // result files beside a plain model, say) has nothing to find with it.
    if (!map.archives.empty()) {
        auto it = map.archives.find(MVX::MakeArchiveKey(archivePath));
        if (it != map.archives.end()) return it->second->IsOpen() ? it->second.get() : nullptr;
    }
    if (!maybeThere || !FileIsThere(archivePath)) return nullptr;
    WaitCursorScope wait;
    auto archive = std::make_unique<MVX::CArchiveDirectory>();
    if (!archive->Open(archivePath)) {
        map.lastError = archive->GetErrorText();
        if (openFailed) *openFailed = true;
        return nullptr;
    }
    MVX::CArchiveDirectory* held = archive.get();
    map.archives[archive->GetArchivePath()] = std::move(archive);
    return held;
}

// Creates the archive at path (empty) and registers it; null when that fails.
MVX::CArchiveDirectory* CreateArchive(const std::string& path) {
    OpenArchiveMap& map = Registry();
    std::lock_guard<std::recursive_mutex> lock(map.mutex);
    auto archive = std::make_unique<MVX::CArchiveDirectory>();
    if (!archive->Open(path, true)) {
        map.lastError = archive->GetErrorText();
        return nullptr;
    }
    MVX::CArchiveDirectory* held = archive.get();
    map.archives[archive->GetArchivePath()] = std::move(archive);
    return held;
}

// Undoes CreateArchive when the new archive could not be filled: it leaves the registry and, when that
// opening made the file, the disk, so that no empty archive stands in for the project. Its reason stays
// for the caller's message.
void DiscardCreatedArchive(MVX::CArchiveDirectory* archive) {
    const int saved = errno;
    OpenArchiveMap& map = Registry();
    std::lock_guard<std::recursive_mutex> lock(map.mutex);
    map.lastError = archive->GetErrorText();
    auto it = map.archives.find(archive->GetArchivePath());
    archive->Discard();
    if (it != map.archives.end() && it->second.get() == archive) map.archives.erase(it);
    errno = saved;
}

void ShowArchiveOpenFailure(const std::string& archivePath) {
    std::string error = ArchiveRegistryError();
    // An empty text means the archive layer has shown its own message already.
    if (!error.empty())
        ShowFormattedMessage(0, IDS_ARCHIVE_OPEN_FAILED, MVX::MakeArchiveKey(archivePath).c_str(),
                             error.c_str());
}

bool IsArchiveItself(const std::string& path, const CMVOfficeFile& file) {
    return pellora::EqualsIgnoringCase(GetLowerExtension(path), file.GetArchiveExtension());
}

}  // namespace

std::string ProjectArchivePath(const std::string& path) {
    if (GetLowerExtension(path) == ".*") return GetPathWithoutExtension(path) + ".qnz";
    CMVOfficeFile file;
    file.SetPath(path, false);
    if (!file.GetProductBit()) return {};
    return MakeStepFileName(path, file.GetArchiveExtension(), -1, false);
}

std::string ResolveProjectPath(const std::string& given) {
    std::string path = pellora::NormalizeSeparators(given);
    std::string archivePath = ProjectArchivePath(path);
    if (archivePath.empty()) return given;
    MVX::RecoverArchiveBackup(archivePath);
    auto found = pellora::ResolvePathIgnoringCase(archivePath);
    if (!found) return given;
    const int saved = errno;  // resolving links reads them, which fails for a plain file
    std::error_code ec;
    fs::path absolute = fs::absolute(*found, ec).lexically_normal();
    fs::path full = fs::weakly_canonical(*found, ec);
    errno = saved;
    if (ec || full == absolute) return given;
    CMVOfficeFile file;
    file.SetPath(path, false);
    std::string extension =
        IsArchiveItself(path, file) ? file.GetArchiveExtension() : path.substr(path.rfind('.'));
    return GetPathWithoutExtension(full.string()) + extension;
}

bool ShowProjectArchiveFailure(const std::string& path) {
    bool openFailed = false;
    LookUpArchive(ProjectArchivePath(pellora::NormalizeSeparators(path)), &openFailed);
    if (openFailed) ShowArchiveOpenFailure(ProjectArchivePath(pellora::NormalizeSeparators(path)));
    return openFailed;
}

bool ArchiveNameFitsWriteBack(const std::string& path, long& longest) {
    constexpr long kZipTemporarySuffix = 7;  // ".XXXXXX"
    std::string archivePath = ProjectArchivePath(pellora::NormalizeSeparators(path));
    if (archivePath.empty()) return true;
    auto found = pellora::ResolvePathIgnoringCase(archivePath);
    if (!found) return true;
    const int saved = errno;  // a question, not a failure
    std::error_code ec;
    fs::path full = fs::weakly_canonical(*found, ec);
    if (ec) full = *found;
    long nameMax = ::pathconf(full.parent_path().c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    errno = saved;
    longest = nameMax - kZipTemporarySuffix;
    return static_cast<long>(full.filename().string().size()) <= longest;
}

std::string ArchiveRegistryError() {
    OpenArchiveMap& map = Registry();
    std::lock_guard<std::recursive_mutex> lock(map.mutex);
    return map.lastError;
}

std::string ArchiveErrorText(const std::string& path) {
    const MVX::CArchiveDirectory* archive = FindOrOpenArchive(path);
    return archive ? archive->GetErrorText() : ArchiveRegistryError();
}

namespace {

// Where OpenProjectFile acts on a path: the path itself, or a member's path in the archive's temporary
// directory (a compressed project named by its archive stands for its data file member, and the create
// styles create a missing archive). Case is not resolved yet. Nothing, with errno set, when the file
// must not be opened; the clash and a broken archive have been reported.
std::optional<std::string> LocateProjectFile(const std::string& given, unsigned style) {
    std::string path = pellora::NormalizeSeparators(given);
    unsigned base = style & ~OF_SHARE_EXCLUSIVE;
    CMVOfficeFile file;
    file.SetPath(path, false);
    if (!file.GetProductBit()) return path;

    bool itself = IsArchiveItself(path, file);
    if (itself && base == OF_EXIST) {
        MVX::RecoverArchiveBackup(path);
        return path;
    }

    std::string archivePath = ProjectArchivePath(path);
    bool openFailed = false;
    MVX::CArchiveDirectory* archive = LookUpArchive(archivePath, &openFailed);
    if (openFailed) {
        // Never fall back to a plain file beside an archive that exists: it would be written where
        // nobody looks for it. An existence test just finds nothing.
        if (base != OF_EXIST) ShowArchiveOpenFailure(archivePath);
        errno = EIO;
        return std::nullopt;
    }

    if (!itself) {
        if (!archive) return path;
        if (FileIsThere(path)) {
            ShowFormattedMessage(0, IDS_ARCHIVE_AND_FILE_CLASH, archive->GetArchivePath().c_str(),
                                 path.c_str());
            errno = EEXIST;
            return std::nullopt;
        }
    } else {
        if (!archive) {
            // Only writing a new project creates its archive; a read of a missing one fails.
            if (!IsCreateStyle(base)) {
                errno = ENOENT;
                return std::nullopt;
            }
            archive = CreateArchive(path);
            if (!archive) {
                ShowArchiveOpenFailure(path);
                errno = EIO;
                return std::nullopt;
            }
            // A new project starts empty, unless other programs still share the directory.
            archive->EmptyTempDirectory();
        }
        path = GetPathWithoutExtension(path) + file.GetProjectExtension(ProjectFileKind::DataFile);
    }
    if (!archive->MapToTempDirectory(path)) {
        errno = ENOENT;
        return std::nullopt;
    }
    return path;
}

}  // namespace

int OpenProjectFile(const std::string& given, void* /*unused*/, unsigned style) {
    auto path = LocateProjectFile(given, style);
    return path ? OpenPlainFile(*path, style) : kInvalidFileHandle;
}

bool OpenProjectFileReplacement(const std::string& given, CReplacementFile& output) {
    constexpr unsigned kStyle = OF_CREATE | OF_WRITE;
    auto path = LocateProjectFile(given, kStyle);
    if (!path) return false;
    bool exists = false;
    auto target = ResolveForStyle(*path, kStyle, exists);
    if (!target) {
        errno = ENOENT;
        return false;
    }
    return output.Create(*target);
}

MVX::CArchiveDirectory* FindOrOpenArchive(const std::string& path) {
    return LookUpArchive(ProjectArchivePath(pellora::NormalizeSeparators(path)));
}

bool UpdateProjectArchive(const std::string& given, bool all) {
    std::string path = pellora::NormalizeSeparators(given);
    std::string archivePath = ProjectArchivePath(path);
    if (archivePath.empty()) return true;
    bool openFailed = false;
    MVX::CArchiveDirectory* archive = LookUpArchive(archivePath, &openFailed);
    if (openFailed) return false;  // an archive that exists is never treated as a plain project
    if (!archive) return true;
    CMVOfficeFile file;
    file.SetPath(path, false);
    std::string pattern = "*.*";
    if (!all) {
        pattern = IsArchiveItself(path, file)
                      ? GetFileTitlePart(path) + file.GetProjectExtension(ProjectFileKind::DataFile)
                      : GetFileNamePart(path);
    }
    WaitCursorScope wait;
    return archive->UpdateArchive(pattern);
}

bool CloseAllArchives() {
    OpenArchiveMap& map = Registry();
    std::lock_guard<std::recursive_mutex> lock(map.mutex);
    for (auto& [key, archive] : map.archives) archive->Close();
    map.archives.clear();
    return true;
}

bool CopyProjectFiles(const std::string& givenSource, const std::string& givenTarget, bool includeSolution) {
    if (givenSource.empty()) return true;
    std::string source = pellora::NormalizeSeparators(givenSource);
    std::string target = pellora::NormalizeSeparators(givenTarget);
    CMVOfficeFile targetFile;
    targetFile.SetPath(target, false);
    if (!targetFile.GetProductBit()) return false;
    const std::string dataExt = targetFile.GetProjectExtension(ProjectFileKind::DataFile);
    const std::string pageExt = targetFile.GetProjectExtension(ProjectFileKind::PageFile);
    const std::string contourExt = targetFile.GetProjectExtension(ProjectFileKind::ContourFile);
    const std::string archiveExt = targetFile.GetArchiveExtension();
    auto isModelFile = [&](const std::string& name) {
        std::string ext = GetLowerExtension(name);
        return pellora::EqualsIgnoringCase(ext, dataExt) || pellora::EqualsIgnoringCase(ext, pageExt) ||
               pellora::EqualsIgnoringCase(ext, contourExt);
    };

    CMVOfficeFile sourceFile;
    sourceFile.SetPath(source, false);
    bool sourceIsArchive = sourceFile.GetProductBit() && IsArchiveItself(source, sourceFile);
    if (sourceIsArchive) MVX::RecoverArchiveBackup(source);
    auto found = pellora::ResolvePathIgnoringCase(source);
    std::string title = GetFileTitlePart(source);
    std::string folder;
    if (found) {
        std::error_code ec;
        std::string full = fs::weakly_canonical(*found, ec).string();
        if (ec) full = *found;
        title = GetFileTitlePart(full);
        folder = GetDirectoryPart(full);
        if (sourceIsArchive) {
            MVX::CArchiveDirectory* archive = FindOrOpenArchive(full);
            if (!archive) return false;
            if (MVX::MakeArchiveKey(full) == MVX::MakeArchiveKey(target)) {
                // Saved onto itself: without the solution, the convergence log and results go.
                if (!includeSolution) {
                    for (const std::string& name : MVX::ListFiles(archive->GetTempDirectory() + "/*.*"))
                        if (!isModelFile(name)) ::unlink((archive->GetTempDirectory() + "/" + name).c_str());
                }
                WaitCursorScope wait;
                return archive->UpdateArchive("*.*");
            }
            folder = archive->GetTempDirectory();
        }
    } else {
        // A data file that lives only inside its archive is copied from the archive's directory.
        MVX::CArchiveDirectory* archive = sourceIsArchive ? nullptr : FindOrOpenArchive(source);
        if (!archive) return false;
        folder = archive->GetTempDirectory();
        sourceIsArchive = true;
    }

    std::vector<std::string> names;
    for (const std::string& name : MVX::ListFiles(folder + "/" + title + ".*")) {
        if (!pellora::EqualsIgnoringCase(GetFileTitlePart(name), title)) continue;
        CMVOfficeFile member;
        member.SetPath(name, false);
        if (!member.GetProductBit() || !pellora::EqualsIgnoringCase(member.GetArchiveExtension(), archiveExt))
            continue;
        if (IsArchiveItself(name, member)) continue;
        if (!includeSolution && !isModelFile(name)) continue;
        names.push_back(name);
    }

    MVX::CArchiveDirectory* archive = FindOrOpenArchive(target);
    const bool created = !archive;
    if (!archive) archive = CreateArchive(target);
    if (!archive) return false;
    archive->EmptyTempDirectory();  // refused while another program shares the directory

    std::string targetTitle = GetFileTitlePart(target);
    for (const std::string& name : names) {
        std::string to = archive->GetTempDirectory() + "/" + targetTitle + GetLowerExtension(name);
        std::error_code ec;
        if (!fs::copy_file(folder + "/" + name, to, fs::copy_options::none, ec)) {
            if (created) DiscardCreatedArchive(archive);
            return false;
        }
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    }

    bool rebuilt;
    {
        WaitCursorScope wait;
        rebuilt = archive->UpdateArchive("*.*");
    }
    if (!rebuilt && created) DiscardCreatedArchive(archive);
    // A plain project saved as an archive of the same name in its own folder has been converted: the
    // plain files go, and so do their entries in the recent-file lists.
    if (rebuilt && !sourceIsArchive && pellora::EqualsIgnoringCase(title, targetTitle) &&
        pellora::EqualsIgnoringCase(folder, GetDirectoryPart(MVX::MakeArchiveKey(target)))) {
        for (const std::string& name : names) ::unlink((folder + "/" + name).c_str());
        CurrentProjectFileUi().RemoveFromRecentFileLists(givenSource);
    }
    return rebuilt;
}

bool CheckSaveTarget(const std::string& given) {
    std::string path = pellora::NormalizeSeparators(given);
    CMVOfficeFile file;
    file.SetPath(path, false);
    if (!file.GetProductBit()) {
        ShowFormattedMessage(0, IDS_UNKNOWN_FILE_TYPE, path.c_str());
        return false;
    }
    std::string rival = GetPathWithoutExtension(path) +
                        (IsArchiveItself(path, file) ? file.GetProjectExtension(ProjectFileKind::DataFile)
                                                     : file.GetArchiveExtension());
    MVX::RecoverArchiveBackup(ProjectArchivePath(path));
    if (!FileIsThere(rival)) return true;
    if (IsConvertingProject()) {
        CurrentProjectFileUi().Beep();
        std::string text = LoadProgramString(IDS_REPLACE_PROJECT_FILES);
        char buffer[1100];
        std::snprintf(buffer, sizeof buffer, text.c_str(), path.c_str());
        return ShowCaptionedMessage(0, pellora::MB_YESNO | pellora::MB_ICONEXCLAMATION,
                                    LoadProgramString(IDS_WARNING_CAPTION).c_str(), buffer) == pellora::IDYES;
    }
    ShowFormattedMessage(0, IDS_SAVE_NAME_CONFLICT, path.c_str(), rival.c_str());
    return false;
}

void OfferProjectConversion() {
    CurrentProjectFileUi().Beep();
    int answer = ShowCaptionedMessage(0, pellora::MB_YESNO | pellora::MB_ICONQUESTION,
                                      LoadProgramString(IDS_CONVERT_PROJECT_CAPTION).c_str(),
                                      LoadProgramString(IDS_CONVERT_PROJECT).c_str());
    if (answer != pellora::IDYES) return;
    converting = true;
    CurrentProjectFileUi().RunSaveAs();
    converting = false;
}

bool IsConvertingProject() {
    return converting;
}

int ResetProjectFileReferences() {
    ModelMemberFiles& members = TheModelMemberFiles();
    for (CMVOfficeFile& file : members.files) file.Clear();
    members.modelLoaded = 1;
    return 1;
}

ModelMemberFiles& TheModelMemberFiles() {
    static ModelMemberFiles members;
    return members;
}
