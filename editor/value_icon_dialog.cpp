/*
 * Runs the dialog that defines a value icon. The widgets hold no state of their own that counts: a
 * signal or key passes the change to model_, and ShowModel then rewrites the widgets from it.
 * Execute starts the model, fills in what stays fixed for one run, runs the window and collects
 * the answer. RunValueIconDialog at the end decides whether the dialog may open, applies an
 * accepted definition and cleans up after a cancelled one. The set-up and run helpers serve the
 * value conflict dialog too.
 */
#include "editor/value_icon_dialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "core/command_banks.h"
#include "core/document.h"
#include "core/glyph_button_widget.h"
#include "core/help_window.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/interfaces/editor_services.h"
#include "core/named_icon_bank.h"
#include "core/program_file.h"
#include "core/program_words.h"
#include "core/ui_text.h"
#include "editor/program_edit.h"
#include "editor/replace_confirm_dialog.h"
#include "editor/value_conflict_dialog.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/host.h"
#include "platform/raster_draw.h"

namespace tamrie {

TAMRIE_USES_TEXTS(4860, 4863)

namespace {

constexpr int ClientWidth = 461;
constexpr int ClientHeight = 366;
constexpr int ValueBankFlag = 65536; // the item window's tag: value banks
const QRgb ButtonFace = MakePixel(192, 192, 192);

QString Ui(int n) { return ToQString(GetUiText(n)); }
QString Number(int64_t n) { return QString::number(n); }

// The "short|long" hint as tool tip and status text.
void SetHint(QWidget *w, const QString &hint)
{
    // "Name|Type a name" gives the tip "Name" and the status text "Type a name"; a hint without a
    // bar serves as both.
    const int bar = hint.indexOf('|');
    w->setToolTip(bar < 0 ? hint : hint.left(bar));
    w->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// The inner copy() gives the image its own pixels, so it can outlive the local raster and the
// frame does not touch the caller's picture. drawRect paints one pixel beyond the size it is
// given, hence the - 1.
QImage GlyphOf(const TRaster &picture)
{
    TRaster copy = picture;
    QImage image = copy.wrap().copy();
    // A frame round the icon, so it stands out of the button face.
    QPainter p(&image);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, image.width() - 1, image.height() - 1);
    return image;
}

// The picture of a kind button: the icon that stands for the kind.
QImage KindGlyph(int bank)
{
    // Numbers, items and key constants have a fixed icon. Other banks count from KeyConstantBank:
    // the first bank above it takes the first code of the second sheet, the next one the second
    // code.
    TRaster picture(39, 29, ButtonFace);
    TCanvas canvas(picture);
    if (bank == NumberKind)
        DrawProgramWord(canvas, SecondSheetFirstCode - 1 + 49, 0, 0, 0, false, false, true);
    else if (bank == ItemKind)
        DrawProgramWord(canvas, 1, 0, 0, 0, false, false, true);
    else if (bank == KeyConstantBank)
        DrawProgramWord(canvas, 201001, 0, 0, 0, false, false, true);
    else
        DrawProgramWord(canvas, SecondSheetFirstCode - 1 + (bank - KeyConstantBank), 0, 0, 0, false, false, true);
    return GlyphOf(picture);
}

QImage QuestionMark()
{
    QImage image(9, 11, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    QFont f(SubstituteFontFamily(QStringLiteral("Arial")));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::red);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

// The mask drops the alpha byte and the padding keeps six digits: 0xFF00FF00 becomes #00ff00.
// Unpadded it would be #ff00, which is no such colour.
QString ColourStyle(QRgb colour)
{
    return QStringLiteral("QLineEdit { background: #%1; }").arg(colour & 0xFFFFFF, 6, 16, QChar('0'));
}

} // namespace

// One hook for the whole program, empty until someone sets it; while it is empty
// PickFromItemWindow does nothing.
std::function<int(int tag)> &TValueIconForm::ChooseIcon()
{
    static std::function<int(int tag)> choose;
    return choose;
}

// The size is fixed because the callers place their widgets by pixel coordinates. The font is set
// in pixels for the same reason, so texts keep fitting their boxes whatever the screen's
// resolution.
void SetUpValueDialog(QDialog &dialog, const char *name, int width, int height, int fontPixels)
{
    dialog.setObjectName(QLatin1String(name));
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setFixedSize(width, height);
    QFont font(SubstituteFontFamily(QStringLiteral("Arial")));
    font.setPixelSize(fontPixels);
    dialog.setFont(font);
}

// With no answer function the dialog runs modally. Otherwise it is shown, answered and hidden
// again without an event loop. Accepting or rejecting hides a dialog, so one still visible after
// the answer was not closed and yields stillOpen.
int RunValueDialog(QDialog &dialog, const std::function<void()> &answer, int stillOpen)
{
    if (!answer)
        return dialog.exec();
    dialog.show();
    answer();
    const int result = dialog.isVisible() ? stillOpen : dialog.result();
    dialog.hide();
    return result;
}

TValueIconForm::TValueIconForm(QWidget *parent) : QDialog(parent)
{
    SetUpValueDialog(*this, "ValueIconForm", ClientWidth, ClientHeight, 11);

    auto glyphButton = [this](QWidget *parent, int x, int y) {
        auto *b = new TGlyphButton(parent);
        b->setGeometry(x, y, 41, 31);
        b->Options = boRightClicks;
        // The filter lets Ctrl with an arrow change the kind while a button has the focus.
        b->installEventFilter(this);
        return b;
    };
    OldIconButton = glyphButton(this, 8, 8);
    NewIconButton = glyphButton(this, 8, 64);
    ExistingIconButton = glyphButton(this, 8, 104);
    OldIconButton->OnClick = [this] {
        model_.RestoreOld();
        ShowModel();
    };
    ExistingIconButton->OnClick = [this] {
        model_.AdoptExisting();
        ShowModel();
    };
    for (TGlyphButton *b : {OldIconButton, NewIconButton, ExistingIconButton})
        b->OnRightClick = [this] {
            if (model_.SelectedBank() != NumberKind)
                PickFromItemWindow(model_.Tag());
        };

    InvalidValueImage = new QLabel(this);
    InvalidValueImage->setGeometry(51, 101, 9, 11);
    InvalidValueImage->setPixmap(QPixmap::fromImage(QuestionMark()));
    OldNameLabel = new QLabel(this);
    OldNameLabel->setGeometry(64, 16, 209, 16);
    OldValueLabel = new QLabel(this);
    OldValueLabel->setGeometry(64, 40, 209, 16);
    ExistingValueLabel = new QLabel(this);
    ExistingValueLabel->setGeometry(67, 127, 145, 16);
    ExistingCountLabel = new QLabel(this);
    ExistingCountLabel->setGeometry(216, 128, 60, 16);
    // Names and values are the user's text; as plain text, something like <b> is shown and not
    // taken for formatting.
    for (QLabel *l : {OldNameLabel, OldValueLabel, ExistingValueLabel, ExistingCountLabel})
        l->setTextFormat(Qt::PlainText);

    NameEdit = new QLineEdit(this);
    NameEdit->setGeometry(64, 72, 209, 22);
    NameEdit->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; }"));
    NameEdit->setMaxLength(255);
    NameEdit->installEventFilter(this);
    // textEdited fires for the user's edits but not for setText, so ShowModel can write the box
    // without coming back here.
    connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString &t) { NameEdited(t); });
    const int valueX[4] = {64, 117, 170, 225};
    for (int i = 0; i < 4; ++i) {
        auto *e = new QLineEdit(this);
        e->setGeometry(valueX[i], 96, 48, 22);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, i](const QString &t) { ValueEdited(i, t); });
        ValueEdits[static_cast<size_t>(i)] = e;
    }

    RoleGroup = new QGroupBox(this);
    RoleGroup->setGeometry(8, 152, 265, 73);
    IsLabelRadio = new QRadioButton(RoleGroup);
    NotLabelRadio = new QRadioButton(RoleGroup);
    AnyRoleRadio = new QRadioButton(RoleGroup);
    IsLabelRadio->setGeometry(10, 16, 250, 17);
    NotLabelRadio->setGeometry(10, 34, 250, 17);
    AnyRoleRadio->setGeometry(10, 52, 250, 17);
    const std::pair<QRadioButton *, TValueRole> roles[] = {
        {IsLabelRadio, TValueRole::IsLabel}, {NotLabelRadio, TValueRole::NotLabel}, {AnyRoleRadio, TValueRole::AnyRole}};
    // The init capture is needed because C++17 does not let a lambda capture a structured binding
    // by its plain name. clicked is used, not toggled, because ShowModel checks these buttons
    // itself and setChecked does not emit clicked.
    for (const auto &[radio, role] : roles)
        connect(radio, &QRadioButton::clicked, this, [this, role = role] {
            model_.SetRole(role);
            ShowModel();
        });

    ScopeGroup = new QGroupBox(this);
    ScopeGroup->setGeometry(8, 232, 265, 73);
    OneCountLabel = new QLabel(QStringLiteral("1"), ScopeGroup);
    HelperCountLabel = new QLabel(ScopeGroup);
    ProgramCountLabel = new QLabel(ScopeGroup);
    OnlyThisRadio = new QRadioButton(ScopeGroup);
    InHelperRadio = new QRadioButton(ScopeGroup);
    WholeProgramRadio = new QRadioButton(ScopeGroup);
    const int rows[3] = {16, 34, 52};
    QLabel *counts[3] = {OneCountLabel, HelperCountLabel, ProgramCountLabel};
    QRadioButton *scopes[3] = {OnlyThisRadio, InHelperRadio, WholeProgramRadio};
    for (int i = 0; i < 3; ++i) {
        counts[i]->setGeometry(4, rows[i], 26, 17);
        counts[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        scopes[i]->setGeometry(34, rows[i], 226, 17);
        // The index becomes the scope, so the order of these arrays must follow TValueScope;
        // ShowModel indexes its own list the same way.
        const TValueScope scope = static_cast<TValueScope>(i);
        connect(scopes[i], &QRadioButton::clicked, this, [this, scope] {
            model_.SetScope(scope);
            ShowModel();
        });
    }
    HelperLabelImage = new QLabel(ScopeGroup);
    HelperLabelImage->setGeometry(216, 18, 39, 29);
    HelperLabelImage->installEventFilter(this);

    KindGroup = new QGroupBox(this);
    KindGroup->setGeometry(280, 80, 161, 225);
    const int kx[3] = {8, 56, 105}, ky[4] = {24, 74, 124, 176};
    // Three to a row: entry 4 falls in column 1 of row 1, at 56, 74. The coordinate tables hold
    // twelve places, so KindGrid may not grow beyond that without another row.
    for (size_t i = 0; i < KindGrid.size(); ++i) {
        const int bank = KindGrid[i];
        TGlyphButton *b = glyphButton(KindGroup, kx[i % 3], ky[i / 3]);
        b->GroupIndex = 1;
        b->AllowAllUp = true;
        b->SetGlyph(KindGlyph(bank), 1);
        b->OnClick = [this, bank] { KindButtonClick(bank); };
        // The item button stands for several banks, so a right click opens the one used last, read
        // at the time of the click.
        b->OnRightClick = [this, bank] { PickFromItemWindow(bank == ItemKind ? model_.LastItemBank : bank); };
        KindButtons[i] = b;
    }
    // A group box has no key handling of its own. This edit of no size takes the keyboard for it
    // as its focus proxy, and eventFilter turns the arrow keys it receives into moves between
    // kinds.
    KeyFocusEdit = new QLineEdit(KindGroup);
    KeyFocusEdit->setObjectName(QStringLiteral("KeyFocusEdit"));
    KeyFocusEdit->setGeometry(0, 0, 0, 0);
    KeyFocusEdit->installEventFilter(this);
    KindGroup->setFocusPolicy(Qt::ClickFocus);
    KindGroup->setFocusProxy(KeyFocusEdit);

    OkButton = new QPushButton(this);
    OkButton->setGeometry(183, 326, 100, 25);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setGeometry(330, 326, 100, 25);
    HelpButton = new QPushButton(this);
    HelpButton->setGeometry(36, 326, 100, 25);
    connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] {
        try {
            HelpBinding().ShowHelpKeyword(QStringLiteral("Properties"));
        } catch (const std::exception &) {
            // A help file that cannot be read leaves the dialog as it is.
        }
    });
}

