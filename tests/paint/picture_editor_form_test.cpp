// The picture editor window offscreen: a bank drawn through its commands and saved byte for
// byte, BMP import and export, bank navigation and naming, the save questions, one-level undo,
// the tool rules and the key routing; and the files that must never be overwritten with an
// empty paper.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QRadioButton>
#include <QStatusTipEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "core/bank_file.h"
#include "core/bmp_file.h"
#include "core/ui_text.h"
#include "paint/animator_form.h"
#include "paint/animator_preview_widget.h"
#include "paint/item_tools.h"
#include "paint/paint_about_form.h"
#include "paint/paint_canvas.h"
#include "paint/paint_canvas_widget.h"
#include "paint/paint_context.h"
#include "paint/paint_messages.h"
#include "paint/paint_tools.h"
#include "paint/picture_editor_form.h"
#include "paint/save_target_dialog.h"
#include "paint/tool_flyout_widget.h"
#include "core/glyph_button_widget.h"
#include "platform/codepage.h"
#include "platform/idle_pump.h"
#include "platform/message_bus.h"
#include "support/fake_clock.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/keep_grab.h"

using namespace tamrie;
using tamrie::test::ScriptedHost;
using tamrie::test::TempDir;

namespace {

// "BANK" and the 16 standard colours in six bits.
QByteArray StandardHead()
{
    QByteArray b("BANK");
    // Three values from 0 to 63 for each colour, red first. With the four letters the head takes
    // 52 bytes, so colour n starts at byte 4 + 3n.
    for (const int v : {0, 0, 0, 0, 42, 0, 0, 0, 63, 0, 0, 42, 42, 0, 21, 42, 0, 0, 42, 42, 21, 42, 42, 42,
                        21, 21, 21, 0, 63, 0, 0, 63, 63, 42, 21, 63, 63, 21, 21, 63, 42, 0, 63, 63, 0, 63, 63, 63})
        b.append(static_cast<char>(v));
    return b;
}

// A whole bank file of black items without transparency; `planes` gives item n's 580 bytes of
// four 5-byte planes a line, 29 lines.
QByteArray BankBytes(const std::map<int, QByteArray> &planes = {})
{
    // Items are keyed from 0, left to right and then down, 15 in a row. Each takes 4 + 580 + 2 =
    // 586 bytes, so a whole file has 52 + 150 * 586 = 87952.
    QByteArray f = StandardHead();
    for (int item = 0; item < 150; ++item) {
        f.append(char(38));
        f.append(char(1));
        f.append(char(28));
        f.append(char(255));
        auto it = planes.find(item);
        f.append(it != planes.end() ? it->second : QByteArray(580, 0));
        f.append(char(0xD8));
        f.append(char(0xD3));
    }
    return f;
}

// sendEvent runs the handler before it returns, so a test can check the result on its next line.
// `button` is the one that caused the event and `held` the ones still down: a release no longer
// lists its own button, and a move has no causing button.
void SendMouse(QWidget *target, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(p), target->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

void Click(QWidget *viewport, QPoint p)
{
    SendMouse(viewport, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

// Sends a press without a release, straight to the target whether or not it has the focus. Tests
// where the focus matters set it themselves.
void Key(QWidget *target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(target, &e);
}

// Counts the keys that reach the current tool.
class KeyCountingTool : public TPaintTool {
public:
    // The base class wants a set of hints, so those of the freehand tool are borrowed; the tests
    // look at nothing but the recorded keys.
    KeyCountingTool() : TPaintTool(&ToolHintsOf(FreehandTool), 0) {}
    void KeyDown(TPaintContext &, uint16_t &key, TShiftState) override { keys.push_back(key); }
    std::vector<int> keys;
};

// Holds the editor with its own bus, tools, context, application events and scripted host. The
// scoped members exist before SetUp builds the form, and TearDown destroys the form while they are
// still alive; keep that order, because the form works through them. Answers for dialogs must be
// queued on `host` before the command that opens them.
class EditorForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TPictureEditorForm>(dlg);
        form->resize(form->sizeHint());
        form->show();
        // Lets the events posted by show() be handled, so a test starts with a window that is laid
        // out.
        QCoreApplication::processEvents();
    }
    void TearDown() override { form.reset(); }

    QString Caption() const { return form->windowTitle(); }
    QWidget *Viewport() { return form->CanvasWidget().viewport(); }
    TPaper &Paper() { return form->FilesPaper(); }

    TCurrent<TMessageBus>::Scoped bus;
    TCurrent<TPaintTools>::Scoped tools;
    TCurrent<TPaintContext>::Scoped ctx;
    TCurrent<TApplicationEvents>::Scoped events;
    ScriptedHost host;
    TScopedHost hostScope{host};
    TempDir dir;
    TPaintDlg dlg;
    std::unique_ptr<TPictureEditorForm> form;
};

TEST_F(EditorForm, StartsUntitledWithFreehand)
{
    EXPECT_EQ(Caption(), QString::fromUtf8("bez tytułu - Qel Paint"));
    EXPECT_EQ(form->CurrentToolTag(), FreehandTool);
    EXPECT_FALSE(form->CanvasWidget().Canvas().Modified);
    tamrie::test::KeepGrab(*form, QStringLiteral("picture_editor.png"));
}

// At the window's own size every tool hint, and the point, size and item numbers of the whole
// page, are shown whole.
TEST_F(EditorForm, StatusTextsAreNotCutAtTheDefaultSize)
{
    form->resize(form->sizeHint());
    QCoreApplication::processEvents();
    // Looks a label up by the text it shows now, not by its name, so a reading that is missing or
    // different gives null and stops the test at its ASSERT.
    auto labelShowing = [this](const QString &text) -> QLabel * {
        for (QLabel *l : form->findChildren<QLabel *>())
            if (l->isVisible() && l->text() == text)
                return l;
        return nullptr;
    };
    for (int id = 1221; id <= 1258; ++id) {
        // A hint string holds two texts parted by a bar. section('|', 1) keeps everything after
        // the first bar, the part meant for the status line.
        const QString hint = DecodeCodePage(FormatCanvasHint(GetStringById(id), GetStringById(1219))).section('|', 1);
        QStatusTipEvent tip(hint);
        QCoreApplication::sendEvent(form.get(), &tip);
        QCoreApplication::processEvents();
        QLabel *l = labelShowing(hint);
        ASSERT_NE(l, nullptr) << id;
        EXPECT_LE(l->fontMetrics().horizontalAdvance(hint), l->contentsRect().width()) << id;
    }
    // An empty tip ends the last hint, before the point, size and item numbers are checked.
    QStatusTipEvent none{QString()};
    QCoreApplication::sendEvent(form.get(), &none);
    form->SelectToolByTag(RectangleTool);
    QWidget *viewport = Viewport();
    SendMouse(viewport, QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton, Qt::LeftButton);
    // (584, 289) is the last pixel of the 585 x 290 page and lies in the last item, so the
    // readings have their greatest number of digits. The button stays down until the labels are
    // measured, since the size belongs to a drag in progress.
    SendMouse(viewport, QEvent::MouseMove, QPoint(584, 289), Qt::NoButton, Qt::LeftButton);
    for (const QString &text : {QStringLiteral("584"), QStringLiteral(":289"), QStringLiteral("150")}) {
        QLabel *l = labelShowing(text);
        ASSERT_NE(l, nullptr) << text.toStdString();
        EXPECT_LE(l->fontMetrics().horizontalAdvance(text), l->contentsRect().width()) << text.toStdString();
    }
    SendMouse(viewport, QEvent::MouseButtonRelease, QPoint(584, 289), Qt::LeftButton, Qt::NoButton);
    tamrie::test::KeepGrab(*form, QStringLiteral("picture_editor_status.png"));
}

TEST_F(EditorForm, PointDrawnWithThePixelsToolIsSavedByteForByte)
{
    form->SelectToolByTag(PixelsTool);
    // Colour 15 has all four bits set, so the one pixel must appear in each of the four planes.
    SetForeColor(*ctx, PaletteIndexWord(15));
    // Item 17 (row 1, column 1), its pixel (1, 1).
    Click(Viewport(), QPoint(40, 30));
    EXPECT_TRUE(form->CanvasWidget().Canvas().Modified);
    const QString name = dir.file("DRAWN.B07");
    host.answerFile(name);
    form->Run(TPaintCommand::FileSaveAs);

    QByteArray planes(580, 0);
    for (int plane = 0; plane < 4; ++plane)
        planes[1 * 20 + plane * 5] = char(0x40);
    // The map counts items from 0: row 1 times 15 plus column 1 is 16. The comparison covers the
    // whole file, so a change in another item or in the head fails too.
    EXPECT_EQ(dir.read("DRAWN.B07"), BankBytes({{16, planes}}));
    EXPECT_FALSE(form->CanvasWidget().Canvas().Modified);
    EXPECT_EQ(form->Files().CurrentFile(), name);
    // The untitled paper now has the saved file's name and its bank number.
    EXPECT_EQ(Caption(), QStringLiteral("DRAWN.B07 - Qel Paint"));
    EXPECT_EQ(form->BankBox().text(), QStringLiteral("007"));
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_TRUE(host.asked()[0].file.Save);
    EXPECT_TRUE(host.asked()[0].file.OverwritePrompt);
}

TEST_F(EditorForm, SavedBankReachesTheHostsEvent)
{
    std::vector<std::string> saved;
    // The third callback is the one called after a save. It must get the form's own paper, not a
    // copy, which is why addresses are compared.
    form->SetFileEvents({nullptr, nullptr,
                         [&](TPaintDlg &, const ShortString &name, const TPaper &p) {
                             saved.push_back(name.str());
                             EXPECT_EQ(&p, &Paper());
                         },
                         nullptr, nullptr});
    dir.write("A.B02", BankBytes());
    form->LoadBankFile(ToShortString(dir.file("A.B02")), true);
    form->Run(TPaintCommand::EraseAll);
    // The bank was loaded from a file of the same name, so Save has a target and must ask nothing.
    // No answer is queued, and scriptDone() below confirms the script is finished.
    form->Run(TPaintCommand::FileSave);
    EXPECT_EQ(saved, std::vector<std::string>{dir.fileStd("A.B02")});
    EXPECT_TRUE(host.scriptDone());
}

TEST_F(EditorForm, BmpImportedAndExportedWithTheExtensionAdded)
{
    // A 2 x 1 4-bit BMP: palette index 12 then 9 of the standard colours.
    QByteArray bmp;
    // Writes 16 bits low byte first, as BMP requires. u32 below sends the low half and then the
    // high half through it.
    auto u16 = [&bmp](int v) { bmp.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](int v) { u16(v & 0xFFFF); u16((v >> 16) & 0xFFFF); };
    bmp.append("BM");
    // The 118 bytes before the pixels are 14 of file header, 40 of picture header and 16 colours
    // of 4 bytes. The single line has 1 byte of pixels, padded to 4.
    u32(118 + 4);
    u32(0);
    u32(118);
    u32(40);
    u32(2);
    u32(1);
    u16(1);
    u16(4);
    u32(0);
    u32(4);
    u32(0);
    u32(0);
    u32(16);
    u32(0);
    const QByteArray head = StandardHead();
    for (int i = 0; i < 16; ++i) {
        // Scales 0..63 to 0..255 with whole-number division: 21 gives 85, 42 gives 170 and 63
        // gives 255. The entries are stored blue, green, red and a zero, the reverse of the bank
        // head.
        const auto c = [&](int k) { return char((static_cast<uint8_t>(head[4 + 3 * i + k]) * 255) / 63); };
        bmp.append(c(2)).append(c(1)).append(c(0)).append(char(0));
    }
    // One byte holds both pixels, 12 in the high half and 9 in the low half; the three zeros are
    // line padding.
    bmp.append(char(0xC9)).append(char(0)).append(char(0)).append(char(0));
    dir.write("in.bmp", bmp);
    host.answerFile(dir.file("in.bmp"));
    form->Run(TPaintCommand::FileImportBmp);
    EXPECT_EQ(Paper().Picture.pixel(0, 0) & 0xFFFFFF, PalettePixel(12) & 0xFFFFFF);
    EXPECT_EQ(Paper().Picture.pixel(1, 0) & 0xFFFFFF, PalettePixel(9) & 0xFFFFFF);
    // The imported picture is 2 pixels wide, so the pixel just right of it must still have colour
    // 0. The mask in these checks leaves the alpha byte out of the comparison.
    EXPECT_EQ(Paper().Picture.pixel(2, 0) & 0xFFFFFF, PalettePixel(0) & 0xFFFFFF);
    EXPECT_TRUE(form->CanvasWidget().Canvas().Modified);

    // The name is given without an extension; the export must add ".bmp", as the read below
    // expects.
    host.answerFile(dir.file("out"));
    form->Run(TPaintCommand::FileExportBmp);
    const QByteArray out = dir.read("out.bmp");
    // 585 pixels take 292.5 bytes, rounded up to 293 and then to the next multiple of 4.
    const int lineBytes = 296; // 585 pixels of 4 bits, padded to 32 bits
    ASSERT_EQ(out.size(), 118 + lineBytes * 290);
    EXPECT_EQ(out.left(2), QByteArray("BM"));
    // The top line is stored last; its first byte holds the two imported pixels.
    EXPECT_EQ(static_cast<uint8_t>(out[118 + lineBytes * 289]), 0xC9);
    EXPECT_EQ(static_cast<uint8_t>(out[118 + lineBytes * 289 + 1]), 0x00);
}

TEST_F(EditorForm, NavigationOpensTheFamilysNumbersAndWraps)
{
    const QString base = dir.file("X");
    dir.write("X.B03", BankBytes());
    form->LoadBankFile(ToShortString(base + ".B03"), true);
    EXPECT_EQ(form->BankBox().text(), QStringLiteral("003"));
    // Numbers 0 to 99 are written as .B00 to .B99 and 100 to 199 as .C00 to .C99, so 100 tests the
    // change of letter and 199 the end of the family.
    const struct {
        int bank;
        const char *ext;
    } cases[] = {{5, ".B05"}, {100, ".C00"}, {199, ".C99"}};
    for (const auto &c : cases) {
        form->Files().SetBankNumber(c.bank, true);
        EXPECT_EQ(form->Files().CurrentFile(), base + c.ext) << c.bank;
        EXPECT_EQ(form->BankBox().text(), QStringLiteral("%1").arg(c.bank, 3, 10, QLatin1Char('0')));
        // The caption says that the bank does not exist. Its name is still set as the current
        // file, so a missing bank can be drawn and then saved under its number.
        EXPECT_EQ(Caption(), QString::fromUtf8("X (nie istnieje) - Qel Paint"));
    }
    // The loop ended at 199, so the next bank wraps to 0, and the previous one from there wraps
    // back to 199.
    form->Run(TPaintCommand::NextBank);
    EXPECT_EQ(form->Files().BankNumber(), 0);
    form->Run(TPaintCommand::PreviousBank);
    EXPECT_EQ(form->Files().BankNumber(), 199);
    EXPECT_EQ(form->Files().CurrentBankNumber(true), 199);
}

TEST_F(EditorForm, BankBoxTakesNumbersAndKeepsItsKeys)
{
    dir.write("X.B03", BankBytes());
    form->LoadBankFile(ToShortString(dir.file("X.B03")), true);
    form->BankBox().setFocus();
    QLineEdit &box = form->BankBox();
    // Text that is no number, and 250, which is above the last bank 199, put the current number
    // back. Return and Tab both accept a valid number, and Escape drops what was typed.
    box.setText(QStringLiteral("abc"));
    Key(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), QStringLiteral("003"));
    box.setText(QStringLiteral("250"));
    Key(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), QStringLiteral("003"));
    box.setText(QStringLiteral("12"));
    Key(&box, Qt::Key_Tab);
    EXPECT_EQ(form->Files().CurrentFile(), dir.file("X.B12"));
    box.setText(QStringLiteral("7"));
    Key(&box, Qt::Key_Escape);
    EXPECT_EQ(box.text(), QStringLiteral("012"));
}

