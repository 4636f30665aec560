#include "core/help_window.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <stdexcept>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/state.h"

namespace tamrie {

namespace {

constexpr const char *ContentsPage = "index.html";

struct THelpState {
    THelpBinding binding;
};

} // namespace

QString HelpIndexFileName(const QString &helpFile)
{
    QString index = helpFile;
    index.replace(QRegularExpression(QStringLiteral("\\.chm"), QRegularExpression::CaseInsensitiveOption),
                  QStringLiteral(".IDX"));
    return index;
}

std::optional<QString> FindHelpTopic(const QString &indexFile, const QString &keyword, bool *readFailed)
{
    if (readFailed)
        *readFailed = false;
    std::string bytes;
    if (!ReadFileBytes(indexFile, bytes)) {
        if (readFailed)
            *readFailed = true;
        return std::nullopt;
    }
    const QString wanted = keyword.toLower();
    for (const QString &line : DecodeCodePage(bytes).split(QLatin1Char('\n'))) {
        QString l = line;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (!l.toLower().startsWith(wanted))
            continue;
        const qsizetype bar = l.indexOf(QLatin1Char('|'));
        return bar < 0 ? QString() : l.mid(bar + 1).toLower();
    }
    return std::nullopt;
}

THelpWindow::THelpWindow(QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    resize(600, 450);
}

bool THelpWindow::ShowPage(const QString &pageFile, const QString &anchor)
{
    const QString real = ResolvePath(pageFile);
    if (!QFileInfo(real).isFile())
        return false;
    page_ = real;
    setSource(QUrl::fromLocalFile(real));
    if (!anchor.isEmpty())
        scrollToAnchor(anchor);
    show();
    raise();
    return true;
}

QString THelpBinding::PageFolder(const QString &helpFile) const
{
    return QFileInfo(MapStoredPath(helpFile)).absolutePath() + QLatin1Char('/');
}

THelpWindow &THelpBinding::EnsureWindow()
{
    if (!window_)
        window_ = std::make_unique<THelpWindow>();
    return *window_;
}

int THelpBinding::HtmlHelpCall(int command, const QString &data, const QString &helpFile)
{
    QString file = helpFile.isEmpty() ? helpFile_ : helpFile;
    QString topic;
    const qsizetype sep = file.indexOf(QStringLiteral("::/"));
    if (sep >= 0) {
        topic = file.mid(sep + 3);
        file.truncate(sep);
    }
    if (file.isEmpty())
        return 0;
    QString anchor;
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        anchor = topic.mid(hash + 1).toLower();
        topic.truncate(hash);
    }
    switch (command) {
    case HelpDisplayTopic:
        return EnsureWindow().ShowPage(PageFolder(file) + (topic.isEmpty() ? QString::fromLatin1(ContentsPage) : topic), anchor) ? 1 : 0;
    case HelpDisplayContents:
    case HelpContext:
        return EnsureWindow().ShowPage(PageFolder(file) + QString::fromLatin1(ContentsPage), QString()) ? 1 : 0;
    case HelpSyncContents:
        return window_ ? 1 : 0;
    case HelpKeywordLookup: {
        // The pages carry their keywords as anchors; the index finds the page.
        const std::optional<QString> found = FindHelpTopic(HelpIndexFileName(file), data);
        const QString page = found && !found->isEmpty() ? *found : QString::fromLatin1(ContentsPage);
        return EnsureWindow().ShowPage(PageFolder(file) + page, data.toLower()) ? 1 : 0;
    }
    default: return 0;
    }
}

int THelpBinding::ShowHelpContext(int context) { return HtmlHelpCall(HelpContext, QString::number(context)); }

int THelpBinding::HelpALinkLookup(const QString &keyword) { return HtmlHelpCall(HelpKeywordLookup, keyword); }

int THelpBinding::ShowHelpTopic(const QString &keyword)
{
    const QString lower = keyword.toLower();
    bool failed = false;
    const std::optional<QString> topic = FindHelpTopic(HelpIndexFileName(helpFile_), lower, &failed);
    if (failed)
        throw std::runtime_error("I/O error: " + HelpIndexFileName(helpFile_).toStdString());
    if (topic)
        return HtmlHelpCall(HelpDisplayTopic, QString(), helpFile_ + QStringLiteral("::/") + *topic + QLatin1Char('#') + lower);
    return HelpALinkLookup(lower);
}

int THelpBinding::ShowHelpKeyword(const QString &keyword)
{
    HtmlHelpCall(HelpDisplayContents, QString());
    const int result = HelpALinkLookup(keyword);
    HtmlHelpCall(HelpSyncContents, QString());
    return result;
}

THelpBinding &HelpBinding() { return Current<THelpState>().binding; }

} // namespace tamrie
