/*
 * Builds the animation editor by hand and keeps its boxes, buttons and preview in step with one
 * model. Typed text stays in a box, marked "changed", until it is committed; the model then
 * returns the text to show. Changes that affect playback go through restart, which commits pending
 * text and hands the sequence to the preview. Programmatic updates set updating_, so that the
 * toggle handlers do not write back into the model. Three timers drive the preview steps and clear
 * the conflict marks.
 */
#include "paint/animator_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "core/ui_text.h"
#include "paint/animator_chooser_form.h"
#include "paint/animator_preview_widget.h"
#include "paint/paint_context.h"
#include "paint/paint_messages.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace tamrie {

namespace {

QString Text(int id) { return DecodeCodePage(GetStringById(id)); }
// A text holds the caption before the first bar and the tooltip after it, so "Play|Plays the
// range" gives the caption "Play".
QString Short(const QString &hint) { return hint.section(QLatin1Char('|'), 0, 0); }

TAMRIE_USES_TEXTS(1400, 1427);

using P = TAnimatorParam;

} // namespace

// Rows are added from top to bottom through the running row counter, over five grid columns. The
// lambdas that capture row by reference are called only during construction, while the connected
// handlers capture what outlives it.
TAnimatorForm::TAnimatorForm(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("AnimatorForm"));
    setWindowTitle(Text(1400));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    int row = 0;

    auto label = [this](int hint, const QString &arg = {}) {
        QString t = Short(Text(hint));
        if (!arg.isEmpty())
            t.replace(QLatin1String("%s"), arg);
        auto *l = new QLabel(t, this);
        l->setToolTip(Text(hint).section(QLatin1Char('|'), 1));
        return l;
    };

    preview_ = new TAnimatorPreviewWidget(this);
    grid->addWidget(preview_, row, 0, 1, 5);
    ++row;
    play_ = new QToolButton(this);
    play_->setText(Short(Text(1402)));
    play_->setToolTip(Text(1402).section(QLatin1Char('|'), 1));
    repeat_ = new QToolButton(this);
    repeat_->setText(Short(Text(1403)));
    repeat_->setToolTip(Text(1403).section(QLatin1Char('|'), 1));
    repeat_->setCheckable(true);
    connect(play_, &QToolButton::clicked, this, [this] {
        // Unchecking repeat first clears the preview's Loop through the toggled handler, so the
        // restart that follows plays without looping.
        repeat_->setChecked(false);
        restart(true);
    });
    connect(repeat_, &QToolButton::toggled, this, [this](bool on) {
        preview_->Loop = on;
        if (on)
            restart(true);
    });
    grid->addWidget(play_, row, 0, 1, 2);
    grid->addWidget(repeat_, row, 2, 1, 3);
    ++row;

    // The range of items, chosen on the bank picture; the label counts its frames.
    choose_ = new QToolButton(this);
    choose_->setText(Short(Text(1401)));
    choose_->setToolTip(Text(1401).section(QLatin1Char('|'), 1));
    connect(choose_, &QToolButton::clicked, this, [this] { ChooseAnimation(); });
    grid->addWidget(choose_, row, 0, 1, 3);
    frameCount_ = new QLabel(this);
    frameCount_->setObjectName(QStringLiteral("AnimatorFrameCount"));
    frameCount_->setAlignment(Qt::AlignCenter);
    grid->addWidget(frameCount_, row, 3);
    grid->addWidget(addTransfer(0, 1405), row, 4);
    ++row;

    // One parameter row: label, box with arrows, and the button that sets the parameter's transfer
    // bit. Bit -1 stands for a row without such a button.
    auto line = [&](P param, int hint, int bit, const QString &arg = {}) {
        grid->addWidget(label(hint, arg), row, 0, 1, 2);
        grid->addWidget(withArrows(addBox(param, hint, arg), param), row, 2, 1, 2);
        grid->addWidget(addTransfer(bit, hint, arg), row, 4);
        ++row;
    };
    line(P::Frame, 1406, -1);
    line(P::Duration, 1408, 1);
    line(P::Repetitions, 1407, 2);
    line(P::PlaySteps, 1411, 5);

    auto toggle = [&](int hint, int bit, bool &field) {
        auto *b = new QToolButton(this);
        b->setText(Short(Text(hint)));
        b->setToolTip(Text(hint).section(QLatin1Char('|'), 1));
        b->setCheckable(true);
        // The state is set before the handler is connected, so this first value triggers nothing.
        b->setChecked(field);
        // The handler keeps a reference to the field inside model_, which must therefore go on
        // using the same sequence object as long as the form exists.
        connect(b, &QToolButton::toggled, this, [this, &field](bool on) {
            if (!updating_)
                field = on;
        });
        grid->addWidget(b, row, 0, 1, 4);
        grid->addWidget(addTransfer(bit, hint), row, 4);
        ++row;
        return b;
    };
    // The model's own sequence is edited in place by the two toggles.
    TSequence &s = const_cast<TSequence &>(model_.Sequence());
    pingPong_ = toggle(1409, 3, s.PingPong);
    transparent_ = toggle(1410, 4, s.Transparent);

    // Adds the start or the end half. The start uses bit 6 for its block button and 7 to 9 for
    // visibility, trace and phase; the end uses 12 and 13 to 15. addTransfer relies on these
    // numbers when it chooses which conflict to check.
    auto part = [&](bool end) {
        auto *block = new QToolButton(this);
        const int blockBit = end ? 12 : 6;
        block->setText(Short(Text(end ? 1417 : 1412)));
        block->setCheckable(true);
        connect(block, &QToolButton::toggled, this, [this, blockBit](bool on) {
            if (updating_)
                return;
            model_.SetTransfer(blockBit, on);
            // The block button is followed by a check of every pair, not of a single one.
            highlight(model_.Conflicts(ConflictAll));
        });
        transfers_[blockBit] = block;
        grid->addWidget(block, row, 0, 1, 5);
        ++row;
        const int base = end ? 13 : 7;
        line(end ? P::EndVisibility : P::StartVisibility, end ? 1418 : 1413, base);
        line(end ? P::EndTrace : P::StartTrace, end ? 1419 : 1414, base + 1);
        line(end ? P::EndPhase : P::StartPhase, end ? 1420 : 1415, base + 2);
        for (int axis = 0; axis < 2; ++axis) {
            const QString name = axis == 0 ? QStringLiteral("X") : QStringLiteral("Y");
            // Coordinates are numbered 0 start X, 1 start Y, 2 end X and 3 end Y, here as well as
            // in SetUnit, InCells and PointValue. Even numbers are therefore X, which the conflict
            // check below uses.
            const int c = (end ? 2 : 0) + axis;
            grid->addWidget(label(end ? 1421 : 1416, name), row, 0);
            const P param = axis == 0 ? (end ? P::EndX : P::StartX) : (end ? P::EndY : P::StartY);
            grid->addWidget(withArrows(addBox(param, end ? 1421 : 1416, name), param), row, 1, 1, 2);
            for (int cells = 0; cells < 2; ++cells) {
                auto *u = new QToolButton(this);
                u->setText(Short(Text(cells ? 1426 : 1425)));
                u->setCheckable(true);
                units_[c][cells] = u;
                connect(u, &QToolButton::toggled, this, [this, c, cells](bool on) {
                    if (updating_)
                        return;
                    // At most one of the pair is pressed.
                    if (on) {
                        // updating_ makes the partner's own toggled handler return at once;
                        // without it, releasing the partner would run the whole update a second
                        // time.
                        updating_ = true;
                        units_[c][1 - cells]->setChecked(false);
                        updating_ = false;
                    }
                    // Pending text is committed while the old unit still applies; afterwards
                    // showAll writes the values out again for the new one.
                    commitAll();
                    // Both buttons may be up, and the model then gets false for both units.
                    // showAll likewise shows neither pressed when the coordinate's transfer bit is
                    // off.
                    model_.SetUnit(c, units_[c][1]->isChecked(), units_[c][0]->isChecked());
                    showAll();
                    restart(repeat_->isChecked());
                    highlight(model_.Conflicts(c % 2 == 0 ? ConflictX : ConflictY));
                });
                grid->addWidget(u, row, 3 + cells);
            }
            ++row;
        }
    };
    part(false);
    part(true);

    // The start point, the end point or both, chosen on the scene field.
    for (int which = 0; which < 3; ++which) {
        auto *b = new QToolButton(this);
        b->setText(Short(Text(1422 + which)));
        b->setToolTip(Text(1422 + which).section(QLatin1Char('|'), 1));
        connect(b, &QToolButton::clicked, this, [this, which] { ChoosePoints(which); });
        points_[static_cast<size_t>(which)] = b;
        // The three buttons cover columns 0 and 1, 2, and 3 and 4, which fills the row of five.
        constexpr int column[3] = {0, 2, 3}, span[3] = {2, 1, 2};
        grid->addWidget(b, row, column[which], 1, span[which]);
    }
    ++row;

    use_ = new QPushButton(Short(Text(1404)), this);
    use_->setObjectName(QStringLiteral("AnimatorUse"));
    use_->setToolTip(Text(1404).section(QLatin1Char('|'), 1));
    use_->setEnabled(false);
    connect(use_, &QPushButton::clicked, this, [this] {
        // A value still being typed has to reach the model before the conflicts are checked and
        // the sequence is handed over. Any conflict is marked in red and holds the callback back.
        commitAll();
        const int conflicts = model_.Conflicts(ConflictAll);
        highlight(conflicts);
        if (onUse_ && conflicts == 0)
            onUse_(model_.Sequence());
    });
    grid->addWidget(use_, row, 0, 1, 5);

    // The repeating timer runs while the form is visible, and the single-shot one fires in
    // between, when the preview's next step is due.
    stepTimer_.setInterval(50);
    connect(&stepTimer_, &QTimer::timeout, this, [this] { TimerStep(); });
    wakeTimer_.setSingleShot(true);
    connect(&wakeTimer_, &QTimer::timeout, this, [this] { TimerStep(); });
    highlightTimer_.setInterval(500);
    highlightTimer_.setSingleShot(true);
    connect(&highlightTimer_, &QTimer::timeout, this, [this] { highlight(0); });
    // This comes last because it writes to the boxes, transfer buttons, unit buttons and toggles
    // created above.
    showAll();
}

