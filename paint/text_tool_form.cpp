/*
 * Lets the user type a short text and choose its font, size and styles. Execute fills the controls
 * through Prepare, runs the dialog modally and writes text and font back to the caller only if it
 * ended with 1. The state shared by the controls is font_: each of them changes a copy and hands
 * it to SetMemoFont, which also shows it in the memo. A size typed by hand is not in font_ until
 * ApplySize reads it, on confirming or when the box loses the focus. Keys from the input fields
 * and from the dialog itself meet in HandleKey.
 */
#include "paint/text_tool_form.h"

#include "core/glyph_button_widget.h"
#include "core/ui_text.h"
#include "paint/text_tool_model.h"
#include "platform/codepage.h"
#include "platform/key_codes.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tamrie {

// The dialog's caption, hints, buttons and the size error box.
TAMRIE_USES_TEXTS(1016, 1017)
TAMRIE_USES_TEXTS(1030, 1031)
TAMRIE_USES_TEXTS(1210, 1216)

namespace {

QString Text(int id) { return DecodeCodePage(GetStringById(id)); }

// "short|status": the short part is the tool tip.
QString ShortHint(int id) { return Text(id).section(QLatin1Char('|'), 0, 0); }

// A style button's picture: its letter in its style, drawn twice (normal, disabled).
QImage StyleGlyph(int tag)
{
    static const char *const letters[] = {"B", "I", "U", "S"};
    // The bottom-left pixel's colour is the button's transparent colour.
    QImage glyph(32, 16, QImage::Format_RGB32);
    glyph.fill(QColor(255, 0, 255));
    QPainter p(&glyph);
    QFont f(FallbackFontFamily());
    f.setPixelSize(13);
    // Smoothed edges would mix the letter's colour with the transparent one and leave a coloured
    // fringe on the button.
    f.setStyleStrategy(QFont::NoAntialias);
    TFontSpec spec;
    // The style comes from the same function the button's click uses, so picture and effect agree
    // on what a tag means.
    SetTextStyle(spec, tag, true);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setStrikeOut(spec.strikeOut);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QLatin1String(letters[tag]));
    p.setPen(Qt::gray);
    p.drawText(QRect(16, 0, 16, 16), Qt::AlignCenter, QLatin1String(letters[tag]));
    return glyph;
}

} // namespace

TTextToolForm::TTextToolForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Text(1210));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    fontList_ = new QComboBox(this);
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    fontList_->addItems(families);
    fontList_->setToolTip(ShortHint(1211));
    sizeBox_ = new QComboBox(this);
    sizeBox_->setEditable(true);
    sizeBox_->addItems(TextToolSizeItems());
    sizeBox_->setToolTip(ShortHint(1212));
    sizeBox_->setFixedWidth(52);
    auto *fontRow = new QHBoxLayout;
    fontRow->setSpacing(2);
    fontRow->addWidget(fontList_, 1);
    fontRow->addWidget(sizeBox_);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    for (int tag = 0; tag < 4; ++tag) {
        auto *b = new TGlyphButton(this);
        b->SetGlyph(StyleGlyph(tag), 2);
        b->setFixedSize(22, 22);
        // Each its own group, all up allowed: a button that stays down while its style is on.
        b->GroupIndex = tag + 1;
        b->AllowAllUp = true;
        // Tags 0 to 3 take the texts 1213 to 1216, so the order of the texts must follow the order
        // of the tags.
        b->setToolTip(ShortHint(1213 + tag));
        // The tag and the button are captured by value, because the loop variables are gone by the
        // time of a click.
        b->OnClick = [this, tag, b] {
            TFontSpec f = font_;
            SetTextStyle(f, tag, b->Down());
            SetMemoFont(f);
        };
        styles_[tag] = b;
        row->addWidget(b);
    }
    ok_ = new QPushButton(Text(1030), this);
    cancel_ = new QPushButton(Text(1031), this);
    row->addStretch(1);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    memo_ = new QPlainTextEdit(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(fontRow);
    layout->addLayout(row);
    layout->addWidget(memo_, 1);
    setMinimumSize(TextToolMinimumClientSize);
    resize(265, 238);

    connect(ok_, &QPushButton::clicked, this, [this] {
        // A size that was typed but not yet applied must reach font_ before the dialog closes, as
        // Execute reads the font from there.
        ApplySize();
        done(1);
    });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(2); });
    // This signal comes only from a choice by the user, so the selection made in Prepare does not
    // change the font.
    connect(fontList_, &QComboBox::textActivated, this, [this](const QString &name) {
        if (name.isEmpty())
            return;
        TFontSpec f = font_;
        f.name = name;
        SetMemoFont(f);
    });
    connect(sizeBox_, &QComboBox::textActivated, this, [this] {
        ApplySize();
        memo_->setFocus();
    });
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        // The text has room for 255 characters.
        const QString t = memo_->toPlainText();
        if (t.size() > ShortString::MaxLength) {
            // Without the blocker, setting the shortened text would raise textChanged again inside
            // its own handler. The cursor is then moved because setPlainText puts it at the start.
            QSignalBlocker block(memo_);
            memo_->setPlainText(t.left(ShortString::MaxLength));
            memo_->moveCursor(QTextCursor::End);
        }
    });
    // The signal is sent for typing only, not for text set by the program, so the flag stands for
    // a size entered by hand.
    connect(sizeBox_->lineEdit(), &QLineEdit::textEdited, this, [this] { sizeEdited_ = true; });
    sizeBox_->installEventFilter(this);
    sizeBox_->lineEdit()->installEventFilter(this);
    memo_->installEventFilter(this);
}