TEST_F(EditorForm, NewTakesTheFirstFreeNumberOrSaysNoneIsFree)
{
    dir.write("X.B00", BankBytes());
    dir.write("X.B01", BankBytes());
    form->LoadBankFile(ToShortString(dir.file("X.B00")), true);
    form->Run(TPaintCommand::FileNew);
    // 0 and 1 exist on disk, so 2 is the first free number.
    EXPECT_EQ(form->Files().CurrentFile(), dir.file("X.B02"));

    // Takes all 200 numbers. One byte of content is enough, because a number counts as used when
    // its file exists, whether or not that file is a readable bank.
    for (int n = 0; n < 200; ++n)
        dir.write("X" + ToQString(BankFileExtension(n)), QByteArray("x"));
    const QString before = form->Files().CurrentFile();
    host.answer(TMsgAnswer::Ok);
    form->Run(TPaintCommand::FileNew);
    ASSERT_EQ(host.messageTexts().size(), 1u);
    EXPECT_EQ(host.messageTexts()[0], QStringLiteral("Nie jest dostępny żaden wolny bank ."));
    // With no number free, the paper must keep the name it had before the command.
    EXPECT_EQ(form->Files().CurrentFile(), before);
}

TEST_F(EditorForm, OpenedBmpIsImportedOnlyAfterYes)
{
    // The file has a bank's extension but starts with "BM", so it must be recognised by its
    // content and not by its name.
    QByteArray fake("BM");
    fake.append(QByteArray(200, 0));
    dir.write("pic.B04", fake);
    // Colour 3 acts as a marker: if anything were imported or cleared despite the No, pixel (0, 0)
    // would change.
    Paper().Picture.fill(PalettePixel(3));
    host.answerFile(dir.file("pic.B04")).answer(TMsgAnswer::No);
    form->Run(TPaintCommand::FileOpen);
    EXPECT_EQ(host.messageTexts().back(), QStringLiteral("Importować obraz z pliku BMP?"));
    EXPECT_EQ(Paper().Picture.pixel(0, 0), PalettePixel(3));
    EXPECT_TRUE(form->Files().CurrentFile().isEmpty());
}

