/*
 * Shows help pages in a browser window with an index list, and answers help calls by finding a
 * page and an anchor for a keyword. Calls enter through the binding, which splits the help file
 * string, looks keywords up in the index file, creates the window on first use and hands it a page
 * path and anchor. The window loads the page, adjusts its modality, places itself by the main
 * window and comes to the front. Hiding it can give activation back to the window it was asked
 * from.
 */
#include "core/help_window.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "core/help_pictures.h"
#include "core/ui_text.h"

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

// Exchanges ".chm" in any letter case: "Help.CHM" gives "Help.IDX". A name without it comes back
// unchanged.
QString HelpIndexFileName(const QString &helpFile)
{
    QString index = helpFile;
    index.replace(QRegularExpression(QStringLiteral("\\.chm"), QRegularExpression::CaseInsensitiveOption),
                  QStringLiteral(".IDX"));
    return index;
}

// Takes the first line that begins with the keyword, ignoring case, so "step" also finds a line
// "stepper|a.html". No match gives nullopt, as does an unreadable file, which only readFailed
// tells apart. A matching line without a bar gives an empty string.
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

std::vector<THelpIndexEntry> ReadHelpIndex(const QString &indexFile)
{
    std::vector<THelpIndexEntry> entries;
    std::string bytes;
    if (!ReadFileBytes(indexFile, bytes))
        return entries;
    for (QString line : DecodeCodePage(bytes).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        // Skips lines without a bar and lines with nothing before it, since they have no keyword
        // to list.
        if (bar <= 0)
            continue;
        entries.push_back({line.left(bar), line.mid(bar + 1).toLower()});
    }
    return entries;
}

QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    // For "icons:CmdStep,0.61" the path is the part after the colon. Words that do not parse give
    // a null image instead of going to the base class, which would look for a file of that name.
    if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String(HelpIconScheme)) {
        std::vector<TIconCode> codes;
        if (ParseHelpIcons(name.path(), codes))
            return DrawHelpIcons(codes);
        return QImage();
    }
    return QTextBrowser::loadResource(type, name);
}

namespace {

QString HelpText(int n)
{
    // A text that cannot be fetched leaves a caption empty instead of stopping the window from
    // being built.
    try {
        return ToQString(GetUiText(n));
    } catch (...) {
        return {};
    }
}

} // namespace

