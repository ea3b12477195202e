/*
 * Creates, unpacks and updates flat zip archives, whose members are plain files of one folder, on
 * top of libzip. ExtractAll checks the entries against name, size, compression and disk space
 * rules before it writes the first file. WriteArchive and ReplaceMembers share AddFiles and
 * CloseWriting: changes are only queued on the open archive until the close writes them, and an
 * early return discards them. Failures come back as false with a message in `error`. The limits
 * are process-wide atomics that can be changed at run time.
 */
#include "framework/ZipFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

#include "framework/ReplacementFile.h"
#include "framework/SolverProjectFiles.h"
#include "platform/core/FileLookup.h"

namespace MVX::zipfile {

namespace {

// The largest unpacked size of a single member, 1 GiB at the start.
std::atomic<std::uint64_t> memberLimit{std::uint64_t{1} << 30};
// Content up to this unpacked size, 1 MiB at the start, is exempt from the ratio check, since
// small repetitive files can shrink a great deal.
std::atomic<std::uint64_t> compressedMinimumSize{std::uint64_t{1} << 20};
std::atomic<std::uint64_t> compressionRatioLimit{500};  // result files of uniform fields reach about 50

// For failures of zip_open, where there is no archive yet to ask for its error text.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string SystemText(int code) {
    return std::strerror(code);
}

struct ZipCloser {
    void operator()(zip_t* archive) const {
        // Discarding closes without writing, so leaving a function early never alters the file on
        // disk.
        if (archive) zip_discard(archive);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const {
        if (file) zip_fclose(file);
    }
};

// Why a member's name cannot be written inside the extraction folder, or "" for a plain name. A '\\' is
// a folder separator to the programs that make archives elsewhere.
std::string NameFault(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return "Member name is not a plain file name: " + name;
    for (char c : name) {
        if (c == '\\')
            return "Member name is not a plain file name: " + name +
                   " (a backslash marks a folder in archives made on other systems)";
        if (c == '/' || c == '\0') return "Member name is not a plain file name: " + name;
    }
    // Longer than a file name may be: found only when written, after earlier members, it would be blamed
    // on the folder.
    if (name.size() > NAME_MAX) return "Member name is not a plain file name (too long): " + name;
    // The directory's listings pass over these, so a rebuild of the archive would drop such a member.
    if (IsReplacementFileName(name) || IsRunLockFileName(name))
        return "Member name is reserved for the programs' working files: " + name;
    return {};
}

// Repeats until all bytes are out, because write may take only part of them. On false, errno tells
// the reason.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            // A signal came before anything was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            // A write of nothing sets no errno, so one is supplied for the caller's message and
            // the loop cannot spin forever.
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// An entry that passed the checks of ExtractAll, with the index to open it by and the recorded
// unpacked size to hold it to.
struct Member {
    zip_uint64_t index;
    std::string name;
    zip_uint64_t size;
};

// Unpacks one member in chunks into a new file of the folder. `folderFault` is set only when
// creating, writing or closing the target fails, so the caller can tell trouble with the
// destination from a damaged archive.
bool ExtractMember(zip_t* archive, const Member& member, const std::string& folder, std::string& error,
                   bool& folderFault) {
    std::unique_ptr<zip_file_t, ZipFileCloser> source(zip_fopen_index(archive, member.index, 0));
    if (!source) {
        error = member.name + ": " + zip_strerror(archive);
        return false;
    }
    std::string target = folder + "/" + member.name;
    // O_EXCL refuses a name that already exists, so no file is overwritten; two members of the
    // same name fail at the second.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = "Cannot create " + target + ": " + SystemText(errno);
        folderFault = true;
        return false;
    }
    static constexpr std::size_t kChunk = 64 * 1024;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    zip_uint64_t total = 0;
    bool ok = true;
    for (;;) {
        zip_int64_t got = zip_fread(source.get(), buffer.get(), kChunk);
        if (got < 0) {
            error = member.name + ": " + zip_file_strerror(source.get());
            ok = false;
            break;
        }
        if (got == 0) break;
        total += static_cast<zip_uint64_t>(got);
        // Tested before the chunk is written, so the file never grows past the size that the limit
        // and disk space checks were based on. With a recorded size of 100, a first read of 120
        // bytes fails with nothing written.
        if (total > member.size) {
            error = "Member " + member.name + " inflates beyond its recorded size";
            ok = false;
            break;
        }
        if (!WriteAll(fd, buffer.get(), static_cast<std::size_t>(got))) {
            error = "Cannot write " + target + ": " + SystemText(errno);
            folderFault = true;
            ok = false;
            break;
        }
    }
    // The opposite case: the data ended early. After another error `ok` is already false, and the
    // first message is kept.
    if (ok && total != member.size) {
        error = "Member " + member.name + " is shorter than its recorded size";
        ok = false;
    }
    // Closing can report a delayed write error, so it counts as a failed write. The descriptor is
    // closed on the failure paths too.
    if (::close(fd) != 0 && ok) {
        error = "Cannot write " + target + ": " + SystemText(errno);
        folderFault = true;
        ok = false;
    }
    return ok;
}

// Queues the named files of the folder for the archive. Their contents are read when the archive
// is closed, so the files must stay in place and unchanged until CloseWriting has returned.
bool AddFiles(zip_t* archive, const std::string& folder, const std::vector<std::string>& names,
              std::string& error) {
    for (const std::string& name : names) {
        std::string source = folder + "/" + name;
        zip_source_t* data = zip_source_file(archive, source.c_str(), 0, 0);
        if (!data) {
            error = name + ": " + zip_strerror(archive);
            return false;
        }
        // The name goes in as its bytes, as the folder holds it; the zip library marks one in UTF-8 as such.
        zip_int64_t index =
            zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_GUESS | ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // The archive owns the source only after a successful add; until then it must be freed
            // here.
            zip_source_free(data);
            error = name + ": " + zip_strerror(archive);
            return false;
        }
        // Level 1 is the fastest deflate setting, trading some size for speed.
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) != 0) {
            error = name + ": " + zip_strerror(archive);
            return false;
        }
    }
    return true;
}

