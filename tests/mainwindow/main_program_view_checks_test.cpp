// The program view over a deep program (each statement once took seconds to check): a drag
// that only selects repaints without checking a statement again; an edit checks again no more
// than the view shows, and the marks are the ones a fresh check gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <cstdlib>

#include "core/document.h"
#include "editor/program_view_widget.h"
#include "language/statement_text.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "support/programming_page_states.h"
#include "support/temp_dir.h"

using namespace tamrie;

namespace {

const QString Fixtures = QStringLiteral(TAMRIE_SOURCE_DIR "/tests/data/reliability/");

class ProgramViewChecks : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    TCurrent<TStatementCheckMemo>::Scoped memo;
    test::TempDir dir;

    QString program()
    {
        const QString path = dir.file("SLOW.TPR");
        EXPECT_TRUE(QFile::copy(Fixtures + "S01_SLOWPAINT.TPR", path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
};

TEST_F(ProgramViewChecks, ADragRepaintsWithoutCheckingAgain_AnEditChecksOnlyWhatIsShown)
{
    TApplicationStart start({program()});
    TMainForm &form = *start.MainForm();
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.Page(), ProgrammingPage);
    ASSERT_GT(ProgramBuffer().count, 1000);
    auto *view = form.findChild<TProgramViewWidget *>(QStringLiteral("ProgramView"));
    ASSERT_NE(view, nullptr);
    QWidget *canvas = view->Canvas();
    const uint64_t cellsShown = static_cast<uint64_t>(canvas->width() / 39 + 1) * (canvas->height() / 29 + 1);

    // A paint of the whole view checks what it shows once; the next paints check nothing.
    memo->Inputs.clear();
    const uint64_t atStart = memo->Checks;
    view->RepaintProgramView();
    const uint64_t firstPaint = memo->Checks - atStart;
    EXPECT_GT(firstPaint, 0u);
    EXPECT_LE(firstPaint, cellsShown);
    view->RepaintProgramView();
    const uint64_t shown = memo->Checks;
    EXPECT_EQ(shown - atStart, firstPaint);

    // A selection dragged over the view with Shift held, painted at every step.
    QTest::mousePress(canvas, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    for (int step = 1; step <= 20; ++step)
        QTest::mouseMove(canvas, QPoint(5 + step * 17, 5 + step * 9));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ShiftModifier, QPoint(5 + 20 * 17, 5 + 20 * 9));
    QApplication::processEvents();
    ASSERT_TRUE(ProgramViewState().hasSelection());
    view->RepaintProgramView();
    EXPECT_EQ(memo->Checks, shown) << "a statement was checked again with nothing changed";

    // The selection deleted by its key: the program changed, so the view checks again, what
    // it shows only.
    const int32_t before = ProgramBuffer().count;
    QTest::keyClick(view, Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_LT(ProgramBuffer().count, before);
    view->RepaintProgramView();
    const QImage afterEdit = canvas->grab().toImage();
    const uint64_t checked = memo->Checks - shown;
    EXPECT_GT(checked, 0u);
    EXPECT_LE(checked, 2 * cellsShown);
    view->RepaintProgramView();
    EXPECT_EQ(memo->Checks - shown, checked);

    // What the view shows from memory is what it shows when every statement is checked anew.
    memo->Inputs.clear();
    view->RepaintProgramView();
    EXPECT_EQ(canvas->grab().toImage(), afterEdit);
    if (const char *keep = std::getenv("TAMRIE_KEEP_GRABS"))
        afterEdit.save(QString::fromLocal8Bit(keep) + "/program_view_checks.png");
    Settings().SkipSettingsOnHide = true;
}

} // namespace