void TAnimatorForm::SetPaintContext(TPaintContext *context)
{
    context_ = context;
    // The paper is looked up at each call, so the preview follows a context that changes its paper
    // and gets null when there is no context.
    preview_->LivePaper = [this]() -> const TPaper * { return context_ ? context_->Paper : nullptr; };
}

// With pick, the user chooses the range first, and cancelling closes the form again. Otherwise the
// range already in the sequence is taken over and played at once.
void TAnimatorForm::ShowAnimator(bool pick)
{
    if (pick) {
        model_.ClearFrame();
        // The form has to be on screen first, because the chooser opens below one of its buttons.
        show();
        if (!ChooseAnimation())
            close();
        return;
    }
    model_.ChooseRange(model_.Sequence().FirstItem, model_.Sequence().LastItem);
    preview_->HasRange = true;
    show();
    showAll();
    showFrame();
    restart(true);
}

QRect TAnimatorForm::anchorOf(const QWidget *button) const
{
    return QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
}

bool TAnimatorForm::ChooseAnimation()
{
    // Committing comes first, since showAll later overwrites the text of all boxes.
    commitAll();
    // Every item of the bank can be picked, and none is shaded.
    TItemRangeChooser chooser(preview_->LivePaper ? preview_->LivePaper() : nullptr, WholeBank, WholeBank);
    TAnimatorChooserForm window(chooser, this);
    if (!window.Execute(anchorOf(choose_)))
        return false;
    // The preview takes its copy of the picture before rangeChosen restarts playback. After a
    // cancel this is not reached, and range and copy stay as they were.
    preview_->TakeCopy();
    model_.ChooseRange(chooser.FirstPick(), chooser.SecondPick());
    rangeChosen();
    return true;
}