TEST_F(EditorForm, RenamedByTheHostSaveAsksForTheTargetSaveAsDoesNot)
{
    dir.write("DEFAULT.B03", BankBytes());
    const QString defaults = dir.file("DEFAULT.B03");
    // The first callback may replace the name before the file is read. The bank then comes from
    // DEFAULT.B03 while PROG.B03 stays the current file, and this difference is what makes Save
    // ask for the target.
    form->SetFileEvents({[&](TPaintDlg &, ShortString &name, std::shared_ptr<const TRaster> &, const TTransColorTable *&) {
                             name = ToShortString(defaults);
                         },
                         nullptr, nullptr, nullptr, nullptr});
    const QString requested = dir.file("PROG.B03");
    form->LoadBankFile(ToShortString(requested), true);
    EXPECT_EQ(form->Files().SourceFile(), defaults);
    EXPECT_EQ(form->Files().CurrentFile(), requested);

    // Answer 1 picks the second path offered, the requested file. Both paths are shown in lower
    // case, but the file is written under the name as it was given.
    host.answerSaveTarget(1);
    form->Run(TPaintCommand::FileSave);
    ASSERT_EQ(host.asked().back().what, "target");
    EXPECT_EQ(host.asked().back().first, defaults.toLower());
    EXPECT_EQ(host.asked().back().second, requested.toLower());
    EXPECT_EQ(dir.read("PROG.B03"), BankBytes());

    // Save As already asks for a name, so the last question must be the file dialog, with no
    // choice of target after it.
    host.answerFile(dir.file("OTHER.B03"));
    form->Run(TPaintCommand::FileSaveAs);
    EXPECT_EQ(host.asked().back().what, "file");
    EXPECT_TRUE(host.scriptDone());
}