// Writes the archive out; on failure libzip leaves the file as it was and we discard the changes.
bool CloseWriting(ZipPtr& archive, std::string& error) {
    if (zip_close(archive.get()) != 0) {
        error = zip_strerror(archive.get());
        return false;  // the deleter discards it
    }
    // A successful zip_close has already freed the archive, so the pointer must let go of it or
    // the deleter would discard it a second time.
    archive.release();
    return true;
}

}  // namespace

std::uint64_t MemberSizeLimit() {
    return memberLimit.load();
}

// Returns the previous limit, so a caller can put it back afterwards.
std::uint64_t SetMemberSizeLimit(std::uint64_t limit) {
    return memberLimit.exchange(limit);
}

CompressionLimit GetCompressionLimit() {
    return {compressedMinimumSize.load(), compressionRatioLimit.load()};
}

CompressionLimit SetCompressionLimit(CompressionLimit limit) {
    return {compressedMinimumSize.exchange(limit.minimumSize),
            compressionRatioLimit.exchange(limit.maximumRatio)};
}

bool WriteEmptyArchive(const std::string& path, std::string& error) {
    // libzip writes no file for an archive without members, so the end record is written here.
    static const char kEndRecord[22] = {'P', 'K', 5, 6};
    // O_EXCL makes an existing file an error, and that path returns before the unlink below; only
    // a file created here is ever removed.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = SystemText(errno);
        return false;
    }
    bool ok = WriteAll(fd, kEndRecord, sizeof kEndRecord);
    // Taken before close and unlink, which may overwrite errno.
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(path.c_str());
        error = SystemText(saved);
    }
    return ok;
}

