/*
 * Joins the scene rules to the Building and Conjuring pages: mouse presses, button clicks and
 * timer ticks come in here, change SceneState().SceneRecord through the model, and are drawn into
 * the two pictures. pick_ holds the item of the current drag; RunItemDrag runs the drag,
 * TDropTarget places the item or gives it back, and pick_ is then emptied. conjure_ holds the
 * character's movement and the current item, and calls back into this class as its host for
 * drawing, sounds, the timer and remembered keys. Cells go into both pictures, the character only
 * into the Conjuring one.
 */
#include "mainwindow/scene_pages.h"

#include <QAbstractButton>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/help_window.h"
#include "core/hint_text.h"
#include "core/item_drawing.h"
#include "core/program_file.h"
#include "core/scene_file.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "core/command_codes.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/paint_services.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/raster_image_widget.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/host.h"
#include "platform/raster_ops.h"
#include "runtime/media_sounds.h"

namespace tamrie {

namespace {

constexpr int AnimationInterval = 55;
// The buttons that move the scene into the program.
constexpr int SceneButtonWidth = 125;
constexpr int SceneButtonHeight = 33;

QString ItemHint(TIconCode item)
{
    return ToQString(ShortString("|") + GetUiText(316) + std::string_view(std::to_string(item)));
}

// The item window on the Building page's scene banks; -1 when nothing was chosen.
int ChooseSceneItem(int startBank)
{
    TItemChooserRequest request;
    // A negative bank asks for the bank shown last, and StartBank then gets 0 rather than a
    // negative number.
    request.KeepLastBank = startBank < 0;
    request.StartBank = startBank < 0 ? 0 : startBank;
    request.SceneBanks = true;
    const TSceneState &st = SceneState();
    // A scene without a name uses the program's base name to find its banks.
    request.BankFileBase = ToQString(st.SceneName.empty() ? GetProgramBaseName() : st.SceneName);
    request.BankFolder = ToQString(st.SceneFolder);
    return CurrentHost().ChooseItem(request);
}

// The scene number as the number edit shows it: two digits.
QString SceneNumberText() { return QStringLiteral("%1").arg(SceneState().SceneNumber % 100, 2, 10, QLatin1Char('0')); }

// The scene number edit: a click selects the whole number, Esc puts back the number shown.
class TNumberEditKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit)
            return false;
        // The selection is made on release because the press places the text cursor, which would
        // drop a selection made earlier. The event is passed on so that the edit finishes its own
        // mouse handling.
        if (event->type() == QEvent::MouseButtonRelease) {
            edit->selectAll();
            return false;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            edit->setText(SceneNumberText());
            edit->setModified(false);
            edit->clearFocus();
            // The key is used up here, so Esc does not travel on to the edit or its parents.
            return true;
        }
        return false;
    }
};

} // namespace

// The drop side of a drag on the Building page.
class TScenePages::TDropTarget final : public TIconDragTarget {
public:
    explicit TDropTarget(TScenePages &pages) : pages_(pages) {}

    TDragLook Track(QPoint global) override
    {
        const QPoint p = pages_.buildImage_->mapFromGlobal(global);
        TDragLook look;
        // Only the picture and the three buttons known to ToolbarHit show the item as droppable; a
        // drop elsewhere is still handled by Drop.
        look.Droppable = pages_.buildImage_->rect().contains(p) || pages_.ToolbarHit(global) != TSceneToolbarHit::None;
        return look;
    }