TEST_F(EditorForm, CancelledSaveTargetWritesNothing)
{
    dir.write("DEFAULT.B03", BankBytes());
    form->SetFileEvents({[&](TPaintDlg &, ShortString &name, std::shared_ptr<const TRaster> &, const TTransColorTable *&) {
                             name = ToShortString(dir.file("DEFAULT.B03"));
                         },
                         nullptr, nullptr, nullptr, nullptr});
    form->LoadBankFile(ToShortString(dir.file("PROG.B03")), true);
    // Answer 2 is what the dialog also returns when it is closed by its close box. PROG.B03 did
    // not exist before, so its absence shows that nothing was written.
    host.answerSaveTarget(2);
    form->Run(TPaintCommand::FileSave);
    EXPECT_FALSE(QFile::exists(dir.file("PROG.B03")));
}

// Opening a bank that cannot be read used to leave the empty paper under that file's name,
// and Save then wrote it over the file.
TEST_F(EditorForm, UnreadableBankLeavesAnUntitledPaperAndSaveAsksForAName)
{
    // The head is valid, but 100 bytes follow where a whole bank has 87900, so reading fails after
    // the palette.
    const QByteArray damaged = StandardHead() + QByteArray(100, 7);
    dir.write("BROKEN.B05", damaged);
    // Answers are used in the order they are queued: first the file to open, then Ok for the error
    // message.
    host.answerFile(dir.file("BROKEN.B05")).answer(TMsgAnswer::Ok);
    form->Run(TPaintCommand::FileOpen);
    EXPECT_TRUE(form->Files().CurrentFile().isEmpty());
    EXPECT_EQ(Caption(), QString::fromUtf8("bez tytułu - Qel Paint"));

    form->Run(TPaintCommand::EraseAll);
    // With no current file, Save must open the file dialog. Cancelling it ends the save, and the
    // damaged file must keep its bytes.
    host.cancelFile();
    form->Run(TPaintCommand::FileSave);
    EXPECT_EQ(host.asked().back().what, "file");
    EXPECT_EQ(dir.read("BROKEN.B05"), damaged);
}

