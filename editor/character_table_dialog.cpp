/*
 * Builds and shows a non-modal window with a read-only grid of character codes. The constructor
 * makes an empty grid with fixed cell sizes, and ShowTable writes the texts and brings the window
 * up. CharacterTableForm creates the window on first use and then hands back the same one, so
 * callers go through it and call ShowTable on the result.
 */
#include "editor/character_table_dialog.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QPointer>

#include "core/ui_text.h"
#include "editor/value_icon_dialog.h"
#include "editor/value_questions.h"
#include "platform/codepage.h"
#include "platform/fonts.h"

namespace tamrie {

namespace {

constexpr int GridWidth = 458;
constexpr int GridHeight = 484;
constexpr int ColumnWidth = 56;
constexpr int RowHeight = 14;

// The guarded pointer turns null when Qt deletes the form, so the next CharacterTableForm call
// makes a new one instead of using a dead pointer.
QPointer<TCharacterTableForm> &Instance()
{
    static QPointer<TCharacterTableForm> form;
    return form;
}

// Control characters would break the cell's line or show as a box, and so would the codes the code page leaves free: they show as a blank.
QString CellText(int code)
{
    QString text = ToQString(CharacterTableCell(code));
    // Only the first character is swapped, so the rest of the cell's text stays. The text must not
    // be empty, because at(0) reads it.
    if (code < 32 || code == 127 || !text.at(0).isPrint() || text.at(0) == QChar(0xFFFD))
        text[0] = QChar(' ');
    return text;
}

} // namespace

TCharacterTableForm::TCharacterTableForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CharacterTableForm"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(SubstituteFontFamily(QStringLiteral("Arial")));
    font.setPointSize(8);
    setFont(font);
    Grid = new QTableWidget(CharacterTableRows, CharacterTableColumns, this);
    Grid->setGeometry(0, 0, GridWidth, GridHeight);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setShowGrid(true);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont cellFont(SubstituteFontFamily(QStringLiteral("Courier New")));
    cellFont.setPixelSize(11);
    Grid->setFont(cellFont);
    for (QHeaderView *header : {Grid->horizontalHeader(), Grid->verticalHeader()}) {
        // A style's minimum section size can exceed the 14 pixel rows, so the minimum is lowered
        // before the sizes are set.
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    Grid->horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    Grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    Grid->setFrameShape(QFrame::NoFrame);
    // The window never grows beyond its table.
    setMaximumSize(GridWidth, GridHeight);
    resize(GridWidth, GridHeight);
}

void TCharacterTableForm::ShowTable()
{
    // Title and cells are written anew on each call. The grid owns its items and setItem deletes
    // the one it replaces, so repeated calls leak nothing.
    setWindowTitle(ToQString(GetUiText(2750)));
    for (int c = 0; c < CharacterTableColumns; ++c)
        for (int r = 0; r < CharacterTableRows; ++r)
            Grid->setItem(r, c, new QTableWidgetItem(CellText(CharacterTableCode(c, r))));
    show();
    raise();
}

// The reference is good only while the form lives, so fetch it again for each use rather than
// keeping it.
TCharacterTableForm &CharacterTableForm()
{
    // The window belongs to the main window and goes with it.
    if (!Instance())
        Instance() = new TCharacterTableForm(MainWindowParent());
    return *Instance();
}

bool CharacterTableFormExists() { return Instance() != nullptr; }

} // namespace tamrie