    TDropReply Drop(QPoint global, const TIconDragModel &drag) override
    {
        TDropReply reply;
        // A negative tag means that no item is being dragged.
        if (drag.Tag < 0)
            return reply;
        TScenePick &pick = pages_.pick_;
        // The tag decides which item is dropped, while pick_ still tells which cell it came from.
        pick.Item = drag.Tag;
        const QPoint p = pages_.buildImage_->mapFromGlobal(global);
        // This is the same sign test that DropSceneItem makes, so a button is looked up only where
        // that function will use it. Points beyond the right or bottom edge count as no button.
        const bool onToolbar = p.x() < 0 || p.y() < 0;
        const TSceneToolbarHit hit = onToolbar ? pages_.ToolbarHit(global) : TSceneToolbarHit::None;
        const TSceneDrop drop = DropSceneItem(SceneState().SceneRecord, pick, p.x(), p.y(), hit);
        // Covers an item placed in a new cell as well as one put back; drop names the cell, so one
        // cell is redrawn instead of the whole scene.
        if (drop.Changed) {
            SetSceneModified(true);
            pages_.DrawSceneCell(SceneState().SceneRecord.cell(drop.Column, drop.Row), drop.Column, drop.Row);
        }
        switch (drop.Hit) {
        case TSceneToolbarHit::DrawButton:
            // Code 3007 opens bank 3 at item 7. The item was already put back in its cell by
            // DropSceneItem if it came from the scene.
            PaintServices().OpenPictureEditorOnBank(TPaintBankKind::Scene, pick.Item / 1000, pick.Item % 1000, false);
            break;
        // The item window is not opened here; the bank number goes back in the reply.
        case TSceneToolbarHit::ItemsButton: reply.OpenItemWindowBank = pick.Item / 1000; break;
        case TSceneToolbarHit::HelpButton:
            try {
                HelpBinding().ShowHelpTopic(QStringLiteral("Objects"));
            } catch (const std::exception &) {
                // Without a help file the drop only puts the item back.
            }
            break;
        case TSceneToolbarHit::None: break;
        }
        return reply;
    }

    void Cancelled(const TIconDragModel &) override
    {
        // A cancelled move gives the item back to its cell rather than losing it.
        TScenePick &pick = pages_.pick_;
        // Only a move has emptied its cell. A copy never left the scene, and an item from the
        // window has row -1, which is no valid index.
        if (pick.Row >= 0 && !pick.Copy) {
            SceneState().SceneRecord.cell(pick.Column, pick.Row) = pick.Item;
            pages_.DrawSceneCell(pick.Item, pick.Column, pick.Row);
        }
    }

    int32_t ChooseFromItemWindow(int32_t bank) override
    {
        const int chosen = ChooseSceneItem(bank);
        if (chosen >= 0) {
            // The new item has no source cell, so a later drop on a button cannot write it into
            // the place of the item dragged before. When nothing is chosen, the pick and the
            // current item stay as they were.
            pages_.pick_ = TScenePick{chosen, -1, -1, false};
            pages_.conjure_.CurrentConjureItem = chosen;
            EditorServices().SetCurrentItemGlyph(chosen);
        }
        return chosen;
    }

private:
    TScenePages &pages_;
};

TScenePages::TScenePages(TMainPageWidget &building, TMainPageWidget &conjuring)
    : building_(building), conjuring_(conjuring), buildImage_(building.SceneImage()),
      conjureImage_(conjuring.SceneImage())
{
    animation_.setInterval(AnimationInterval);
    QObject::connect(&animation_, &QTimer::timeout, [this] { AnimationTimerTick(); });
    // The handlers stored in the image widgets keep a pointer to this object, so it must live as
    // long as those widgets can report mouse events.
    const auto hover = [this](bool buildingPage) {
        return [this, buildingPage](int x, int y) {
            if (ShowHint)
                ShowHint(LongHint(ToQString(SceneHoverHint(SceneState().SceneRecord, x, y, buildingPage))));
        };
    };
    buildImage_->OnMouseMove = hover(true);
    conjureImage_->OnMouseMove = hover(false);
    buildImage_->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { SceneMouseDown(b, x, y); };
    // The filter is a child of the edit and is deleted with it. A page without a number edit gets
    // none.
    if (QLineEdit *number = building.NumberEdit())
        number->installEventFilter(new TNumberEditKeys(number));
    buildImage_->OnMouseUp = [this](Qt::MouseButton, int x, int y) {
        if (ShowHint)
            ShowHint(LongHint(ToQString(SceneHoverHint(SceneState().SceneRecord, x, y, true))));
    };
}

void TScenePages::DrawSceneCell(TIconCode item, int column0, int row0)
{
    // This also paints over the character in the Conjuring picture if it stands on this cell;
    // DrawCharacter brings it back by drawing its glyph after the cells.
    DrawSceneItem(buildImage_->Raster(), item, column0, row0);
    DrawSceneItem(conjureImage_->Raster(), item, column0, row0);
    const QRect cell = SceneCellRect(column0, row0);
    buildImage_->UpdateRect(cell);
    conjureImage_->UpdateRect(cell);
}