// The same for a palette question answered with Cancel.
TEST_F(EditorForm, CancelAtThePaletteQuestionLeavesAnUntitledPaper)
{
    QByteArray foreign = BankBytes();
    // Bytes 4 and 5 are the red and green of colour 0. One colour that differs from the standard
    // set is enough to bring up the palette question.
    foreign[4] = char(63); // colour 0 is yellow
    foreign[5] = char(63);
    dir.write("ODD.B01", foreign);
    host.answerFile(dir.file("ODD.B01")).answer(TMsgAnswer::Cancel);
    form->Run(TPaintCommand::FileOpen);
    EXPECT_TRUE(form->Files().CurrentFile().isEmpty());
    EXPECT_EQ(Caption(), QString::fromUtf8("bez tytułu - Qel Paint"));
    form->Run(TPaintCommand::EraseAll);
    host.cancelFile();
    form->Run(TPaintCommand::FileSave);
    EXPECT_EQ(dir.read("ODD.B01"), foreign);
}

// Bank navigation never reports a load error, but a damaged bank must not become the target
// of a Save either.
TEST_F(EditorForm, DamagedBankReachedByNavigationIsUntitledToo)
{
    dir.write("X.B00", BankBytes());
    // The second bank stops 10 bytes after its head. No answer is queued for the step to it, so a
    // message here would find the script empty.
    dir.write("X.B01", StandardHead() + QByteArray(10, 0));
    form->LoadBankFile(ToShortString(dir.file("X.B00")), true);
    form->Run(TPaintCommand::NextBank);
    EXPECT_TRUE(form->Files().CurrentFile().isEmpty());
    EXPECT_TRUE(host.scriptDone());
}

