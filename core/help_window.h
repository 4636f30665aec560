// Help: our own window over the HTML pages shipped with the program. The "help file" names the
// set of pages (TAMRIE.CHM beside its keyword index TAMRIE.IDX); a topic is a page path inside
// it. The three ways in: a numeric context, a keyword looked up in the keyword index, and a
// keyword given to the window's own link lookup.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QTextBrowser>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QListWidget;
class QPushButton;

namespace tamrie {

// Help commands as the callers number them.
inline constexpr int HelpDisplayTopic = 0;
inline constexpr int HelpDisplayContents = 1;
inline constexpr int HelpSyncContents = 9;
inline constexpr int HelpContext = 15;
inline constexpr int HelpKeywordLookup = 19;

// The keyword index of a help file: every ".CHM" (any case) becomes ".IDX".
QString HelpIndexFileName(const QString &helpFile);
// The topic of the first index line that begins with the keyword (letter case aside): what
// follows its first '|', in lower case. Nothing when no line matches; readFailed tells a missing
// or unreadable index.
std::optional<QString> FindHelpTopic(const QString &indexFile, const QString &keyword, bool *readFailed = nullptr);

// The keywords of an index file in their order, each with its topic.
struct THelpIndexEntry {
    QString Keyword;
    QString Topic;
};
std::vector<THelpIndexEntry> ReadHelpIndex(const QString &indexFile);

// Where the help window first stands: beside the main window (right, else left) when the screen
// has room for it there, else over the main window's lower part, its top never above
// keepClearBottom (the bottom of the main window's toolbar), its height cut to what is left
// below that. All rectangles in global coordinates; size is the window's frame size.
QRect PlaceHelpWindow(const QRect &screen, const QRect &mainWindow, int keepClearBottom, QSize size);

// The page view: links and history as a browser has them, and the pictures of program words
// (help_pictures.h) drawn for the pages.
class THelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl &name) override;
};

// The help window: the page, back and forward through the pages seen, the contents, and an
// index of every keyword.
class THelpWindow : public QWidget {
public:
    explicit THelpWindow(QWidget *parent = nullptr);
    // The page file (absolute) at the anchor; false when the page does not exist.
    bool ShowPage(const QString &pageFile, const QString &anchor);
    const QString &CurrentPage() const { return page_; }
    // The index beside the pages, read from the index file.
    void SetIndex(const QString &indexFile);

    THelpBrowser *Browser = nullptr;
    QPushButton *BackButton = nullptr;
    QPushButton *ForwardButton = nullptr;
    QPushButton *ContentsButton = nullptr;
    QPushButton *IndexButton = nullptr;
    QPushButton *CloseButton = nullptr;
    QListWidget *IndexList = nullptr;

    // The window it stands beside the first time it is shown, and the bottom (global) of what
    // of that window it must leave in sight.
    QPointer<QWidget> MainWindow;
    std::function<int()> KeepClearBottom;

protected:
    // The keyboard goes back to the window the help was asked from.
    void hideEvent(QHideEvent *event) override;

private:
    void RefreshButtons();
    void PlaceBesideMainWindow();
    void OpenIndexEntry(int row);

    QString page_;
    QString folder_;
    std::vector<THelpIndexEntry> index_;
    // Placed once: afterwards it keeps the place and size the person gave it.
    bool placed_ = false;
    QPointer<QWidget> opener_;
};

// The application's help.
class THelpBinding {
public:
    void SetHelpFile(const QString &helpFile) { helpFile_ = helpFile; }
    // The main window the help window first stands beside, and the bottom (global) of its
    // toolbar, which the help window never covers.
    void SetMainWindow(QWidget *window, std::function<int()> keepClearBottom);
    QWidget *MainWindow() const { return mainWindow_; }
    const std::function<int()> &KeepClearBottom() const { return keepClearBottom_; }
    const QString &HelpFile() const { return helpFile_; }

    // helpFile empty: the application's help file; "file::/topic#anchor" names a topic. Returns
    // 0 when nothing could be shown.
    int HtmlHelpCall(int command, const QString &data, const QString &helpFile = QString());
    int ShowHelpContext(int context);
    int HelpALinkLookup(const QString &keyword);
    // Raises std::runtime_error when the keyword index cannot be read.
    int ShowHelpTopic(const QString &keyword);
    int ShowHelpKeyword(const QString &keyword);

    THelpWindow *Window() const { return window_.get(); }
    // Closes and frees the window (before the application ends).
    void CloseWindow() { window_.reset(); }

private:
    QString PageFolder(const QString &helpFile) const;
    THelpWindow &EnsureWindow();

    QString helpFile_;
    QPointer<QWidget> mainWindow_;
    std::function<int()> keepClearBottom_;
    std::unique_ptr<THelpWindow> window_;
};

THelpBinding &HelpBinding();

} // namespace tamrie
