/*
 * Asks which of two files a save should go to. ChooseSaveTarget builds the modal form with one
 * radio button per name, runs it, and reads the answer from Choice() before the form is destroyed.
 * The answer is 0 for the first name, 1 for the second and 2 when the dialog was not accepted.
 */
#include "paint/save_target_dialog.h"

#include "core/ui_text.h"
#include "paint/paint_files.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tamrie {

namespace {
QString Text(int id) { return DecodeCodePage(GetStringById(id)); }
constexpr int PathWidth = 200;
} // namespace

TSaveTargetForm::TSaveTargetForm(const QString &first, const QString &second, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Text(1022));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);
    const QFontMetrics metrics(font());
    const auto measure = [&metrics](const QString &s) { return metrics.horizontalAdvance(s); };
    const QString names[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        // Long paths are cut at the start, so the end with the file name stays readable within 200
        // pixels of the dialog's font. The tooltip keeps the full path.
        options_[i] = new QRadioButton(ElidePathStart(names[i], PathWidth, measure), this);
        options_[i]->setToolTip(names[i]);
        layout->addWidget(options_[i]);
    }
    // One option is checked from the start, so OK always has an answer to give.
    options_[0]->setChecked(true);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(Text(1032), this);
    auto *cancel = new QPushButton(Text(1031), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(245, 105);
    // The size has to be set before this, as rect() is used to centre the form.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

int TSaveTargetForm::Choice() const
{
    // Cancel and closing the window both end here, whichever option is checked.
    if (result() != QDialog::Accepted)
        return 2;
    return options_[0]->isChecked() ? 0 : 1;
}

int ChooseSaveTarget(const QString &first, const QString &second, QWidget *parent)
{
    TSaveTargetForm form(first, second, parent);
    form.exec();
    return form.Choice();
}

} // namespace tamrie
