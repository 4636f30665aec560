// The editor's questions to the renderer: the hint line of the statement under the mouse,
// where a statement ends and which of its icons is faulty, and the stretch a statement or a
// block covers. Each keeps the shared token state as it found it: a hint drawn while a
// program runs (in a nested message loop) must not move the interpreter's token.
#include <algorithm>

#include "core/document.h"
#include "platform/locale_settings.h"
#include "core/settings.h"
#include "core/ui_text.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/statement_text.h"

namespace tamrie {

using namespace describe;

// The compass names are UI texts 617 to 620.
TAMRIE_USES_TEXTS(2617, 2620)

namespace {

// Holds the three token fields from its construction to the end of its scope. FirstBadPos,
// ScanValue and the shared statement texts are not held, so what a render writes there outlives
// the guard.
class TTokenGuard {
public:
    // Copies the state at once, so it has to be declared before the first write to ScanPos.
    TTokenGuard() : pos_(S().ScanPos), code_(S().TokenCode), cls_(S().TokenClass) {}
    ~TTokenGuard()
    {
        S().ScanPos = pos_;
        S().TokenCode = code_;
        S().TokenClass = cls_;
    }
    TTokenGuard(const TTokenGuard &) = delete;
    TTokenGuard &operator=(const TTokenGuard &) = delete;

private:
    int32_t pos_;
    TIconCode code_;
    TTokenClass cls_;
};

// Moves ScanPos to the first icon of the line that holds it; gives the token the search
// stopped on.
TIconCode FindLineStart(int32_t pos)
{
    // A line end at pos is its own start, because the walk then never moves. Otherwise the walk
    // stops on the separator before the line and steps one forward: with a line end at 10 and pos
    // 13 it visits 12, 11 and 10, returns the code at 10 and leaves ScanPos at 11.
    TTokenState &s = S();
    s.ScanPos = pos;
    ScanIcon();
    while (s.TokenClass != TokenEnd && s.TokenClass != TokenLineEnd) {
        s.ScanPos -= 1;
        ScanIcon();
    }
    const TIconCode stoppedOn = s.TokenCode;
    if (s.ScanPos != pos) {
        s.ScanPos += 1;
        ScanIcon();
    }
    return stoppedOn;
}

// Cannot collide with a remembered end, which is at least its own position and so never negative.
constexpr int32_t NotChecked = -2;

template <class T> void AppendBytes(std::string &to, const T &value)
{
    to.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void AppendText(std::string &to, std::string_view text)
{
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" give different bytes.
    AppendBytes(to, text.size());
    to.append(text);
}

// Everything a statement check reads besides the fixed texts, in one string.
std::string CheckInputs()
{
    const TDocument &doc = Document();
    const TProgramBuffer &p = doc.Program;
    const TSettings &settings = Settings();
    std::string inputs;
    AppendBytes(inputs, p.count);
    AppendBytes(inputs, p.version);
    inputs.append(reinterpret_cast<const char *>(p.words.data()),
                  static_cast<size_t>(std::max<int32_t>(p.count, 0)) * sizeof(TIconCode));
    for (const TIconNameEntry &entry : doc.IconNames.entries) {
        AppendText(inputs, entry.text.view());
        AppendBytes(inputs, entry.tag);
    }
    for (const TAreaRecord &area : doc.Areas)
        for (const int32_t v : {int32_t{area.defined}, area.x1, area.y1, area.x2, area.y2})
            AppendBytes(inputs, v);
    AppendText(inputs, doc.ProgramName.view());
    inputs += LocaleSettings().DecimalSeparator;
    inputs += static_cast<char>(settings.WholeCommands);
    inputs += static_cast<char>(settings.ShowErrors);
    return inputs;
}

} // namespace

void LoadCompassNames()
{
    TStatementTextState &r = StatementTextState();
    for (int i = 1; i <= 4; ++i)
        r.CompassNames[static_cast<size_t>(i - 1)] = GetUiText(616 + i);
}

ShortString CompassName(int direction)
{
    // Directions run from 1 to 4 and map to slots 0 to 3. An empty slot is filled on first use, so
    // LoadCompassNames need not have run before.
    if (direction < 1 || direction > 4)
        return ShortString("???");
    TStatementTextState &r = StatementTextState();
    ShortString &name = r.CompassNames[static_cast<size_t>(direction - 1)];
    if (name.empty())
        name = GetUiText(616 + direction);
    return name;
}

void GetStatementTextAt(int32_t pos, ShortString &text)
{
    // Statements have no marked starts, so the line is rendered from its beginning, one statement
    // after another, until one ends past pos. With statements at 11 and 14 and pos 15, both are
    // rendered and the second one's text is kept.
    TTokenGuard guard;
    TTokenState &s = S();
    TStatementTextState &r = StatementTextState();
    LoadCompassNames();
    text = "???";
    r.AfterRowSplit = FindLineStart(pos) == LineSplit;
    bool rendered = false;
    ShortString last;
    while (s.ScanPos <= pos) {
        const int32_t start = s.ScanPos;
        // The flag outlives a row split only while the statements after it begin with EmptyField.
        // RenderCommandTable reads it to choose the wording for such a cell.
        if (r.AfterRowSplit) {
            ScanIcon();
            r.AfterRowSplit = s.TokenCode == EmptyField;
        }
        RenderStatementText(start, last);
        rendered = start >= 0 && start <= ProgramBuffer().count;
        // A render that consumed nothing would repeat for ever.
        if (s.ScanPos <= start)
            break;
    }
    // The flag is shared state, and left set it would change the wording of later renders.
    r.AfterRowSplit = false;
    if (rendered)
        text = last;
}

int32_t CheckStatementAt(int32_t pos, int32_t &badPos)
{
    TTokenState &s = S();
    const TSettings &settings = Settings();
    TStatementCheckMemo &memo = StatementCheckMemo();
    // The memo is used only while a TStatementCheckPass is alive, since only the outermost pass
    // compares the inputs.
    const bool remembered = memo.Passes > 0 && pos >= 0 && static_cast<size_t>(pos) < memo.Last.size();
    int32_t last;
    if (remembered && memo.Last[static_cast<size_t>(pos)] != NotChecked) {
        last = memo.Last[static_cast<size_t>(pos)];
        s.FirstBadPos = memo.FirstBad[static_cast<size_t>(pos)];
    } else {
        TTokenGuard guard;
        s.ScanPos = pos;
        s.FirstBadPos = -1;
        if (settings.WholeCommands || settings.ShowErrors) {
            ShortString unused;
            RenderStatementText(pos, unused);
        } else {
            // With both settings off, a statement counts as its single icon and nothing is
            // rendered.
            s.ScanPos = pos + 1;
        }
        // ScanPos stands one past the statement: a render from 20 that leaves it at 24 ends at 23.
        // The result is never before pos.
        last = std::max(pos, s.ScanPos - 1);
        ++memo.Checks;
        if (remembered) {
            memo.Last[static_cast<size_t>(pos)] = last;
            memo.FirstBad[static_cast<size_t>(pos)] = s.FirstBadPos;
        }
    }
    // A fault noted past the end is drawn back to the last icon, so 24 becomes 23 in a statement
    // ending at 23; -1, for no fault, passes through unchanged.
    badPos = settings.ShowErrors ? std::min(last, s.FirstBadPos) : -1;
    return last;
}

TStatementCheckPass::TStatementCheckPass()
{
    TStatementCheckMemo &memo = StatementCheckMemo();
    // Nested passes only raise the count. A change made while a pass is open is therefore not
    // noticed until the next outermost one.
    if (memo.Passes++ > 0)
        return;
    std::string inputs = CheckInputs();
    if (inputs == memo.Inputs)
        return;
    memo.Inputs = std::move(inputs);
    const auto count = static_cast<size_t>(std::max<int32_t>(ProgramBuffer().count, 0));
    memo.Last.assign(count, NotChecked);
    memo.FirstBad.assign(count, -1);
}

TStatementCheckPass::~TStatementCheckPass() { --StatementCheckMemo().Passes; }

void GetStatementExtent(int32_t &start, int32_t &end, int32_t pos)
{
    TTokenGuard guard;
    TTokenState &s = S();
    s.ScanPos = pos;
    ScanIcon();
    // Either end of a block may be asked about, so the partner can lie before or after pos, and
    // the two are put in order.
    if (s.TokenCode == BlockOpen || s.TokenCode == BlockClose) {
        start = pos;
        end = FindBlockPartner(pos);
        if (start > end)
            std::swap(start, end);
    } else {
        FindLineStart(pos);
        start = end = s.ScanPos;
        // Walks the line as GetStatementTextAt does; the last statement begun at or before pos
        // gives the extent.
        while (s.ScanPos <= pos) {
            const int32_t first = s.ScanPos;
            ShortString unused;
            RenderStatementText(first, unused);
            start = first;
            end = s.ScanPos - 1;
            if (s.ScanPos <= first)
                break;
        }
    }
    if (end < start)
        end = start;
    // Keeps the end on an existing icon; an empty program gives 0.
    end = std::clamp(end, 0, std::max(0, ProgramBuffer().count - 1));
}

} // namespace tamrie