void TScenePages::RedrawScene()
{
    if (!drawingEnabled_)
        return;
    TSceneRecord &scene = SceneState().SceneRecord;
    for (int column = 0; column < SceneColumns; ++column)
        for (int row = 0; row < SceneRows; ++row)
            DrawSceneItem(buildImage_->Raster(), scene.cell(column, row), column, row);
    // The Conjuring picture takes over the finished cells before the character is drawn, which
    // keeps the Building picture free of it.
    conjureImage_->Raster() = buildImage_->Raster();
    buildImage_->UpdateAll();
    conjureImage_->UpdateAll();
    // This can also change the record, because DrawCharacter brings a place or direction out of
    // range back into it.
    conjure_.DrawCharacter(scene, *this);
    if (QLineEdit *number = building_.NumberEdit())
        number->setText(SceneNumberText());
    RefreshSceneButtonCaptions();
}

void TScenePages::RefreshSceneButtonCaptions()
{
    ShortString caption;
    SceneFileCaption(false, SceneState().SceneNumber, caption);
    // The Building page's number edit shows the number, so its button leaves the extension's
    // digits out.
    const ShortString shortName = caption.mid(0, std::max(0, caption.length() - 2));
    // The text is set even when an icon covers it, so a button whose picture could not be made
    // falls back to a readable caption.
    const auto show = [](QAbstractButton *b, const ShortString &text, const QIcon &icon) {
        b->setText(ToQString(text));
        b->setIcon(icon);
        b->setIconSize(QSize(SceneButtonWidth, SceneButtonHeight));
        if (auto *tool = qobject_cast<QToolButton *>(b))
            tool->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    };
    const int baseLine = SceneButtonHeight - 12;
    for (QAbstractButton *b : building_.Buttons(TMainCommand::MoveSceneToProgram))
        show(b, shortName, CaptionGlyph(buildingCaption_, "BTNSCENE2BITMAP", SceneButtonWidth - 4, baseLine, shortName));
    for (QAbstractButton *b : conjuring_.Buttons(TMainCommand::MoveSceneToProgram))
        show(b, caption, CaptionGlyph(conjuringCaption_, "BTNSCENEBITMAP", SceneButtonWidth - 5, baseLine, caption));
    // Changing between icon and text can change a button's size, so both pages are laid out after
    // all the buttons are set.
    building_.LayOut();
    conjuring_.LayOut();
}

const QIcon &TScenePages::CaptionGlyph(TCaptionGlyph &cache, const char *bitmapName, int x, int y,
                                       const ShortString &text)
{
    // The caption's size is measured, so a picture made with another measure is made again.
    const void *measure = &CurrentTextMeasure();
    // Made covers the first call, when the other fields hold nothing yet. The measure is compared
    // by address, so the picture is made again when another measure object takes over.
    if (!cache.Made || cache.Text != text || cache.Measure != measure) {
        cache.Icon = GlyphWithCaption(bitmapName, x, y, text);
        cache.Text = text;
        cache.Measure = measure;
        cache.Made = true;
    }
    // The reference points into the cache entry and shows a new picture after the next rebuild, so
    // callers should use it at once.
    return cache.Icon;
}

void TScenePages::SetCurrentItemGlyph(TIconCode itemCode)
{
    QIcon icon;
    const int k = itemCode;
    // Valid numbers within a bank are 1 to 150: code 2150 gives bank 2 and index 149, the cell at
    // column 14, row 9. Code 0 and unloaded banks leave the icon empty.
    if (itemCode >= 0 && k / 1000 < SceneBankCount && k % 1000 >= 1 && k % 1000 <= 150 &&
        EnsureBankLoaded(SceneTable, k / 1000)) {
        // The glyph is one pixel wider than a cell; the picture starts at x 1, so a grey column
        // stays free at its left edge.
        TRaster glyph(SceneCellWidth + 1, SceneCellHeight, MakePixel(192, 192, 192));
        const int index = k % 1000 - 1;
        BitBlt(glyph, 1, 0, SceneCellWidth, SceneCellHeight, *SceneBanks()[static_cast<size_t>(k / 1000)].Picture,
               (index % 15) * SceneCellWidth, (index / 15) * SceneCellHeight, SRCCOPY);
        icon = QIcon(QPixmap::fromImage(glyph.toImage()));
    }
    for (QAbstractButton *b : conjuring_.Buttons(TMainCommand::Conjure)) {
        b->setIcon(icon);
        b->setIconSize(QSize(SceneCellWidth + 1, SceneCellHeight));
        if (auto *tool = qobject_cast<QToolButton *>(b))
            tool->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        // A negative code means no current item and hides the button. A code of 0 or more without
        // a picture still shows the button, with its text.
        b->setVisible(itemCode >= 0);
        b->setEnabled(itemCode >= 0);
    }
    conjuring_.LayOut();
}