TEST_F(EditorForm, ChangedBankAsksBeforeLeavingAndCancelKeepsTheWindow)
{
    // Erasing marks the bank as changed, even though the paper was empty, and so closing has to
    // ask.
    form->Run(TPaintCommand::EraseAll);
    host.answer(TMsgAnswer::Cancel);
    form->CloseWithTag(1);
    EXPECT_EQ(host.messageTexts().back(), QString::fromUtf8("Bank 'bez tytułu' został zmieniony.\nZapisać zmiany?"));
    EXPECT_TRUE(form->isVisible());
    // The tag is set when the window really closes. After Cancel it must still be 0, or the caller
    // would take the window for finished; No closes it without saving and stores the 1.
    EXPECT_EQ(form->Tag(), 0);
    host.answer(TMsgAnswer::No);
    form->CloseWithTag(1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Tag(), 1);
}

TEST_F(EditorForm, UndoSwapsAndSwapsBack)
{
    Paper().Picture.fill(PalettePixel(2));
    form->SelectToolByTag(LineTool); // snapshot of the green paper
    // Filling the raster directly takes no snapshot, so the one from the tool change stays the
    // undo state. Undo exchanges it with the paper: colour 2 comes back, and 4 is kept for the
    // second Undo.
    Paper().Picture.fill(PalettePixel(4));
    form->Run(TPaintCommand::Undo);
    EXPECT_EQ(Paper().Picture.pixel(5, 5), PalettePixel(2));
    EXPECT_TRUE(form->CanvasWidget().Canvas().Modified);
    form->Run(TPaintCommand::Undo);
    EXPECT_EQ(Paper().Picture.pixel(5, 5), PalettePixel(4));
}

TEST_F(EditorForm, IdleTimeStepsTheAnimatorsPreviewAndBetweenStepsTheLoopSleeps)
{
    // The preview's steps follow this clock, so time moves on just where the loop below advances
    // it and the test doesn't depend on the machine's speed.
    tamrie::test::FakeClock clock;
    const TIdlePump pump;
    // Item 1 red, item 2 blue.
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 39; ++x) {
            // Items count from 0 here: item 1 covers x from 39 to 77 and item 2 from 78 to 116,
            // both in the top row.
            Paper().Picture.setPixel(39 + x, y, PalettePixel(12));
            Paper().Picture.setPixel(78 + x, y, PalettePixel(9));
        }
    TSequence s;
    s.FirstItem = 1;
    s.LastItem = 2;
    form->OpenAnimator(s);
    TAnimatorForm *animator = nullptr;
    for (QWidget *w : form->findChildren<QWidget *>())
        if (auto *a = dynamic_cast<TAnimatorForm *>(w))
            animator = a;
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->Preview()->Playing());
    // Reads one pixel inside the preview's picture; its colour tells which of the two items is
    // shown.
    auto shown = [&] { return animator->Preview()->Display().pixel(22, 18); };
    EXPECT_EQ(shown(), PalettePixel(12));
    int steps = 0;
    // Each turn adds 55 ms and lets the loop run until it is idle. The limit of 30 turns ends the
    // test if the picture never changes.
    while (shown() != PalettePixel(9) && steps < 30) {
        clock.advance(55);
        // Some message arrives; once it is handled the loop is idle and the step is due.
        QCoreApplication::postEvent(form.get(), new QEvent(QEvent::User));
        // The animator's own timers may fire in the last trip and wake the loop once more.
        for (int trip = 0; trip < 20 && (trip < 4 || !pump.Waiting()); ++trip)
            QCoreApplication::processEvents();
        EXPECT_TRUE(pump.Waiting()) << "idle time between steps waits for the next message";
        ++steps;
    }
    // The picture must change after 5 to 13 turns, 275 to 715 ms of clock time. Fewer would mean
    // that steps are taken without waiting for the clock, more that idle time misses them.
    EXPECT_GT(steps, 4);
    EXPECT_LT(steps, 14);
}

