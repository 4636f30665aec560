// The texts we wrote ourselves: the command hints above all, which the palettes, the command
// picker and every statement hint reach by a computed number.
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "core/string_table.h"
#include "core/ui_text.h"
#include "platform/codepage.h"

using namespace tamrie;

namespace {

constexpr int FirstCommandHint = 2380;
constexpr int LastCommandHint = 2524;

} // namespace

TAMRIE_USES_TEXTS(2380, 2524)

TEST(CommandHints, EveryHintIsPresentNonEmptyAndFitsAShortString)
{
    for (int id = FirstCommandHint; id <= LastCommandHint; ++id) {
        SCOPED_TRACE(id);
        std::string text;
        ASSERT_NO_THROW(text = GetStringById(id));
        EXPECT_FALSE(text.empty());
        // The table holds code page 1250 already, so this is the byte count a short string needs.
        EXPECT_LE(text.size(), 255u);
        // A hint is one line in the status bar and in the statement describer's text.
        EXPECT_EQ(text.find_first_of("\n\r\t|"), std::string::npos);
    }
}

// The hints are numbered from the command list, so a slip by one would move every hint onto
// the wrong command; the few texts fixed elsewhere pin the numbering at both ends.
TEST(CommandHints, KnownHintsSitAtTheirUiNumbers)
{
    const struct {
        int uiNumber;
        const char *utf8;
    } cases[] = {
        {380, "idź jedno pole do przodu"},
        {429, "współrzędna X w polach (0..14)"},
        {443, "wskaźnik myszy"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uiNumber);
        EXPECT_EQ(GetUiText(c.uiNumber).view(), Utf8ToCp1250(c.utf8));
    }
}

// Every text of the file must survive the trip into code page 1250: a letter the code page
// lacks would turn into '?' on the screen without any other sign.
TEST(DescribedTexts, EveryTextSurvivesCodePage1250)
{
    QFile file(":/resources/strings/described.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    int checked = 0;
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype tab = line.indexOf('\t');
        ASSERT_GT(tab, 0) << line.toStdString();
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        ASSERT_TRUE(ok) << line.toStdString();
        SCOPED_TRACE(id);
        const std::string expected = UnescapeStringTableText(line.mid(tab + 1).toStdString());
        const auto stored = StringTable().find(id);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(Cp1250ToUtf8(*stored), expected);
        ++checked;
    }
    EXPECT_GE(checked, LastCommandHint - FirstCommandHint + 1);
}
