// Little-endian readers and writers for the file formats. A reader's failure sticks: after the
// first short read every further read returns 0 and ok() stays false, so a section reader can
// read a whole record and check once. Nothing here reads or writes past its buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/short_string.h"

namespace tamrie {

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void *data, size_t size)
        : data_(static_cast<const uint8_t *>(data)), size_(size)
    {
    }
    explicit ByteReader(std::string_view bytes) : ByteReader(bytes.data(), bytes.size()) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ >= size_; }
    size_t pos() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - pos_; }
    void seek(size_t p)
    {
        if (p > size_) {
            ok_ = false;
            pos_ = size_;
        } else {
            pos_ = p;
        }
    }

    // Copies n bytes into out; on a short read copies what is there, zero-fills the rest and
    // fails.
    bool read(void *out, size_t n)
    {
        auto *dst = static_cast<uint8_t *>(out);
        if (!ok_ || remaining() < n) {
            size_t have = ok_ ? remaining() : 0;
            if (have)
                std::memcpy(dst, data_ + pos_, have);
            std::memset(dst + have, 0, n - have);
            pos_ = size_;
            ok_ = false;
            return false;
        }
        std::memcpy(dst, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool skip(size_t n)
    {
        if (!ok_ || remaining() < n) {
            pos_ = size_;
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }

    uint8_t u8()
    {
        uint8_t v = 0;
        read(&v, 1);
        return v;
    }
    uint16_t u16()
    {
        uint8_t b[2];
        read(b, 2);
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32()
    {
        uint8_t b[4];
        read(b, 4);
        return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
               (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // A length byte and that many bytes.
    ShortString shortString()
    {
        uint8_t n = u8();
        char buf[255];
        read(buf, n);
        return ShortString(std::string_view(buf, ok_ ? n : 0));
    }

private:
    const uint8_t *data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool ok_ = true;
};

class ByteWriter {
public:
    ByteWriter &u8(int v)
    {
        out_.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    ByteWriter &u16(int v) { return u8(v).u8(v >> 8); }
    ByteWriter &i16(int v) { return u16(v); }
    ByteWriter &u32(uint32_t v)
    {
        return u8(static_cast<int>(v)).u8(static_cast<int>(v >> 8)).u8(static_cast<int>(v >> 16)).u8(
            static_cast<int>(v >> 24));
    }
    ByteWriter &i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    ByteWriter &bytes(const void *p, size_t n)
    {
        out_.append(static_cast<const char *>(p), n);
        return *this;
    }
    ByteWriter &bytes(std::string_view s) { return bytes(s.data(), s.size()); }
    ByteWriter &shortString(const ShortString &s)
    {
        u8(s.length());
        return bytes(s.view());
    }
    ByteWriter &fill(size_t n, int v)
    {
        out_.append(n, static_cast<char>(v & 0xFF));
        return *this;
    }

    const std::string &data() const { return out_; }
    std::string &data() { return out_; }
    size_t size() const { return out_.size(); }

private:
    std::string out_;
};

} // namespace tamrie