TEST_F(EditorForm, SelectingTheCurrentItemToolAgainTakesNoSnapshot)
{
    form->SelectToolByTag(ItemTool);
    Paper().Picture.fill(PalettePixel(5));
    form->SelectToolByTag(ItemTool);
    Paper().Picture.fill(PalettePixel(6));
    // The first choice of the tool took a snapshot of the empty paper. If the second had taken
    // another, Undo would bring back colour 5 and not colour 0.
    form->Run(TPaintCommand::Undo);
    EXPECT_EQ(Paper().Picture.pixel(0, 0), PalettePixel(0));
}

TEST_F(EditorForm, ItemGridGoesWithZoomOneAndComesWithShowArea)
{
    form->SetZoom(8);
    form->ToggleItemGrid();
    EXPECT_TRUE(form->ItemGridDown());
    // Zoom 1 must switch the grid off by itself, so that the grid seen after the message can come
    // from nothing but the message.
    form->SetZoom(1);
    EXPECT_FALSE(form->ItemGridDown());
    TShowAreaRecord record{&*ctx, 39, 29, 1};
    // The first parameter, 4, becomes the zoom. The second is a pointer to the local record, which
    // holds because the broadcast is handled before it returns, as the checks right after it need.
    BroadcastToThreadWindows(PM_SHOWAREA, 4, PointerParam(&record));
    EXPECT_TRUE(form->ItemGridDown());
    EXPECT_EQ(form->CanvasWidget().Canvas().Zoom(), 4);
    EXPECT_EQ(form->CurrentToolTag(), FreehandTool);
}

TEST_F(EditorForm, ShowItemZoomedCentresTheItemAtEightTimes)
{
    form->ShowItemZoomed(16);
    TPaintCanvas &c = form->CanvasWidget().Canvas();
    EXPECT_EQ(c.Zoom(), 8);
    EXPECT_TRUE(form->ItemGridDown());
    EXPECT_EQ(form->CurrentToolTag(), FreehandTool);
    // -1 stands for no item and returns to the whole page at zoom 1 with the item tool.
    form->ShowItemZoomed(-1);
    EXPECT_EQ(c.Zoom(), 1);
    EXPECT_EQ(form->CurrentToolTag(), ItemTool);
}

TEST_F(EditorForm, EditMenuOffWithTheItemTool)
{
    form->SelectToolByTag(ItemTool);
    // Refreshes the enabled state first; without this call the check could read the state from
    // before the tool change.
    form->UpdateEditMenu();
    for (TPaintCommand c : {TPaintCommand::Cut, TPaintCommand::Copy, TPaintCommand::Paste, TPaintCommand::Delete})
        EXPECT_FALSE(form->CommandEnabled(c));
}

TEST_F(EditorForm, LettersWithoutCtrlAreSwallowedArrowsReachTheTool)
{
    KeyCountingTool counting;
    // The context holds a plain pointer to this local tool. It must be cleared before the test
    // ends, because the form and the context outlive the tool.
    ctx->Tool = &counting;
    Key(form.get(), Qt::Key_X);
    Key(form.get(), Qt::Key_Z);
    EXPECT_TRUE(counting.keys.empty());
    Key(form.get(), Qt::Key_Left);
    // The tool gets the Windows virtual key code, 37 for the left arrow, and not Qt's key number.
    EXPECT_EQ(counting.keys, std::vector<int>{37});
    form->BankBox().setFocus();
    // A left arrow sent to the bank box moves the cursor there and must not reach the tool as
    // well, so the count stays at 1.
    Key(&form->BankBox(), Qt::Key_Left);
    EXPECT_EQ(counting.keys.size(), 1u);
    ctx->Tool = nullptr;
}

TEST_F(EditorForm, ColourChangesReachTheWells)
{
    // Nothing asks the form to refresh: setting a colour in the context must be enough for the
    // wells to follow.
    SetForeColor(*ctx, PaletteIndexWord(9));
    SetBackColor(*ctx, PaletteIndexWord(4));
    EXPECT_EQ(form->WellColor(TColorWellKind::Foreground), PaletteIndexWord(9));
    EXPECT_EQ(form->WellColor(TColorWellKind::Background), PaletteIndexWord(4));
}

TEST_F(EditorForm, StoredToolTagsNameToolsOnlyNotCommands)
{
    // A tag keeps the tool in its low byte and an option above it: 1039 is 4 * 256 + 15, the zoom
    // tool at 4 times. Buttons that run a command have -1, so they can't be stored as the current
    // tool.
    EXPECT_EQ(form->ToolButtonTags(TFlyoutPanel::Zoom), (std::vector<int>{-1, 527, 1039, 1551, 2063}));
    EXPECT_EQ(form->ToolButtonTags(TFlyoutPanel::Selection), (std::vector<int>{14, -1, -1, -1, -1, -1}));
    form->ClickToolButton(TFlyoutPanel::Zoom, 2);
    EXPECT_EQ(form->CurrentToolTag(), 1039);
    // Choosing the button must also pass its option on to the shared tool object, not just change
    // the tag.
    EXPECT_EQ(static_cast<TZoomTool *>(PaintTools().Tool(ZoomTool))->ZoomFactor, 4);
}

} // namespace

