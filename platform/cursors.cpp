/*
 * Finds a cursor's hot spot and name in a tab-separated resource list, then loads the picture with
 * the same number and joins them. The list is read again on each call. A missing entry and an
 * unusable picture give the same empty result.
 */
#include "platform/cursors.h"

#include <QFile>

namespace tamrie {

namespace {

// The hot-spot line of this number, or false when the list has none.
bool FindCursorEntry(int number, QPoint &hotSpot, QString &name)
{
    QFile file(QStringLiteral(":/resources/cursors/hotspots.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 3)
            continue;
        bool okNumber = false, okX = false, okY = false;
        const int n = fields[0].toInt(&okNumber);
        const int x = fields[1].toInt(&okX);
        const int y = fields[2].toInt(&okY);
        // A malformed line is skipped like one for another number, and the first match wins.
        if (!okNumber || !okX || !okY || n != number)
            continue;
        hotSpot = QPoint(x, y);
        name = fields.size() > 3 ? QString::fromUtf8(fields[3]) : QString();
        return true;
    }
    return false;
}

} // namespace

TCursorPicture LoadCursorPicture(int number)
{
    TCursorPicture cursor;
    QPoint hotSpot;
    QString name;
    if (!FindCursorEntry(number, hotSpot, name))
        return cursor;
    QImage image(QStringLiteral(":/resources/cursors/%1.png").arg(number));
    // A 32 x 32 picture covers 0 to 31, so a hot spot at x = 32 is refused.
    if (image.isNull() || !image.rect().contains(hotSpot))
        return cursor;
    cursor.image = image.convertToFormat(QImage::Format_ARGB32);
    cursor.hotSpot = hotSpot;
    cursor.name = name;
    return cursor;
}

} // namespace tamrie
