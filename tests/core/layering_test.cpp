// The engine layer must build without Qt Widgets, so documents, banks and the interpreter stay
// testable and usable without windows. Window files (named *_form, *_widget, *_dialog,
// *_window) are the only ones in the engine's folders that may include widget headers.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(Layering, EngineFilesIncludeNoWidgetHeaders)
{
    const QRegularExpression windowFile(R"((_form|_widget|_dialog|_window)\.(h|cpp)$)");
    const QRegularExpression widgetInclude(
        R"(#\s*include\s*[<"](QtWidgets/|QtPrintSupport/|QWidget|QDialog|QMainWindow|QApplication|QMessageBox|QFileDialog|QPushButton|QLabel|QPrinter|QPrintDialog)\b)");
    for (const char *folder : {"platform", "core", "language", "interpreter", "runtime"}) {
        QDirIterator it(QString(TAMRIE_SOURCE_DIR) + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (windowFile.match(path).hasMatch())
                continue;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString src = QString::fromUtf8(f.readAll());
            auto m = widgetInclude.match(src);
            EXPECT_FALSE(m.hasMatch()) << path.toStdString() << " includes " << m.captured(0).toStdString();
        }
    }
}
