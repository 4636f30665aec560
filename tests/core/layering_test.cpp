// The engine layer must build without Qt Widgets, so documents, banks and the interpreter stay
// testable and usable without windows. Window files (named *_form, *_widget, *_dialog,
// *_window) are the only ones in the engine's folders that may include widget headers.
//
// Folders are subsystems. The language services, the interpreter and the run-time library call
// each other (a number reads an operand, a statement calls the library and back); every other
// folder depends one way only, and the engine's folders never reach up into the windows' and
// devices' folders.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> Folders = {"platform", "core",   "language", "interpreter", "runtime",
                                          "editor",   "paint", "mainwindow", "devices"};
const std::set<std::string> EngineFolders = {"platform", "core", "language", "interpreter", "runtime"};
const std::set<std::string> MutuallyCallingFolders = {"language", "interpreter", "runtime"};

// Every file of a folder with its text.
std::vector<std::pair<QString, QString>> SourcesOf(const std::string &folder)
{
    std::vector<std::pair<QString, QString>> files;
    QDirIterator it(QString(TAMRIE_SOURCE_DIR) + "/" + QString::fromStdString(folder), {"*.cpp", "*.h"},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.emplace_back(path, QString::fromUtf8(f.readAll()));
    }
    return files;
}

// folder -> folder it includes -> one file that does it.
using TIncludeGraph = std::map<std::string, std::map<std::string, std::string>>;

TIncludeGraph FolderIncludes()
{
    const QRegularExpression include(R"(#\s*include\s*"([a-z_]+)/)");
    const std::set<std::string> known(Folders.begin(), Folders.end());
    TIncludeGraph graph;
    for (const std::string &folder : Folders) {
        graph[folder];
        for (const auto &[path, text] : SourcesOf(folder)) {
            auto it = include.globalMatch(text);
            while (it.hasNext()) {
                const std::string target = it.next().captured(1).toStdString();
                if (target != folder && known.count(target))
                    graph[folder].emplace(target, path.toStdString());
            }
        }
    }
    return graph;
}

// The strongly connected components of the graph that hold more than one folder.
std::vector<std::set<std::string>> FolderCycles(const TIncludeGraph &graph)
{
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::set<std::string>> cycles;
    int next = 0;
    std::function<void(const std::string &)> visit = [&](const std::string &v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        for (const auto &[w, file] : graph.at(v)) {
            (void)file;
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] == index[v]) {
            std::set<std::string> component;
            std::string w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack.erase(w);
                component.insert(w);
            } while (w != v);
            if (component.size() > 1)
                cycles.push_back(component);
        }
    };
    for (const auto &[v, edges] : graph) {
        (void)edges;
        if (!index.count(v))
            visit(v);
    }
    return cycles;
}

std::string Describe(const std::set<std::string> &folders)
{
    std::string text;
    for (const std::string &f : folders)
        text += (text.empty() ? "" : ", ") + f;
    return text;
}

} // namespace

TEST(Layering, EngineFilesIncludeNoWidgetHeaders)
{
    const QRegularExpression windowFile(R"((_form|_widget|_dialog|_window)\.(h|cpp)$)");
    const QRegularExpression widgetInclude(
        R"(#\s*include\s*[<"](QtWidgets/|QtPrintSupport/|QWidget|QDialog|QMainWindow|QApplication|QMessageBox|QFileDialog|QPushButton|QLabel|QPrinter|QPrintDialog)\b)");
    for (const std::string &folder : EngineFolders) {
        for (const auto &[path, src] : SourcesOf(folder)) {
            if (windowFile.match(path).hasMatch())
                continue;
            auto m = widgetInclude.match(src);
            EXPECT_FALSE(m.hasMatch()) << path.toStdString() << " includes " << m.captured(0).toStdString();
        }
    }
}

TEST(Layering, EngineFoldersIncludeNothingOfTheWindowsOrDevices)
{
    const TIncludeGraph graph = FolderIncludes();
    for (const std::string &folder : EngineFolders)
        for (const auto &[target, file] : graph.at(folder))
            EXPECT_TRUE(EngineFolders.count(target)) << file << " includes from " << target << "/";
}

TEST(Layering, FoldersFormNoCycleButTheMutuallyCallingSubsystems)
{
    for (const std::set<std::string> &cycle : FolderCycles(FolderIncludes())) {
        bool allowed = true;
        for (const std::string &folder : cycle)
            allowed = allowed && MutuallyCallingFolders.count(folder);
        EXPECT_TRUE(allowed) << "folders include each other: " << Describe(cycle);
    }
}

TEST(Layering, CycleFinder_FindsALoopThroughThreeFoldersAndIgnoresAChain)
{
    TIncludeGraph graph;
    graph["a"]["b"] = "a/x.h";
    graph["b"]["c"] = "b/x.h";
    graph["c"]["a"] = "c/x.h";
    graph["d"]["a"] = "d/x.h";
    const auto cycles = FolderCycles(graph);
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(cycles[0], (std::set<std::string>{"a", "b", "c"}));
}