void TAnimatorForm::rangeChosen()
{
    preview_->HasRange = true;
    showAll();
    showFrame();
    restart(true);
}

// which is 0 for the start, 1 for the end and 2 for both. The model is written only after OK,
// because the chooser's points follow the pointer even when it is cancelled later.
bool TAnimatorForm::ChoosePoints(int which)
{
    commitAll();
    bool snap[2][2];
    model_.SnapFlags(snap);
    const QPoint start(model_.PointValue(0), model_.PointValue(1));
    const QPoint end(model_.PointValue(2), model_.PointValue(3));
    TPositionChooser chooser(start, end, which == 1 ? 1 : 0, which == 2, snap);
    TAnimatorChooserForm window(chooser, this);
    if (!window.Execute(anchorOf(points_[static_cast<size_t>(which)])))
        return false;
    // Both tests are true for 2, so choosing both points writes the start and the end.
    if (which != 1)
        model_.SetStartPoint(chooser.NewStart().x(), chooser.NewStart().y());
    if (which != 0)
        model_.SetEndPoint(chooser.NewEnd().x(), chooser.NewEnd().y());
    showAll();
    restart(repeat_->isChecked());
    return true;
}

void TAnimatorForm::showFrame()
{
    const int frame = model_.CurrentFrame();
    updating_ = true;
    boxes_.at(P::Frame)->setText(model_.Display(P::Frame));
    updating_ = false;
    const TSequence &s = model_.Sequence();
    // Both ends belong to the range: items 3 to 7 are 5 frames.
    frameCount_->setText(QString::number(s.LastItem - s.FirstItem + 1));
    if (frame < 0 || !context_)
        return;
    // The editor shows the frame's item at 800 % with the item grid.
    TShowAreaRecord record;
    // The frame number is turned into the item's corner in a bank of 15 columns with cells of 39
    // by 29: frame 17 is column 2 of row 1, at (78, 29). The record lives on the stack, so
    // receivers must not keep the pointer.
    record.Context = context_;
    record.X = frame % 15 * 39;
    record.Y = frame / 15 * 29;
    record.Kind = 5;
    BroadcastToThreadWindows(PM_SHOWAREA, 8, PointerParam(&record));
}

