/*
 * Pins what the user gets to see of a run error: the text, caption and syntax flag behind an error
 * code, the texts and captions looked up by number, and the exception classes that carry them. The
 * tables hold the expected Polish wording as UTF-8 literals, so it is compared through one shared
 * conversion. The class family is checked at compile time, and the last test joins both sides by
 * raising an exception whose code stays behind in the current evaluation errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "core/ui_text.h"
#include "interpreter/run_errors.h"
#include "platform/codepage.h"

namespace tamrie {
namespace {

// Goes through ToQString so that Polish letters compare equal to the UTF-8 literals in the tables.
// Where a test compares str() directly, the expected text is plain ASCII.
std::string Utf8(const ShortString &text) { return ToQString(text).toStdString(); }

// Text and syntax flag are independent answers: codes 0 and 23 share text 2120, yet only 0 counts
// as a syntax error.
TEST(RunErrors, ErrorMessageFor_EveryCodeHasItsTextAndCaption)
{
    struct Case {
        int32_t code;
        int uiText;
        const char *text;
        bool syntax;
    };
    // Codes 0 to 23 are listed without a gap. The rows for -1 and 255 lie outside that range and
    // expect the fallback: text 2120 under the runtime caption.
    const std::vector<Case> cases = {
        {0, 2120, "Nieoczekiwane polecenie.", true},
        {1, 2137, "Dzielenie przez zero.", false},
        {2, 2151, "Zmienna lokalna (koszyk) nie należy do tego pomocnika.", true},
        {3, 2122, "Błędne wyrażenie.", true},
        {4, 2144, "Brak prawego nawiasu.", true},
        {5, 2145, "Brak parametru.", true},
        {6, 2146, "Niewykonalna operacja matematyczna.", false},
        {7, 2147, "Błędny numer przedmiotu animowanego.", false},
        {8, 2148, "Warunek błędny.", true},
        {9, 2149, "Błędny rozmiar tablicy.", false},
        {10, 2150, "Błędny numer pliku z tablicy.", false},
        {11, 2152, "Za dużo zagnieżdżonych wyborów \"switch - case\".", false},
        {12, 2153, "Błąd pliku.", false},
        {13, 2154, "Błędny folder.", false},
        {14, 2155, "Błędny element tablicy.", false},
        {15, 2156, "Pomocnik ten został już zadefinowany.", false},
        {16, 2132, "Dozwolona liczba pomocników Tamriego została przekroczona.", false},
        {17, 2140, "Brak pamięci.", false},
        {18, 2157, "Nie można przydzielać plików obrazowych.", false},
        {19, 2158, "Brak właściwości pliku lub folderu.", false},
        {20, 2159, "Błędny parametr.", false},
        {21, 2141, "Element jest poza zasięgiem tablicy lub tablica nie jest zdefiniowana.", false},
        {22, 2160, "Nie można utworzyć folderu.", false},
        {23, 2120, "Nieoczekiwane polecenie.", false},
        {-1, 2120, "Nieoczekiwane polecenie.", false},
        {255, 2120, "Nieoczekiwane polecenie.", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsErrorCodeSyntax(c.code), c.syntax) << c.code;
        EXPECT_EQ(ErrorMessageTextFor(c.code), c.uiText) << c.code;
        ShortString caption, text;
        // The limit of 255 is longer than any text in the table, so nothing is cut here. The
        // caption has to agree with the syntax flag: code 4 comes under "Błąd syntaktyczny", code
        // 1 under "Błąd wykonania programu".
        ErrorMessageFor(caption, text, 255, c.code);
        EXPECT_EQ(Utf8(text), c.text) << c.code;
        EXPECT_EQ(Utf8(caption), c.syntax ? "Błąd syntaktyczny" : "Błąd wykonania programu") << c.code;
    }
}

TEST(RunErrors, ErrorMessageFor_CutsTheTextToTheGivenLength)
{
    ShortString caption, text;
    // Code 1 reads "Dzielenie przez zero.", of which a limit of 5 leaves the first five
    // characters.
    ErrorMessageFor(caption, text, 5, 1);
    EXPECT_EQ(text.str(), "Dziel");
    // The text still holds "Dziel" from the call before, so a limit of 0 must overwrite it with an
    // empty one.
    ErrorMessageFor(caption, text, 0, 1);
    EXPECT_TRUE(text.empty());
}

TEST(RunErrors, Captions_HaveTheirTextsWithinTheirLength)
{
    struct Case {
        TRunErrorCaption caption;
        const char *text;
    };
    // The captions for items and the item bank end in a space that belongs to the expected text;
    // trimming them would fail the comparison.
    const std::vector<Case> cases = {
        {SyntaxCaption, "Błąd syntaktyczny"},     {RuntimeCaption, "Błąd wykonania programu"},
        {MediaCaption, "Multimedia i obrazy"},    {PicturesCaption, "Obrazy"},
        {ItemsCaption, "Przedmioty "},            {ItemBankCaption, "Bank przedmiotów "},
        {DrawersCaption, "Szuflady"},             {SceneCaption, "Scena"},
        {AreasCaption, "Obszary"},                {StoppedCaption, "Zatrzymane przez użytkownika"},
        {FileCaption, "Plik"},
    };
    for (const Case &c : cases) {
        const ShortString text = RunErrorCaption(c.caption);
        EXPECT_EQ(Utf8(text), c.text);
        // Measures the ShortString itself, not its UTF-8 form, in which a letter such as ł takes
        // two bytes.
        EXPECT_LE(text.length(), MaxCaptionLength);
    }
}

TEST(RunErrors, RecoverableMessages_KeepTheirQuotesAndStopQuestion)
{
    struct Case {
        int uiText;
        const char *text;
    };
    // Several texts are halves that enclose a name or number: 2220 ends with the opening quote and
    // 2221 begins with the closing one. Spaces and line breaks at the joints therefore matter as
    // much as the words.
    const std::vector<Case> cases = {
        {2220, "Pliku multimedialnego \""},
        {2221, "\" nie znaleziono.\nZatrzymać program?"},
        {2222, "Pliku multimedialny nie został wyspecyfikowany.\nZatrzymać program?"},
        {2223, "Nie można dostąpić do karty dżwięku.\nZatrzymać program?"},
        {2224, "Dźwiękowego utworu na CD nie naleziono.\nZatrzymać program?"},
        {2230, "Obrazu \""},
        {2231, "\" nie znaleziono.\nZatrzymać program?"},
        {2232, "Obraz nie został określony.\nZatrzymać program?"},
        {2250, "Nie można otworzyć stosu \""},
        {2251, "\".\nZatrzymać program?"},
        {2252, "Nie można otworzyć pliku ze sceną \""},
        {2253, "\".\nZatrzymać program?"},
        {2254, "Obszar nr"},
        {2255, " nie został określony.\nZatrzymać program?"},
        {2256, " Program zatrzymany. Naciśnięto Esc"},
        {2257, " Nie można utworzyć pliku \""},
        {2258, "\".\nZatrzymać program?"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Utf8(GetUiText(c.uiText)), c.text) << c.uiText;
}

// These are compile-time checks, so a changed base class breaks the build rather than a test run.
// A handler that catches a base by reference also takes its derived classes, hence more specific
// catch clauses must come first.
TEST(RunErrors, Classes_FormTheFamilyTheHandlerSortsBy)
{
    static_assert(std::is_base_of_v<EFatalProgramError, ESyntaxError>);
    static_assert(std::is_base_of_v<EFatalProgramError, ERuntimeError>);
    static_assert(std::is_base_of_v<EFatalProgramError, EStoppedByUser>);
    static_assert(std::is_base_of_v<EProgramError, EFatalProgramError>);
    static_assert(std::is_base_of_v<EProgramError, ERecoverableError>);
    static_assert(std::is_base_of_v<ERecoverableError, EMediaError>);
    static_assert(std::is_base_of_v<EMediaError, EMediaFileNotFound>);
    static_assert(std::is_base_of_v<ERecoverableError, EPictureError>);
    static_assert(std::is_base_of_v<EPictureError, EPictureFileNotFound>);
    static_assert(std::is_base_of_v<ERecoverableError, EItemError>);
    static_assert(std::is_base_of_v<ERecoverableError, EStackFileError>);
    static_assert(std::is_base_of_v<ERecoverableError, ESceneFileError>);
    static_assert(std::is_base_of_v<ERecoverableError, EFileCreateError>);
    static_assert(std::is_base_of_v<ERecoverableError, EAreaError>);
    // An aborted run stays outside the family, so a catch of EProgramError lets it pass.
    static_assert(!std::is_base_of_v<EProgramError, ERunAborted>);
    // A handler for recoverable errors must not swallow a fatal one.
    static_assert(!std::is_base_of_v<ERecoverableError, EFatalProgramError>);
}

// A TUiText argument is looked up and becomes the message, a string is kept as given, and an area
// number is turned into its digits.
TEST(RunErrors, Construction_CarriesMessageOrHelpContext)
{
    EXPECT_EQ(Utf8(ESyntaxError(TUiText{2122}).message()), "Błędne wyrażenie.");
    EXPECT_EQ(Utf8(EMediaError(TUiText{2223}).message()),
              "Nie można dostąpić do karty dżwięku.\nZatrzymać program?");
    EXPECT_EQ(EMediaFileNotFound("muzyka.wav").message().str(), "muzyka.wav");
    EXPECT_TRUE(EPictureFileNotFound("").message().empty());
    EXPECT_EQ(EAreaError(17).message().str(), "17");
    // An item error hands its code on as the help context, while the stack file error below leaves
    // that at 0.
    const EItemError item(12345);
    EXPECT_EQ(item.itemCode(), 12345);
    EXPECT_EQ(item.helpContext(), 12345);
    EXPECT_EQ(EStackFileError("a.v00").helpContext(), 0);
    // An unknown text number already fails while the exception is being built, so EMissingText
    // comes out in place of the syntax error.
    EXPECT_THROW(ESyntaxError(TUiText{7777}), EMissingText);
}

TEST(RunErrors, RaiseCodedError_SetsTheCodeAndRaisesTheCodedSyntaxError)
{
    TCurrent<TEvaluationErrors>::Scoped errors;
    try {
        // Code 7 is no syntax error in the table above, yet it travels in an ESyntaxError with the
        // general coded text. The real cause is thus found in ProgramErrorCode, not in the class
        // or message.
        RaiseCodedError(7);
        FAIL();
    } catch (const ESyntaxError &e) {
        EXPECT_EQ(e.message(), GetUiText(CodedErrorText));
    }
    EXPECT_EQ(errors->ProgramErrorCode, 7);
}

} // namespace
} // namespace tamrie
