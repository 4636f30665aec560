// UTF-8 into CP1250: every text gives the bytes Qt's decoder and EncodeCodePage give, whether
// it is read directly (ASCII, well-formed Polish and other characters) or through Qt (whatever
// else: broken sequences, four-byte characters, a byte order mark).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <string>

#include "core/string_table.h"
#include "platform/codepage.h"

namespace tamrie {
namespace {

std::string ThroughQt(std::string_view utf8)
{
    return EncodeCodePage(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

TEST(Codepage, Utf8ToCp1250_GivesWhatQtsDecoderGives)
{
    const char *cases[] = {
        "",
        "plain ASCII\twith\ncontrols",
        "zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ",
        "€ „cudzysłów” – … ‰ ™ §",
        "not in the code page: ж ✓ 中",
        "a byte order mark: \xEF\xBB\xBF.",
        "noncharacters: \xEF\xBF\xBE \xEF\xBF\xBF",
        "four bytes: \xF0\x9F\x98\x80 end",
        "a lone continuation \x80 and a cut \xC5",
        "an overlong \xC0\xAF and a cut three-byte \xE2\x82",
        "an encoded surrogate \xED\xA0\x80",
    };
    for (const char *c : cases)
        EXPECT_EQ(Utf8ToCp1250(c), ThroughQt(c)) << c;
}

TEST(Codepage, Utf8ToCp1250_EveryBuiltInTextAsQtReadsIt)
{
    QDir dir(QStringLiteral(":/resources/strings"));
    int lines = 0;
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        for (const QByteArray &line : f.readAll().split('\n')) {
            const std::string text = UnescapeStringTableText(std::string_view(line.constData(), static_cast<size_t>(line.size())));
            EXPECT_EQ(Utf8ToCp1250(text), ThroughQt(text)) << name.toStdString() << ": " << text;
            ++lines;
        }
    }
    EXPECT_GT(lines, 1000);
}

} // namespace
} // namespace tamrie