void TAnimatorForm::TimerStep()
{
    preview_->TimerStep();
    // The wake timer fires once, so it is set again after each step.
    wakeForNextStep();
}

void TAnimatorForm::wakeForNextStep()
{
    // The 50 ms timer alone would land most steps on its next tick, 100 ms apart.
    const int64_t ms = stepTimer_.isActive() ? preview_->MsToNextStep() : -1;
    if (ms < 0)
        wakeTimer_.stop();
    else
        wakeTimer_.start(static_cast<int>(ms));
}

// The running step timer tells that the form is visible, as showEvent starts it and hideEvent
// stops it.
void TAnimatorForm::IdlePump()
{
    if (stepTimer_.isActive())
        TimerStep();
}

TMsgParam TAnimatorForm::HandleBusMessage(uint32_t msg, TMsgParam wParam, TMsgParam lParam)
{
    switch (msg) {
    case PM_PAPERCHANGED:
        // Changes to other papers are ignored. For its own context the preview is repainted and
        // also stepped, so playback moves on with the painting.
        if (context_ && ParamPointer<TPaintContext>(lParam) == context_) {
            preview_->update();
            TimerStep();
        }
        return 0;
    case PM_MODALBOX: setEnabled(modal_.Apply(static_cast<int>(wParam))); return 0;
    default: return 0;
    }
}

void TAnimatorForm::showEvent(QShowEvent *event)
{
    // Back onto the screen when it was left outside it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QSize frame = frameGeometry().size();
        // On a screen 1024 wide, a form of 250 left at x 900 moves to 774. The outer max keeps a
        // form larger than the screen at 0.
        const int x = std::max(0, std::min(pos().x(), area.width() - frame.width()));
        const int y = std::max(0, std::min(pos().y(), area.height() - frame.height()));
        if (QPoint(x, y) != pos())
            move(x, y);
    }
    highlight(0);
    // wakeForNextStep checks whether this timer is active, so it has to be started first.
    stepTimer_.start();
    wakeForNextStep();
    QWidget::showEvent(event);
}

void TAnimatorForm::hideEvent(QHideEvent *event)
{
    stepTimer_.stop();
    wakeTimer_.stop();
    QWidget::hideEvent(event);
}

void TAnimatorForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // This also runs when ShowAnimator closes the form after a cancelled choice.
    if (event->isAccepted() && OnClosed)
        OnClosed();
}

void TAnimatorForm::changeEvent(QEvent *event)
{
    // Another window may use the sequence next, so pending text is committed as soon as the form
    // loses activation.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        commitAll();
    QWidget::changeEvent(event);
}

