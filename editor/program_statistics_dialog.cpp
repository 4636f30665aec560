#include "editor/program_statistics_dialog.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "core/document.h"
#include "core/program_file.h"
#include "core/ui_text.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace tamrie {

namespace {
constexpr int ValueLeft = 152;
constexpr int DesignWidth = 483;
constexpr int DesignHeight = 211;
} // namespace

TProgramStatisticsForm::TProgramStatisticsForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TProgramStatisticsForm"));
    setWindowTitle(ToQString(GetUiText(4452)));
    setFixedSize(DesignWidth, DesignHeight);
    const int captions[6] = {4453, 4454, 4456, 4459, 4457, 4458};
    // The value column keeps clear of the widest caption in whatever font the system gives.
    valueLeft_ = ValueLeft;
    for (int i = 0; i < 6; ++i) {
        auto *caption = new QLabel(ToQString(GetUiText(captions[i])), this);
        caption->move(8, 12 + i * 26);
        caption->adjustSize();
        valueLeft_ = std::max(valueLeft_, 8 + caption->width() + 8);
    }
    for (int i = 0; i < 6; ++i) {
        values_[i] = new QLabel(this);
        values_[i]->move(valueLeft_, 12 + i * 26);
    }
    ok_ = new QPushButton(ToQString(GetUiText(4002)), this);
    ok_->setDefault(true);
    ok_->resize(75, 25);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void TProgramStatisticsForm::Fill(const QString &fullName, const TProgramStatistics &stats)
{
    const QString texts[6] = {
        fullName,
        QString::number(stats.FileSize) + ToQString(GetUiText(4455)),
        QString::number(stats.Elements),
        QString::number(stats.Cells),
        QString::number(stats.Lines),
        QString::number(stats.Helpers),
    };
    for (int i = 0; i < 6; ++i) {
        values_[i]->setText(texts[i]);
        values_[i]->adjustSize();
    }
    const int width = std::max(QFontMetrics(font()).horizontalAdvance(fullName) + valueLeft_ + 20, 300);
    setFixedSize(width, DesignHeight);
    ok_->move(width - 20 - ok_->width(), DesignHeight - 12 - ok_->height());
}

void TProgramStatisticsForm::Execute()
{
    const TDocument &doc = Current<TDocument>();
    const QString fullName = ToQString(doc.ProgramFolder) + ToQString(doc.ProgramName) + QStringLiteral(".TPR");
    // The stored path as the program loader finds it (its backslashes and letter case).
    const QFileInfo file(ResolvePath(ToQString(ProgramFilePath())));
    const int64_t size = !doc.ProgramName.empty() && file.isFile() ? file.size() : 0;
    Fill(fullName, ComputeProgramStatistics(doc.Program, size));
    if (AnswerForTest) {
        show();
        AnswerForTest(*this);
        hide();
    } else if (CurrentHost().Interactive()) {
        exec();
    }
}

} // namespace tamrie
