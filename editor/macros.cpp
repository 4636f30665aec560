/*
 * Plays a stored icon sequence into the program behind a command. Start looks the macro up and
 * Play loops over Step, which handles one code and advances index_; the loop ends when Stop clears
 * current_ or Pause clears playing_. Step raises lastPosition_ before it inserts and has to lower
 * it again when the insertion fails. A pause for typed text leaves the loop entirely, and Resume
 * enters it again.
 */
#include "editor/macros.h"

#include <algorithm>

#include "core/command_codes.h"
#include "core/interfaces/editor_services.h"
#include "core/text_table.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "editor/element_commands.h"
#include "editor/program_drop.h"
#include "editor/program_edit.h"

namespace tamrie {

void tMacros::Define(TIconCode code, uint8_t flag, const TIconCode *codes, int count, int32_t options)
{
    TMacroNode *node = Find(code, flag);
    if (!node) {
        // A list keeps its nodes in place when it grows, so current_ stays valid when a macro is
        // added.
        nodes_.emplace_back();
        node = &nodes_.back();
    }
    node->Code = code;
    node->Flag = flag;
    node->Options = options;
    node->Codes.fill(0);
    node->Count = static_cast<uint8_t>(std::clamp(count, 0, 255));
    std::copy(codes, codes + node->Count, node->Codes.begin());
}

TMacroNode *tMacros::Find(TIconCode code, uint8_t flag)
{
    for (TMacroNode &node : nodes_)
        if (node.Code == code && node.Flag == flag)
            return &node;
    return nullptr;
}

void tMacros::Clear()
{
    // current_ points into nodes_, so it is dropped before the nodes go.
    current_ = nullptr;
    playing_ = false;
    nodes_.clear();
}

void tMacros::Start(TIconCode code, uint8_t flag, int32_t position)
{
    // Nothing is inserted yet: for a command at 10, lastPosition_ is 10 and firstPosition_ is 11,
    // which Stop reads as an empty run.
    lastPosition_ = position;
    firstPosition_ = position + 1;
    current_ = Find(code, flag);
    index_ = 0;
    pausedCount_ = -1;
    Play();
}

void tMacros::Play()
{
    playing_ = true;
    while (current_ && playing_)
        Step();
}

void tMacros::Pause()
{
    playing_ = false;
    const TProgramBuffer &p = ProgramBuffer();
    pausedCount_ = p.count;
    pausedCode_ = p.at(lastPosition_);
}

void tMacros::ResumeOrStop()
{
    if (!current_)
        return;
    if (current_->Options & 1)
        Play();
    else
        Stop();
}

void tMacros::Resume()
{
    if (!current_ || playing_)
        return;
    const TProgramBuffer &p = ProgramBuffer();
    if (p.count != pausedCount_ || p.at(lastPosition_) != pausedCode_) {
        Stop();
        return;
    }
    Play();
}

void tMacros::Stop()
{
    // Worked out before current_ is cleared. Cells 11 to 13 inserted give SetSelection(11, 14).
    const bool inserted = current_ && lastPosition_ >= firstPosition_;
    index_ = 0;
    current_ = nullptr;
    playing_ = false;
    pausedCount_ = -1;
    if (inserted) {
        SetSelection(firstPosition_, lastPosition_ + 1);
        EditorServices().RepaintProgramView();
    }
}

namespace {

// Inserts the insertion buffer at position; false when the program had no room.
bool InsertPrepared(int32_t position)
{
    const bool in = InsertBufferIntoProgram(position) > 0;
    InsertBufferFree();
    return in;
}

bool InsertOne(TIconCode code, int32_t position) { return InsertCellIntoProgram(position, code); }

} // namespace

void tMacros::Step()
{
    if (!current_ || !playing_)
        return;
    // Catches an empty macro, and one resumed after a text that was its last code.
    if (index_ >= current_->Count) {
        Stop();
        return;
    }
    ++lastPosition_;
    const TIconCode code = current_->Codes[static_cast<size_t>(index_)];
    bool cancelled = false;
    bool pause = false;
    if (code == LiteralIcon || code == CommentIcon) {
        TIconCode word = code;
        // The hook is tested first so that no text code is allocated when nothing could edit it.
        if (!Hooks.BeginTextEdit || !AllocateTextCode(word) || !InsertOne(word, lastPosition_))
            --lastPosition_;
        else
            pause = true;
    } else if (code % 1000 == 0) {
        // With no earlier choice a code 0 asks with tag 1; once an item of bank 2 was chosen it
        // asks with tag 3, so the window opens on the bank used last.
        int32_t tag;
        if (code == 0)
            tag = (lastItemBank_ < 0 ? 0 : lastItemBank_) + 1;
        else if (code == KeyConstantBank * 1000)
            tag = KeyConstantBank + 1 + 65536;
        else
            tag = (lastValueBank_ < 0 ? code / 1000 : lastValueBank_) + 1 + 65536;
        const int32_t chosen = Hooks.ChooseItem ? Hooks.ChooseItem(tag) : -1;
        if (chosen == PreparedDragTag) {
            if (!InsertPrepared(lastPosition_))
                --lastPosition_;
        } else if (chosen >= 0) {
            if (!InsertOne(chosen, lastPosition_)) {
                --lastPosition_;
            } else {
                const int bank = chosen / 1000;
                if (chosen < CommandCodeBase)
                    lastItemBank_ = bank;
                else if (bank >= FirstValueBank && bank <= LastValueBank)
                    lastValueBank_ = bank;
                if ((chosen == Properties || IsUnnamedUserValueIcon(chosen)) && Hooks.EditDefinition)
                    Hooks.EditDefinition(lastPosition_);
            }
        } else {
            --lastPosition_;
            cancelled = true;
        }
    } else if (!InsertOne(code, lastPosition_)) {
        --lastPosition_;
    }
    EditorServices().RepaintProgramView();
    // Moved on before any pause, so Resume continues with the next code instead of inserting
    // another text word.
    ++index_;
    if (pause) {
        Pause();
        // The box may be refused (another edit is open): then there is nothing to wait for.
        if (Hooks.BeginTextEdit(lastPosition_))
            return;
        // Pause cleared this; unless it is set again, Play's loop would end here with the macro
        // unfinished.
        playing_ = true;
    }
    if (cancelled && !(current_->Options & 1)) {
        Stop();
        return;
    }
    if (index_ >= current_->Count)
        Stop();
}

tMacros &Macros() { return ProgramEditState().Macros; }

} // namespace tamrie
