// Reads back what a print put into a PDF file: its pages' sizes and how wide each picture
// came out on paper, so a test can measure a print in millimetres.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPageSize>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <vector>

#include "platform/host.h"

namespace tamrie::test {

struct TPdfPages {
    // Each page's MediaBox width and height in points.
    std::vector<std::pair<double, double>> Pages;
    // The width on paper, in points, of each picture drawn, in drawing order.
    std::vector<double> PictureWidths;

    static constexpr double MillimetresPerPoint = 25.4 / 72.0;
};

// The print dialog's answer of the print tests: two copies on A5 paper across, which comes out
// as two pages of 595 x 420 points.
inline TPrintDialogRequest TwoCopiesOnA5Across()
{
    TPrintDialogRequest chosen;
    chosen.Copies = 2;
    chosen.PaperSize = QPageSize::A5;
    chosen.Landscape = true;
    return chosen;
}

// The pictures' widths follow the content streams' transformations: a picture fills its unit
// square, so its width is the horizontal scale in force where it is drawn (the prints here only
// scale and move, never rotate).
inline TPdfPages ReadPdfPages(const QString &fileName)
{
    TPdfPages result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    for (auto m = box.globalMatch(QString::fromLatin1(bytes)); m.hasNext();) {
        const auto match = m.next();
        result.Pages.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    for (qsizetype at = bytes.indexOf("stream\n"); at >= 0; at = bytes.indexOf("stream\n", at)) {
        at += 7;
        const qsizetype end = bytes.indexOf("endstream", at);
        if (end < 0)
            break;
        QByteArray packed(4, '\0');
        qToBigEndian<quint32>(1u << 22, packed.data());
        packed += bytes.mid(at, end - at);
        const QByteArray content = qUncompress(packed);
        at = end + 9; // past "endstream", which ends in "stream" too
        if (!content.contains(" Do"))
            continue;
        std::vector<double> scale{1.0};
        QList<double> numbers;
        for (const QByteArray &word : content.simplified().split(' ')) {
            bool number = false;
            const double v = word.toDouble(&number);
            if (number) {
                numbers.append(v);
                continue;
            }
            if (word == "q")
                scale.push_back(scale.back());
            else if (word == "Q" && scale.size() > 1)
                scale.pop_back();
            else if (word == "cm" && numbers.size() >= 6)
                scale.back() *= numbers[numbers.size() - 6];
            else if (word == "Do")
                result.PictureWidths.push_back(scale.back());
            numbers.clear();
        }
    }
    return result;
}

} // namespace tamrie::test