// Works in two passes: the first checks all entries and collects them, the second writes. A
// refused name or size therefore leaves the folder untouched, while an error during the second
// pass comes after earlier members may have been written.
bool ExtractAll(const std::string& path, const std::string& folder, std::string& error, bool* folderFault) {
    bool fault = false;
    // A caller that does not care may pass null; the local flag then takes the value, and the code
    // below needs no further checks.
    if (!folderFault) folderFault = &fault;
    *folderFault = false;
    int code = 0;
    ZipPtr archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        error = ZipErrorText(code);
        return false;
    }
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<Member> members;
    zip_uint64_t total = 0;
    zip_uint64_t compressedTotal = 0;
    // Both limits are read once, so a change made during the run does not affect this archive.
    const std::uint64_t limit = MemberSizeLimit();
    const CompressionLimit compression = GetCompressionLimit();
    // Divides the size instead of multiplying the compressed size, which could overflow. With a
    // ratio of 500, 2000000 bytes need at least 4000 compressed bytes: 3999 is refused, 4000
    // passes. A ratio of 0 turns the check off and is tested before the division.
    auto overCompressed = [&](zip_uint64_t size, zip_uint64_t compressed) {
        return size > compression.minimumSize && compression.maximumRatio > 0 &&
               size / compression.maximumRatio > compressed;
    };
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Names as their bytes: the zip library would turn one that is not UTF-8 into other bytes.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
            error = zip_strerror(archive.get());
            return false;
        }
        std::string name = st.name;
        // Only the entry for the folder itself is passed over; a file inside it has a '/' in its
        // name and is refused by NameFault.
        if (!name.empty() && name.back() == '/') continue;  // a folder entry: nothing to write
        error = NameFault(name);
        if (!error.empty()) return false;
        if (st.size > limit) {
            error = "Member " + name + " is too large (" + std::to_string(st.size) + " bytes)";
            return false;
        }
        // Without a recorded compressed size the unpacked size stands in, which passes for any
        // ratio of 1 or more.
        const zip_uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : st.size;
        if (overCompressed(st.size, compressed)) {
            error = "Member " + name + " is too highly compressed (" + std::to_string(st.size) +
                    " bytes from " + std::to_string(compressed) + ")";
            return false;
        }
        // Totals over the members to be written, for the joint ratio check and the disk space
        // check after the loop.
        total += st.size;
        compressedTotal += compressed;
        members.push_back({static_cast<zip_uint64_t>(i), name, st.size});
    }
    // Many members each below the minimum size would do the same.
    if (overCompressed(total, compressedTotal)) {
        error = "Members are too highly compressed (" + std::to_string(total) + " bytes from " +
                std::to_string(compressedTotal) + ")";
        return false;
    }
    struct statvfs fs {};
    // If the file system cannot be asked, extraction goes ahead and a full disk shows up as a
    // write error.
    if (::statvfs(folder.c_str(), &fs) == 0) {
        // f_bavail counts the blocks open to ordinary users, in units of f_frsize; the cast makes
        // the product 64 bits wide.
        unsigned long long room = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
        if (total > room) {
            error = "Not enough disk space to extract " + std::to_string(total) + " bytes";
            *folderFault = true;
            return false;
        }
    }
    for (const Member& member : members)
        if (!ExtractMember(archive.get(), member, folder, error, *folderFault)) return false;
    return true;
}

// Makes a new archive from the named files of `folder`. ZIP_EXCL makes it fail when `path` already
// exists, so another archive is never replaced.
bool WriteArchive(const std::string& path, const std::string& folder, const std::vector<std::string>& names,
                  std::string& error) {
    int code = 0;
    ZipPtr archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!archive) {
        error = ZipErrorText(code);
        return false;
    }
    if (!AddFiles(archive.get(), folder, names, error)) return false;
    if (!CloseWriting(archive, error)) return false;
    // The caller drops the archive's only other copy once this returns, so it must be on disk first.
    if (!SyncToDisk(path)) {
        error = SystemText(errno);
        return false;
    }
    return true;
}

// Puts the named files into an existing archive in place of members of the same name, and leaves
// its other members as they are. Deletions and additions take effect together at the close, so a
// failure before that keeps the old archive.
bool ReplaceMembers(const std::string& path, const std::string& folder, const std::vector<std::string>& names,
                    std::string& error) {
    int code = 0;
    ZipPtr archive(zip_open(path.c_str(), ZIP_CHECKCONS, &code));
    if (!archive) {
        error = ZipErrorText(code);
        return false;
    }
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Deleting only marks an entry until the close, so the count and the indexes stay valid
        // throughout the loop.
        const char* entry = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!entry) continue;
        for (const std::string& name : names) {
            // Case is ignored so that adding "model.dat" also removes "MODEL.DAT"; the overwrite
            // flag in AddFiles would match the exact name only and leave both.
            if (!pellora::EqualsIgnoringCase(entry, name)) continue;
            if (zip_delete(archive.get(), static_cast<zip_uint64_t>(i)) != 0) {
                error = std::string(entry) + ": " + zip_strerror(archive.get());
                return false;
            }
            // The entry is gone, so a further name that matches it must not delete it again.
            break;
        }
    }
    if (!AddFiles(archive.get(), folder, names, error)) return false;
    if (!CloseWriting(archive, error)) return false;
    SyncToDisk(path);  // best effort: the new archive has taken the old one's place either way
    return true;
}

}  // namespace MVX::zipfile