// Returns true only when the dialog was accepted and the model gives an answer. Begin has to come
// first, since the texts, counts and visibility set below are read from the model it prepares.
bool TValueIconForm::Execute(int32_t index, bool newIconFlag, ShortString &text)
{
    const bool itemWindowVisible = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ItemBankForm") && w->isVisible())
                return true;
        return false;
    }();
    model_.Begin(index, itemWindowVisible, newIconFlag);

    setWindowTitle(ToQString(model_.Caption));
    KindGroup->setTitle(Ui(2802));
    OkButton->setText(Ui(4002));
    CancelButton->setText(Ui(4003));
    HelpButton->setText(Ui(4005));
    ScopeGroup->setTitle(Ui(2813));
    RoleGroup->setTitle(Ui(2864));
    IsLabelRadio->setText(Ui(2865));
    NotLabelRadio->setText(Ui(2866));
    AnyRoleRadio->setText(Ui(2867));
    SetHint(ExistingCountLabel, Ui(2859));
    // Field 0 is left out because its hint depends on the kind and is set by ShowModel; fields 1
    // to 3 take texts 2861 to 2863.
    for (int i = 1; i < 4; ++i)
        SetHint(ValueEdits[static_cast<size_t>(i)], Ui(2860 + i));
    SetHint(NameEdit, Ui(2843));
    SetHint(OnlyThisRadio, Ui(2840));
    SetHint(InHelperRadio, Ui(2841));
    SetHint(WholeProgramRadio, Ui(2842));
    // The entry is split at its first equals sign: "a=b=c" shows the name "a" and the value "b=c".
    // An entry without one has an empty value.
    const QString old = ToQString(model_.StartEntry);
    OldNameLabel->setText(old.section('=', 0, 0));
    OldValueLabel->setText(old.contains('=') ? old.section('=', 1) : QString());
    const QString oldHint = Ui(2830) + old + " (" + ToQString(TypeDescription(model_.Tag(), false)) + ")";
    for (QWidget *w : {static_cast<QWidget *>(OldIconButton), static_cast<QWidget *>(OldNameLabel),
                       static_cast<QWidget *>(OldValueLabel)})
        SetHint(w, oldHint);
    for (size_t i = 0; i < KindGrid.size(); ++i) {
        const int bank = KindGrid[i];
        SetHint(KindButtons[i], ToQString(TypeDescription(bank, true)) + "|" + Ui(2832) +
                                    ToQString(TypeDescription(bank, false)));
    }
    const TValueOccurrences &c = model_.Counts;
    HelperCountLabel->setText(Number(model_.CountByRole(c.helper)));
    ProgramCountLabel->setText(Number(model_.CountByRole(c.program)));
    OnlyThisRadio->setText(ToQString(model_.OnlyThisCaption));
    InHelperRadio->setText(ToQString(model_.InHelperCaption));
    WholeProgramRadio->setText(ToQString(model_.WholeProgramCaption));
    const bool helperItem = model_.HelperItemLabel >= 0;
    HelperLabelImage->setVisible(helperItem);
    // At full width the button would reach 34 + 226 = 260 and run under the picture, which starts
    // at 216; at 105 it ends at 139.
    InHelperRadio->setGeometry(34, 34, helperItem ? 105 : 226, 17);
    if (helperItem) {
        TRaster cell(39, 29, ButtonFace);
        TCanvas canvas(cell);
        DrawProgramWord(canvas, model_.HelperItemLabel, 0, 0, 0, false, false, true);
        HelperLabelImage->setPixmap(QPixmap::fromImage(cell.wrap().copy()));
    }
    const bool inProgram = model_.Code >= 1;
    const bool inHelper = model_.Counts.helperLabel != -1;
    HelperCountLabel->setVisible(inProgram && inHelper);
    // These parts tell about an icon that already has a code, so they hide together when the model
    // has none.
    for (QWidget *w : {static_cast<QWidget *>(ProgramCountLabel), static_cast<QWidget *>(OneCountLabel),
                       static_cast<QWidget *>(OldNameLabel), static_cast<QWidget *>(ScopeGroup),
                       static_cast<QWidget *>(OldIconButton), static_cast<QWidget *>(RoleGroup)})
        w->setVisible(inProgram);
    // The thousands of a code are its bank: 207012 gives 207, one of the three banks whose value
    // is not shown. Indexed variables hide it as well.
    const int startBank = model_.StartCode / 1000;
    OldValueLabel->setVisible(inProgram && !(startBank == 204 || startBank == 207 || startBank == 210) &&
                              !IsIndexedVariableCode(model_.StartCode));
    OnlyThisRadio->setEnabled(model_.OnlyThisEnabled);
    InHelperRadio->setEnabled(model_.InHelperEnabled);
    WholeProgramRadio->setEnabled(model_.WholeProgramEnabled);
    if (model_.NewIcon >= 0 || model_.Code >= 0)
        OldIconButton->SetGlyph(GlyphOf(model_.OldPicture), 1);

    if (QWidget *main = parentWidget())
        move(main->geometry().center() - rect().center());
    // The model is shown before the name is selected, because setText would clear the selection.
    // With the whole name selected, the first typed character replaces it.
    ShowModel();
    NameEdit->setFocus();
    NameEdit->selectAll();

    setResult(QDialog::Rejected);
    const int result = RunValueDialog(
        *this, AnswerForTest ? std::function<void()>([this] { AnswerForTest(*this); }) : nullptr, QDialog::Rejected);
    // The model is asked after a cancel too, but its result is ignored and the caller gets false.
    if (result != QDialog::Accepted) {
        model_.Answer(text);
        return false;
    }
    return model_.Answer(text);
}

