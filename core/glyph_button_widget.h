// The flat picture button of every tool bar: it lights up under the mouse, can latch in a group
// of buttons of the same parent, and can answer the right mouse button. The glyph holds up to
// four state pictures side by side (normal, disabled, idle); a down picture is added when the
// glyph is loaded.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "platform/state.h"

class QTimer;

namespace tamrie {

enum TGlyphButtonOption : unsigned {
    boOpaque = 1u << 0,
    boFixedGlyphPos = 1u << 1,
    boHighWhenDown = 1u << 2,
    boDelGlyphLine = 1u << 3,
    boRightClicks = 1u << 4,
};

class TGlyphButton : public QWidget {
public:
    explicit TGlyphButton(QWidget *parent = nullptr);
    ~TGlyphButton() override;

    unsigned Options = 0;
    bool AllowAllUp = false;
    int GroupIndex = 0;

    std::function<void()> OnClick;
    std::function<void()> OnRightClick;
    // Hot tracking of this button ended; the argument names what ended it.
    std::function<void(const char *sender)> OnHoverEnd;

    // numGlyphs 1..4 state pictures side by side; the state pictures are rebuilt at once.
    void SetGlyph(const QImage &glyph, int numGlyphs);
    const QImage &Glyph() const { return glyph_; }
    int NumGlyphs() const { return numGlyphs_; }

    bool Down() const { return down_; }
    void SetDown(bool value);

    bool IsHot() const;
    bool Held() const { return held_; }
    // The origin and size of the picture of the current state within the glyph.
    QRect StateGlyphRect() const;

    // Hot tracking ends for this button (sender names the cause).
    void HoverEnded(const char *sender);
    bool MakeHot();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void BuildStateGlyphs();
    void NotifyGroup();
    void ButtonPressedInGroup(TGlyphButton &sender);

    QImage glyph_;
    int numGlyphs_ = 1;
    bool down_ = false;
    bool held_ = false;
    bool inside_ = false;
};

// What every glyph button shares: the one button under the mouse.
struct TGlyphButtonShared {
    TGlyphButton *HotButton = nullptr;
    int ButtonCount = 0;
};
inline TGlyphButtonShared &GlyphButtonShared() { return Current<TGlyphButtonShared>(); }

// Hot tracking of the hot button ends (the application ended it).
void EndButtonHover();

} // namespace tamrie
