// The resource table dialog's work on the selected cell: choosing its file, the cell menu,
// editing what it names (the area editor, the picture editor, the file's own application), the
// transparency marker, grabbing its command or using it in the program, and the clipboard.
#include "editor/resource_table_form.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/glyph_button_widget.h"
#include "core/interfaces/paint_services.h"
#include "editor/area_editor_form.h"
#include "editor/dialog_glyphs.h"
#include "editor/value_preview_window.h"
#include "interpreter/resource_cells.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace tamrie {

// Files -----------------------------------------------------------------------------------------

void TResourceTableForm::BrowseClick()
{
    // A title of 0 marks a column with no files to choose, and nothing happens there.
    const TBrowseTexts texts = BrowseTexts(column_);
    if (texts.Title == 0)
        return;
    preview_->hide();
    TFileDialogRequest request;
    request.Title = DialogText(texts.Title);
    request.Filter = DialogText(texts.Filter);
    request.FileMustExist = true;
    bool transparent = false;
    ShortString path;
    const ShortString cell = cells_.at(column_, row_);
    if (!cell.empty()) {
        // The dialog opens in the folder of the file the cell names already; an empty cell falls
        // back to the program's folder, if that is known.
        ResolveCellFileName(&cell, transparent, path);
        request.InitialDir = QFileInfo(ResolvePath(path)).path();
    } else if (!Document().ProgramFolder.empty()) {
        request.InitialDir = ResolvePath(Document().ProgramFolder);
    }
    const TFileDialogResult chosen = CurrentHost().FileDialog(request);
    if (chosen.Accepted && !chosen.FileName.isEmpty())
        SetCellText(column_, row_, BrowsedCellText(ToShortString(chosen.FileName)));
    // This part runs after a cancelled choice too, so the preview hidden above comes back either
    // way.
    SelectCell(column_, row_);
    if (PreviewColumnOf(column_))
        ShowPreview();
}

// Sets up the menu's actions for the current cell. It must run before each popup, and the
// preview's OnEdit also calls it to learn whether editing is possible.
TCellMenuState TResourceTableForm::PrepareCellMenu()
{
    const TCellMenuState m =
        CellMenuState(column_, cells_.at(column_, row_), !useButton_->isHidden(), previewButton_->isEnabled());
    useItem_->setVisible(m.UseVisible);
    transparentItem_->setVisible(m.TransparentVisible);
    transparentItem_->setChecked(m.TransparentChecked);
    editItem_->setVisible(m.EditVisible);
    editItem_->setEnabled(m.EditEnabled);
    runItem_->setVisible(m.RunVisible);
    runItem_->setEnabled(m.RunEnabled);
    playItem_->setVisible(m.PlayVisible);
    browseItem_->setVisible(m.BrowseVisible);
    previewItem_->setVisible(m.PreviewVisible);
    previewItem_->setText(DialogText(previewButton_->isChecked() ? 3083 : 3082));
    previewItem_->setStatusTip(DialogText(previewButton_->isChecked() ? 3085 : 3084));
    return m;
}