// In this code font_ is assigned here and nowhere else, which keeps the stored font and the one
// shown in the memo the same.
void TTextToolForm::SetMemoFont(const TFontSpec &font)
{
    font_ = font;
    memo_->setFont(MakeFont(font));
}

QString TTextToolForm::MemoText() const { return memo_->toPlainText(); }

void TTextToolForm::Prepare(const ShortString &text, QSize size, const TFontSpec &font)
{
    const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The memo's top edge tells how much room the rows above it take; while it is still 0, 30
    // pixels are assumed instead.
    resize(TextToolClientSize(size, edge, edge, memo_->geometry().top() > 0 ? memo_->geometry().top() : 30));
    memo_->setPlainText(ToQString(text));
    SetMemoFont(font);
    // An original font name shows as the family that stands in for it.
    int index = fontList_->findText(font.name, Qt::MatchFixedString);
    if (index < 0)
        index = fontList_->findText(SubstituteFontFamily(font.name), Qt::MatchFixedString);
    // Only the list shows the substitute family. The name in font_ stays, so confirming without
    // choosing a font returns the name that was passed in.
    if (index >= 0)
        fontList_->setCurrentIndex(index);
    else
        fontList_->setCurrentText(font.name);
    sizeBox_->setCurrentText(QString::number(font.size));
    for (int tag = 0; tag < 4; ++tag)
        styles_[tag]->SetDown(TextStyleOf(font, tag));
}

bool TTextToolForm::Execute(ShortString &text, int maxLength, QSize size, TFontSpec &font)
{
    Prepare(text, size, font);
    memo_->setFocus();
    // Cancel ends with 2 and closing the window with 0; both count as no, and the caller's text
    // and font stay untouched.
    if (exec() != 1)
        return false;
    text = TextToolResult(MemoText(), maxLength);
    font = font_;
    return true;
}

// Takes the size box's content into the font. Text that is no valid size brings an error box,
// after which the box shows the last valid size again.
void TTextToolForm::ApplySize()
{
    // The error box takes the focus from the size box: that is no second reason to ask.
    if (applyingSize_)
        return;
    // Cleared before anything else, so that a later loss of focus does not apply the same entry a
    // second time.
    sizeEdited_ = false;
    if (const std::optional<int> size = ParseTextSize(sizeBox_->currentText())) {
        TFontSpec f = font_;
        f.size = *size;
        // The height is reset so that none from the earlier font stays beside the new size.
        f.height = 0;
        SetMemoFont(f);
        return;
    }
    applyingSize_ = true;
    PaintMessageBox(Text(1017), Text(1016), TMsgButtons::Ok, TMsgIcon::Error);
    applyingSize_ = false;
    sizeBox_->setCurrentText(QString::number(font_.size));
}

// Carries out what a key means in the dialog and returns true if it was used up. Both Enter keys
// count as one, and any key other than Enter and Escape is passed on as 0. Whether the size box
// has the focus is part of the decision, since Enter there can apply the size and leave the dialog
// open.
bool TTextToolForm::HandleKey(QKeyEvent *event)
{
    const bool sizeBoxActive = sizeBox_->hasFocus() || sizeBox_->lineEdit()->hasFocus();
    const int key = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ? VK_RETURN
                    : event->key() == Qt::Key_Escape                                ? VK_ESCAPE
                                                                                    : 0;
    switch (TextToolKeyAction(key, event->modifiers() & Qt::ControlModifier, false, sizeBoxActive)) {
    case TTextToolKey::Confirm:
        ApplySize();
        done(1);
        return true;
    case TTextToolKey::ApplySize:
        // Enter takes the size and goes no further; the text wraps by itself.
        ApplySize();
        return true;
    case TTextToolKey::Cancel: done(2); return true;
    default: return false;
    }
}

bool TTextToolForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the field does, so a key that confirms or cancels is not also
    // typed into the memo. Other keys go on to the field as usual.
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent *>(event)))
        return true;
    // Leaving the box applies a size typed into it (the box and its line both lose the focus).
    if (event->type() == QEvent::FocusOut && (watched == sizeBox_ || watched == sizeBox_->lineEdit()) &&
        sizeEdited_)
        ApplySize();
    // A loss of focus is passed on even after the size was applied, because the field must still
    // handle it itself.
    return QDialog::eventFilter(watched, event);
}

void TTextToolForm::keyPressEvent(QKeyEvent *event)
{
    // Keys that the focused child leaves unused arrive here. QDialog gets only those HandleKey
    // declines, so its own handling of Enter and Escape does not act a second time.
    if (!HandleKey(event))
        QDialog::keyPressEvent(event);
}

bool TTextToolFormDialogs::Execute(ShortString &text, int maxLength, QSize size, TFontSpec &font)
{
    // A new form is built for each call and destroyed on return, so nothing typed carries over
    // except through the arguments. The active window becomes its parent, which keeps the dialog
    // in front of it.
    TTextToolForm form(QApplication::activeWindow());
    return form.Execute(text, maxLength, size, font);
}

} // namespace tamrie
