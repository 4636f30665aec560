// The picture editor as its host runs it, with the real window: two runs in a row, the
// animator's Use going through the editor's save question, the animator closed before another
// bank comes and, opened on an animation statement, closing the editor; the file name a result
// carries after a damaged bank.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/bank_file.h"
#include "paint/animator_form.h"
#include "paint/paint_canvas_widget.h"
#include "paint/paint_context.h"
#include "paint/paint_tools.h"
#include "paint/picture_editor_form.h"
#include "paint/picture_editor_model.h"
#include "platform/codepage.h"
#include "platform/message_bus.h"
#include "support/keep_grab.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::ScriptedHost;
using tamrie::test::TempDir;

namespace {

void Mouse(QWidget *target, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(p), target->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

void DragOn(QWidget *viewport, std::initializer_list<QPoint> points)
{
    const QPoint first = *points.begin();
    Mouse(viewport, QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
    QPoint last = first;
    for (QPoint p : points) {
        Mouse(viewport, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        last = p;
    }
    Mouse(viewport, QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
}

TPaper PaperOf(int colour)
{
    TPaper p;
    p.Picture.fill(PalettePixel(colour));
    return p;
}

bool AllOfColour(const TRaster &r, int colour)
{
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (!SameColour(r.pixel(x, y), PalettePixel(colour)))
                return false;
    return true;
}

class EditorRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPaintContext(*ctx);
        InstallPictureEditorFactory();
        dlg.OnSaveSequence = [this](TPaintDlg &, const ShortString &name, const TSequence &s) {
            delivered.push_back(name.str());
            deliveredSequence = s;
        };
        dlg.OnExecutionFailure = [](TPaintDlg &, const std::exception &) {};
        sequence.FirstItem = 3;
        sequence.LastItem = 5;
    }
    static TPictureEditorForm &Form(TPictureEditor &e) { return static_cast<TPictureEditorForm &>(e); }
    // Draws one point, so the bank is modified.
    static void Modify(TPictureEditorForm &form)
    {
        form.SelectToolByTag(PixelsTool);
        SetForeColor(PaintContext(), PaletteIndexWord(12));
        QWidget *viewport = form.CanvasWidget().viewport();
        DragOn(viewport, {QPoint(50, 40)});
        ASSERT_TRUE(form.CanvasWidget().Canvas().Modified);
    }
    static void ClickUse(TPictureEditorForm &form)
    {
        ASSERT_NE(form.Animator(), nullptr);
        QPushButton *use = form.Animator()->UseButton();
        ASSERT_TRUE(use->isEnabled());
        use->click();
    }

    TCurrent<TMessageBus>::Scoped bus;
    TCurrent<TPaintTools>::Scoped tools;
    TCurrent<TPaintContext>::Scoped ctx;
    TCurrent<TApplicationEvents>::Scoped events;
    TCurrent<TPictureEditorGlobals>::Scoped globals;
    ScriptedHost host;
    TScopedHost hostScope{host};
    TempDir dir;
    TPaintDlg dlg;
    TSequence sequence;
    std::vector<std::string> delivered;
    TSequence deliveredSequence;
};

// A selection left floating under the zoom tool belongs to that run: the next window's blank
// page shows none of it.
TEST_F(EditorRuns, SecondRunStartsWithNothingOfTheFirstOnItsPage)
{
    const QString bank = dir.file("PIC.B01");
    WriteBankFile(PaperOf(12), ToShortString(bank));
    globals->RunModal = [this](TPictureEditor &e) {
        TPictureEditorForm &form = Form(e);
        form.SelectToolByTag(SelectionTool);
        QWidget *viewport = form.CanvasWidget().viewport();
        DragOn(viewport, {QPoint(10, 10), QPoint(60, 40)});
        DragOn(viewport, {QPoint(30, 20), QPoint(130, 90)});
        form.SelectToolByTag(ZoomToolTag(2));
        host.answer(TMsgAnswer::No);
        form.Run(TPaintCommand::FileExit);
    };
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, ToShortString(bank)));
    bool blank = false;
    globals->RunModal = [&blank](TPictureEditor &e) {
        TPictureEditorForm &form = Form(e);
        blank = AllOfColour(form.FilesPaper().Picture, 0);
        form.Run(TPaintCommand::FileExit);
    };
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, ShortString()));
    EXPECT_TRUE(blank);
    EXPECT_TRUE(host.scriptDone());
}

// Use on a modified bank asks the editor's save question first: Cancel keeps the editor and
// hands nothing over (not even when the editor is left later), Yes saves and hands the sequence
// over with the name it was saved under, No hands it over without saving.
TEST_F(EditorRuns, UseWithAModifiedBankGoesThroughTheSaveQuestion)
{
    struct Case {
        const char *name;
        TMsgAnswer answer;
        bool handedOver;
        bool saved;
    };
    for (const Case &c : {Case{"cancel", TMsgAnswer::Cancel, false, false},
                          Case{"yes", TMsgAnswer::Yes, true, true}, Case{"no", TMsgAnswer::No, true, false}}) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        const QString savedAs = dir.file(QStringLiteral("SAVED%1.B04").arg(int(c.answer)));
        bool stayedOpen = false;
        globals->RunModal = [&](TPictureEditor &e) {
            TPictureEditorForm &form = Form(e);
            Modify(form);
            host.answer(c.answer);
            if (c.answer == TMsgAnswer::Yes)
                host.answerFile(savedAs); // the untitled paper is saved as
            ClickUse(form);
            stayedOpen = form.isVisible();
            EXPECT_TRUE(delivered.empty()) << "nothing before the editor is left";
            if (stayedOpen) {
                host.answer(TMsgAnswer::No);
                form.Run(TPaintCommand::FileExit);
            }
        };
        ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, &sequence, nullptr, ShortString()));
        EXPECT_EQ(stayedOpen, !c.handedOver);
        EXPECT_EQ(delivered.size(), c.handedOver ? 1u : 0u);
        if (c.handedOver)
            EXPECT_EQ(deliveredSequence.FirstItem, 3);
        if (c.saved) {
            EXPECT_TRUE(QFile::exists(savedAs));
            EXPECT_EQ(delivered, std::vector<std::string>{savedAs.toStdString()}) << "the name after the Save As";
        }
        EXPECT_TRUE(host.scriptDone());
    }
}

