// Tamrie's executable. Until the main window exists it shows that the platform layer works:
// a window with the items of bank 0, loaded and drawn the way programs draw them.
#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include "core/bank_slots.h"
#include "core/item_drawing.h"
#include "platform/raster.h"

int main(int argc, char **argv)
{
    using namespace tamrie;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamrie"));

    TRaster canvas(BankWidth, BankHeight);
    EnsureBankLoaded(ProgramTable, 0);
    for (int item = 0; item < BankItemCount; ++item)
        DrawBankItem(canvas, nullptr, item % BankColumns * BankItemWidth, item / BankColumns * BankItemHeight,
                     ProgramBanks(), 0, item, -1, 2, {});

    QLabel label;
    label.setWindowTitle(QStringLiteral("Tamrie"));
    label.setPixmap(QPixmap::fromImage(canvas.toImage()));
    label.show();
    return QApplication::exec();
}
