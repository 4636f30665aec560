/*
 * Turns a form description into Qt controls and runs the rounds of questions and answers with the
 * service. RunOnlineForm makes the session and the dialog and does the first exchange before the
 * dialog is run; OK then repeats the exchange with the values entered. RunExchange collects those
 * values, lets the session talk to the service, and rebuilds the controls from the session's form.
 * The list built_ ties the controls to their names and is valid only until the next build.
 */
#include "mainwindow/server_form_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "core/ui_text.h"
#include "mainwindow/online_status_dialog.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace tamrie {

namespace {

// The left and top margin of the controls, also counted in the height by FitToContent.
constexpr int Margin = 15;

// The session keeps texts as code page bytes; they become Unicode here, and CollectValues encodes
// them again.
QString Text(const std::string &bytes) { return DecodeCodePage(bytes); }
QString Ui(int n) { return ToQString(GetUiText(n)); }

} // namespace

// Runs a dialog modally and returns its result code. Being passed in as a runner, it can be
// replaced by one that answers dialogs without waiting for a person.
TDialogRunner ExecDialogRunner()
{
    return [](QDialog &d) { return d.exec(); };
}

// The session is used, not owned: it has to outlive the dialog, and the caller reads the result
// from it afterwards.
TOnlineInputDialog::TOnlineInputDialog(TOnlineFormSession &session, TDialogRunner runner, QWidget *owner)
    : QDialog(owner), session_(session), runner_(std::move(runner))
{
    setWindowTitle(Ui(UiFormCaption));
    setFixedSize(456, 353);
    auto *bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(2, 2, 452, 312);
    scroll_ = new QScrollArea(bevel);
    scroll_->setGeometry(1, 1, 450, 310);
    scroll_->setFrameStyle(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new QWidget;
    content_->resize(450, 310);
    // The scroll area takes ownership of content_, so later forms refill this widget and do not
    // replace it.
    scroll_->setWidget(content_);
    // The greatest height of the form area; FitToContent shrinks below it for short forms and
    // grows back up to it.
    initialHeight_ = 310;
    info_ = new QPushButton(Ui(5411), this);
    info_->setToolTip(Ui(5412));
    ok_ = new QPushButton(Ui(5413), this);
    ok_->setToolTip(Ui(5414));
    ok_->setDefault(true);
    cancel_ = new QPushButton(Ui(4003), this);
    cancel_->setToolTip(Ui(5416));
    info_->setGeometry(8, 321, 98, 25);
    ok_->setGeometry(246, 321, 98, 25);
    cancel_->setGeometry(350, 321, 98, 25);
    connect(ok_, &QPushButton::clicked, this, &TOnlineInputDialog::OkClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(info_, &QPushButton::clicked, this, &TOnlineInputDialog::InfoClicked);
}

// The buttons are children of the dialog, not of content_, so they survive. built_ is emptied
// first, leaving no pointers to the deleted controls.
void TOnlineInputDialog::ClearControls()
{
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    nextTop_ = Margin;
    built_.clear();
    // Direct children only: deleting a control deletes its own children, and a full list would
    // name those a second time.
    for (QWidget *w : content_->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete w;
}

// Stacks the items downwards, with nextTop_ as the top of the next one. Captions take 125 pixels
// from x 15 and controls start at 145. Room for the scroll bar is kept whether or not it shows:
// with a 16 pixel bar a control is 284 wide and ends at 429, 5 pixels before the bar.
void TOnlineInputDialog::BuildForm(const TFormDescription &form)
{
    ClearControls();
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int clientWidth = scroll_->width();
    for (const TFormItem &item : form.Items) {
        if (item.Kind == TFormItemKind::Label) {
            auto *l = new QLabel(Text(item.Caption), content_);
            l->setWordWrap(true);
            // Plain text keeps Qt from reading markup in a text that came from the service.
            l->setTextFormat(Qt::PlainText);
            const int w = clientWidth - barWidth - 20;
            l->setGeometry(Margin, nextTop_, w, l->heightForWidth(w));
            nextTop_ += l->height() + 10;
            // Labels never enter built_, so they are not collected or sent.
            continue;
        }
        auto *caption = new QLabel(Text(item.Caption), content_);
        caption->setTextFormat(Qt::PlainText);
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        const int labelHeight = std::max(21, caption->heightForWidth(125));
        caption->setGeometry(Margin, nextTop_, 125, labelHeight);
        const int width = clientWidth - barWidth - 150;
        QWidget *control = nullptr;
        TBuilt b{Text(item.Name), nullptr, {}, item.Kind == TFormItemKind::Password};
        switch (item.Kind) {
        case TFormItemKind::Edit:
        case TFormItemKind::Password: {
            auto *e = new QLineEdit(content_);
            // A MaxLen of 0 means none was given, and Qt's own limit stays.
            if (item.MaxLen > 0)
                e->setMaxLength(item.MaxLen);
            e->setText(Text(item.Default));
            if (b.Password)
                e->setEchoMode(QLineEdit::Password);
            control = e;
            break;
        }
        case TFormItemKind::ComboEdit:
        case TFormItemKind::ComboList: {
            auto *c = new QComboBox(content_);
            const bool list = item.Kind == TFormItemKind::ComboList;
            // Comes before the default is set, because a combo box has a line edit only while it
            // is editable.
            c->setEditable(!list);
            const auto entries = SplitFormList(item.List, list);
            for (const auto &e : entries)
                c->addItem(Text(e.Display));
            if (list) {
                b.Values = entries;
                // Qt selects the first entry added to an empty box; without this, a default that
                // matches nothing would leave that entry chosen. The default is compared with the
                // display text, not the value, and the last match wins.
                c->setCurrentIndex(-1);
                for (size_t i = 0; i < entries.size(); ++i)
                    if (entries[i].Display == item.Default)
                        c->setCurrentIndex(static_cast<int>(i));
            } else {
                c->setEditText(Text(item.Default));
                if (item.MaxLen > 0 && c->lineEdit())
                    c->lineEdit()->setMaxLength(item.MaxLen);
            }
            control = c;
            break;
        }
        case TFormItemKind::Memo: {
            auto *m = new QPlainTextEdit(content_);
            m->setPlainText(Text(item.Default));
            m->setTabChangesFocus(true);
            m->setLineWrapMode(item.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            const int lineHeight = m->fontMetrics().lineSpacing();
            // Three lines of 17 pixels give 59; the minimum of 21 still leaves a usable box when
            // Lines is 0.
            m->setFixedHeight(std::max(21, item.Lines * lineHeight + 8));
            control = m;
            break;
        }
        case TFormItemKind::Label: break;
        }
        const int controlHeight = item.Kind == TFormItemKind::Memo ? control->height() : 21;
        // Centres a one-line control on a taller caption: a 45 pixel caption moves it down by 12,
        // and the next item starts 55 lower. A memo stays at the top.
        const int offset = item.Kind == TFormItemKind::Memo ? 0 : (labelHeight - 21) / 2;
        control->setGeometry(145, nextTop_ + offset, width, controlHeight);
        caption->setBuddy(control);
        nextTop_ += std::max(labelHeight, offset + controlHeight) + 10;
        b.Widget = control;
        built_.push_back(std::move(b));
    }
    FitToContent();
}

// Fits the form area to its content and moves the buttons and the window's lower edge by the same
// amount. If a new form needs 200 pixels after 310, delta is -110: the buttons go from 321 to 211
// and the window from 353 to 243. Content above 310 scrolls.
void TOnlineInputDialog::FitToContent()
{
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int used = nextTop_ + Margin - 7;
    content_->resize(scroll_->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent), std::max(used, 1));
    const int boxHeight = std::min(used, initialHeight_);
    // Measured from the present height, not the initial one, so that repeated builds do not add
    // up.
    const int delta = boxHeight - scroll_->height();
    scroll_->resize(scroll_->width(), boxHeight);
    scroll_->parentWidget()->resize(scroll_->parentWidget()->width(), boxHeight + 2);
    for (QPushButton *b : {info_, ok_, cancel_})
        b->move(b->x(), b->y() + delta);
    setFixedSize(width(), QDialog::height() + delta);
}

std::vector<TControlValue> TOnlineInputDialog::CollectValues() const
{
    std::vector<TControlValue> values;
    for (const TBuilt &b : built_) {
        if (b.Name.isEmpty())
            continue;
        QString text;
        std::string value;
        bool fromList = false;
        if (auto *e = qobject_cast<QLineEdit *>(b.Widget))
            text = e->text();
        else if (auto *c = qobject_cast<QComboBox *>(b.Widget)) {
            text = c->currentText();
            // Only a ComboList has Values. An entry "Poland|PL" is shown as Poland and sent as PL;
            // with nothing chosen the empty text is sent.
            if (!b.Values.empty() && c->currentIndex() >= 0 && c->currentIndex() < static_cast<int>(b.Values.size())) {
                value = b.Values[static_cast<size_t>(c->currentIndex())].Value;
                fromList = true;
            }
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(b.Widget))
            text = m->toPlainText().replace('\n', "\r\n");
        const std::string bytes = EncodeCodePage(text);
        // Only the display text is starred; the value sent is the real password.
        values.push_back({EncodeCodePage(b.Name), fromList ? value : bytes,
                          b.Password ? std::string(static_cast<size_t>(text.size()), '*') : bytes});
    }
    return values;
}

// Returns the first control of that name, or null. The pointer dies with the next BuildForm.
QWidget *TOnlineInputDialog::Control(const QString &name) const
{
    for (const TBuilt &b : built_)
        if (b.Name == name)
            return b.Widget;
    return nullptr;
}

QString TOnlineInputDialog::InfoBoxText() const
{
    QString text = DecodeCodePage(GetUiTextLong(1835));
    return text.replace("%s", Text(session_.InfoText(CollectValues())));
}

void TOnlineInputDialog::InfoClicked() { ShowHostMessage(InfoBoxText(), Ui(1834), TMsgIcon::Information); }

// Does one round, blocking until the service has answered. On the first call built_ is empty, so
// only the caller's parameters are sent.
TOnlineFormSession::Outcome TOnlineInputDialog::RunExchange(QWidget *owner)
{
    TOnlineStatusDialog status(owner);
    status.setWindowTitle(Ui(UiUploadCaption));
    status.ShowWorking(Ui(UiConnecting));
    status.SetLayout(0);
    if (QApplication::platformName() != "offscreen")
        status.show();
    // The values have to be read before BuildForm deletes the controls that hold them.
    const auto outcome = session_.Exchange(CollectValues());
    // A failed round can leave a form too: the items read before a syntax error are still built.
    if (outcome == TOnlineFormSession::Outcome::NewForm || !session_.Form().Items.empty())
        BuildForm(session_.Form());
    if (outcome == TOnlineFormSession::Outcome::Done)
        status.ShowSuccess(Ui(UiFtpReceived).replace("%0:s", Text(session_.Result())));
    if (outcome == TOnlineFormSession::Outcome::Failed) {
        // Hidden first because Qt applies a change to modal only when a window is shown anew, and
        // the runner may use exec.
        status.hide();
        status.ShowError(Ui(session_.ErrorText()));
        if (!session_.MemoText().empty()) {
            status.SetMemoText(Text(session_.MemoText()));
            status.SetLayout(2);
        } else {
            status.SetLayout(1);
        }
        runner_(status);
    }
    return outcome;
}

// A new form keeps the dialog open for another round, so Accepted means that the service gave its
// final answer.
void TOnlineInputDialog::OkClicked()
{
    switch (RunExchange(this)) {
    case TOnlineFormSession::Outcome::NewForm: break;
    case TOnlineFormSession::Outcome::Done: accept(); break;
    case TOnlineFormSession::Outcome::Failed: reject(); break;
    }
}

bool RunOnlineForm(QWidget *owner, int mode, const std::vector<std::pair<std::string, std::string>> &params,
                   std::string &result, const TClientParams &client, const THttpClientFactory &factory,
                   const TServiceDirectory &directory, const TDialogRunner &runner)
{
    // Declared before the dialog and therefore destroyed after it, as the dialog's use of the
    // session requires.
    TOnlineFormSession session(mode, client, factory, directory);
    for (const auto &[name, value] : params)
        session.SetParam(name, value);
    TOnlineInputDialog dialog(session, runner, owner);
    bool ok = false;
    // The dialog is run only if the service asks for input; a final answer or a failure in the
    // first round ends the matter here.
    switch (dialog.RunExchange(owner)) {
    case TOnlineFormSession::Outcome::Done: ok = true; break;
    case TOnlineFormSession::Outcome::Failed: ok = false; break;
    case TOnlineFormSession::Outcome::NewForm: ok = runner(dialog) == QDialog::Accepted; break;
    }
    // Assigned in every case; it is empty unless a round ended with Done.
    result = session.Result();
    return ok;
}

} // namespace tamrie
