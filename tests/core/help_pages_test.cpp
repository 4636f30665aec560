// The shipped help pages: every keyword the program asks the help for has its page, every link
// and every picture of a page resolves, and the help window moves through them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <set>

#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/help_pictures.h"
#include "core/help_window.h"
#include "core/icon_codes.h"
#include "core/named_icon_bank.h"
#include "platform/file_system.h"
#include "support/keep_grab.h"

using namespace tamrie;

namespace {

const QString HelpFolder = QStringLiteral(TAMRIE_SOURCE_DIR "/resources/help/");
const QString HelpFile = HelpFolder + QStringLiteral("TAMRIE.CHM");

// A file that can't be read gives an empty string, so a missing page makes the later contains
// checks fail instead of ending the run.
QString ReadText(const QString &path)
{
    std::string bytes;
    return ReadFileBytes(path, bytes) ? QString::fromUtf8(bytes) : QString();
}

// The keyword's page, when the index finds one that has the keyword's anchor.
bool HasPage(const QString &keyword)
{
    // The index lookup accepts a line that merely begins with the keyword, so a short keyword can
    // land on the page of a longer one. The anchor test below catches that: for CmdStep the page
    // found must hold an anchor named cmdstep, in lower case.
    const auto topic = FindHelpTopic(HelpIndexFileName(HelpFile), keyword);
    if (!topic)
        return false;
    const QString page = ReadText(HelpFolder + *topic);
    return page.contains(QStringLiteral("<a name=\"%1\">").arg(keyword.toLower()));
}

TEST(HelpPages, EveryKeywordOfTheProgramHasItsPage)
{
    std::set<std::string> keywords = {"BuildScene", "ConjureScene", "Programming", "Environment", "Format",
                                      "Properties", "MultimediaTable", "PaintObject", "Colors", "Objects",
                                      "CmdKey", "Constants", "Variables"};
    std::vector<TIconCode> codes;
    for (const TCommandInfo &row : CommandTable)
        codes.push_back(row.code);
    // Codes are bank * 1000 + item, so item 140 of bank 203 would be 203140. One low and one high
    // item are taken from each bank.
    for (int bank = KeyConstantBank; bank <= LastValueBank; ++bank)
        for (int item : {1, 140})
            codes.push_back(bank * 1000 + item);
    for (TIconCode code : {TIconCode{1}, TIconCode{61}, TIconCode{199150}, FirstCommentBank * 1000 + 1,
                           FirstLiteralBank * 1000 + 1})
        codes.push_back(code);
    // Many codes may share one keyword; the set keeps each of them once, so a missing page is
    // reported a single time.
    for (TIconCode code : codes) {
        ShortString keyword;
        HelpKeywordOfCode(code, keyword);
        keywords.insert(std::string(keyword.view()));
    }
    for (const std::string &k : keywords)
        EXPECT_TRUE(HasPage(QString::fromStdString(k))) << k;
}

TEST(HelpPages, EveryLinkAndPictureResolves)
{
    // The banks are loaded before the loop because it draws the pictures of every page as well as
    // parsing their words.
    LoadCommandBanks(-1);
    CommandBankPictures();
    const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    const QRegularExpression picture(QStringLiteral("src=\"icons:([^\"]*)\""));
    const QStringList pages = QDir(HelpFolder).entryList({QStringLiteral("*.html")});
    // Without this bound an empty or wrong folder would leave the loops below with nothing to
    // check, and the test would pass.
    ASSERT_GT(pages.size(), 100);
    for (const QString &name : pages) {
        const QString page = ReadText(HelpFolder + name);
        for (auto it = link.globalMatch(page); it.hasNext();) {
            // The part from the # on is cut off, so only the file is checked and not the anchor. A
            // link made of an anchor alone leaves an empty target, which resolves to the help
            // folder itself and passes.
            const QString target = it.next().captured(1).section(QLatin1Char('#'), 0, 0);
            EXPECT_TRUE(QFileInfo::exists(HelpFolder + target)) << name.toStdString() << " -> " << target.toStdString();
        }
        for (auto it = picture.globalMatch(page); it.hasNext();) {
            const QString words = it.next().captured(1);
            std::vector<TIconCode> parsed;
            // An unreadable word list stops the whole test here, since the drawing check below
            // needs the parsed codes.
            ASSERT_TRUE(ParseHelpIcons(words, parsed)) << name.toStdString() << ": " << words.toStdString();
            EXPECT_FALSE(DrawHelpIcons(parsed).isNull()) << name.toStdString();
        }
        EXPECT_TRUE(page.contains(QStringLiteral("<title>"))) << name.toStdString();
    }
    // Every page is reached from the contents.
    const QString contents = ReadText(HelpFolder + QStringLiteral("index.html"));
    for (const QString &name : pages)
        if (name != QLatin1String("index.html"))
            EXPECT_TRUE(contents.contains(QStringLiteral("href=\"%1\"").arg(name))) << name.toStdString();
}

TEST(HelpPictures, WordsByNameOrBankAndItemInRowsOfLines)
{
    std::vector<TIconCode> codes;
    // A word is either a name or bank.item, with or without a space after the comma: 0.61 gives 61
    // and 203.1 gives 203001.
    ASSERT_TRUE(ParseHelpIcons(QStringLiteral("CmdStep, EndOfLine,0.61,203.1"), codes));
    EXPECT_EQ(codes, (std::vector<TIconCode>{CmdStep, EndOfLine, 61, 203001}));
    // An unknown name, an item above 150, a bank past 210 and a bank that is no number are each
    // refused.
    for (const char *bad : {"NoSuchWord", "0.151", "211.1", "x.1"})
        EXPECT_FALSE(ParseHelpIcons(QString::fromLatin1(bad), codes)) << bad;
    LoadCommandBanks(-1);
    const QImage image = DrawHelpIcons({CmdStep, CmdLeft, EndOfLine, CmdRight});
    // EndOfLine is drawn as an icon and then starts a new row. The first row thus holds three
    // icons and the second one, which makes 3 * 39 = 117 by 2 * 29 = 58 pixels.
    EXPECT_EQ(image.size(), QSize(3 * 39, 2 * 29));
}

TEST(HelpWindow, BackForwardContentsAndIndex)
{
    LoadCommandBanks(-1);
    THelpBinding help;
    help.SetHelpFile(HelpFile);
    // Stops here if the page did not open, because the window is dereferenced on the next line.
    ASSERT_EQ(help.ShowHelpKeyword(QStringLiteral("CmdStep")), 1);
    THelpWindow &w = *help.Window();
    EXPECT_EQ(QFileInfo(w.CurrentPage()).fileName(), QStringLiteral("cmdstep.html"));
    EXPECT_GT(w.IndexList->count(), 100);
    help.ShowHelpKeyword(QStringLiteral("BlockMark"));
    EXPECT_EQ(QFileInfo(w.CurrentPage()).fileName(), QStringLiteral("blockmark.html"));
    tamrie::test::KeepGrab(w, QStringLiteral("help_page.png"));
    // Two pages were shown, so the history has one step back; going back is in turn what enables
    // the forward button.
    ASSERT_TRUE(w.BackButton->isEnabled());
    w.BackButton->click();
    EXPECT_EQ(QFileInfo(w.CurrentPage()).fileName(), QStringLiteral("cmdstep.html"));
    ASSERT_TRUE(w.ForwardButton->isEnabled());
    w.ForwardButton->click();
    EXPECT_EQ(QFileInfo(w.CurrentPage()).fileName(), QStringLiteral("blockmark.html"));
    w.ContentsButton->click();
    EXPECT_EQ(QFileInfo(w.CurrentPage()).fileName(), QStringLiteral("index.html"));
    // The list shows Polish page titles, not keywords: this one belongs to the CmdStep page. It
    // has to occur exactly once for first() to be the right item.
    const QList<QListWidgetItem *> found = w.IndexList->findItems(QStringLiteral("Idź"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    // Emitting the signal takes the same path as a mouse click on the item, without needing screen
    // coordinates.
    emit w.IndexList->itemClicked(found.first());
    EXPECT_EQ(QFileInfo(w.CurrentPage()).fileName(), QStringLiteral("cmdstep.html"));
    help.CloseWindow();
}

} // namespace

namespace {

TEST(HelpWindow, AskedFromAModalDialogItStandsOverIt)
{
    THelpBinding help;
    help.SetHelpFile(HelpFile);
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // The rest of the test means something only while the dialog really is the active modal
    // widget.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    help.ShowHelpKeyword(QStringLiteral("Environment"));
    // An application-modal dialog blocks input to other windows, so the help must be modal too in
    // order to be usable above it.
    EXPECT_EQ(help.Window()->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(help.Window()->isVisible());
    // Both windows are hidden before the second request. Qt applies a changed modality only to a
    // window that is shown anew, and with the dialog gone nothing calls for a modal help window
    // any more.
    help.Window()->hide();
    dialog.hide();
    help.ShowHelpKeyword(QStringLiteral("Programming"));
    EXPECT_EQ(help.Window()->windowModality(), Qt::NonModal);
    help.CloseWindow();
}

} // namespace
