// The bytes of a zip archive, with the fields of its directory and of each entry's own header
// at hand, so that a test can make an archive that lies about its entries without inflating
// anything large.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

namespace tamrie::test {

class ZipBytes {
public:
    explicit ZipBytes(const QString &archive) : path_(archive)
    {
        QFile f(archive);
        if (f.open(QIODevice::ReadOnly))
            bytes_ = f.readAll();
    }
    void save() const
    {
        QFile f(path_);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes_);
    }

    int count() const { return static_cast<int>(get16(endRecord() + 10)); }
    // Where directory record i begins.
    qsizetype record(int i) const
    {
        qsizetype at = static_cast<qsizetype>(get32(endRecord() + 16));
        for (int n = 0; n < i; ++n)
            at += 46 + get16(at + 28) + get16(at + 30) + get16(at + 32);
        return at;
    }
    // Where entry i's own header begins.
    qsizetype header(int i) const { return static_cast<qsizetype>(get32(record(i) + 42)); }
    // The first byte of entry i's data.
    qsizetype data(int i) const
    {
        const qsizetype h = header(i);
        return h + 30 + get16(h + 26) + get16(h + 28);
    }

    // Fields set in both the directory and the entry's own header, as a consistent liar does.
    void setSize(int i, uint32_t size)
    {
        put32(record(i) + 24, size);
        put32(header(i) + 22, size);
    }
    void setCompressedSize(int i, uint32_t size)
    {
        put32(record(i) + 20, size);
        put32(header(i) + 18, size);
    }
    void setFlags(int i, uint16_t flags)
    {
        put16(record(i) + 8, flags);
        put16(header(i) + 6, flags);
    }
    void setMethod(int i, uint16_t method)
    {
        put16(record(i) + 10, method);
        put16(header(i) + 8, method);
    }
    // Directory record i names the header at offset.
    void setHeaderOffset(int i, uint32_t offset) { put32(record(i) + 42, offset); }

    QByteArray &bytes() { return bytes_; }

    uint32_t get16(qsizetype at) const
    {
        return static_cast<uint8_t>(bytes_[at]) | static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at + 1])) << 8;
    }
    uint32_t get32(qsizetype at) const { return get16(at) | get16(at + 2) << 16; }
    void put16(qsizetype at, uint32_t v)
    {
        bytes_[at] = static_cast<char>(v & 0xFF);
        bytes_[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    void put32(qsizetype at, uint32_t v)
    {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    }

private:
    qsizetype endRecord() const { return bytes_.lastIndexOf(QByteArray("PK\x05\x06", 4)); }

    QString path_;
    QByteArray bytes_;
};

} // namespace tamrie::test
