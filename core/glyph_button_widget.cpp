/*
 * Paints a flat button from a strip of state pictures and turns mouse events into clicks. Loading
 * a glyph recolours the strip and appends a down picture; painting picks one picture by the
 * enabled, hot, pressed and latched state. The hot button is held in shared state, so a button
 * that becomes hot first ends the hover of the previous one. A press sets held_ and inside_, moves
 * keep inside_ current, and the release decides whether the click counts. Latching buttons tell
 * their siblings through the common parent.
 */
#include "core/glyph_button_widget.h"

#include <QMouseEvent>
#include <algorithm>
#include <QPainter>
#include <QPalette>

namespace tamrie {

namespace {

QColor FaceColour(const QWidget &w) { return w.palette().color(QPalette::Button); }
QColor HighlightColour(const QWidget &w) { return w.palette().color(QPalette::Light); }
QColor ShadowColour(const QWidget &w) { return w.palette().color(QPalette::Dark); }

// The face of a down button: button face with highlight pixels where x and y share parity.
QBrush DitherBrush(const QWidget &w)
{
    // The side is even, so the chequered pattern continues without a seam where the brush repeats.
    QImage dither(8, 8, QImage::Format_RGB32);
    const QRgb face = FaceColour(w).rgb();
    const QRgb light = HighlightColour(w).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            dither.setPixel(x, y, (x % 2) == (y % 2) ? light : face);
    return QBrush(dither);
}

} // namespace

TGlyphButton::TGlyphButton(QWidget *parent) : QWidget(parent)
{
    resize(32, 32);
    // Without tracking, Qt sends moves only while a mouse button is down, and mouseMoveEvent could
    // not make the button hot.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    ++GlyphButtonShared().ButtonCount;
}

TGlyphButton::~TGlyphButton()
{
    // Ends the hover first, so that the shared HotButton does not keep pointing at a destroyed
    // button. A hot button still calls its OnHoverEnd here.
    HoverEnded("destroy");
    --GlyphButtonShared().ButtonCount;
}

void TGlyphButton::SetGlyph(const QImage &glyph, int numGlyphs)
{
    glyph_ = glyph.convertToFormat(QImage::Format_RGB32);
    numGlyphs_ = std::clamp(numGlyphs, 1, 4);
    BuildStateGlyphs();
    update();
}

// Replaces glyph_ by a strip one picture wider, so it must run once for each loaded glyph: a
// second run would take the widened strip for its source.
void TGlyphButton::BuildStateGlyphs()
{
    if (glyph_.isNull() || glyph_.width() < numGlyphs_)
        return;
    const int w = glyph_.width() / numGlyphs_;
    const int h = glyph_.height();
    // A strip of 64 pixels with 4 pictures gives w = 16 and a new width of 80, with the down
    // picture at x = 64.
    QImage wide(w * (numGlyphs_ + 1), h, QImage::Format_RGB32);
    wide.fill(FaceColour(*this));
    {
        QPainter p(&wide);
        p.drawImage(0, 0, glyph_, 0, 0, w * numGlyphs_, h);
        // The down picture: a copy of picture 0 in the new last place.
        p.drawImage(w * numGlyphs_, 0, glyph_, 0, 0, w, h);
    }
    // Line by line (every run window and tool bar makes these): an RGB32 pixel is stored opaque.
    constexpr QRgb opaque = 0xFF000000u;
    // The bottom left pixel names the transparent colour. It is read before the loop below
    // overwrites such pixels with the face colour.
    const QRgb transparent = wide.pixel(0, h - 1) & 0xFFFFFF;
    if (!(Options & boOpaque)) {
        const QRgb face = FaceColour(*this).rgb() | opaque;
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<QRgb *>(wide.scanLine(y));
            // Stops before the down picture, which keeps the transparent colour so that paintEvent
            // can put the dither there.
            for (int x = 0; x < w * numGlyphs_; ++x)
                if ((line[x] & 0xFFFFFF) == transparent)
                    line[x] = face;
        }
    }
    if (numGlyphs_ >= 2) {
        const QRgb light = HighlightColour(*this).rgb() | opaque;
        const QRgb shadow = ShadowColour(*this).rgb() | opaque;
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<QRgb *>(wide.scanLine(y));
            // The second picture is the disabled one: its pure white and pure black take the
            // palette's highlight and shadow.
            for (int x = w; x < 2 * w; ++x) {
                const QRgb c = line[x] & 0xFFFFFF;
                if (c == 0xFFFFFF)
                    line[x] = light;
                else if (c == 0)
                    line[x] = shadow;
            }
        }
    }
    glyph_ = wide;
}