// Call it after every change to the model; it is how the change reaches the screen. filling_ stays
// set throughout, so an edit signal raised by this writing is not taken for the user's and sent
// back to the model.
void TValueIconForm::ShowModel()
{
    filling_ = true;
    const TValueIconModel &m = model_;
    const int bank = m.SelectedBank();
    NewIconButton->SetGlyph(GlyphOf(m.NewPicture), 1);
    const bool existing = m.Existing >= 0;
    ExistingIconButton->setVisible(existing);
    ExistingValueLabel->setVisible(existing);
    ExistingCountLabel->setVisible(existing);
    if (existing) {
        ExistingIconButton->SetGlyph(GlyphOf(m.ExistingPicture), 1);
        ExistingValueLabel->setText(QStringLiteral("=") + ToQString(m.ExistingValue));
        ExistingCountLabel->setText(ToQString(m.ExistingCountText));
        SetHint(ExistingIconButton, Ui(2857) + ToQString(IconEntryName(Document().IconNames.entry(m.Existing / 1000, m.Existing % 1000))) + " (" +
                                        ToQString(TypeDescription(m.Existing / 1000, false)) + ")");
    }
    InvalidValueImage->setVisible(m.QuestionShown);

    NameEdit->setVisible(m.NameShown);
    NameEdit->setReadOnly(m.NameReadOnly);
    // While the name box is handling a key its text is left alone; eventFilter puts the model's
    // name in once the key is done. Writing only a differing text keeps the cursor where it was.
    if (!typingName_ && NameEdit->text() != ToQString(m.Name))
        NameEdit->setText(ToQString(m.Name));
    static const int hints[] = {2850, 2871, 2870, 2851, 2852, 2853};
    // Banks 202 to 210 share three hints by threes: 206 gives (206 - 202) / 3 = 1, so hints[4],
    // text 2852.
    const int hint = bank < NumberKind ? hints[0] : bank == NumberKind ? hints[1] : bank == KeyConstantBank ? hints[2]
                                                                                       : hints[3 + (bank - 202) / 3];
    SetHint(ValueEdits[0], Ui(2844) + Ui(hint));
    // Indexed by the number of fields: one is 209 wide, two are 101 each, four are 48 each. Two
    // stand at 64 and 170; four at 64, 117, 170 and 225, the last ending at 273 like the name box
    // above.
    const int widths[5] = {0, 209, 101, 0, 48};
    for (int i = 0; i < 4; ++i) {
        QLineEdit *e = ValueEdits[static_cast<size_t>(i)];
        const bool shown = m.ValuesShown && i < m.FieldCount;
        e->setVisible(shown);
        if (m.FieldCount == 2 && i == 1)
            e->setGeometry(170, 96, widths[2], 22);
        else if (m.FieldCount == 4)
            e->setGeometry(64 + (i == 3 ? 161 : i * 53), 96, widths[4], 22);
        else if (i == 0)
            e->setGeometry(64, 96, widths[m.FieldCount], 22);
        // Compared first because setText moves the cursor to the end, which would disturb someone
        // typing in the middle of a value.
        if (e->text() != ToQString(m.Values[static_cast<size_t>(i)]))
            e->setText(ToQString(m.Values[static_cast<size_t>(i)]));
        e->setStyleSheet(ColourStyle(ValidityColour(bank, m.FieldKinds[static_cast<size_t>(i)])));
    }
    ValueEdits[0]->setEnabled(m.Value1Enabled);
    if (m.FieldCount == 4)
        SetHint(ValueEdits[1], Ui(2860));
    const QWidget *focus = QApplication::focusWidget();
    if ((focus == ValueEdits[0] && (!ValueEdits[0]->isVisible() || !m.Value1Enabled)) && NameEdit->isVisible())
        NameEdit->setFocus();
    if (!m.NameShown && focus == NameEdit)
        ValueEdits[0]->setFocus();

    // Listed in the order of the enum values that index them, as is the list of roles below.
    const std::array<QRadioButton *, 3> scopes{OnlyThisRadio, InHelperRadio, WholeProgramRadio};
    scopes[static_cast<size_t>(m.Scope)]->setChecked(true);
    const std::array<QRadioButton *, 3> roles{IsLabelRadio, NotLabelRadio, AnyRoleRadio};
    roles[static_cast<size_t>(m.Role)]->setChecked(true);
    for (size_t i = 0; i < KindGrid.size(); ++i)
        KindButtons[i]->SetDown(KindGrid[i] == bank);
    OkButton->setEnabled(m.OkEnabled);
    const ShortString name = m.SelectedBank() > KeyConstantBank ? m.Name : m.Values[0];
    SetHint(NewIconButton, Ui(2831) + ToQString(name) + " (" + ToQString(TypeDescription(bank, false)) + ")");
    filling_ = false;
}