// Serves both the edit and the run entry of the menu; the column alone decides which editor or
// application opens.
void TResourceTableForm::EditClick()
{
    preview_->hide();
    const ShortString cell = cells_.at(column_, row_);
    if (column_ == ColumnAreas) {
        TAreaList &areas = Document().Areas;
        // The area editor works on the document's areas, not on the grid, so the whole column is
        // parsed into them first. Text typed since the dialog opened would be missing from the
        // editor otherwise.
        for (int r = 0; r < AreaCount; ++r)
            areas[static_cast<size_t>(r)] = ParseAreaText(cells_.at(ColumnAreas, r));
        const int result = areaEditor_->Execute(row_, !useButton_->isHidden());
        for (int r = 0; r < AreaCount; ++r) {
            // Result 2 drops the editor's changes by parsing the untouched cells again; other
            // results write the areas back into the cells as text.
            if (result == 2)
                areas[static_cast<size_t>(r)] = ParseAreaText(cells_.at(ColumnAreas, r));
            else
                cells_.at(ColumnAreas, r) = FormatAreaText(areas[static_cast<size_t>(r)]);
            RefreshCell(ColumnAreas, r);
        }
        // The area grabbed may be on another row than the one the editor was opened for, so it is
        // selected first: UseClick() works on the current cell.
        if (result == AreaEditorGrabbed) {
            SelectCell(ColumnAreas, areaEditor_->CurrentAreaIndex());
            UseClick();
        } else if (result == 1) {
            ShowPreview();
        }
        return;
    }
    if (column_ == ColumnPictures) {
        bool transparent = false;
        ShortString path;
        ResolveCellFileName(&cell, transparent, path);
        PaintServices().OpenPictureEditorOnFile(path, false);
        return;
    }
    if (column_ == ColumnFiles)
        OpenFileCell(cell);
}

void TResourceTableForm::TransparentClick()
{
    if (column_ != ColumnPictures)
        return;
    SetCellText(column_, row_, ToggleTransparentMarker(cells_.at(column_, row_)));
    ShowPreview();
}

// Grab and Use ----------------------------------------------------------------------------------

void TResourceTableForm::GrabClick(int column)
{
    // A negative column grabs the whole table. The current column grabs its selected cell, and
    // another column gives that column's own command. The outcome is left in grabResult_, which
    // Execute() returns.
    if (column < 0) {
        grabResult_ = MultimediaTable;
    } else if (column == column_) {
        // Cells are numbered from 1 outside the grid: row_ 4 is passed as 5. If the grab fails,
        // the dialog stays open.
        if (!GrabCell(column_, row_ + 1))
            return;
        grabResult_ = PreparedDragTag;
    } else {
        grabResult_ = ColumnGrab(column).Command;
    }
    accept();
}

void TResourceTableForm::GrabCommand(TIconCode command)
{
    // With no dialog on the screen there is no run to finish, so the command is ignored.
    if (!isVisible())
        return;
    grabResult_ = command;
    accept();
}

void TResourceTableForm::UseClick()
{
    // Begin() sets a start below 0 when there is no element to use the cell in, and End() sets it
    // to -1.
    if (elementStart_ < 0)
        return;
    // The end is never passed below the start: start 40 with end 0 becomes 40 to 40.
    if (!UseCell(column_, row_ + 1, elementStart_, std::max(elementEnd_, elementStart_)))
        return;
    // Not 0, so that the caller of Execute() can tell a used cell from a plain OK.
    grabResult_ = -1;
    accept();
}

// Clipboard -------------------------------------------------------------------------------------

void TResourceTableForm::CopyCell() { QGuiApplication::clipboard()->setText(ToQString(cells_.at(column_, row_))); }

void TResourceTableForm::CutCell()
{
    // The copy has to come first, since DeleteCell() empties the text it reads.
    CopyCell();
    DeleteCell();
}

void TResourceTableForm::PasteCell()
{
    SetCellText(column_, row_, PastedCellText(column_, QGuiApplication::clipboard()->text()));
}

void TResourceTableForm::DeleteCell() { SetCellText(column_, row_, ShortString()); }

// Clears the whole selection, where DeleteCell() clears the current cell alone. With nothing
// selected it falls back to that cell.
void TResourceTableForm::DeleteBlock()
{
    const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
    if (ranges.isEmpty()) {
        DeleteCell();
        return;
    }
    // Both ends of a range belong to it, hence the <= in the loops.
    for (const QTableWidgetSelectionRange &r : ranges)
        for (int row = r.topRow(); row <= r.bottomRow(); ++row)
            for (int column = r.leftColumn(); column <= r.rightColumn(); ++column)
                SetCellText(column, row, ShortString());
}

} // namespace tamrie
