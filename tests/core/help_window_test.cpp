/*
 * Checks the way from a help file name to a shown page. The name of the index is derived from that
 * of the .CHM file, the index is searched for a keyword, and the binding opens the page found in
 * its window. Small indexes and pages written to a temporary folder pin the edge cases, and the
 * last test reads the shipped index.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "core/help_window.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::TempDir;

namespace {

TEST(HelpIndex, IndexNameReplacesEveryChmInAnyCase)
{
    EXPECT_EQ(HelpIndexFileName("/a/TAMRIE.CHM"), QStringLiteral("/a/TAMRIE.IDX"));
    EXPECT_EQ(HelpIndexFileName("/a/help.chm"), QStringLiteral("/a/help.IDX"));
    // The replacement covers the whole path, so a folder name that contains .chm changes as well.
    EXPECT_EQ(HelpIndexFileName("/x.Chm/h.chm"), QStringLiteral("/x.IDX/h.IDX"));
}

TEST(HelpIndex, FirstLineBeginningWithTheKeywordWins)
{
    TempDir dir;
    // The first line begins with cmd, so it wins over the exact entry on the second. Topics come
    // back in lower case, both line endings are accepted, and only the first bar separates: the
    // rest, o.html|x, is the topic.
    dir.write("H.IDX", "cmdstep|Pages/Step.html\r\ncmd|pages/cmd.html\nOther|o.html|x\n");
    struct Case {
        QString keyword;
        std::optional<QString> topic;
    } cases[] = {
        {"cmd", QString("pages/step.html")},
        {"CMD", QString("pages/step.html")},
        {"other", QString("o.html|x")},
        {"none", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindHelpTopic(dir.file("H.IDX"), c.keyword), c.topic) << c.keyword.toStdString();
    bool failed = false;
    // The flag tells an unreadable index from a keyword that isn't there, as both give no topic.
    EXPECT_FALSE(FindHelpTopic(dir.file("missing.IDX"), "cmd", &failed));
    EXPECT_TRUE(failed);
}

TEST(HelpBinding, TopicOpensItsPageAndAMissingIndexIsAnError)
{
    TempDir dir;
    dir.write("TAMRIE.IDX", "Programming|prog.html\n");
    dir.write("prog.html", "<html><body><a name=\"programming\">P</a></body></html>");
    dir.write("index.html", "<html><body>contents</body></html>");
    THelpBinding help;
    help.SetHelpFile(dir.file("TAMRIE.CHM"));
    EXPECT_EQ(help.ShowHelpTopic("programming"), 1);
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_EQ(QFileInfo(help.Window()->CurrentPage()).fileName(), QStringLiteral("prog.html"));
    // A keyword the index lacks falls back to the contents.
    EXPECT_EQ(help.ShowHelpKeyword("nothing"), 1);
    EXPECT_EQ(QFileInfo(help.Window()->CurrentPage()).fileName(), QStringLiteral("index.html"));

    THelpBinding noIndex;
    noIndex.SetHelpFile(dir.file("sub/OTHER.CHM"));
    // An index that can't be read throws, whereas an unknown keyword above only leads to the
    // contents page.
    EXPECT_THROW(noIndex.ShowHelpTopic("x"), std::runtime_error);
}

TEST(HelpBinding, ShippedIndexFindsThePageKeywords)
{
    const QString help = QStringLiteral(TAMRIE_SOURCE_DIR "/resources/help/TAMRIE.CHM");
    for (const char *keyword : {"BuildScene", "ConjureScene", "Programming"}) {
        const auto topic = FindHelpTopic(HelpIndexFileName(help), keyword);
        ASSERT_TRUE(topic) << keyword;
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(TAMRIE_SOURCE_DIR "/resources/help/") + *topic)) << keyword;
    }
}

} // namespace