// The text goes with the flag NameKey left for the latest key, so the model can tell a typed
// character from an editing key such as Backspace.
void TValueIconForm::NameEdited(const QString &text)
{
    if (filling_)
        return;
    model_.SetName(ToShortString(text), lastKeyPrintable_);
    ShowModel();
}

void TValueIconForm::ValueEdited(int field, const QString &text)
{
    if (filling_)
        return;
    model_.SetValue(field, ToShortString(text));
    ShowModel();
}

void TValueIconForm::KindButtonClick(int bank)
{
    model_.SelectBank(bank);
    ShowModel();
}

void TValueIconForm::PickFromItemWindow(int bank)
{
    if (!ChooseIcon())
        return;
    // The item window counts banks from 1 and marks value banks with the flag: bank 5 asks with
    // tag 6, bank 202 with 202 + 1 + 65536 = 65739.
    const int tag = bank + 1 + (bank > KeyConstantBank - 1 ? ValueBankFlag : 0);
    const int code = ChooseIcon()(tag);
    // Only an icon is an answer here; a prepared bank command is the program editor's.
    if (code < 0 || code == PreparedDragTag)
        return;
    model_.PickIcon(code);
    ShowModel();
}

// Accepts at once unless the name belongs to an icon with another initial value. Then the user
// decides: 0 returns to this dialog with all entries kept, 1 keeps the typed value, 2 the existing
// one.
void TValueIconForm::OkClick()
{
    if (!model_.OkEnabled)
        return;
    if (model_.NeedsValueConflictQuestion()) {
        TInitialValueConflictForm *conflict = &InitialValueConflictForm();
        // A null image tells the question that there is no old icon to show.
        const QImage oldIcon = model_.OldShown ? GlyphOf(model_.OldPicture) : QImage();
        const int choice = conflict->Execute(ToQString(model_.Values[0]), ToQString(model_.ExistingValue), oldIcon,
                                             GlyphOf(model_.ExistingPicture));
        if (choice == 0)
            return;
        model_.ResolveValueConflict(choice == 2);
    }
    accept();
}

