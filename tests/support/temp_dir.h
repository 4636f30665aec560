// A fresh folder for one test, removed afterwards; HOME and XDG_DATA_HOME can point into it so
// nothing touches the real user's files.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace tamrie::test {

class TempDir {
public:
    TempDir() { dir_.setAutoRemove(true); }
    // A folder inside parent (an existing folder).
    explicit TempDir(const QString &parent) : dir_(parent + QStringLiteral("/tamrie-test-XXXXXX"))
    {
        dir_.setAutoRemove(true);
    }
    QString path() const { return dir_.path(); }
    std::string pathStd() const { return dir_.path().toStdString(); }
    QString file(const QString &name) const { return dir_.filePath(name); }
    std::string fileStd(const std::string &name) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private:
    QTemporaryDir dir_;
};

// Where a test that writes many files (or large ones) makes its folders: the system's folder in
// memory when there is one, where writing and syncing a file costs no disk time; else the
// temporary folder.
inline QString MemoryTempParent()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

// Sets HOME and XDG_DATA_HOME to a temporary folder for the lifetime of the object.
class ScopedUserFolders {
public:
    ScopedUserFolders()
        : oldHome_(qgetenv("HOME")), oldData_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_DATA_HOME", (dir_.path() + "/share").toUtf8());
    }
    ~ScopedUserFolders()
    {
        qputenv("HOME", oldHome_);
        qputenv("XDG_DATA_HOME", oldData_);
    }
    const TempDir &dir() const { return dir_; }

private:
    TempDir dir_;
    QByteArray oldHome_, oldData_;
};

// Bytes written out in a test, little-endian, as the file formats lay them out.
class Bytes {
public:
    Bytes &u8(int v) { b_.append(static_cast<char>(v & 0xFF)); return *this; }
    Bytes &i16(int v) { u8(v); u8(v >> 8); return *this; }
    Bytes &i32(long long v) { i16(static_cast<int>(v & 0xFFFF)); i16(static_cast<int>((v >> 16) & 0xFFFF)); return *this; }
    Bytes &str(const char *s) { b_.append(s); return *this; }
    // A short string: length byte and bytes.
    Bytes &sstr(const QByteArray &s) { u8(static_cast<int>(s.size())); b_.append(s); return *this; }
    Bytes &raw(const QByteArray &s) { b_.append(s); return *this; }
    Bytes &fill(int count, int v) { for (int i = 0; i < count; ++i) u8(v); return *this; }
    const QByteArray &data() const { return b_; }
    operator QByteArray() const { return b_; }
    int size() const { return static_cast<int>(b_.size()); }

private:
    QByteArray b_;
};

} // namespace tamrie::test