// Opened on an animation statement: another bank closes the animator and leaves the editor
// open; closing the animator itself closes the editor, and its place is kept.
TEST_F(EditorRuns, AnimatorOnAStatementClosesBeforeABankAndClosesTheEditorWhenClosed)
{
    globals->RunModal = [&](TPictureEditor &e) {
        TPictureEditorForm &form = Form(e);
        ASSERT_NE(form.Animator(), nullptr);
        EXPECT_TRUE(form.Animator()->isVisible());
        form.Run(TPaintCommand::NextBank);
        EXPECT_EQ(form.Animator(), nullptr) << "the animator shows the last bank's items";
        EXPECT_TRUE(form.isVisible());
        form.Run(TPaintCommand::FileExit);
    };
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, &sequence, nullptr, ShortString()));

    globals->RunModal = [&](TPictureEditor &e) {
        TPictureEditorForm &form = Form(e);
        ASSERT_NE(form.Animator(), nullptr);
        form.Animator()->move(140, 70);
        form.Animator()->close();
        EXPECT_FALSE(form.isVisible()) << "the animator was what the editor was opened for";
    };
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, &sequence, nullptr, ShortString()));
    EXPECT_EQ(dlg.AnimatorOrigin, QPoint(140, 70));
    EXPECT_TRUE(delivered.empty());
}

// A damaged bank leaves the paper untitled, so no Save writes over the file; the result of the
// animator still belongs to the bank asked for.
TEST_F(EditorRuns, ResultAfterADamagedBankCarriesTheBankAskedFor)
{
    const QString damaged = dir.file("PROG.B07");
    dir.write("PROG.B07", QByteArray("BANK and then nothing a bank holds"));
    globals->RunModal = [&](TPictureEditor &e) {
        TPictureEditorForm &form = Form(e);
        EXPECT_TRUE(form.Files().CurrentFile().isEmpty());
        ClickUse(form);
    };
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, &sequence, nullptr, ToShortString(damaged)));
    EXPECT_EQ(delivered, std::vector<std::string>{damaged.toStdString()});
}

// A child's session: lines drawn, a part selected and moved, two items swapped, the animator
// used; the editor hands the sequence over once it has gone.
TEST_F(EditorRuns, ASessionOfDrawingSelectingMovingAndTheAnimator)
{
    const QString bank = dir.file("PLAY.B02");
    TPaper start = PaperOf(1);
    for (int item = 0; item < 150; ++item)
        for (int y = 4; y < 25; ++y)
            for (int x = 6; x < 33; ++x)
                start.Picture.setPixel(item % 15 * 39 + x, item / 15 * 29 + y, PalettePixel(2 + item % 13));
    WriteBankFile(start, ToShortString(bank));
    globals->RunModal = [&](TPictureEditor &e) {
        TPictureEditorForm &form = Form(e);
        form.resize(form.sizeHint());
        QWidget *viewport = form.CanvasWidget().viewport();
        SetForeColor(PaintContext(), PaletteIndexWord(15));
        form.SelectToolByTag(FreehandTool);
        DragOn(viewport, {QPoint(20, 200), QPoint(120, 240), QPoint(220, 210)});
        form.SelectToolByTag(SelectionTool);
        DragOn(viewport, {QPoint(0, 0), QPoint(78, 58)});
        DragOn(viewport, {QPoint(30, 30), QPoint(230, 90)});
        tamrie::test::KeepGrab(form, QStringLiteral("session_selection.png"));
        form.SelectToolByTag(ItemTool);
        DragOn(viewport, {QPoint(400, 20), QPoint(440, 20), QPoint(480, 50)});
        tamrie::test::KeepGrab(form, QStringLiteral("session_items.png"));
        form.OpenAnimator(sequence);
        ASSERT_NE(form.Animator(), nullptr);
        form.Animator()->resize(form.Animator()->sizeHint());
        tamrie::test::KeepGrab(*form.Animator(), QStringLiteral("session_animator.png"));
        tamrie::test::KeepGrab(form, QStringLiteral("session_editor_zoomed.png"));
        host.answer(TMsgAnswer::Yes);
        ClickUse(form);
    };
    ASSERT_TRUE(dlg.Execute(PaintOpenBankFile, nullptr, nullptr, nullptr, ToShortString(bank)));
    EXPECT_EQ(delivered, std::vector<std::string>{bank.toStdString()});
    EXPECT_EQ(deliveredSequence.LastItem, 5);
    TPaper saved;
    ASSERT_FALSE(ReadBankFile(saved, ToShortString(bank), 2, [] { return 0; }));
    EXPECT_FALSE(saved.Picture == start.Picture) << "Yes saved the drawing";
    EXPECT_TRUE(host.scriptDone());
}

} // namespace