// True means the key was used up here; on false the edit box handles it as usual.
bool TValueIconForm::ValueKey(int field, QKeyEvent *event)
{
    const int bank = model_.SelectedBank();
    if (event->key() == Qt::Key_Up) {
        NameEdit->setFocus();
        return true;
    }
    // Space moves to the next field and wraps: of four fields, 3 leads back to 0. With a single
    // field it is left to the box.
    if ((event->key() == Qt::Key_Space || event->text() == QLatin1String(" ")) && model_.FieldCount > 1) {
        ValueEdits[static_cast<size_t>((field + 1) % model_.FieldCount)]->setFocus();
        return true;
    }
    // A comma is entered as a point, so typing 1,5 gives 1.5. This covers the first two fields
    // only, and not banks 208 to 210.
    if (event->text() == QLatin1String(",") && field < 2 && !(bank >= 208 && bank <= 210)) {
        ValueEdits[static_cast<size_t>(field)]->insert(QStringLiteral("."));
        ValueEdited(field, ValueEdits[static_cast<size_t>(field)]->text());
        return true;
    }
    return false;
}

// The equals sign and Down lead to the value, as in "name=value". Both are used up even when the
// value box cannot take the focus, so a typed equals sign does not get into the name.
bool TValueIconForm::NameKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down) {
        if (ValueEdits[0]->isVisible() && ValueEdits[0]->isEnabled())
            ValueEdits[0]->setFocus();
        return true;
    }
    if (event->text() == QLatin1String("=")) {
        if (ValueEdits[0]->isVisible() && ValueEdits[0]->isEnabled())
            ValueEdits[0]->setFocus();
        return true;
    }
    const QString typed = event->text();
    // Backspace carries character 8 and an arrow key no text, so both count as not printable. This
    // must be set before the box handles the key, because NameEdited reads it during that
    // handling.
    lastKeyPrintable_ = !typed.isEmpty() && typed.at(0).unicode() > 31;
    return false;
}

