// Every message of a run (errors, user stops) passes through here: shown in the program's own
// message box through the host, or, in the unattended mode, written to the error file and
// answered as if the user had chosen to go on.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/service_slot.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// The files of the unattended mode ("/E errorfile stampfile" on the command line).
struct TUnattendedState {
    // Empty: no error file (the messages are still not shown).
    std::string ErrorFileName;
    std::string StampFileName;
    // 1 after a message was written, 0 after a reset. The run command sets it to 0 before every
    // run, so the file of a run without messages is emptied afterwards and never keeps the
    // message of an earlier run.
    int32_t ErrorFileCode = 0;
};
inline TUnattendedState &UnattendedState() { return Current<TUnattendedState>(); }

// The error or stamp file could not be written.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the error file for a message (code page 1250): each line break (CR LF, CR or
// LF) as one LF, no line end after the last line, at most 255 bytes.
std::string ErrorFileBytes(std::string_view text);
// Rewrites the error file whole with the message, when there is one; ErrorFileCode := code.
// Raises EInOutError when the file cannot be written.
void WriteErrorFile(std::string_view text, int32_t code);
// After a run: when nothing was written since the reset, the error file is emptied.
void ResetErrorFile();
// "yyyy-mm-dd hh:mm:ss.zzz", 23 characters.
std::string RunStampText(const QDateTime &time);
// Rewrites the stamp file with the local time now, when there is one.
void WriteRunStamp();

// Where the unattended mode writes the run's messages: by default the error file of
// UnattendedState; a test may install its own writer.
class TErrorFileWriter {
public:
    virtual ~TErrorFileWriter() = default;
    // The last message of the run (code 1) or the reset to an empty file (code 0).
    virtual void WriteErrorFile(std::string_view text, int32_t code) { tamrie::WriteErrorFile(text, code); }
};

using ErrorFileWriterSlot = TServiceSlot<TErrorFileWriter>;

// Shows text (code page 1250) under caption; Yes and No buttons when yesNo, else OK. True when
// the answer was Yes (or OK). In the unattended mode the text goes to the error file with code
// and the answer is false.
bool ShowRunMessage(std::string_view text, int32_t code, const ShortString &caption, bool yesNo);
bool RunMessage(const ShortString &text, const ShortString &caption, bool yesNo);
// prefix + name + suffix, up to 765 characters.
bool RunMessageWithName(const ShortString &prefix, const ShortString &name, const ShortString &suffix,
                        bool yesNo, const ShortString &caption);

} // namespace tamrie