THelpWindow::THelpWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(HelpText(5600));
    resize(760, 520);
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    BackButton = new QPushButton(HelpText(5601), this);
    ForwardButton = new QPushButton(HelpText(5602), this);
    ContentsButton = new QPushButton(HelpText(5603), this);
    IndexButton = new QPushButton(HelpText(5604), this);
    IndexButton->setCheckable(true);
    IndexButton->setChecked(true);
    CloseButton = new QPushButton(HelpText(5605), this);
    for (QPushButton *b : {BackButton, ForwardButton, ContentsButton, IndexButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes the window wherever its keyboard focus is (the page, the index, a button).
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    layout->addLayout(buttons);
    auto *body = new QHBoxLayout;
    IndexList = new QListWidget(this);
    IndexList->setFixedWidth(190);
    Browser = new THelpBrowser(this);
    body->addWidget(IndexList);
    body->addWidget(Browser, 1);
    layout->addLayout(body, 1);
    connect(BackButton, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardButton, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    // Reads folder_ at the time of the click, because it is still empty while the window is being
    // built.
    connect(ContentsButton, &QPushButton::clicked, this,
            [this] { ShowPage(folder_ + QLatin1String("index.html"), QString()); });
    connect(IndexButton, &QPushButton::toggled, IndexList, &QWidget::setVisible);
    // Activation covers choosing an entry with the keyboard; the connection below covers a single
    // click.
    connect(IndexList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { OpenIndexEntry(IndexList->row(item)); });
    connect(IndexList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { OpenIndexEntry(IndexList->row(item)); });
    // Following a link or going back does not pass through ShowPage, so page_ is kept up to date
    // here too.
    connect(Browser, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        if (url.isLocalFile())
            page_ = url.toLocalFile();
        RefreshButtons();
    });
    connect(Browser, &QTextBrowser::historyChanged, this, [this] { RefreshButtons(); });
    RefreshButtons();
}

// Tries the right side of the main window, then the left, then lies over its lower part. The size
// is first cut to the screen's, which also keeps the limits of the clamps in order.
QRect PlaceHelpWindow(const QRect &screen, const QRect &mainWindow, int keepClearBottom, QSize size)
{
    const int w = std::min(size.width(), screen.width());
    const int h = std::min(size.height(), screen.height());
    const int besideTop = std::clamp(mainWindow.top(), screen.top(), screen.bottom() + 1 - h);
    // right() is the last pixel inside a QRect. With the screen ending at 1919 and the main window
    // at 999, 920 pixels are free, and a window of 760 goes to x = 1000.
    if (screen.right() - mainWindow.right() >= w)
        return QRect(mainWindow.right() + 1, besideTop, w, h);
    if (mainWindow.left() - screen.left() >= w)
        return QRect(mainWindow.left() - w, besideTop, w, h);
    // Over the lower part: its bottom at the main window's (or the screen's) bottom, its top
    // below the toolbar.
    const int clear = std::clamp(keepClearBottom + 1, screen.top(), screen.bottom());
    const int bottom = std::clamp(mainWindow.bottom(), clear, screen.bottom());
    // The area to keep clear wins over the wanted height. On a screen with rows 0 to 1079, with
    // clear at 700, bottom at 1079 and h = 520, top is 700 rather than 560, and the height below
    // shrinks to 380.
    const int top = std::max(clear, bottom + 1 - h);
    const int height = std::min(h, screen.bottom() + 1 - top);
    const int left = std::clamp(mainWindow.left() + (mainWindow.width() - w) / 2, screen.left(), screen.right() + 1 - w);
    return QRect(left, top, w, height);
}

// Places the window once, at the first showing with a visible main window; after that it stays
// where the user has put it.
void THelpWindow::PlaceBesideMainWindow()
{
    if (placed_ || !MainWindow || !MainWindow->isVisible())
        return;
    placed_ = true;
    QScreen *screen = MainWindow->screen();
    if (!screen)
        return;
    // The frame's margins as the window system gives them to windows of this kind; before the
    // first show they are not known, so the main window's stand in.
    const QRect main = MainWindow->frameGeometry();
    const QMargins margins(MainWindow->geometry().left() - main.left(), MainWindow->geometry().top() - main.top(),
                           main.right() - MainWindow->geometry().right(),
                           main.bottom() - MainWindow->geometry().bottom());
    // The placing reckons with the outer frame, while size() and resize() mean the area inside it.
    // So the margins are added here and taken off again before resize(); move() takes the frame's
    // corner.
    const QSize frame = size().grownBy(margins);
    const int keepClear = KeepClearBottom ? KeepClearBottom() : main.top();
    const QRect place = PlaceHelpWindow(screen->availableGeometry(), main, keepClear, frame);
    resize(place.size().shrunkBy(margins));
    move(place.topLeft());
}

void THelpWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Gives activation back only when no other window of the program has it, so that hiding the
    // help does not pull the user away from a window chosen meanwhile.
    if (opener_ && opener_->isVisible() && (!QApplication::activeWindow() || QApplication::activeWindow() == this))
        opener_->activateWindow();
}

void THelpWindow::RefreshButtons()
{
    BackButton->setEnabled(Browser->isBackwardAvailable());
    ForwardButton->setEnabled(Browser->isForwardAvailable());
}

