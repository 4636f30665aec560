// Every message of a run (errors, user stops) passes through here: shown in the program's own
// message box through the host, or, in the unattended mode, written to the error file and
// answered as if the user had chosen to go on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/neighbours/service_slot.h"
#include "platform/short_string.h"

namespace tamrie {

// Where the unattended mode writes the run's messages. The error file itself comes with the
// unattended start-up, which installs its writer here; until then nothing is written.
class TErrorFileWriter {
public:
    virtual ~TErrorFileWriter() = default;
    // The last message of the run (code 1) or the reset to an empty file (code 0).
    virtual void WriteErrorFile(std::string_view text, int32_t code)
    {
        (void)text;
        (void)code;
    }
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
