// The text dialog of the text tool: a font list, a size box, four style buttons and the text
// itself (at most 255 characters). Ctrl+Enter confirms, Enter takes the size, Escape cancels.
// Its rules are in text_tool_model.h.
#pragma once

#include "paint/frame_tools.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace tamrie {

class TGlyphButton;

class TTextToolForm : public QDialog {
public:
    explicit TTextToolForm(QWidget *parent = nullptr);

    // Fills the dialog from the text and font, with room for a frame of the size.
    void Prepare(const ShortString &text, QSize size, const TFontSpec &font);
    // Shows the dialog; on OK the text (cut to maxLength) and the font come back.
    bool Execute(ShortString &text, int maxLength, QSize size, TFontSpec &font);

    const TFontSpec &MemoFont() const { return font_; }
    QString MemoText() const;
    QComboBox *FontList() const { return fontList_; }
    QComboBox *SizeBox() const { return sizeBox_; }
    TGlyphButton *StyleButton(int tag) const { return styles_[tag]; }
    QPlainTextEdit *Memo() const { return memo_; }
    // The size box's text as the memo's font size; a bad number is refused with a message and
    // the box shows the current size again.
    void ApplySize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetMemoFont(const TFontSpec &font);
    bool HandleKey(QKeyEvent *event);

    TFontSpec font_;
    // The size was typed since it was last applied; the error box is up.
    bool sizeEdited_ = false;
    bool applyingSize_ = false;
    QComboBox *fontList_;
    QComboBox *sizeBox_;
    TGlyphButton *styles_[4];
    QPushButton *ok_;
    QPushButton *cancel_;
    QPlainTextEdit *memo_;
};

// The real dialog for the text tool.
class TTextToolFormDialogs : public TTextToolDialogs {
public:
    bool Execute(ShortString &text, int maxLength, QSize size, TFontSpec &font) override;
};

} // namespace tamrie