QLineEdit *TAnimatorForm::addBox(TAnimatorParam param, int hint, const QString &arg)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("AnimatorBox%1").arg(static_cast<int>(param)));
    const QString status = Text(hint).section(QLatin1Char('|'), 1);
    box->setToolTip(arg.isEmpty() ? status : QString(status).replace(QLatin1String("%s"), arg));
    const bool minus = TAnimatorModel::AcceptsMinus(param);
    auto *validator = new QRegularExpressionValidator(
        QRegularExpression(minus ? QStringLiteral("-?\\d{0,5}") : QStringLiteral("\\d{0,5}")), box);
    validator->setProperty("minus", minus);
    box->setValidator(validator);
    // Six characters leave room for a minus and five digits.
    box->setMaxLength(param == P::Frame ? 3 : param == P::StartVisibility || param == P::EndVisibility ||
                                                      param == P::StartTrace || param == P::EndTrace
                                                  ? 1
                                                  : 6);
    box->setFixedWidth(44);
    box->installEventFilter(this);
    box->setProperty("changed", false);
    // textEdited comes from the user's typing and not from setText, so values written by the form
    // do not count as changed.
    connect(box, &QLineEdit::textEdited, box, [box] { box->setProperty("changed", true); });
    connect(box, &QLineEdit::editingFinished, this, [this, box, param] {
        if (!box->property("changed").toBool())
            return;
        box->setProperty("changed", false);
        // The copy shows whether the commit altered the sequence. Without it, leaving a box with
        // an equal value would start a running repeat from the beginning.
        const TSequence before = model_.Sequence();
        box->setText(model_.Commit(param, box->text()));
        if (param == P::Frame)
            showFrame();
        else if (repeat_->isChecked() && !(model_.Sequence() == before))
            restart(true);
    });
    boxes_[param] = box;
    return box;
}

QWidget *TAnimatorForm::withArrows(QLineEdit *box, TAnimatorParam param)
{
    auto *holder = new QWidget(this);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    box->setParent(holder);
    layout->addWidget(box);
    auto *arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (bool up : {true, false}) {
        auto *b = new QToolButton(holder);
        b->setObjectName(QStringLiteral("AnimatorArrow%1%2").arg(static_cast<int>(param)).arg(up ? "Up" : "Down"));
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(14, 11);
        // A click on an arrow leaves the focus where it was, so the box does not report
        // editingFinished by itself; StepBox commits typed text instead.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, [this, param, up] { StepBox(param, up); });
        arrows->addWidget(b);
        arrows_[param][up ? 0 : 1] = b;
    }
    layout->addLayout(arrows);
    layout->addStretch(1);
    return holder;
}

void TAnimatorForm::StepBox(TAnimatorParam param, bool up)
{
    QLineEdit *box = boxes_.at(param);
    // Taking the focus from another box makes that box finish its editing, so its value is
    // committed before this step.
    box->setFocus();
    // A value typed before the arrow counts first.
    if (box->property("changed").toBool()) {
        box->setProperty("changed", false);
        box->setText(model_.Commit(param, box->text()));
    }
    // Taken after the commit above, the copy reveals only what the step itself changes.
    const TSequence before = model_.Sequence();
    box->setText(model_.Step(param, box->text(), up));
    box->selectAll();
    if (param == P::Frame)
        showFrame();
    else if (repeat_->isChecked() && !(model_.Sequence() == before))
        restart(true);
}

bool TAnimatorForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter takes the value and selects it for the next one.
        for (auto &[param, b] : boxes_)
            if (b == box && box->property("changed").toBool()) {
                box->setProperty("changed", false);
                box->setText(model_.Commit(param, box->text()));
                if (param == P::Frame)
                    showFrame();
                else if (repeat_->isChecked())
                    restart(true);
            }
        box->selectAll();
        // The key is swallowed here, so QLineEdit does not handle Enter as well and the selection
        // stays.
        return true;
    }
    const QString text = key->text();
    // Keys without printable text, such as the cursor keys and Backspace, go on to the box.
    if (text.isEmpty() || !text[0].isPrint())
        return false;
    // Digits pass, and a minus at the start where a value may be negative; anything else beeps.
    const bool minusHere = text == QStringLiteral("-") && box->cursorPosition() == 0 &&
                           box->validator() && box->validator()->property("minus").toBool();
    if (text.size() == 1 && (text[0].isDigit() || minusHere))
        return false;
    CurrentHost().Beep(0);
    return true;
}