// Steps from the selected kind and takes the same path as a click on its button. It serves plain
// arrows in the kind group and arrows with Ctrl in the other filtered widgets; other keys return
// false.
bool TValueIconForm::KindKey(QKeyEvent *event)
{
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: return false;
    }
    KindButtonClick(KindGridStep(model_.SelectedBank(), dx, dy));
    return true;
}

bool TValueIconForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tested before the boxes see the key, since an edit would use Ctrl with Left or Right to
        // jump by words.
        if ((key->modifiers() & Qt::ControlModifier) && KindKey(key))
            return true;
        if (watched == NameEdit) {
            if (NameKey(key))
                return true;
            // The edit takes the key first; then the name shows what the rules made of it: the
            // rest of a found name, selected, or the old name when the key was refused.
            typingName_ = true;
            // event() is protected in QWidget but public in QObject, hence the cast; the call is
            // virtual and still reaches the edit. Calling it directly skips the event filters, so
            // this function is not entered again, and returning true below stops Qt from
            // delivering the key a second time.
            static_cast<QObject *>(NameEdit)->event(event);
            typingName_ = false;
            const QString name = ToQString(model_.Name);
            if (NameEdit->text() != name) {
                filling_ = true;
                NameEdit->setText(name);
                if (!model_.Completion.empty())
                    NameEdit->setSelection(model_.Name.length() - model_.Completion.length(),
                                           model_.Completion.length());
                filling_ = false;
            }
            return true;
        }
        for (int i = 0; i < 4; ++i)
            if (watched == ValueEdits[static_cast<size_t>(i)] && ValueKey(i, key))
                return true;
        if (watched == KeyFocusEdit) {
            // In the kind group the arrows move through the kinds; other keys type nothing, but
            // Tab, Enter and Esc still reach the dialog.
            if (KindKey(key))
                return true;
            const int k = key->key();
            return !(k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Return || k == Qt::Key_Enter ||
                     k == Qt::Key_Escape);
        }
    } else if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && watched == KeyFocusEdit) {
        // The group's caption is bold while the group has the keyboard.
        QFont font = KindGroup->font();
        font.setBold(event->type() == QEvent::FocusIn);
        KindGroup->setFont(font);
        // The group's font passes down to its children, so the buttons are given the dialog's own
        // font to keep them from turning bold.
        for (TGlyphButton *b : KindButtons)
            b->setFont(this->font());
    } else if (event->type() == QEvent::MouseButtonPress && watched == HelperLabelImage) {
        // The picture acts as part of the radio button beside it, so it is dead when that button
        // is disabled.
        if (InHelperRadio->isEnabled()) {
            model_.SetScope(TValueScope::InHelper);
            ShowModel();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Made on first use and kept for later questions. As a child of the value icon form it is deleted
// with it; the QPointer then turns null and the next call makes a new one.
TInitialValueConflictForm &InitialValueConflictForm()
{
    static QPointer<TInitialValueConflictForm> form;
    if (!form)
        form = new TInitialValueConflictForm(&ValueIconForm());
    return *form;
}

// Must first be called once the main window exists, or the form is made without a parent and has
// nothing to centre on.
TValueIconForm &ValueIconForm()
{
    static QPointer<TValueIconForm> form;
    if (!form)
        form = new TValueIconForm(MainWindowParent());
    return *form;
}

QWidget *MainWindowParent()
{
    // Compared by class name, which works for derived classes too; the first match is taken.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QMainWindow"))
            return w;
    return nullptr;
}

namespace {

// A negative index carries an icon code, not a place in the program. Returns true when a
// definition was applied; the early exits return false and leave the program alone.
bool RunValueIconDialog(int32_t index)
{
    // Without a user or a test to answer, a modal window would wait for ever.
    if (!CurrentHost().Interactive() && !ValueIconForm().AnswerForTest)
        return false;
    // The item window the dialog picks icons from offers the dialog too: one at a time.
    if (ValueIconForm().isVisible())
        return false;
    const TProgramBuffer &program = ProgramBuffer();
    if (index >= program.count)
        return false;
    // Index -205003 means icon 205003 itself, so bank 205 and number 3. For a cell, the mask
    // strips whatever the word holds besides its code.
    const TIconCode code = index < 0 ? -index : program.at(index) & CodeMask;
    const int bank = code / 1000;
    const bool unnamed = IsNamedIcon(bank, code % 1000) && bank > KeyConstantBank &&
                         Document().IconNames.entry(bank, code % 1000).text.empty();
    // This flag is used twice: the model starts with it, and after a cancel it decides whether the
    // cell is removed.
    const bool newIcon = (bank < KeyConstantBank || (unnamed && IsUserValueIcon(code))) && bank >= CommandBank &&
                         !IsNumeralIcon(code);
    ShortString text;
    TValueIconForm &form = ValueIconForm();
    if (form.Execute(index, newIcon, text)) {
        ApplyVariableDefinition(form.Model().Definition(text), [](int32_t) { return ReplaceConfirmForm().Execute(); });
        return true;
    }
    TProgramEditState &edit = ProgramEditState();
    if (newIcon && index >= 0) {
        // A new icon that was never defined leaves the program again.
        DeleteCells(index, 1, false);
        // The layout is computed again before the repaint, which would otherwise draw from the one
        // made with the deleted cell.
        RecomputeProgramLayout();
        EditorServices().RepaintProgramView();
    }
    // Reset after the deletion above, so no count it may have left remains.
    edit.UndeleteCount = 0;
    edit.UninsertCount = 0;
    return false;
}

} // namespace

// Callers open the dialog through this hook, so it must be set before a definition is asked for.
void InstallValueIconDialog() { VariableDefinitionDialog() = RunValueIconDialog; }

} // namespace tamrie
