/*
 * Reads and writes multi-byte numbers low byte first, and loads a whole picture file into memory.
 * The ByteView readers set the result to 0 and test the bounds before touching the data; the
 * signed readers build on the unsigned ones.
 */
#include "drawing/PictureBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ByteView::U8(std::size_t offset, std::uint8_t& value) const {
    value = 0;
    if (!Holds(offset, 1)) return false;
    value = data_[offset];
    return true;
}

bool ByteView::U16(std::size_t offset, std::uint16_t& value) const {
    value = 0;
    if (!Holds(offset, 2)) return false;
    // The low byte comes first: 0x34 0x12 gives 0x1234.
    value = static_cast<std::uint16_t>(data_[offset] | data_[offset + 1] << 8);
    return true;
}

bool ByteView::I16(std::size_t offset, std::int16_t& value) const {
    std::uint16_t u = 0;
    const bool ok = U16(offset, u);
    // Reuses the bit pattern, so FF FF becomes -1; after a failed read `u` is still 0.
    value = static_cast<std::int16_t>(u);
    return ok;
}

bool ByteView::U32(std::size_t offset, std::uint32_t& value) const {
    value = 0;
    if (!Holds(offset, 4)) return false;
    // Each byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    value = static_cast<std::uint32_t>(data_[offset]) | static_cast<std::uint32_t>(data_[offset + 1]) << 8 |
            static_cast<std::uint32_t>(data_[offset + 2]) << 16 |
            static_cast<std::uint32_t>(data_[offset + 3]) << 24;
    return true;
}

bool ByteView::I32(std::size_t offset, std::int32_t& value) const {
    std::uint32_t u = 0;
    const bool ok = U32(offset, u);
    value = static_cast<std::int32_t>(u);
    return ok;
}

void PutU16(PictureBytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(PictureBytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Both bytes must already exist, since indexing does not grow the vector.
void SetU16(PictureBytes& out, std::size_t offset, std::uint16_t value) {
    out[offset] = static_cast<std::uint8_t>(value);
    out[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void SetU32(PictureBytes& out, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool ReadPictureFile(const std::string& path, PictureBytes& bytes, std::size_t limit) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // The size is checked before the resize, so `limit` also bounds the memory taken. Only regular
    // files pass.
    bool ok =
        ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) <= limit;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        // One read may deliver less than was asked for, hence the loop. An end of file before the
        // expected size counts as failure, while an empty file succeeds with no bytes.
        while (ok && done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                ok = false;
            else
                done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}
