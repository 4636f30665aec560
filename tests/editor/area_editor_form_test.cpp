// The area editor window and the value preview window offscreen: the mouse on the canvas,
// the typed coordinates, the grab, the grey and white outlines, and the preview's pictures.
#include "editor/area_editor_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "core/command_banks.h"
#include "core/document.h"
#include "core/glyph_button_widget.h"
#include "editor/value_preview_window.h"
#include "platform/state.h"
#include "support/temp_dir.h"
#include "support/keep_grab.h"

namespace tamrie {
namespace {

// Builds one mouse event in the widget's own coordinates, derives the global point from it, and
// delivers it through sendEvent, which returns after the handler has run. A caller can therefore
// check state on the next line without spinning an event loop. button is the one that changed, so
// moves pass NoButton; held is the set still down after the event, so the release passes NoButton
// there.
void Mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void Key(QWidget *w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Member order matters here: the document is built first and destroyed last, so the form lives
// entirely within its lifetime. The banks are loaded between the two, before the form's
// constructor runs.
struct AreaEditorWindow : ::testing::Test {
    TCurrent<TDocument>::Scoped document;
    // The comma operator drops whatever LoadCommandBanks gives and yields true. That lets the call
    // run as a member initialiser, in declaration order, rather than in a constructor body after
    // the form already exists.
    bool banksLoaded = (LoadCommandBanks(-1), true);
    TAreaEditorForm form;
};

TEST_F(AreaEditorWindow, DragOnTheCanvasDrawsANewAreaInWhite)
{
    Document().Areas[1] = {1, 300, 100, 400, 200};
    form.Begin(0, true);
    QWidget *canvas = form.Canvas();
    Mouse(canvas, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton, Qt::LeftButton);
    // A one-pixel move comes before the long one, so the drag arrives as a press, several moves
    // and a release, as from a real mouse.
    Mouse(canvas, QEvent::MouseMove, {21, 30}, Qt::NoButton, Qt::LeftButton);
    Mouse(canvas, QEvent::MouseMove, {120, 90}, Qt::NoButton, Qt::LeftButton);
    Mouse(canvas, QEvent::MouseButtonRelease, {120, 90}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form.CoordinatesEdit()->text(), QStringLiteral("20,30,120,90"));
    const TRaster &picture = form.CanvasPicture();
    // The area spans x 20 to 120 with its top at y 30, so (60, 30) lies on its outline. (350, 100)
    // lies likewise on the top edge of area 1, and (60, 60) is strictly inside the new area, where
    // black shows that only outlines are drawn.
    EXPECT_EQ(picture.pixel(60, 30), MakePixel(255, 255, 255)) << "the current area's top edge";
    EXPECT_EQ(picture.pixel(350, 100), MakePixel(128, 128, 128)) << "another area in grey";
    EXPECT_EQ(picture.pixel(60, 60), MakePixel(0, 0, 0));
    // The stored record is read after End, which leaves the result of the drag in the document.
    form.End();
    EXPECT_EQ(Document().Areas[0], (TAreaRecord{1, 20, 30, 120, 90}));
}

TEST_F(AreaEditorWindow, TypedCoordinatesAndNumberWithEnter)
{
    form.Begin(0, false);
    // The missing third field becomes AreaNotGiven and is written back as a single space, so the
    // field reads "10,20, ,40" once Enter has been handled.
    form.CoordinatesEdit()->setText(QStringLiteral("10,20,,40"));
    Key(form.CoordinatesEdit(), Qt::Key_Return);
    EXPECT_EQ(form.CoordinatesEdit()->text(), QStringLiteral("10,20, ,40"));
    // Typed numbers count from 1 and indexes from 0. 201 is past the last area, so index 0 stays
    // current and the field falls back to "1".
    form.AreaNumberEdit()->setText(QStringLiteral("201"));
    Key(form.AreaNumberEdit(), Qt::Key_Return);
    EXPECT_EQ(form.CurrentAreaIndex(), 0);
    EXPECT_EQ(form.AreaNumberEdit()->text(), QStringLiteral("1"));
    // Up goes from index 0 to 1. Leaving area 0 is enough to store its typed coordinates, which
    // the last check reads without calling End.
    Key(form.AreaNumberEdit(), Qt::Key_Up);
    EXPECT_EQ(form.CurrentAreaIndex(), 1);
    EXPECT_EQ(Document().Areas[0], (TAreaRecord{1, 10, 20, AreaNotGiven, 40}));
}

TEST_F(AreaEditorWindow, GrabClosesWithSix)
{
    // The click has to be queued before Execute, since the next line does not return until the
    // form is closed. The zero timer fires inside Execute's own event loop and ends it.
    QTimer::singleShot(0, &form, [this] { form.GrabClick(); });
    EXPECT_EQ(form.Execute(4, true), AreaEditorGrabbed);
    EXPECT_EQ(form.CurrentAreaIndex(), 4);
    QTimer::singleShot(0, &form, [this] { form.reject(); });
    // The same call ended by reject gives 2, so the caller can tell a grab from a dismissal by the
    // return value alone.
    EXPECT_EQ(form.Execute(4, true), 2);
}

TEST_F(AreaEditorWindow, OnScreen_TheCurrentAreaIsWhiteAndTheOthersGreyOnTheBlackScene)
{
    Document().Areas[0] = {1, 40, 30, 200, 120};
    Document().Areas[1] = {1, 150, 80, 400, 250};
    Document().Areas[2] = {1, 450, 20, 560, 270};
    form.Begin(0, true);
    form.show();
    const QImage shot = tamrie::test::GrabImage(form);
    // The picture covers the whole form, so the canvas origin is added to each canvas point before
    // its pixel is read. The mask in the lambda drops the alpha byte, leaving plain 0xRRGGBB to
    // compare with.
    const QPoint canvas = form.Canvas()->mapTo(&form, QPoint(0, 0));
    auto at = [&](int x, int y) { return shot.pixel(canvas + QPoint(x, y)) & 0xFFFFFF; };
    // Each probe is picked to touch one outline only: x 300 is on the second area's top edge but
    // right of the current area, which ends at 200, and (100, 60) is inside the current area but
    // left of the second, which starts at 150.
    EXPECT_EQ(at(100, 30), 0xFFFFFFu) << "the current area's top edge";
    EXPECT_EQ(at(300, 80), 0x808080u) << "the second area's top edge";
    EXPECT_EQ(at(500, 20), 0x808080u) << "the third area's top edge";
    EXPECT_EQ(at(100, 60), 0u) << "inside an area the scene stays black";
    EXPECT_EQ(form.CoordinatesEdit()->text(), QStringLiteral("40,30,200,120"));
    for (const char *name : {"GrabAreaButton", "ClearAreaButton", "NextAreaButton", "PreviousAreaButton", "AreaNumberEdit"}) {
        QWidget *child = form.findChild<QWidget *>(QString::fromLatin1(name));
        // ASSERT leaves the test here when a name is not found, so the dereference below never
        // sees a null pointer.
        ASSERT_NE(child, nullptr) << name;
        EXPECT_TRUE(tamrie::test::ShownWhole(form, *child)) << name;
    }
    tamrie::test::KeepGrab(form, QStringLiteral("restable_area_editor.png"));
    form.hide();
}

struct PreviewWindow : ::testing::Test {
    TCurrent<TDocument>::Scoped document;
    TValuePreviewForm preview;
};

TEST_F(PreviewWindow, SmallAreaPreviewAndCaption)
{
    bool realSize = false;
    // The callback captures the flag by reference, so changing realSize alters what the next
    // ShowValue does without setting the callback again.
    preview.RealSizeWanted = [&] { return realSize; };
    preview.SmallAnchor = [] { return QPoint(50, 400); };
    preview.ShowValue(ShortString(), 3, {1, 0, 0, 292, 145});
    ASSERT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.Picture().width(), 100);
    EXPECT_EQ(preview.Picture().height(), 70);
    // The caption joins the number passed in, unchanged, with the four coordinates.
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("3: 0,0,292,145"));
    realSize = true;
    preview.ShowValue(ShortString(), 3, {1, 0, 0, 292, 145});
    EXPECT_EQ(preview.Picture().width(), 625);
    // The canvas starts 20 pixels in from the left and top of the picture. Canvas point (100, 100)
    // is inside 0,0,292,145 and so has to be silver at (120, 120).
    EXPECT_EQ(preview.Picture().pixel(20 + 100, 20 + 100), MakePixel(192, 192, 192));
    tamrie::test::KeepGrab(preview, QStringLiteral("restable_value_preview.png"));
    // An undefined area closes the window.
    preview.ShowValue(ShortString(), 4, TAreaRecord{});
    EXPECT_FALSE(preview.isVisible());
}

TEST_F(PreviewWindow, PictureCellInItsOwnSizeAndScaled)
{
    test::TempDir dir;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    // The bottom-left pixel is blue on a red picture, so the background colour used with the
    // marker differs from the rest and its effect can be seen in one pixel.
    image.setPixel(0, 29, qRgb(0, 0, 255));
    ASSERT_TRUE(image.save(dir.file("kot.bmp"), "BMP"));
    Document().ProgramFolder = ShortString(dir.pathStd() + "/");
    bool realSize = true;
    preview.RealSizeWanted = [&] { return realSize; };
    preview.ShowValue(ShortString("kot.bmp"), 0, {});
    ASSERT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.Picture().width(), 40);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("kot.bmp"));
    // The colour is read back rather than compared with pure red. The test asks only that it is
    // not black and that the marker leaves it unchanged.
    const QRgb red = preview.Picture().pixel(10, 10);
    EXPECT_NE(red, MakePixel(0, 0, 0));
    EXPECT_NE(preview.Picture().pixel(0, 29), MakePixel(0, 0, 0));
    // With the marker the picture's own background colour (its bottom-left pixel) lets black through.
    preview.ShowValue(ShortString(":kot.bmp"), 0, {});
    EXPECT_EQ(preview.Picture().pixel(0, 29), MakePixel(0, 0, 0));
    EXPECT_EQ(preview.Picture().pixel(10, 10), red);
    // In the small form the 40 pixel wide picture is stretched to a width of 100.
    realSize = false;
    preview.ShowValue(ShortString("kot.bmp"), 0, {});
    EXPECT_EQ(preview.Picture().width(), 100);
    // A missing file closes it.
    preview.ShowValue(ShortString("brak.bmp"), 0, {});
    EXPECT_FALSE(preview.isVisible());
}

// The size is limited to 1024 - 20 = 1004 by 768 - 20 = 748. Centring gives (1024 - 300) / 2 = 362
// and (768 - 200) / 2 = 284. A window of 1100 by 900 would start at -38, -66, so both are held to
// 0 and its top left corner stays on the screen.
TEST(PreviewGeometry, PictureLargerThanTheScreenIsHeldToTheScreenLessTwenty)
{
    EXPECT_EQ(PreviewClientSize({3000, 2000}, {1024, 768}), QSize(1004, 748));
    EXPECT_EQ(PreviewClientSize({300, 200}, {1024, 768}), QSize(300, 200));
    EXPECT_EQ(CentredOnScreen({300, 200}, {1024, 768}), QPoint(362, 284));
    EXPECT_EQ(CentredOnScreen({1100, 900}, {1024, 768}), QPoint(0, 0));
}

} // namespace
} // namespace tamrie