QRect TGlyphButton::StateGlyphRect() const
{
    if (glyph_.isNull())
        return {};
    const int w = glyph_.width() / (numGlyphs_ + 1);
    int x = 0;
    if (isEnabled())
        x = (down_ || numGlyphs_ < 3) ? 0 : 2 * w;
    else
        x = numGlyphs_ == 0 ? 0 : w;
    return QRect(x, 0, w, glyph_.height());
}

bool TGlyphButton::IsHot() const { return GlyphButtonShared().HotButton == this; }

void TGlyphButton::SetDown(bool value)
{
    if (GroupIndex == 0)
        value = false;
    // Without AllowAllUp a latched button cannot be released here; it comes up when another button
    // of its group goes down.
    if (value == down_ || (down_ && !AllowAllUp))
        return;
    down_ = value;
    if (isEnabled())
        update();
    if (value)
        NotifyGroup();
}

void TGlyphButton::NotifyGroup()
{
    if (GroupIndex == 0 || !parentWidget())
        return;
    for (QObject *child : parentWidget()->children())
        if (auto *b = dynamic_cast<TGlyphButton *>(child); b && b != this)
            b->ButtonPressedInGroup(*this);
}

// Both callers set the sender's down_ before notifying. down_ is cleared directly because SetDown
// would refuse the release while AllowAllUp is false. Copying AllowAllUp keeps the buttons of the
// group alike.
void TGlyphButton::ButtonPressedInGroup(TGlyphButton &sender)
{
    if (sender.GroupIndex != GroupIndex)
        return;
    if (sender.down_ && down_) {
        down_ = false;
        update();
    }
    AllowAllUp = sender.AllowAllUp;
}

// Returns true only when the hot button changed. It does not repaint this button; that is left to
// the caller.
bool TGlyphButton::MakeHot()
{
    TGlyphButtonShared &shared = GlyphButtonShared();
    if (shared.HotButton == this)
        return false;
    // Must come before the new pointer is stored: HoverEnded returns at once for a button that is
    // no longer the hot one, and would skip its repaint and its handler.
    if (shared.HotButton)
        shared.HotButton->HoverEnded("timer");
    shared.HotButton = this;
    return true;
}

void TGlyphButton::HoverEnded(const char *sender)
{
    TGlyphButtonShared &shared = GlyphButtonShared();
    if (shared.HotButton != this)
        return;
    // Cleared before the handler runs, so the handler already sees no hot button. A latched button
    // looks the same hot or not and needs no repaint.
    shared.HotButton = nullptr;
    if (!down_)
        update();
    if (OnHoverEnd)
        OnHoverEnd(sender);
}

void EndButtonHover()
{
    if (TGlyphButton *hot = GlyphButtonShared().HotButton)
        hot->HoverEnded("application");
}

void TGlyphButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), FaceColour(*this));
    const bool enabled = isEnabled();
    if (enabled && (IsHot() || inside_ || down_)) {
        // Swapping the two edge colours turns the raised frame into a sunken one.
        const bool sunk = (held_ && inside_) || down_;
        const QColor tl = sunk ? ShadowColour(*this) : HighlightColour(*this);
        const QColor br = sunk ? HighlightColour(*this) : ShadowColour(*this);
        p.setPen(tl);
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(br);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
    if (glyph_.isNull())
        return;
    const int w = glyph_.width() / (numGlyphs_ + 1);
    // With boDelGlyphLine the bottom row, which holds the transparent colour's pixel, is left out
    // of the drawing.
    const int h = glyph_.height() - ((Options & boDelGlyphLine) ? 1 : 0);
    int left = (width() - w) / 2;
    int top = (height() - h) / 2;
    if (down_) {
        p.fillRect(2, 2, width() - 4, height() - 4, DitherBrush(*this));
        if (!(Options & boFixedGlyphPos)) {
            ++left;
            ++top;
        }
        QImage image = glyph_.copy(w * numGlyphs_, 0, w, h);
        if (!(Options & boOpaque)) {
            // The transparent colour shows the dither face.
            const QRgb key = glyph_.pixel(w * numGlyphs_, glyph_.height() - 1) & 0xFFFFFF;
            QImage face(w, h, QImage::Format_RGB32);
            QPainter fp(&face);
            // Shifts the pattern so that pixel (0, 0) of the face shows what the widget has at
            // (left, top), and the dither runs on unbroken behind the picture.
            fp.setBrushOrigin(-left, -top);
            fp.fillRect(face.rect(), DitherBrush(*this));
            fp.end();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((image.pixel(x, y) & 0xFFFFFF) == key)
                        image.setPixel(x, y, face.pixel(x, y));
        }
        p.drawImage(left, top, image);
        return;
    }
    int sx = 0;
    if (enabled) {
        // The third picture is the idle one: it gives way to the first while the button is hot or
        // pressed, unless boHighWhenDown keeps it.
        if (numGlyphs_ > 2 && ((Options & boHighWhenDown) || (!IsHot() && !(held_ && inside_))))
            sx = 2 * w;
        if (held_ && inside_ && !(Options & boFixedGlyphPos)) {
            ++left;
            ++top;
        }
    } else {
        sx = numGlyphs_ >= 2 ? w : 0;
    }
    p.drawImage(left, top, glyph_, sx, 0, w, h);
}

void TGlyphButton::mousePressEvent(QMouseEvent *event)
{
    const bool left = event->button() == Qt::LeftButton;
    if ((!left && !(Options & boRightClicks)) || !isEnabled())
        return;
    MakeHot();
    inside_ = true;
    if (!held_) {
        held_ = true;
        if (!down_)
            update();
    }
}

void TGlyphButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!isEnabled())
        return;
    if (held_) {
        // Qt keeps sending moves to the pressed widget when the pointer is outside it, so the
        // button rises and sinks as the pointer leaves and returns.
        const bool now = rect().contains(event->position().toPoint());
        if (now != inside_) {
            inside_ = now;
            if (!down_)
                update();
        }
    } else if (MakeHot() && !down_) {
        update();
    }
}

void TGlyphButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool left = event->button() == Qt::LeftButton;
    // Taken before the two flags are cleared below. A press that began elsewhere does not count as
    // a click.
    const bool wasHeldInside = held_ && inside_;
    const bool inControl = rect().contains(event->position().toPoint());
    held_ = false;
    inside_ = false;
    if (!inControl || (!left && !(Options & boRightClicks)) || !isEnabled()) {
        update();
        return;
    }
    if (wasHeldInside) {
        if (GroupIndex != 0) {
            // A latched button in a group without AllowAllUp stays down, but its click is still
            // reported.
            if (AllowAllUp || !down_) {
                down_ = !down_;
                if (down_)
                    NotifyGroup();
                update();
            }
        } else {
            update();
        }
        // The handlers run after the latch has changed, so they read the new Down(). They must not
        // delete the button, since update() follows.
        if (left) {
            if (OnClick)
                OnClick();
        } else if (OnRightClick) {
            OnRightClick();
        }
    }
    update();
}

void TGlyphButton::enterEvent(QEnterEvent *)
{
    // A held button is left alone here; its look follows inside_, which the moves maintain.
    if (isEnabled() && !held_ && MakeHot() && !down_)
        update();
}

void TGlyphButton::leaveEvent(QEvent *)
{
    // Leaving the button stands in for the shared hover timer finding another control under
    // the pointer.
    if (!held_)
        HoverEnded("timer");
}

void TGlyphButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace tamrie