TSceneToolbarHit TScenePages::ToolbarHit(QPoint global) const
{
    // A command can have several buttons, and hidden ones are skipped because their rectangle
    // could still contain the point.
    const auto over = [&](TMainCommand command) {
        for (QAbstractButton *b : building_.Buttons(command))
            if (b->isVisible() && b->rect().contains(b->mapFromGlobal(global)))
                return true;
        return false;
    };
    if (over(TMainCommand::DrawBank))
        return TSceneToolbarHit::DrawButton;
    if (over(TMainCommand::Items))
        return TSceneToolbarHit::ItemsButton;
    if (over(TMainCommand::ContextHelp))
        return TSceneToolbarHit::HelpButton;
    return TSceneToolbarHit::None;
}

void TScenePages::RunItemDrag(QPoint global, int cursor)
{
    // The target and start live on the stack and pick_ is emptied right after RunDrag, so the
    // whole drag must take place inside that call. pick_ has to be filled before this method is
    // entered.
    TDropTarget target(*this);
    TDragStart start;
    start.Tag = pick_.Item;
    start.GlobalPosition = global;
    start.Cursor = cursor;
    start.UseProgramBanks = false;
    start.Hint = LongHint(ItemHint(pick_.Item));
    if (ShowHint)
        ShowHint(LongHint(ItemHint(pick_.Item)) + QLatin1Char(' ') + ToQString(GetUiText(pick_.Copy ? 324 : 323)));
    RunDrag(&building_, target, start);
    // Without this, the source cell of a finished drag would remain for the next one.
    pick_ = TScenePick{};
    if (ShowHint)
        ShowHint(QString());
}

void TScenePages::SceneMouseDown(Qt::MouseButton button, int x, int y)
{
    // A local pick is used so that a press on an empty cell leaves pick_ alone. The right button
    // copies; a press with another button moves the item.
    TScenePick pick;
    if (!PickSceneItem(SceneState().SceneRecord, button == Qt::RightButton, x, y, pick))
        return;
    pick_ = pick;
    // A move has already emptied the cell in the record, so the pictures are brought up to date
    // before the drag starts and the item is seen to leave its place.
    if (!pick.Copy) {
        SetSceneModified(true);
        DrawSceneCell(EmptySceneCell, pick.Column, pick.Row);
    }
    RunItemDrag(buildImage_->mapToGlobal(QPoint(x, y)), pick.Copy ? HandPlusCursor : HandHoldCursor);
}

bool TScenePages::MoveSceneIntoProgramClick()
{
    const TSceneState &st = SceneState();
    const auto upper = [](const ShortString &folder, const ShortString &name) {
        return ToQString(folder + name).toUpper();
    };
    // Folder and name are compared in upper case, so a mere difference in case does not bring up
    // the question. It is asked when the scene and the program do not share folder and name.
    if (upper(st.SceneFolder, st.SceneName) != upper(Document().ProgramFolder, Document().ProgramName)) {
        TMessageRequest question;
        question.Caption = ToQString(GetUiText(3117));
        question.Text = ToQString(GetUiText(3118));
        question.Buttons = TMsgButtons::YesNo;
        question.Icon = TMsgIcon::Information;
        if (CurrentHost().Message(question) != TMsgAnswer::Yes)
            return false;
    }
    // The callback may be unset; false tells the caller that no drag was started, just as when the
    // question is not answered with Yes.
    if (!StartSceneCommandDrag)
        return false;
    StartSceneCommandDrag(st.SceneNumber);
    return true;
}

void TScenePages::ItemsClick()
{
    CancelPendingEdit();
    const int chosen = ChooseSceneItem(-1);
    if (chosen < 0)
        return;
    // Row -1 marks an item without a source cell: dropped on a toolbar button, it is not written
    // into the scene.
    pick_ = TScenePick{chosen, -1, -1, false};
    conjure_.CurrentConjureItem = chosen;
    EditorServices().SetCurrentItemGlyph(chosen);
    // The item came from a window and not from a press on the picture, so the drag starts at the
    // present mouse position.
    RunItemDrag(QCursor::pos(), HandPlusCursor);
}

