#include "runtime/value_format_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "core/document.h"
#include "core/text_table.h"
#include "platform/state.h"
#include "support/program_builder.h"

namespace tamrie {
namespace {

TEST(ValueFormatDialog, ControlsBuildTheLiteralAndCancelFreesIt)
{
    TCurrent<TDocument>::Scoped document;
    TValueFormatForm form;
    form.BeginLiteral();
    const TIconCode code = form.LiteralCode();
    ASSERT_GE(code, 310000);
    EXPECT_EQ(TextTableEntry(code % 100000).text, "\"<.#,###.##E00");
    EXPECT_EQ(form.IconPreview().height(), 29);
    EXPECT_EQ(form.OutputPreview().size(), QSize(243, 81));
    EXPECT_EQ(form.OutputPreview().pixel(121, 32), qRgb(255, 255, 0)); // the cross

    form.ThousandthsCheck->setChecked(true);
    EXPECT_EQ(form.DecimalsEdit->value(), 4);
    EXPECT_EQ(form.FormatText(), "<.#,###.###,#E00");

    form.PatternCombo->setEditText("#.###,#");
    EXPECT_EQ(form.FormatText(), "<.#.###,#");
    EXPECT_FALSE(form.ExponentCheck->isChecked());
    EXPECT_FALSE(form.ExponentDigitsEdit->isEnabled());
    EXPECT_EQ(TextTableEntry(code % 100000).text, "\"<.#.###,#");

    form.PagesNotebook->setCurrentIndex(DateTimeFormatPage);
    form.UnitCombo->setCurrentIndex(2);
    EXPECT_EQ(form.FormatText(), "<d&d//\" \"H:mm:ss");
    form.TimeCheck->setChecked(false);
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
    ProgramBuilder().literal("\">&d s").literal("12").add(200001).literal("\"").install();
    std::string format;
    ASSERT_TRUE(FormatConstantAt(0, format));
    EXPECT_EQ(format, ">&d s");
    EXPECT_FALSE(FormatConstantAt(1, format));
    EXPECT_FALSE(FormatConstantAt(2, format));
    EXPECT_FALSE(FormatConstantAt(3, format));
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