namespace {

TEST(PaintAbout, ShowsItsPictureUntilAKey)
{
    TPaintAboutForm about;
    EXPECT_EQ(about.Picture().size(), QSize(240, 100));
    about.show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(&about, &key);
    EXPECT_FALSE(about.isVisible());
}

} // namespace

namespace {

// Adds nothing to the fixture; it groups the fly-out tests under a name of their own.
class EditorFlyouts : public EditorForm {};

void ClickWidget(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint p(w->width() / 2, w->height() / 2);
    SendMouse(w, QEvent::MouseButtonPress, p, button, button);
    SendMouse(w, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
}

// The tool column: a group button opens its fly-out, a button in it chooses the tool and
// closes it; a right click takes the fly-out's chosen tool at once, or beeps when it has none.
TEST_F(EditorFlyouts, GroupButtonsOpenFlyoutsAndChooseTools)
{
    // The column's own buttons: glyph buttons of a child of the window, left of the canvas.
    QList<TGlyphButton *> column;
    for (QWidget *w : form->findChildren<QWidget *>())
        if (auto *b = dynamic_cast<TGlyphButton *>(w); b && b->parentWidget() != form.get() &&
                                                       b->parentWidget()->parentWidget() == form.get() &&
                                                       !dynamic_cast<TToolFlyout *>(b->parentWidget()))
            column.push_back(b);
    // findChildren gives no order on the screen, so the buttons are sorted from top to bottom
    // before they are picked by index. The fly-out's buttons are sorted from left to right for the
    // same reason.
    std::sort(column.begin(), column.end(), [](auto *a, auto *b) { return a->y() < b->y(); });
    ASSERT_GE(column.size(), 5);
    TGlyphButton *drawingGroup = column[1];
    ClickWidget(drawingGroup);
    TToolFlyout *open = OpenFlyout();
    ASSERT_NE(open, nullptr);
    QList<TGlyphButton *> tools;
    for (QWidget *w : open->findChildren<QWidget *>())
        if (auto *b = dynamic_cast<TGlyphButton *>(w))
            tools.push_back(b);
    std::sort(tools.begin(), tools.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    ASSERT_EQ(tools.size(), 8);
    ClickWidget(tools[3]); // the line
    EXPECT_EQ(form->CurrentToolTag(), LineTool);
    // Choosing a tool hides the fly-out but must not destroy it at once, since `open` is still
    // used here.
    EXPECT_FALSE(open->isVisible());

    // Moves to a tool outside this choice first, so the return to the line by the right click can
    // be seen.
    form->SelectToolByTag(FillTool);
    const int beeps = host.beeps();
    ClickWidget(drawingGroup, Qt::RightButton);
    EXPECT_EQ(form->CurrentToolTag(), LineTool);
    ClickWidget(column[3], Qt::RightButton); // nothing chosen in the selection fly-out yet
    // One more beep than before both right clicks: the first one, which had a remembered tool,
    // must be silent, and the second must leave the line as the current tool.
    EXPECT_EQ(host.beeps(), beeps + 1);
    EXPECT_EQ(form->CurrentToolTag(), LineTool);
}

} // namespace

namespace {

TEST(SaveTarget, ChoiceAndCloseBox)
{
    // A path of over 100 characters, too long to show whole. It must be cut at its start, because
    // the file name at the end is what tells the two choices apart.
    const QString longPath = QStringLiteral("/home/dziecko/") + QString(80, QLatin1Char('x')) + QStringLiteral("/moj.b05");
    TSaveTargetForm form(QStringLiteral("/a/tamrie.b05"), longPath);
    EXPECT_EQ(form.Option(0)->text(), QStringLiteral("/a/tamrie.b05"));
    EXPECT_TRUE(form.Option(1)->text().startsWith(QStringLiteral("...")));
    EXPECT_TRUE(form.Option(1)->text().endsWith(QStringLiteral("/moj.b05")));
    EXPECT_TRUE(form.Option(0)->isChecked());
    form.show();
    form.close(); // the close box
    // Closing gives 2, for cancelled, even though the first option is checked. After accept() the
    // result is the index of the checked option instead.
    EXPECT_EQ(form.Choice(), 2);
    form.Option(1)->setChecked(true);
    form.accept();
    EXPECT_EQ(form.Choice(), 1);
}

} // namespace
