// The small examples of the help pages are programs a child may copy: the statement checker
// finds no faulty icon in any of them.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "core/help_pictures.h"
#include "core/settings.h"
#include "language/statement_text.h"
#include "language/language_fixture.h"
#include "platform/file_system.h"

namespace tamrie {
namespace {

struct HelpExamples : LanguageFixture {
    TCurrent<TStatementTextState>::Scoped render;
    TCurrent<TSettings>::Scoped settings;
};

// Takes the example picture from each help page, turns its icon list into codes, installs them as
// the program and checks it statement by statement.
TEST_F(HelpExamples, NoExampleHasAFaultyIcon)
{
    const QString folder = QStringLiteral(TAMRIE_SOURCE_DIR "/resources/help/");
    // The picture must directly follow the heading; the capture is the icon list up to the closing
    // quote.
    const QRegularExpression example(QStringLiteral("<h2>Przykład</h2>\\s*<p><img src=\"icons:([^\"]*)\""));
    int checked = 0;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.html")})) {
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(folder + name, bytes));
        const QRegularExpressionMatch m = example.match(QString::fromUtf8(bytes));
        if (!m.hasMatch())
            continue;
        std::vector<TIconCode> codes;
        ASSERT_TRUE(ParseHelpIcons(m.captured(1), codes)) << name.toStdString();
        Install(codes);
        ++checked;
        for (int32_t pos = 0; pos < static_cast<int32_t>(codes.size());) {
            // Reset for each statement, so an earlier result cannot carry over.
            int32_t bad = -1;
            const int32_t end = CheckStatementAt(pos, bad);
            EXPECT_EQ(bad, -1) << name.toStdString() << ": statement at " << pos;
            // Continues behind the statement's end, but by at least one place, so the loop
            // finishes even if the end lies before pos.
            pos = std::max(end + 1, pos + 1);
        }
    }
    // Without this, a wrong folder or a pattern that matches nothing would pass unnoticed.
    EXPECT_GT(checked, 100);
}

} // namespace
} // namespace tamrie
