#pragma once
// Little-endian fields of picture files (bitmaps and metafiles), read and written with their bounds
// checked: a read past the end gives false and leaves the value 0, so that a short or hostile file
// is refused instead of read beyond its bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using PictureBytes = std::vector<std::uint8_t>;

// A window over bytes that only reads inside itself.
class ByteView {
public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteView(const PictureBytes& bytes) : data_(bytes.data()), size_(bytes.size()) {}

    std::size_t Size() const { return size_; }
    const std::uint8_t* Data() const { return data_; }
    // Whether `count` bytes from `offset` lie inside (without overflowing the sum).
    bool Holds(std::size_t offset, std::size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    // The bytes from `offset` on, `count` long; empty when they are not all inside.
    ByteView Sub(std::size_t offset, std::size_t count) const {
        return Holds(offset, count) ? ByteView(data_ + offset, count) : ByteView();
    }

    bool U8(std::size_t offset, std::uint8_t& value) const;
    bool U16(std::size_t offset, std::uint16_t& value) const;
    bool I16(std::size_t offset, std::int16_t& value) const;
    bool U32(std::size_t offset, std::uint32_t& value) const;
    bool I32(std::size_t offset, std::int32_t& value) const;
    // The value, or 0 past the end.
    std::uint16_t U16At(std::size_t offset) const { return At(&ByteView::U16, offset); }
    std::int16_t I16At(std::size_t offset) const { return At(&ByteView::I16, offset); }
    std::uint32_t U32At(std::size_t offset) const { return At(&ByteView::U32, offset); }
    std::int32_t I32At(std::size_t offset) const { return At(&ByteView::I32, offset); }

private:
    template <class T>
    T At(bool (ByteView::*read)(std::size_t, T&) const, std::size_t offset) const {
        T value{};
        (this->*read)(offset, value);
        return value;
    }

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

void PutU16(PictureBytes& out, std::uint16_t value);
void PutU32(PictureBytes& out, std::uint32_t value);
inline void PutI16(PictureBytes& out, std::int16_t value) {
    PutU16(out, static_cast<std::uint16_t>(value));
}
inline void PutI32(PictureBytes& out, std::int32_t value) {
    PutU32(out, static_cast<std::uint32_t>(value));
}
// Overwrites a field already written.
void SetU16(PictureBytes& out, std::size_t offset, std::uint16_t value);
void SetU32(PictureBytes& out, std::size_t offset, std::uint32_t value);

// The whole file, or false when it cannot be opened or read, or is larger than `limit` bytes.
bool ReadPictureFile(const std::string& path, PictureBytes& bytes, std::size_t limit);