// Fills the list and index_ in the same order, because OpenIndexEntry uses the list's row as the
// position in index_. They must be changed together.
void THelpWindow::SetIndex(const QString &indexFile)
{
    folder_ = QFileInfo(ResolvePath(indexFile)).absolutePath() + QLatin1Char('/');
    // The index shows each page under the title it gives itself, in alphabetical order.
    std::vector<std::pair<QString, THelpIndexEntry>> titled;
    for (const THelpIndexEntry &e : ReadHelpIndex(indexFile)) {
        // The keyword stands in when the page cannot be read or has no title element.
        QString title = e.Keyword;
        std::string bytes;
        if (ReadFileBytes(folder_ + e.Topic, bytes)) {
            const QString page = QString::fromUtf8(bytes);
            const qsizetype open = page.indexOf(QLatin1String("<title>"));
            const qsizetype close = page.indexOf(QLatin1String("</title>"));
            // The title begins 7 characters after the tag's start, the length of the tag: with
            // open = 10 it starts at 17.
            if (open >= 0 && close > open)
                title = page.mid(open + 7, close - open - 7).trimmed();
        }
        titled.emplace_back(title, e);
    }
    // The stable sort leaves entries with equal titles in the order of the index file.
    std::stable_sort(titled.begin(), titled.end(),
                     [](const auto &a, const auto &b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    index_.clear();
    IndexList->clear();
    for (const auto &[title, entry] : titled) {
        index_.push_back(entry);
        IndexList->addItem(title);
    }
}

void THelpWindow::OpenIndexEntry(int row)
{
    // Also turns away row -1, which the list gives for an item it does not hold.
    if (row < 0 || static_cast<size_t>(row) >= index_.size())
        return;
    const THelpIndexEntry &e = index_[static_cast<size_t>(row)];
    // The anchor is the keyword in lower case, as in the binding's own lookups.
    ShowPage(folder_ + e.Topic, e.Keyword.toLower());
}

// Returns false before touching anything when the page is not an existing file, so the window
// keeps what it showed.
bool THelpWindow::ShowPage(const QString &pageFile, const QString &anchor)
{
    const QString real = ResolvePath(pageFile);
    if (!QFileInfo(real).isFile())
        return false;
    // Used when no index has set the folder; the contents button needs it.
    if (folder_.isEmpty())
        folder_ = QFileInfo(real).absolutePath() + QLatin1Char('/');
    QUrl url = QUrl::fromLocalFile(real);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    Browser->setSource(url);
    page_ = real;
    if (!anchor.isEmpty())
        Browser->scrollToAnchor(anchor);
    // Asked from a modal dialog (its Help button), the window would be blocked by that dialog:
    // then it stands over the dialog until it is closed.
    QWidget *modal = QApplication::activeModalWidget();
    const bool overModal = modal != nullptr;
    // Does nothing when this window is itself the active modal one or the modality already fits.
    // Qt applies a new modality only when the window is shown again, hence the hide() first and
    // the show() below.
    if (modal != this && overModal != (windowModality() == Qt::ApplicationModal)) {
        hide();
        setWindowModality(overModal ? Qt::ApplicationModal : Qt::NonModal);
    }
    PlaceBesideMainWindow();
    // Must be noted before activateWindow() below makes this window the active one; hideEvent
    // returns to it.
    if (QWidget *asking = QApplication::activeWindow(); asking && asking != this)
        opener_ = asking;
    show();
    raise();
    // The child reads help with the keys too: Esc closes it at once.
    activateWindow();
    return true;
}

QString THelpBinding::PageFolder(const QString &helpFile) const
{
    return QFileInfo(MapStoredPath(helpFile)).absolutePath() + QLatin1Char('/');
}

void THelpBinding::SetMainWindow(QWidget *window, std::function<int()> keepClearBottom)
{
    // Kept for a window made later, and passed on at once to one that exists.
    mainWindow_ = window;
    keepClearBottom_ = std::move(keepClearBottom);
    if (window_) {
        window_->MainWindow = mainWindow_;
        window_->KeepClearBottom = keepClearBottom_;
    }
}

THelpWindow &THelpBinding::EnsureWindow()
{
    if (!window_) {
        window_ = std::make_unique<THelpWindow>();
        window_->MainWindow = mainWindow_;
        window_->KeepClearBottom = keepClearBottom_;
        // The index is read when the window is created, from the help file set at that time.
        if (!helpFile_.isEmpty())
            window_->SetIndex(HelpIndexFileName(MapStoredPath(helpFile_)));
    }
    return *window_;
}

// Returns 1 when the request was met, else 0. A help file of the form "a.chm::/move.html#Left" is
// split into the file "a.chm", the topic "move.html" and the anchor "left"; without a file nothing
// is opened.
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
        // The viewer opens on its contents; a page already shown stays (the lookup that follows
        // shows the window), so the way back through the pages seen is not broken by every
        // keyword asked.
        if (window_ && !window_->CurrentPage().isEmpty())
            return 1;
        [[fallthrough]];
    case HelpContext:
        return EnsureWindow().ShowPage(PageFolder(file) + QString::fromLatin1(ContentsPage), QString()) ? 1 : 0;
    case HelpSyncContents:
        return window_ ? 1 : 0;
    case HelpKeywordLookup: {
        // The pages carry their keywords as anchors; the index finds the page.
        const std::optional<QString> found = FindHelpTopic(HelpIndexFileName(file), data);
        // A keyword that is not in the index, or whose line names no page, leads to the contents
        // page.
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
    // Here an unreadable index is an error for the caller, whereas the keyword lookup falls back
    // to the contents page.
    if (failed)
        throw std::runtime_error("I/O error: " + HelpIndexFileName(helpFile_).toStdString());
    // An empty topic is passed on too: the text after "::/" is then just the anchor, and the call
    // opens the contents page.
    if (topic)
        return HtmlHelpCall(HelpDisplayTopic, QString(), helpFile_ + QStringLiteral("::/") + *topic + QLatin1Char('#') + lower);
    return HelpALinkLookup(lower);
}

int THelpBinding::ShowHelpKeyword(const QString &keyword)
{
    // Opens the contents page when no page has been shown yet, so the way back from the keyword's
    // page leads there. The result returned is that of the lookup alone.
    HtmlHelpCall(HelpDisplayContents, QString());
    const int result = HelpALinkLookup(keyword);
    HtmlHelpCall(HelpSyncContents, QString());
    return result;
}

THelpBinding &HelpBinding() { return Current<THelpState>().binding; }

} // namespace tamrie
