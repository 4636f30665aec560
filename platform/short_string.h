// A short string: a length byte and up to 255 bytes of code page 1250, exactly as programs,
// banks and settings store their texts. Appending past 255 bytes cuts, never grows.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tamrie {

class ShortString {
public:
    static constexpr int MaxLength = 255;

    ShortString() = default;
    // Bytes in code page 1250 (plain ASCII in source code is the same in both).
    ShortString(const char *bytes) { assign(std::string_view(bytes ? bytes : "")); }
    ShortString(std::string_view bytes) { assign(bytes); }
    ShortString(const std::string &bytes) { assign(std::string_view(bytes)); }

    void assign(std::string_view bytes)
    {
        len_ = static_cast<uint8_t>(bytes.size() > MaxLength ? MaxLength : bytes.size());
        if (len_ != 0)
            std::memcpy(data_.data(), bytes.data(), len_);
    }

    int length() const { return len_; }
    int size() const { return len_; }
    bool empty() const { return len_ == 0; }
    void clear() { len_ = 0; }

    const char *data() const { return data_.data(); }
    char *data() { return data_.data(); }
    std::string_view view() const { return {data_.data(), len_}; }
    std::string str() const { return std::string(view()); }
    explicit operator std::string_view() const { return view(); }

    // 0-based byte access; the caller keeps the index below length().
    char operator[](int i) const { return data_[static_cast<size_t>(i)]; }
    char &operator[](int i) { return data_[static_cast<size_t>(i)]; }
    uint8_t byteAt(int i) const { return static_cast<uint8_t>(data_[static_cast<size_t>(i)]); }

    // Shortens to n bytes; a longer n leaves the text as it is.
    void truncate(int n)
    {
        if (n >= 0 && n < len_)
            len_ = static_cast<uint8_t>(n);
    }
    void setLength(int n)
    {
        len_ = static_cast<uint8_t>(n < 0 ? 0 : (n > MaxLength ? MaxLength : n));
    }

    ShortString &append(std::string_view bytes)
    {
        size_t room = MaxLength - len_;
        size_t n = bytes.size() < room ? bytes.size() : room;
        if (n != 0)
            std::memcpy(data_.data() + len_, bytes.data(), n);
        len_ = static_cast<uint8_t>(len_ + n);
        return *this;
    }
    ShortString &append(char c) { return append(std::string_view(&c, 1)); }
    ShortString &operator+=(std::string_view bytes) { return append(bytes); }
    ShortString &operator+=(const ShortString &s) { return append(s.view()); }
    ShortString &operator+=(char c) { return append(c); }

    friend ShortString operator+(ShortString a, std::string_view b) { return a.append(b); }
    friend ShortString operator+(ShortString a, const ShortString &b) { return a.append(b.view()); }
    friend ShortString operator+(ShortString a, const char *b) { return a.append(std::string_view(b)); }
    friend ShortString operator+(ShortString a, char b) { return a.append(b); }

    friend bool operator==(const ShortString &a, const ShortString &b) { return a.view() == b.view(); }
    friend bool operator==(const ShortString &a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const ShortString &a, const char *b) { return a.view() == std::string_view(b); }
    // Byte order: stored names sort the same on every machine.
    friend std::strong_ordering operator<=>(const ShortString &a, const ShortString &b)
    {
        return a.view() <=> b.view();
    }

    // Position (0-based) of the first occurrence of needle, or -1.
    int find(std::string_view needle, int from = 0) const
    {
        auto p = view().find(needle, static_cast<size_t>(from < 0 ? 0 : from));
        return p == std::string_view::npos ? -1 : static_cast<int>(p);
    }
    int find(char c, int from = 0) const { return find(std::string_view(&c, 1), from); }
    ShortString mid(int from, int count = MaxLength) const
    {
        if (from < 0) from = 0;
        if (from >= len_ || count <= 0) return {};
        int n = len_ - from < count ? len_ - from : count;
        return ShortString(std::string_view(data_.data() + from, static_cast<size_t>(n)));
    }

private:
    uint8_t len_ = 0;
    std::array<char, MaxLength> data_{};
};

} // namespace tamrie
