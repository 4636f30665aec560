/*
 * Checks that the built-in string table loads, that its line format is parsed as expected, and
 * that the texts the program asks for exist. The last test reads the program's own sources,
 * collects text numbers with regular expressions and looks them up in the shared table. A number
 * without a text then fails here instead of raising EMissingText at run time.
 */
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

#include "core/string_table.h"
#include "core/ui_text.h"
#include "platform/codepage.h"

using namespace tamrie;

TEST(StringTable, BuiltInFilesLoadWithoutErrors)
{
    TStringTable t;
    t.loadBuiltIn();
    for (const auto &e : t.errors())
        ADD_FAILURE() << e;
}

TEST(StringTable, ParsesEscapesAndKeepsCodePage1250)
{
    TStringTable t;
    t.loadText("# comment\n10\t\\sdowolny\\s\n11\tZapisać\\nzmiany?\n12\t*\\\n13\t\n", "x.txt");
    ASSERT_TRUE(t.errors().empty());
    EXPECT_EQ(*t.find(10), " dowolny ");
    EXPECT_EQ(*t.find(11), Utf8ToCp1250("Zapisać\nzmiany?"));
    EXPECT_EQ(*t.find(12), "*\\");
    EXPECT_EQ(*t.find(13), "");
    EXPECT_FALSE(t.find(14).has_value());
}

TEST(StringTable, DuplicateAndMalformedLinesAreReported)
{
    TStringTable t;
    t.loadText("5\ta\n5\tb\nfoo\n", "x.txt");
    // The repeated number and the line without a tab give one error each; the first text of 5
    // stays.
    EXPECT_EQ(t.errors().size(), 2u);
    EXPECT_EQ(*t.find(5), "a");
}

TEST(UiText, MissingOrEmptyTextRaisesWithItsNumber)
{
    // The entry goes into the shared table and stays there after this test, so the number should
    // be one that the program does not use.
    StringTable().set(UiTextBase + 99999, "");
    try {
        GetUiText(99999);
        FAIL();
    } catch (const EMissingText &e) {
        EXPECT_STREQ(e.what(), "Missing resource text no.99999");
    }
    EXPECT_THROW(GetUiText(99998), EMissingText);
}

// Every id that the code asks for must be in the table. Literal calls are found in the sources;
// computed ranges are declared with TAMRIE_USES_TEXTS.
TEST(StringTable, EveryIdTheCodeAsksForExists)
{
    // The second value is added to the number found in the call: GetUiText(12) asks for id 2012
    // and GetCommandWord(5) for 2585. Calls with a computed argument do not match and need a
    // declared range.
    const std::vector<std::pair<QRegularExpression, int>> calls = {
        {QRegularExpression(R"(\bGetUiText(?:Long)?\s*\(\s*(\d+)\s*\))"), 2000},
        {QRegularExpression(R"(\bGetStringById\s*\(\s*(\d+)\s*\))"), 0},
        {QRegularExpression(R"(\bGetCommandWord\s*\(\s*(\d+)\s*\))"), 2580},
    };
    const QRegularExpression ranges(R"(\bTAMRIE_USES_TEXTS\s*\(\s*(\d+)\s*,\s*(\d+)\s*\))");
    // A set reports an id once, in rising order, however many calls use it.
    std::set<int> missing;
    for (const char *folder : {"platform", "core", "language", "interpreter", "runtime", "editor",
                               "paint", "mainwindow"}) {
        QDirIterator it(QString(TAMRIE_SOURCE_DIR) + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString src = QString::fromUtf8(f.readAll());
            for (const auto &[re, base] : calls) {
                auto m = re.globalMatch(src);
                while (m.hasNext()) {
                    int id = m.next().captured(1).toInt() + base;
                    if (!StringTable().contains(id))
                        missing.insert(id);
                }
            }
            auto r = ranges.globalMatch(src);
            while (r.hasNext()) {
                auto mm = r.next();
                if (f.fileName().endsWith("ui_text.h"))
                    continue;
                // Ranges hold full ids, so no base is added, and both ends are included.
                for (int id = mm.captured(1).toInt(); id <= mm.captured(2).toInt(); ++id)
                    if (!StringTable().contains(id))
                        missing.insert(id);
            }
        }
    }
    for (int id : missing)
        ADD_FAILURE() << "string table has no id " << id;
}