void TScenePages::TurnLeftClick()
{
    CancelPendingEdit();
    conjure_.TurnLeft(SceneState().SceneRecord, *this);
}

void TScenePages::TurnRightClick()
{
    CancelPendingEdit();
    conjure_.TurnRight(SceneState().SceneRecord, *this);
}

void TScenePages::GoClick()
{
    CancelPendingEdit();
    conjure_.Go(SceneState().SceneRecord, *this);
}

void TScenePages::ConjureClick()
{
    CancelPendingEdit();
    conjure_.Conjure(SceneState().SceneRecord, *this);
}

void TScenePages::ChooseAndConjureItem()
{
    CancelPendingEdit();
    // While the character is busy, Enter is only remembered; RunKey calls this method again when
    // the movement ends, and the item window opens then.
    if (!conjure_.Request(ConjureKeyEnter))
        return;
    const int chosen = ChooseSceneItem(-1);
    // Leaving the window without a choice keeps the current item and conjures nothing.
    if (chosen < 0)
        return;
    conjure_.CurrentConjureItem = chosen;
    EditorServices().SetCurrentItemGlyph(chosen);
    ConjureClick();
}

void TScenePages::RunKey(int key)
{
    // Remembered keys take the same way as clicks, including the cancelling of a pending edit.
    // Tick calls this even when no key was stored; key 0 then falls to the default and does
    // nothing.
    switch (key) {
    case ConjureKeyLeft: TurnLeftClick(); break;
    case ConjureKeyRight: TurnRightClick(); break;
    case ConjureKeyUp: GoClick(); break;
    case ConjureKeyDown: ConjureClick(); break;
    case ConjureKeyEnter: ChooseAndConjureItem(); break;
    default: break;
    }
}

void TScenePages::AnimationTimerTick() { conjure_.Tick(SceneState().SceneRecord, *this); }

void TScenePages::PlaySound(int sound) { TamSounds().Play(static_cast<uint8_t>(sound)); }

void TScenePages::SceneModified() { SetSceneModified(true); }

void TScenePages::DrawCell(int column0, int row0)
{
    // The cell is read from the record at the time of drawing, so an item stored by Tick just
    // before this call is already shown.
    DrawSceneCell(SceneState().SceneRecord.cell(column0, row0), column0, row0);
}

void TScenePages::DrawGlyph(int glyph, int x, int y)
{
    // The sheet is loaded at the first glyph and stays in the shared drawing state for the
    // following ones.
    TRaster &sheet = ItemDrawing().CharacterSheet;
    if (sheet.isNull())
        sheet = LoadPaletteBitmap(ShortString("BNK100BITMAP"));
    DrawBankItem(conjureImage_->Raster(), nullptr, x, y, ProgramBanks(), 1000, glyph, -2, 5, QPoint(0, 28));
    // During a step x and y lie between cells, so the area is given in pixels and not by
    // SceneCellRect.
    conjureImage_->UpdateRect(QRect(x, y, SceneCellWidth, SceneCellHeight));
}

void TScenePages::EnableTimer(bool on)
{
    // Starting a timer that already runs begins its interval again, which is harmless when a
    // remembered key starts a step from within a tick.
    if (on)
        animation_.start();
    else
        animation_.stop();
}

void TScenePages::UseSceneInProgram(int from, int to, int sceneNumber)
{
    TIconCode literal = LiteralIcon;
    // The text code is taken before any cell is deleted, so when none can be had the program stays
    // unchanged.
    if (!AllocateTextCode(literal))
        return;
    // The entry number is the code modulo 100000, and the text is the scene number with a 0 before
    // it: scene 7 becomes 07 and scene 12 becomes 012.
    TextTableEntry(literal % 100000).text = ShortString("0") + std::string_view(std::to_string(sceneNumber));
    // Both ends belong to the range: 4 to 6 deletes three cells. With to below from nothing is
    // deleted and the literal is only inserted.
    if (to >= from)
        DeleteCells(from, to - from + 1, false);
    // The buffer is made one cell long before its first cell is written. The insertion at from
    // then puts the literal where the deleted cells began.
    InsertBufferCreate(1);
    ProgramEditState().InsertBuffer[0] = literal;
    InsertBufferIntoProgram(from);
    SetProgramModified(true);
    // The layout is worked out last, when both the deletion and the insertion are in place.
    RecomputeProgramLayout();
}

} // namespace tamrie
