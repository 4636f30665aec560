/*
 * Drives the format dialog through its widgets and checks the literal that it keeps in the text
 * table. BeginLiteral makes the table entry, each change of a control rewrites it, and
 * CancelLiteral frees it again. InsertFormatConstant and EditFormatConstant show the dialog and
 * then hand the literal to an installed insertion or put it into a program cell. If the dialog is
 * cancelled, or the literal cannot be inserted, they return -1.
 */
#include "runtime/value_format_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "core/document.h"
#include "core/text_table.h"
#include "platform/state.h"
#include "support/keep_grab.h"
#include "support/program_builder.h"

namespace tamrie {
namespace {

TEST(ValueFormatDialog, ControlsBuildTheLiteralAndCancelFreesIt)
{
    TCurrent<TDocument>::Scoped document;
    TValueFormatForm form;
    form.BeginLiteral();
    // The last five digits of the code are the key in the text table, so code 310005 would have
    // the entry 10005.
    const TIconCode code = form.LiteralCode();
    ASSERT_GE(code, 310000);
    // The stored text starts with a quote character that FormatText leaves out; it marks the
    // literal as a text.
    EXPECT_EQ(TextTableEntry(code % 100000).text, "\"<.#,###.##E00");
    EXPECT_EQ(form.IconPreview().height(), 29);
    EXPECT_EQ(form.OutputPreview().size(), QSize(243, 81));
    EXPECT_EQ(form.OutputPreview().pixel(121, 32), qRgb(255, 255, 0)); // the cross

    form.ThousandthsCheck->setChecked(true);
    // Ticking thousandths raises the decimals from two to four through the builder, and the spin
    // box has to follow.
    EXPECT_EQ(form.DecimalsEdit->value(), 4);
    EXPECT_EQ(form.FormatText(), "<.#,###.###,#E00");

    // Typing a pattern works in the other direction: it has no exponent, so the exponent box is
    // cleared and its digits are disabled.
    form.PatternCombo->setEditText("#.###,#");
    EXPECT_EQ(form.FormatText(), "<.#.###,#");
    EXPECT_FALSE(form.ExponentCheck->isChecked());
    EXPECT_FALSE(form.ExponentDigitsEdit->isEnabled());
    EXPECT_EQ(TextTableEntry(code % 100000).text, "\"<.#.###,#");

    form.PagesNotebook->setCurrentIndex(DateTimeFormatPage);
    form.UnitCombo->setCurrentIndex(2);
    // Unit 2 empties the month and the year of the default date, which leaves "d//", while the
    // time is kept.
    EXPECT_EQ(form.FormatText(), "<d&d//\" \"H:mm:ss");
    form.TimeCheck->setChecked(false);
    // With the time off the quoted separator goes too, as nothing is left for it to separate.
    EXPECT_EQ(form.FormatText(), "<d&d//");

    form.CancelLiteral();
    EXPECT_FALSE(TextTableHas(code % 100000));
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

TEST(ValueFormatDialog, FormatConstantAt_OnlyForLiteralsWithTheQuote)
{
    TCurrent<TDocument>::Scoped document;
    // Four cells: a format literal, a literal without the quote, a command, and a literal that is
    // just the quote.
    ProgramBuilder().literal("\">&d s").literal("12").add(CmdStep).literal("\"").install();
    std::string format;
    ASSERT_TRUE(FormatConstantAt(0, format));
    EXPECT_EQ(format, ">&d s");
    EXPECT_FALSE(FormatConstantAt(1, format));
    EXPECT_FALSE(FormatConstantAt(2, format));
    // A quote with nothing after it is not taken for a format.
    EXPECT_FALSE(FormatConstantAt(3, format));
    // A position past the end of the program is answered with false instead of being read.
    EXPECT_FALSE(FormatConstantAt(9, format));

    TValueFormatForm form;
    form.LoadFormat(">&d s");
    EXPECT_EQ(form.PagesNotebook->currentIndex(), DateTimeFormatPage);
    EXPECT_EQ(form.DatePatternCombo->currentText(), "d");
    EXPECT_EQ(form.TimePatternCombo->currentText(), "s");
    EXPECT_TRUE(form.SeparatorEdit->isEnabled());
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

// Stands in for the program editor. It notes each cell it is offered, even when it refuses it, so
// that a test can look up the code afterwards.
class FakeInsertion : public TFormatConstantInsertion {
public:
    bool InsertCell(int32_t position, TIconCode code) override
    {
        calls.emplace_back(position, code);
        return accept;
    }
    std::vector<std::pair<int32_t, TIconCode>> calls;
    bool accept = true;
};

// The dialog answered as soon as it shows.
TIconCode Answered(TValueFormatForm &form, bool ok, const std::function<TIconCode()> &use)
{
    // The answer is queued before the dialog opens and is delivered by the event loop that the
    // dialog runs. Set after the call it would come too late, since the dialog waits for an
    // answer.
    QTimer::singleShot(0, &form, ok ? &QDialog::accept : &QDialog::reject);
    return use();
}

TEST(ValueFormatDialog, InsertFormatConstant_GoesThroughTheInsertionOrFreesTheLiteral)
{
    TCurrent<TDocument>::Scoped document;
    ProgramBuilder().literal("12").add(CmdStep).install();
    TValueFormatForm form;

    SCOPED_TRACE("no editor to insert it");
    // The dialog is accepted, but with no insertion installed the literal has nowhere to go, so
    // the result is -1.
    EXPECT_EQ(Answered(form, true, [&] { return InsertFormatConstant(form, 1); }), -1);

    FakeInsertion hook;
    FormatConstantInsertionSlot::Scoped installed(hook);
    SCOPED_TRACE("accepted");
    const TIconCode code = Answered(form, true, [&] { return InsertFormatConstant(form, 1); });
    ASSERT_GT(code, 0);
    ASSERT_EQ(hook.calls.size(), 1u);
    // The position given to the function reaches the insertion unchanged, with the same code that
    // is returned.
    EXPECT_EQ(hook.calls[0], std::make_pair(1, code));
    EXPECT_EQ(TextTableEntry(code % 100000).text, "\"<.#,###.##E00");

    SCOPED_TRACE("cancelled");
    EXPECT_EQ(Answered(form, false, [&] { return InsertFormatConstant(form, 1); }), -1);
    // A cancelled dialog must not reach the insertion, so the count stays at one.
    EXPECT_EQ(hook.calls.size(), 1u);

    SCOPED_TRACE("refused by the editor");
    hook.accept = false;
    EXPECT_EQ(Answered(form, true, [&] { return InsertFormatConstant(form, 0); }), -1);
    ASSERT_EQ(hook.calls.size(), 2u);
    // The function returned -1, so the code of the refused literal is known only from the
    // insertion's own list. Its table entry must be gone.
    EXPECT_FALSE(TextTableHas(hook.calls[1].second % 100000));

    SCOPED_TRACE("editing a cell that holds no format inserts one there");
    hook.accept = true;
    // Cell 0 holds "12", which is no format, so editing falls back to inserting at that position.
    const TIconCode inserted = Answered(form, true, [&] { return EditFormatConstant(form, 0); });
    ASSERT_GT(inserted, 0);
    ASSERT_EQ(hook.calls.size(), 3u);
    EXPECT_EQ(hook.calls[2], std::make_pair(0, inserted));
    EXPECT_NE(ProgramBuffer()[0] & 0xFFFFFF, inserted) << "the cell itself is left alone";
}

TEST(ValueFormatDialog, EditFormatConstant_ReplacesTheCellOfAFormat)
{
    TCurrent<TDocument>::Scoped document;
    ProgramBuilder().literal("\">.0.00").add(CmdStep).install();
    FakeInsertion hook;
    FormatConstantInsertionSlot::Scoped installed(hook);
    TValueFormatForm form;
    const TIconCode code = Answered(form, true, [&] { return EditFormatConstant(form, 0); });
    ASSERT_GT(code, 0);
    // A format is replaced in its own cell, without the insertion being called. The mask keeps the
    // low 24 bits of the cell, where the code is.
    EXPECT_EQ(ProgramBuffer()[0] & 0xFFFFFF, code);
    // Nothing was changed in the dialog, so the new literal repeats the format that was loaded
    // from the cell.
    EXPECT_EQ(TextTableEntry(code % 100000).text, "\">.0.00");
    EXPECT_TRUE(hook.calls.empty());
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

// At the dialog's own size no control of a page lies under the panels over the pages (the
// alignment, the output sample and the literal's icon), whichever page is shown.
TEST(ValueFormatDialog, NoControlOfAPageLiesUnderThePanelsOverThePages)
{
    TCurrent<TDocument>::Scoped document;
    TValueFormatForm form;
    form.BeginLiteral();
    // The form must be shown first, because Qt reports children of a hidden window as not visible
    // and both loops below would pass over them.
    form.show();
    std::vector<QFrame *> panels;
    for (QFrame *f : form.findChildren<QFrame *>(Qt::FindDirectChildrenOnly))
        if (f != static_cast<QWidget *>(form.PagesNotebook) && f->isVisible())
            panels.push_back(f);
    // With too few panels found the loop below would compare nothing and pass, so their number is
    // checked first.
    ASSERT_GE(panels.size(), 3u);
    for (int page = 0; page < form.PagesNotebook->count(); ++page) {
        // Controls on a page that is not current are not visible, so each page is brought to the
        // front before its controls are measured.
        form.PagesNotebook->setCurrentIndex(page);
        QWidget *shown = form.PagesNotebook->widget(page);
        for (QWidget *control : shown->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisible())
                continue;
            // A control's own position is relative to its page, while the panels are placed
            // relative to the form. Both must be in the form's coordinates to be compared.
            const QRect at(control->mapTo(&form, QPoint(0, 0)), control->size());
            for (QFrame *panel : panels)
                EXPECT_FALSE(at.intersects(panel->geometry()))
                    << "page " << page << ": " << control->metaObject()->className() << " at " << at.x() << ","
                    << at.y();
        }
    }
    form.PagesNotebook->setCurrentIndex(NumberFormatPage);
    test::KeepGrab(form, QStringLiteral("format_dialog_number_page.png"));
    form.hide();
    form.CancelLiteral();
}

} // namespace
} // namespace tamrie