QToolButton *TAnimatorForm::addTransfer(int bit, int hint, const QString &arg)
{
    auto *b = new QToolButton(this);
    if (bit < 0) {
        // Hidden explicitly, the button stays out of sight when the form is shown. It is not
        // entered in transfers_ either, so showAll passes it by.
        b->setVisible(false);
        return b;
    }
    b->setText(QStringLiteral("»"));
    QString what = Short(Text(hint));
    if (!arg.isEmpty())
        what.replace(QLatin1String("%s"), arg);
    b->setToolTip(Text(1427) + what);
    b->setCheckable(true);
    connect(b, &QToolButton::toggled, this, [this, bit](bool on) {
        if (updating_)
            return;
        model_.SetTransfer(bit, on);
        // Only the values that exist for both start and end can conflict, so the other bits give
        // mask 0 and no check.
        const int mask = bit == 7 || bit == 13 ? ConflictVisibility
                         : bit == 8 || bit == 14 ? ConflictTrace
                         : bit == 9 || bit == 15 ? ConflictPhase
                                                 : 0;
        if (mask)
            highlight(model_.Conflicts(mask));
    });
    transfers_[bit] = b;
    return b;
}

void TAnimatorForm::SetUseCallback(std::function<void(const TSequence &)> callback)
{
    onUse_ = std::move(callback);
    // An empty callback disables the button.
    use_->setEnabled(static_cast<bool>(onUse_));
}

void TAnimatorForm::LoadSequence(const TSequence &sequence)
{
    model_.Load(sequence);
    preview_->HasRange = true;
    // The boxes are filled from the new sequence before restart, whose commit would otherwise read
    // the old text of a changed box into it.
    showAll();
    preview_->TakeCopy();
    restart(repeat_->isChecked());
}

// Committing first makes the preview play what the boxes show. The new playback also changes when
// the next step is due, so the wake timer is set again.
void TAnimatorForm::restart(bool play)
{
    commitAll();
    preview_->Restart(model_.Sequence(), play);
    wakeForNextStep();
}

void TAnimatorForm::commitAll()
{
    for (auto &[param, box] : boxes_)
        if (box->property("changed").toBool()) {
            box->setProperty("changed", false);
            box->setText(model_.Commit(param, box->text()));
        }
}

void TAnimatorForm::showAll()
{
    // Checking a button emits toggled, and with updating_ set the handlers leave the model alone.
    updating_ = true;
    const TSequence &s = model_.Sequence();
    frameCount_->setText(QString::number(s.LastItem - s.FirstItem + 1));
    for (auto &[param, box] : boxes_)
        box->setText(model_.Display(param));
    for (auto &[bit, button] : transfers_)
        button->setChecked(model_.Transfer(bit));
    for (int c = 0; c < 4; ++c) {
        // Coordinates have no transfer button of their own; their bits 10, 11, 16 and 17 are shown
        // by the unit pair. Without the bit both are up, otherwise the one for the current unit is
        // pressed.
        const bool given = model_.Transfer(c == 0 ? 10 : c == 1 ? 11 : c == 2 ? 16 : 17);
        units_[c][1]->setChecked(given && model_.InCells(c));
        units_[c][0]->setChecked(given && !model_.InCells(c));
    }
    pingPong_->setChecked(s.PingPong);
    transparent_->setChecked(s.Transparent);
    updating_ = false;
}

void TAnimatorForm::highlight(int conflicts)
{
    highlighted_ = conflicts;
    // Row i belongs to bit i of the mask, so the rows must keep the order of the conflict bits. A
    // mask of 8 has bit 3 set and turns the boxes of start X and end X red.
    const P pairs[5][2] = {{P::StartVisibility, P::EndVisibility},
                           {P::StartTrace, P::EndTrace},
                           {P::StartPhase, P::EndPhase},
                           {P::StartX, P::EndX},
                           {P::StartY, P::EndY}};
    for (int i = 0; i < 5; ++i)
        for (P p : pairs[i])
            boxes_.at(p)->setStyleSheet((conflicts >> i) & 1 ? QStringLiteral("background: red;") : QString());
    if (conflicts)
        highlightTimer_.start();
    else
        highlightTimer_.stop();
}

} // namespace tamrie
