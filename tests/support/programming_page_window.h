// The main window started as the application starts it, on its Programming page, for the tests
// that drive the page by mouse and keys as a child does; and the answers those tests give to the
// dialogs the page opens.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <functional>
#include <vector>

#include "core/interfaces/editor_services.h"
#include "core/document.h"
#include "core/program_file.h"
#include "editor/program_view_widget.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "support/program_builder.h"
#include "support/programming_page_states.h"

namespace tamrie::test {

class TProgrammingPageWindow : public ::testing::Test, protected TProgrammingPageStates {
protected:
    TApplicationStart start{{}};
    TMainForm &form = *start.MainForm();

    void SetUp() override
    {
        form.ChangePage(ProgrammingPage);
        QApplication::processEvents();
    }
    // The level as the Tryby menu sets it.
    void ChooseLevel(TMainCommand level) { form.Menus().Actions(level).first()->trigger(); }
    TProgramViewWidget *View() { return form.findChild<TProgramViewWidget *>(QStringLiteral("ProgramView")); }
    QWidget *Canvas() { return View()->Canvas(); }
    // The page's toolbar button of the command; none where the page has no such button.
    QAbstractButton *Button(TMainCommand command)
    {
        const auto buttons = form.PageWidget(ProgrammingPage).Buttons(command);
        return buttons.empty() ? nullptr : buttons.front();
    }
    // The program in the editor, laid out and shown as a load leaves it.
    void ShowProgram(const ProgramBuilder &builder)
    {
        builder.install();
        RecomputeProgramLayout();
        EditorServices().UpdateProgramScrollBars();
        EditorServices().RepaintProgramView();
    }
};

// The program's words, from the first to the last.
inline std::vector<TIconCode> ProgramCells()
{
    const TProgramBuffer &p = ProgramBuffer();
    return std::vector<TIconCode>(p.words.begin(), p.words.begin() + p.count);
}

// Answers the next modal window of type T once it runs, whichever event loop turns then (a
// drag's, a dialog's); counts whether it came.
template <class T>
class AnswerWhenShown {
public:
    explicit AnswerWhenShown(std::function<void(T &)> answer) : answer_(std::move(answer))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *window = dynamic_cast<T *>(QApplication::activeModalWidget());
            if (!window)
                return;
            timer_.stop();
            shown_ = true;
            answer_(*window);
        });
        timer_.start(0);
    }
    bool Shown() const { return shown_; }

private:
    std::function<void(T &)> answer_;
    QTimer timer_;
    bool shown_ = false;
};

// Runs a step once a window is up (a modal one too): the timer turns with whichever event loop runs.
class WhenShown {
public:
    WhenShown(std::function<bool()> shown, std::function<void()> step)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, shown, step] {
            if (!shown())
                return;
            timer_.stop();
            step();
        });
        timer_.start(0);
    }

private:
    QTimer timer_;
};

} // namespace tamrie::test
