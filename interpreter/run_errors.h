// The errors a running program raises. Every statement and library routine throws one of
// these; only the step loop catches them, in its error handler. Recoverable errors (media,
// pictures, items, files, areas) ask whether to stop, fatal ones (syntax and run-time errors)
// end the run. ERunAborted is the silent one: it ends waits and long operations once the user
// has stopped the run, and is never shown.
//
// Messages are code page 1250 bytes, as the string table gives them. The classes carry nothing
// but their message and help context.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "language/evaluation_errors.h"
#include "platform/short_string.h"

namespace tamrie {

class ERunAborted : public std::runtime_error {
public:
    ERunAborted() : std::runtime_error("run aborted") {}
};

// Inside a statement that takes long: lets the window handle its messages (Esc, the stop
// button, closing) and ends the statement with ERunAborted when they stopped the run.
void PumpOrAbort();

// A UI text number for the constructors that take their message from the string table.
struct TUiText {
    int number;
};

class EProgramError : public std::runtime_error {
public:
    explicit EProgramError(std::string_view message, int32_t helpContext = 0)
        : std::runtime_error(std::string(message)), helpContext_(helpContext)
    {
    }
    // The message is UI text n (raises EMissingText when the table lacks it).
    explicit EProgramError(TUiText text);

    ShortString message() const { return ShortString(std::string_view(what())); }
    int32_t helpContext() const { return helpContext_; }

private:
    int32_t helpContext_ = 0;
};

class EFatalProgramError : public EProgramError {
public:
    using EProgramError::EProgramError;
};
// A statement cannot be read. Raised with UI text 2122 it stands for ProgramErrorCode.
class ESyntaxError : public EFatalProgramError {
public:
    using EFatalProgramError::EFatalProgramError;
};
// Block and helper structure errors.
class ERuntimeError : public EFatalProgramError {
public:
    using EFatalProgramError::EFatalProgramError;
};
class EStoppedByUser : public EFatalProgramError {
public:
    using EFatalProgramError::EFatalProgramError;
};
class ERecoverableError : public EProgramError {
public:
    using EProgramError::EProgramError;
};
class EMediaError : public ERecoverableError {
public:
    using ERecoverableError::ERecoverableError;
};
// Message: the media file's name, empty when none was given.
class EMediaFileNotFound : public EMediaError {
public:
    using EMediaError::EMediaError;
};
class EPictureError : public ERecoverableError {
public:
    using ERecoverableError::ERecoverableError;
};
// Message: the picture file's name, empty when none was given.
class EPictureFileNotFound : public EPictureError {
public:
    using EPictureError::EPictureError;
};
// Message: the variable file's name.
class EStackFileError : public ERecoverableError {
public:
    using ERecoverableError::ERecoverableError;
};
// Message: the scene file's name.
class ESceneFileError : public ERecoverableError {
public:
    using ERecoverableError::ERecoverableError;
};
// Message: the name of the file that could not be created.
class EFileCreateError : public ERecoverableError {
public:
    using ERecoverableError::ERecoverableError;
};

// The help context is the item code whose bank or item is missing; the message is composed
// from it when the error is shown.
class EItemError : public ERecoverableError {
public:
    explicit EItemError(int32_t itemCode) : ERecoverableError(std::string(), itemCode) {}
    int32_t itemCode() const { return helpContext(); }
};

// Message: the number of the area that was never defined.
class EAreaError : public ERecoverableError {
public:
    explicit EAreaError(int32_t area) : ERecoverableError(std::to_string(area)) {}
};

// UI texts of the syntax error that stands for ProgramErrorCode, and of the captions.
inline constexpr int CodedErrorText = 2122;
inline constexpr int FirstErrorMessageText = 2120;

enum TRunErrorCaption : int {
    SyntaxCaption = 2100,
    RuntimeCaption = 2101,
    MediaCaption = 2102,
    PicturesCaption = 2103,
    ItemsCaption = 2104,
    ItemBankCaption = 2105,
    DrawersCaption = 2107,
    SceneCaption = 2108,
    AreasCaption = 2109,
    StoppedCaption = 2110,
    FileCaption = 2111,
};
// Captions are cut to this many characters when the run window loads them.
inline constexpr int MaxCaptionLength = 31;

// A caption's text (UI text of the caption, cut to MaxCaptionLength).
ShortString RunErrorCaption(TRunErrorCaption caption);

// Codes 0, 2, 3, 4, 5 and 8 are syntax errors, the others run-time errors.
bool IsErrorCodeSyntax(int32_t code);
// The UI text that shows code (2120 + its offset; 2120 for an unknown code).
int ErrorMessageTextFor(int32_t code);
// caption := the syntax or run-time caption by IsErrorCodeSyntax; text := the code's message
// cut to maxLength.
void ErrorMessageFor(ShortString &caption, ShortString &text, int maxLength, int32_t code);

// Sets ProgramErrorCode and raises the syntax error that stands for it.
[[noreturn]] void RaiseCodedError(int32_t code);

} // namespace tamrie
