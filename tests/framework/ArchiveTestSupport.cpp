/*
 * Gives tests a private temp directory, zip and file helpers, and a way to coordinate with child
 * processes. A ScratchFolder redirects the process-wide TMPDIR for its lifetime, so code that
 * reads the variable must run while the object lives. WriteZip and ReadZip exchange archives as
 * name-to-content maps, and a Signal carries one-byte wakeups through a pipe.
 */
#include "ArchiveTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace pellora::test {

ScratchFolder::ScratchFolder() {
    if (Path().empty()) throw std::runtime_error("no scratch folder");
    fs::create_directory(Path() + "/tmp");
    if (const char* old = std::getenv("TMPDIR")) {
        hadTmpdir_ = true;
        // Copied into a string because the later setenv may invalidate the pointer from getenv.
        previousTmpdir_ = old;
    }
    setenv("TMPDIR", (Path() + "/tmp").c_str(), 1);
}

ScratchFolder::~ScratchFolder() {
    // The flag separates a TMPDIR that was unset from one that was set but empty.
    if (hadTmpdir_)
        setenv("TMPDIR", previousTmpdir_.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

// For user id 1000 this ends in "/tmp/pellora-1000"; the directory is not created here.
std::string ScratchFolder::TempRoot() const {
    return Path() + "/tmp/pellora-" + std::to_string(getuid());
}

void WriteZip(const std::string& path, const Members& members) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open failed");
    for (const auto& [name, content] : members) {
        // The extra byte keeps the request nonzero for an empty member, where malloc(0) could
        // return null.
        void* copy = std::malloc(content.size() + 1);
        std::copy(content.begin(), content.end(), static_cast<char*>(copy));
        // The final 1 makes libzip free the buffer with the source, hence malloc. A successful add
        // hands the source to the archive, so it is freed here only when both adds fail.
        zip_source_t* source = zip_source_buffer(archive, copy, content.size(), 1);
        // A name that is not UTF-8 goes in as its bytes.
        if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0 &&
            zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS) < 0)
            zip_source_free(source);
    }
    // libzip writes the archive on close, so write errors surface here.
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

// An archive that cannot be opened gives an empty map, the same as one without entries. If names
// repeat, the last entry wins.
Members ReadZip(const std::string& path) {
    Members members;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return members;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &st);
        // A member that cannot be opened keeps its recorded size, filled with NUL bytes.
        std::string content(st.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        if (file) {
            zip_fread(file, content.data(), st.size);
            zip_fclose(file);
        }
        members[st.name] = content;
    }
    zip_discard(archive);
    return members;
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling symlink counts as existing.
    return fs::exists(fs::symlink_status(path, ec));
}

// Paths are relative to the folder and include directories; a missing folder gives an empty set.
std::set<std::string> ListTree(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        names.insert(fs::relative(it->path(), folder).string());
    return names;
}

// The standard fixes mt19937's output, so a seed repeats the same bytes, which may include NUL.
std::string RandomText(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (char& c : text) c = static_cast<char>(random() & 0xFF);
    return text;
}

// Blocks until the child ends; -1 means it did not exit normally, for example when killed by a
// signal.
int ExitStatus(int pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Signal::Signal() {
    if (pipe(fds_) != 0) throw std::runtime_error("pipe failed");
}

Signal::~Signal() {
    close(fds_[0]);
    close(fds_[1]);
}

void Signal::Send() {
    char byte = 1;
    (void)!write(fds_[1], &byte, 1);
}

// Blocks until a byte arrives. A Send made earlier stays in the pipe, and each byte releases one
// Wait.
bool Signal::Wait() {
    char byte = 0;
    return read(fds_[0], &byte, 1) == 1;
}

}  // namespace pellora::test
