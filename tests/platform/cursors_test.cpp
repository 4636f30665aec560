#include "platform/cursors.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrie {
namespace {

constexpr int kNoCursor = 30512; // the one cursor that hides the pointer: fully transparent

struct ListedCursor {
    int number;
    QPoint hotSpot;
    QString name;
};

// The list as committed in the source tree, read independently of the loader.
std::vector<ListedCursor> ReadHotSpotList()
{
    std::vector<ListedCursor> list;
    QFile file(QStringLiteral(TAMRIE_SOURCE_DIR "/resources/cursors/hotspots.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split('\t');
        EXPECT_EQ(f.size(), 5) << line.toStdString();
        if (f.size() < 4)
            continue;
        list.push_back({f[0].toInt(), QPoint(f[1].toInt(), f[2].toInt()), QString::fromUtf8(f[3])});
    }
    return list;
}

// The hot spot is a pixel one sees, or the gap a crosshair leaves round the painted pixel: its
// arms come within a few pixels from all four sides.
bool PointsAtSomethingVisible(const QImage &image, QPoint hotSpot)
{
    auto opaque = [&](QPoint p) { return image.rect().contains(p) && qAlpha(image.pixel(p)) == 255; };
    if (opaque(hotSpot))
        return true;
    for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        bool reached = false;
        for (int d = 1; d <= 3 && !reached; ++d)
            reached = opaque(hotSpot + step * d);
        if (!reached)
            return false;
    }
    return true;
}

TEST(Cursors, EveryListedCursor_LoadsAt32x32WithHotSpotInside)
{
    const std::vector<ListedCursor> list = ReadHotSpotList();
    ASSERT_FALSE(list.empty());
    for (const ListedCursor &listed : list) {
        SCOPED_TRACE(listed.number);
        const TCursorPicture cursor = LoadCursorPicture(listed.number);
        ASSERT_FALSE(cursor.isNull());
        EXPECT_EQ(cursor.image.size(), QSize(32, 32));
        EXPECT_EQ(cursor.hotSpot, listed.hotSpot);
        EXPECT_TRUE(cursor.image.rect().contains(cursor.hotSpot));
        EXPECT_EQ(cursor.name, listed.name);

        // Only black, white and clear pixels; a visible cursor has both colours and points
        // with a pixel one can see.
        int black = 0, white = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb px = cursor.image.pixel(x, y);
                if (qAlpha(px) == 0)
                    continue;
                ASSERT_EQ(qAlpha(px), 255);
                if ((px & 0xFFFFFF) == 0)
                    ++black;
                else if ((px & 0xFFFFFF) == 0xFFFFFF)
                    ++white;
                else
                    ADD_FAILURE() << "grey pixel at " << x << "," << y;
            }
        }
        if (listed.number == kNoCursor) {
            EXPECT_EQ(black + white, 0);
        } else {
            EXPECT_GT(black, 0);
            EXPECT_GT(white, 0);
            EXPECT_TRUE(PointsAtSomethingVisible(cursor.image, cursor.hotSpot));
        }
    }
}

TEST(Cursors, EveryNumberTheWindowsAskFor_HasItsNamedCursor)
{
    struct Case {
        int number;
        const char *name;
    } cases[] = {
        {30500, "ZOOMMINSCURSOR"}, {30501, "ZOOMPLUSCURSOR"}, {30502, "HANDCURSOR"},
        {30503, "HANDHOLDCURSOR"}, {30504, "HANDPLUSCURSOR"}, {30505, "HANDSHOWCURSOR"},
        {30506, "PENCLCURSOR"},    {30507, "PENCLNETCURSOR"}, {30508, "ARROWNETCURSOR"},
        {30510, "HELPCURSOR"},     {30511, "BLOCKCURSOR"},    {30512, "NOCURSOR"},
        {30513, "ARRAYCROSSCURSOR"}, {30514, "COMMANDCURSOR"},
        {100, "CROSS_CUR"},    {101, "CROSS_C_CUR"},  {102, "CROSS_E_CUR"},   {103, "CROSS_F_CUR"},
        {104, "CROSS_L_CUR"},  {105, "CROSS_P_CUR"},  {106, "CROSS_R_CUR"},   {107, "CROSS_RA_CUR"},
        {108, "CROSS_S_CUR"},  {109, "CROSS_SC_CUR"}, {110, "CROSS_T_CUR"},   {111, "PICKCOL_CUR"},
        {112, "HANDHOLDCURSOR"}, {113, "HANDPLUSCURSOR"}, {114, "TRANSCOL_CUR"},
        {115, "ZOOMPLUS_CUR"}, {116, "ANSTART_CUR"},  {117, "ANEND_CUR"},     {118, "ANSTARTP_CUR"},
        {119, "ANENDP_CUR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const TCursorPicture cursor = LoadCursorPicture(c.number);
        ASSERT_FALSE(cursor.isNull());
        EXPECT_EQ(cursor.name, QString::fromLatin1(c.name));
    }
}

TEST(Cursors, UnknownNumber_GivesEmptyPicture)
{
    // 30509 lies between the main window's cursors but nothing loads it.
    for (int number : {30509, 0, -1, 99, 120, 30499, 30515, 2147483647}) {
        SCOPED_TRACE(number);
        const TCursorPicture cursor = LoadCursorPicture(number);
        EXPECT_TRUE(cursor.isNull());
        EXPECT_TRUE(cursor.image.isNull());
        EXPECT_EQ(cursor.hotSpot, QPoint());
    }
}

TEST(Cursors, HandAndPencilCursors_PointWhereTheyShould)
{
    // The pointing finger's tip is at the top, the pencil's point at the lower left, the
    // arrow's tip at the upper left, the crosshairs' centre where their arms meet.
    struct Case {
        int number;
        bool (*where)(QPoint);
    } cases[] = {
        {30505, [](QPoint p) { return p.y() <= 2; }},
        {30506, [](QPoint p) { return p.x() <= 3 && p.y() >= 28; }},
        {30508, [](QPoint p) { return p.x() <= 2 && p.y() <= 2; }},
        {100, [](QPoint p) { return p.x() > 4 && p.x() < 28 && p.y() > 4 && p.y() < 28; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const TCursorPicture cursor = LoadCursorPicture(c.number);
        ASSERT_FALSE(cursor.isNull());
        EXPECT_TRUE(c.where(cursor.hotSpot));
    }
}

} // namespace
} // namespace tamrie
