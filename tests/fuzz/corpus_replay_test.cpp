// Replays the seed corpus of every fuzz target through it: the files of fuzz/corpus/<target>/,
// and for the program file, settings file and package readers also the kept programs, settings
// files and packages of tests/data/reliability/. A case a
// fuzzer once found stays here, so a reader that breaks on it again fails this test.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "fuzz/fuzz_targets.h"

namespace {

struct Target {
    const char *name;
    std::function<void(const uint8_t *, size_t)> run;
    // A further folder of seeds, and the name filter of its files.
    const char *extraFolder;
    const char *extraFilter;
};

std::string TargetName(const ::testing::TestParamInfo<Target> &info) { return info.param.name; }

class FuzzCorpusReplay : public ::testing::TestWithParam<Target> {};

QStringList SeedFiles(const QString &folder, const QString &filter)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({filter}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

TEST_P(FuzzCorpusReplay, EverySeedIsReadWithoutAFault)
{
    const Target &t = GetParam();
    QStringList files = SeedFiles(QStringLiteral(TAMRIE_SOURCE_DIR "/fuzz/corpus/") + t.name, "*");
    if (t.extraFolder)
        files << SeedFiles(QStringLiteral(TAMRIE_SOURCE_DIR "/") + t.extraFolder, t.extraFilter);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        t.run(reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<size_t>(bytes.size()));
        // Cut in the middle too: the commonest damage of a file.
        t.run(reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<size_t>(bytes.size() / 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpusReplay,
                         ::testing::Values(Target{"program_file", tamrie::fuzz::ProgramFile, "tests/data/reliability",
                                                  "*.TPR"},
                                           Target{"variable_file", tamrie::fuzz::VariableFile, nullptr, nullptr},
                                           Target{"bank_file", tamrie::fuzz::BankFile, nullptr, nullptr},
                                           Target{"bmp_file", tamrie::fuzz::BmpFile, "resources/bitmaps", "*.bmp"},
                                           Target{"scene_file", tamrie::fuzz::SceneFile, nullptr, nullptr},
                                           Target{"settings_file", tamrie::fuzz::SettingsFile, "tests/data/reliability", "*.INI"},
                                           Target{"zip_package", tamrie::fuzz::ZipPackage, "tests/data/reliability", "*.zip"},
                                           Target{"clipboard_item", tamrie::fuzz::ClipboardItem, nullptr, nullptr},
                                           Target{"program_clipboard", tamrie::fuzz::ProgramClipboard, nullptr,
                                                  nullptr},
                                           Target{"server_form", tamrie::fuzz::ServerForm, nullptr, nullptr},
                                           Target{"data_file", tamrie::fuzz::DataFile, nullptr, nullptr}),
                         TargetName);

} // namespace
