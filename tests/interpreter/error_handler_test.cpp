/*
 * Drives RunErrorHandler with stored exceptions and checks what reaches the user, what becomes of
 * the run and whether the edited program comes back. The fixture starts a run on a small program,
 * which compacts it, and puts the reader where the error is to arrive. The results are read from
 * the logs of the scripted host, the run host and the window. Errors that end the run must restore
 * the words and close the run window, while recoverable ones ask first and may leave the run
 * going. RunCloseQuery finishes each run that StartAt began.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/icon_codes.h"
#include "interpreter/error_handler.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_messages.h"
#include "platform/codepage.h"
#include "support/runcore_run_fixture.h"

namespace tamrie {
namespace {

// Collects what the handler writes when no message box may be shown. Making one installs it as the
// writer. install_ is the last member, so it takes over after both vectors exist and lets go
// before they are destroyed.
class RecordingErrorFile : public TErrorFileWriter {
public:
    RecordingErrorFile() : install_(*this) {}
    void WriteErrorFile(std::string_view text, int32_t code) override
    {
        // The view is copied into a string, as its characters need not outlive the call.
        texts.emplace_back(text);
        codes.push_back(code);
    }
    std::vector<std::string> texts;
    std::vector<int32_t> codes;

private:
    ErrorFileWriterSlot::Scoped install_;
};

class ErrorHandlerTest : public test::RuncoreRunFixture {
protected:
    // A run of: word, comment, word, line end, word, word (compacted: word word line-end word word),
    // standing at compacted position pos when the error arrives; TamriesDirection is the word.
    void StartAt(int32_t pos)
    {
        // Six items go in and five are run, because 300001 is dropped as a comment. Compacted
        // position 3 is therefore editor position 4, and compacted position 5, just past the end,
        // is editor position 6.
        ProgramBuilder().add({TamriesDirection, 300001, TamriesDirection, EndOfLine, TamriesDirection,
                              TamriesDirection}).install();
        // Must be taken ahead of StartRun, which compacts the program.
        before = Words();
        StartRun();
        reader->RunPos = pos;
        // Set by hand, as no step loop is running here; tests look for the handler putting it back
        // to 0.
        StepLoopState().InStepLoop = 1;
    }
    std::string Text(size_t i = 0) const { return host.messageTexts().at(i).toStdString(); }
    std::string Caption(size_t i = 0) const { return host.asked().at(i).message.Caption.toStdString(); }
    // Reads a log that keeps growing, so a test with several runs has to clear runHost.calls or an
    // earlier close would still count.
    bool Closed() const { return Called(runHost.calls, "CloseRunWindow()"); }

    std::vector<TIconCode> before;
};

// Packs the error under its static type E, which is what a handler meets when it rethrows the
// pointer.
template <class E>
std::exception_ptr Error(const E &e)
{
    return std::make_exception_ptr(e);
}

// In these cases ProgramErrorCode decides the message only for text 2122, where 7 and 4 give
// different texts and captions. Text 2131 with code 7 and text 2136 with code 4 keep their own
// wording.
TEST_F(ErrorHandlerTest, FatalErrors_ShowTheirTextUnderTheirCaption)
{
    struct Case {
        const char *what;
        std::exception_ptr error;
        int32_t code;
        std::string text;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {"coded, run-time code", Error(ESyntaxError(TUiText{2122})), 7, "Błędny numer przedmiotu animowanego.",
         "Błąd wykonania programu"},
        {"coded, syntax code", Error(ESyntaxError(TUiText{2122})), 4, "Brak prawego nawiasu.", "Błąd syntaktyczny"},
        {"other syntax text", Error(ESyntaxError(TUiText{2131})), 7, "Niewłaściwie umieszczony koniec bloku poleceń.",
         "Błąd syntaktyczny"},
        {"run-time error", Error(ERuntimeError(TUiText{2136})), 4, "Brak końca bloku poleceń.", "Błąd wykonania programu"},
        {"stopped by the user", Error(EStoppedByUser(TUiText{3018})), 0, "Program został zatrzymany przez użytkownika.",
         "Zatrzymane przez użytkownika"},
    };
    for (const Case &c : cases) {
        host.answer(TMsgAnswer::Ok);
        StartAt(3);
        errors->ProgramErrorCode = c.code;
        RunErrorHandler(c.error);
        ASSERT_EQ(host.messageTexts().size(), 1u) << c.what;
        EXPECT_EQ(Text(), c.text) << c.what;
        EXPECT_EQ(Caption(), c.caption) << c.what;
        EXPECT_EQ(host.asked()[0].message.Buttons, TMsgButtons::Ok) << c.what;
        // The program is back and the reader on the faulty item's editor position.
        EXPECT_EQ(Words(), before) << c.what;
        EXPECT_EQ(reader->RunPos, 4) << c.what;
        EXPECT_TRUE(Called(window.calls, "StartBlink(0, 29)")) << c.what;
        EXPECT_TRUE(Called(window.calls, "StopBlink()")) << c.what;
        EXPECT_TRUE(Closed()) << c.what;
        // Closing after the handler has restored the words must not change them a second time.
        RunCloseQuery();
        EXPECT_EQ(Words(), before) << c.what;
        // Fresh logs for the next case; otherwise the check for exactly one message and the
        // searched calls would see this case's entries.
        host = test::ScriptedHost();
        runHost.calls.clear();
        window.calls.clear();
    }
}

// The error arrives one past the five compacted items, so there is no item to point at, and the
// reader must end one past the six editor items.
TEST_F(ErrorHandlerTest, FatalErrorAtTheEnd_PutsTheEditorAtTheProgramsEnd)
{
    host.answer(TMsgAnswer::Ok);
    StartAt(5);
    RunErrorHandler(Error(ERuntimeError(TUiText{2136})));
    EXPECT_EQ(reader->RunPos, 6);
    EXPECT_EQ(Words(), before);
    // The last item ends its line, so the end lies at the start of the row after it.
    EXPECT_TRUE(Called(window.calls, "StartBlink(0, 58)"));
    RunCloseQuery();
}

// Two errors in one run. No keeps the run open with StopReason 0, Yes sets StopReason 2 and closes
// it. An empty file name selects the wording for a file that was not specified.
TEST_F(ErrorHandlerTest, RecoverableError_AnsweredNoGoesOn_YesStops)
{
    host.answer(TMsgAnswer::No);
    StartAt(1);
    RunErrorHandler(Error(EMediaFileNotFound("")));
    ASSERT_EQ(host.messageTexts().size(), 1u);
    EXPECT_EQ(Text(), "Pliku multimedialny nie został wyspecyfikowany.\nZatrzymać program?");
    EXPECT_EQ(Caption(), "Multimedia i obrazy");
    EXPECT_EQ(host.asked()[0].message.Buttons, TMsgButtons::YesNo);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(StepLoopState().InStepLoop, 0);
    EXPECT_EQ(RunState().StopReason, 0);
    // Still the compacted position: in the restored program this word would stand at 2, behind the
    // comment.
    EXPECT_EQ(reader->RunPos, 1);

    host.answer(TMsgAnswer::Yes);
    StepLoopState().InStepLoop = 1;
    RunErrorHandler(Error(EMediaFileNotFound("dzwiek.wav")));
    EXPECT_EQ(Text(1), "Pliku multimedialnego \"dzwiek.wav\" nie znaleziono.\nZatrzymać program?");
    EXPECT_EQ(RunState().StopReason, 2);
    EXPECT_TRUE(Closed());
    host.answer(TMsgAnswer::Ok);
    RunCloseQuery();
    EXPECT_EQ(Words(), before);
}

// All errors pass through a single run, each answered No, and the host is not reset, so message i
// belongs to case i. The item error carries its number in the caption as well as in the text.
TEST_F(ErrorHandlerTest, RecoverableMessages_NameWhatIsMissing)
{
    struct Case {
        std::exception_ptr error;
        std::string text;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {Error(EMediaError(TUiText{2223})), "Nie można dostąpić do karty dżwięku.\nZatrzymać program?",
         "Multimedia i obrazy"},
        {Error(EPictureFileNotFound("kot.bmp")), "Obrazu \"kot.bmp\" nie znaleziono.\nZatrzymać program?", "Obrazy"},
        {Error(EPictureFileNotFound("")), "Obraz nie został określony.\nZatrzymać program?", "Obrazy"},
        {Error(EStackFileError("gra.v01")), "Nie można otworzyć stosu \"gra.v01\".\nZatrzymać program?", "Szuflady"},
        {Error(ESceneFileError("las.s01")), "Nie można otworzyć pliku ze sceną \"las.s01\".\nZatrzymać program?", "Scena"},
        {Error(EAreaError(17)), "Obszar nr17 nie został określony.\nZatrzymać program?", "Obszary"},
        {Error(EFileCreateError("a.txt")), " Nie można utworzyć pliku \"a.txt\".\nZatrzymać program?", "Plik"},
        {Error(EItemError(5151)), "Przedmiot \"5151\" nie istnieje.\nZatrzymać program?", "Przedmioty 5151"},
    };
    StartAt(1);
    for (size_t i = 0; i < cases.size(); ++i) {
        host.answer(TMsgAnswer::No);
        RunErrorHandler(cases[i].error);
        EXPECT_EQ(Text(i), cases[i].text) << i;
        EXPECT_EQ(Caption(i), cases[i].caption) << i;
    }
    EXPECT_FALSE(Closed());
    RunCloseQuery();
}

// No answer is queued, because no question may come. The run ends up as after a No: window open,
// InStepLoop cleared.
TEST_F(ErrorHandlerTest, ErrorTrapping_RecoverableErrorsAreNotShown)
{
    StartAt(1);
    RunState().ErrorTrapping = 1;
    RunErrorHandler(Error(EPictureFileNotFound("kot.bmp")));
    EXPECT_TRUE(host.asked().empty());
    EXPECT_FALSE(Closed());
    EXPECT_EQ(StepLoopState().InStepLoop, 0);
    RunCloseQuery();
}

// Without a user, recoverable errors count as answered No: two are written and the run stays open.
// The syntax error becomes the third text and closes it.
TEST_F(ErrorHandlerTest, UnattendedRun_MessagesGoToTheErrorFileAndTheRunGoesOn)
{
    RecordingErrorFile file;
    flags->UnattendedMode = true;
    StartAt(1);
    RunErrorHandler(Error(EMediaFileNotFound("")));
    RunErrorHandler(Error(EAreaError(3)));
    EXPECT_TRUE(host.asked().empty());
    EXPECT_FALSE(Closed());
    ASSERT_EQ(file.texts.size(), 2u);
    EXPECT_EQ(file.codes[1], 1);
    RunErrorHandler(Error(ESyntaxError(TUiText{2131})));
    EXPECT_TRUE(Closed());
    ASSERT_EQ(file.texts.size(), 3u);
    // The written text is in the program's code page and has to be converted before it can equal a
    // UTF-8 literal.
    EXPECT_EQ(ToQString(ShortString(file.texts[2])).toStdString(), "Niewłaściwie umieszczony koniec bloku poleceń.");
    RunCloseQuery();
    EXPECT_EQ(Words(), before);
}

TEST_F(ErrorHandlerTest, RunAborted_EndsTheRunSilently)
{
    StartAt(2);
    RunErrorHandler(Error(ERunAborted()));
    EXPECT_TRUE(host.asked().empty());
    EXPECT_TRUE(Closed());
    RunCloseQuery();
    EXPECT_EQ(Words(), before);
}

// Covers exceptions from outside the program's own classes, even a thrown int that is no
// std::exception. Their own text, such as boom, is not shown: bad_alloc has a message to itself
// and the other two share a general one.
TEST_F(ErrorHandlerTest, ForeignException_EndsTheRunWithAMessageAndRestoresTheProgram)
{
    struct Case {
        std::exception_ptr error;
        std::string text;
    };
    const std::vector<Case> cases = {
        {Error(std::runtime_error("boom")), "Nieoczekiwany błąd systemu."},
        {Error(std::bad_alloc()), "Brak pamięci."},
        {std::make_exception_ptr(42), "Nieoczekiwany błąd systemu."},
    };
    for (const Case &c : cases) {
        host.answer(TMsgAnswer::Ok);
        StartAt(3);
        RunErrorHandler(c.error);
        ASSERT_EQ(host.messageTexts().size(), 1u) << c.text;
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(Caption(), "Błąd wykonania programu");
        EXPECT_EQ(Words(), before);
        EXPECT_TRUE(Closed());
        RunCloseQuery();
        host = test::ScriptedHost();
        runHost.calls.clear();
    }
}

// A message box that cannot be shown.
class BrokenHost : public TUnattendedHost {
public:
    TMsgAnswer Message(const TMessageRequest &) override { throw std::runtime_error("no display"); }
};

// The host throws instead of answering, so restoring the words, stopping the blink and closing the
// window cannot depend on Message returning.
TEST_F(ErrorHandlerTest, FailingMessage_StillRestoresAndCloses)
{
    StartAt(3);
    BrokenHost broken;
    // Declared after broken, so the installation ends before the host it refers to is destroyed.
    TScopedHost installed(broken);
    RunErrorHandler(Error(ESyntaxError(std::string_view("x"))));
    EXPECT_EQ(Words(), before);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(Called(window.calls, "StopBlink()"));
    RunCloseQuery();
}

} // namespace
} // namespace tamrie
