#include "editor/macros.h"

#include <algorithm>

#include "core/command_codes.h"
#include "core/interfaces/editor_services.h"
#include "core/text_table.h"
#include "editor/program_edit.h"

namespace tamrie {

void tMacros::Define(TIconCode code, uint8_t flag, const TIconCode *codes, int count, int32_t options)
{
    TMacroNode *node = Find(code, flag);
    if (!node) {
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
    current_ = nullptr;
    playing_ = false;
    nodes_.clear();
}

void tMacros::Start(TIconCode code, uint8_t flag, int32_t position)
{
    lastPosition_ = position;
    firstPosition_ = position + 1;
    current_ = Find(code, flag);
    index_ = 0;
    Play();
}

void tMacros::Play()
{
    playing_ = true;
    while (current_ && playing_)
        Step();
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

void tMacros::Stop()
{
    const bool inserted = current_ && lastPosition_ >= firstPosition_;
    index_ = 0;
    current_ = nullptr;
    playing_ = false;
    if (inserted) {
        SetSelection(firstPosition_, lastPosition_ + 1);
        EditorServices().RepaintProgramView();
    }
}

void tMacros::Step()
{
    if (!current_ || !playing_)
        return;
    if (index_ >= current_->Count) {
        Stop();
        return;
    }
    const TIconCode code = current_->Codes[static_cast<size_t>(index_)];
    // Choices and texts need the item window and the in-place edit.
    if (code % 1000 == 0 || code == LiteralIcon || code == CommentIcon) {
        Stop();
        return;
    }
    ++lastPosition_;
    InsertBufferFree();
    InsertBufferAppend(code);
    if (InsertBufferIntoProgram(lastPosition_) == 0)
        --lastPosition_;
    InsertBufferFree();
    ++index_;
    EditorServices().RepaintProgramView();
    if (index_ >= current_->Count)
        Stop();
}

tMacros &Macros() { return ProgramEditState().Macros; }

} // namespace tamrie
