#include "core/legacy_conversion.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/icon_codes.h"
#include "core/text_table.h"

namespace tamrie {

namespace {

// A converted program begins with CmdTransparent, and LiteralIcon ends a number argument in it.
// Version 1's multiplication sign and its two waits map to TimesOp, CmdWaitTime and KbdInputChar
// (the table below); the walk then rewrites them: the sign goes, the first wait takes its time,
// the second becomes CmdWaitKeyTime.
constexpr int64_t NumberCap = 100000000;

// Version-1 command items (bank 101) and their present items in bank 200 (CommandCodeBase +
// item): the numbers of the old files and of the bank, kept as numbers to be read against both.
struct TCommandPair {
    int oldItem;
    int newItem;
};
constexpr TCommandPair Version1Commands[] = {
    {82, 201},                                               // empty field
    {37, 1}, {38, 2}, {39, 3}, {40, 4}, {41, 5},             // step, turns, hide, unhide
    {42, 31}, {43, 32},                                      // the two old waits
    {88, 11}, {89, 12},
    {44, 29}, {45, 30},                                      // scene, beep
    {72, 6}, {73, 7}, {74, 8}, {75, 9},                      // turn to a direction
    {71, 14},                                                // line comment
    {15, 10},                                                // speed
    {21, 16}, {22, 17}, {23, 18}, {24, 19}, {25, 20},        // digits 0..9
    {26, 21}, {27, 22}, {28, 23}, {29, 24}, {30, 25},
    {68, 26},                                                // the old multiplication sign
    {69, 27}, {70, 28},                                      // block marks
    {83, 15},                                                // end of line
};

bool IsDigitWord(TIconCode w) { return w >= DigitZero && w <= DigitNine; }
bool EndsArgument(TIconCode w) { return w == LiteralIcon || IsLineBreakCode(w); }

// The word list being rewritten, with the program's word limit checked before every insert.
class TWalk {
public:
    explicit TWalk(TProgramBuffer &p) : p_(p) {}

    int count() const { return p_.count; }
    TIconCode at(int i) const { return p_.at(i); }
    void set(int i, TIconCode w) { p_[i] = w; }

    bool insert(int pos, std::initializer_list<TIconCode> words) { return insert(pos, std::vector<TIconCode>(words)); }
    bool insert(int pos, const std::vector<TIconCode> &words)
    {
        int n = static_cast<int>(words.size());
        if (p_.count + n > MaxProgramWords)
            return false;
        std::copy_backward(p_.words.begin() + pos, p_.words.begin() + p_.count, p_.words.begin() + p_.count + n);
        std::copy(words.begin(), words.end(), p_.words.begin() + pos);
        p_.count = static_cast<int16_t>(p_.count + n);
        return true;
    }
    void remove(int pos, int n)
    {
        std::copy(p_.words.begin() + pos + n, p_.words.begin() + p_.count, p_.words.begin() + pos);
        p_.count = static_cast<int16_t>(p_.count - n);
    }

private:
    TProgramBuffer &p_;
};

void MapVersion1Commands(TProgramBuffer &program)
{
    for (int i = 0; i < program.count; ++i) {
        TIconCode w = program[i];
        if (w < 101000 || w > 101999)
            continue;
        for (const auto &pair : Version1Commands) {
            if (pair.oldItem == w - 101000) {
                program[i] = CommandCodeBase + pair.newItem;
                break;
            }
        }
    }
}

// Reads digits from i on into a number (capped); i ends on the first word that is not a digit.
int64_t ReadDigitGroup(const TWalk &walk, int &i)
{
    int64_t value = 0;
    while (IsDigitWord(walk.at(i))) {
        value = std::min<int64_t>(value * 10 + (walk.at(i) - DigitZero), NumberCap);
        ++i;
    }
    return value;
}

std::vector<TIconCode> DigitWords(int64_t n)
{
    std::vector<TIconCode> digits;
    do {
        digits.insert(digits.begin(), static_cast<TIconCode>(DigitZero + n % 10));
        n /= 10;
    } while (n > 0);
    return digits;
}

// A number run left standing before the current word by the step before it.
struct TNumberRun {
    bool present = false;
    int start = 0;
    int64_t value = 0;
};

// The old wait at i, with or without a number run before it. Leaves i on the last word of
// the rewritten wait.
bool ConvertOldWait(TWalk &walk, int &i, const TNumberRun &run)
{
    TIconCode next = walk.at(i + 1);
    bool needSeparator = i + 1 < walk.count() && !EndsArgument(next);

    if (run.present && run.value == 0) {
        // A wait of no time: the run's first digit becomes the time 0.
        int s = run.start;
        if (needSeparator) {
            if (!walk.insert(s + 2, {LiteralIcon}))
                return false;
            if (s + 2 <= i)
                ++i;
        }
        walk.set(s, CmdWaitKeyTime);
        walk.set(s + 1, DigitZero);
        return true;
    }

    if (!run.present) {
        // A time of 100 in place of the old wait.
        std::vector<TIconCode> words{CmdWaitKeyTime, DigitOne, DigitZero, DigitZero};
        if (needSeparator)
            words.push_back(LiteralIcon);
        if (!walk.insert(i, std::vector<TIconCode>(words.begin(), words.end() - 1)))
            return false;
        i += static_cast<int>(words.size()) - 1;
        walk.set(i, words.back());
        return true;
    }

    // The run's number times 100: the command before the run, two zeros after it.
    int s = run.start;
    int added = needSeparator ? 3 : 2;
    if (walk.count() + added > MaxProgramWords)
        return false;
    walk.insert(i, needSeparator ? std::initializer_list<TIconCode>{DigitZero, DigitZero, LiteralIcon}
                                 : std::initializer_list<TIconCode>{DigitZero, DigitZero});
    // Now s..i-1 is the run, then the zeros (and separator), then the old wait at i + added.
    walk.remove(i + added, 1);
    walk.insert(s, {CmdWaitKeyTime});
    i += added;
    return true;
}

// The scene command at i followed by digits: old picture numbers move to the bank-picture
// range, old scene numbers lose their offset. Leaves i on the separator after the digits.
bool ConvertSceneNumber(TWalk &walk, int &i)
{
    int first = i + 1;
    int end = first;
    int64_t n = ReadDigitGroup(walk, end);
    std::vector<TIconCode> replacement;
    if (n < 200)
        replacement = DigitWords(n + 1000);
    else if (n < 300)
        replacement = DigitWords(n - 200);
    replacement.push_back(LiteralIcon);
    int oldDigits = end - first;
    int growth = static_cast<int>(replacement.size()) - oldDigits;
    if (walk.count() + growth > MaxProgramWords)
        return false;
    walk.remove(first, oldDigits);
    walk.insert(first, replacement);
    i = first + static_cast<int>(replacement.size()) - 1;
    return true;
}

} // namespace

bool ConvertVersion1Program(TProgramBuffer &program)
{
    if (program.count < 0)
        program.count = 0;
    if (program.count > MaxProgramWords)
        program.count = MaxProgramWords;
    MapVersion1Commands(program);

    TWalk walk(program);
    TNumberRun run;
    int i = 0;
    while (i < walk.count()) {
        TIconCode w = walk.at(i);
        TNumberRun before = run;
        run = {};

        if (w == TimesOp) {
            walk.remove(i, 1);
        } else if (IsDigitWord(w)) {
            int s = i;
            int64_t value = ReadDigitGroup(walk, i);
            while (walk.at(i) == TimesOp && IsDigitWord(walk.at(i + 1))) {
                ++i;
                int64_t group = ReadDigitGroup(walk, i);
                // Only whether the product is 0 matters later; keep it from overflowing.
                value = (group != 0 && value > NumberCap * NumberCap / group) ? NumberCap * NumberCap
                                                                              : value * group;
            }
            if (walk.at(i) != TimesOp) {
                walk.remove(s, i - s);
                i = s;
            } else {
                walk.remove(i, 1);
                run = {true, s, value};
            }
        } else if (w == CmdSpeed) {
            if (IsDigitWord(walk.at(i + 1))) {
                ++i;
                if (i + 1 < walk.count() && !EndsArgument(walk.at(i + 1))) {
                    if (!walk.insert(i + 1, {LiteralIcon}))
                        return false;
                }
            }
            ++i;
        } else if (w == CmdWaitTime) {
            if (!ConvertOldWait(walk, i, before))
                return false;
            ++i;
        } else if (w == KbdInputChar) {
            walk.set(i, CmdWaitKeyTime);
        } else if (w == Screen && IsDigitWord(walk.at(i + 1))) {
            if (!ConvertSceneNumber(walk, i))
                return false;
            ++i;
        } else {
            ++i;
        }
    }

    if (EndsArgument(walk.at(0)))
        return walk.insert(0, {CmdTransparent});
    return walk.insert(0, {CmdTransparent, LiteralIcon});
}

void RemapLegacyKeyCodes(TProgramBuffer &program)
{
    for (int i = 0; i < program.count; ++i) {
        switch (program[i]) {
        case 201070: program[i] = 201054; break;
        case 201071: program[i] = 201050; break;
        case 201072: program[i] = 201070; break;
        default: break;
        }
    }
}

bool UpgradeValueBankCodes(TProgramBuffer &program)
{
    struct TBankMove {
        int from;
        int to;
    };
    static constexpr TBankMove moves[] = {{202, 203}, {203, 204}, {204, 206}, {205, 207}, {206, 209}, {207, 210}};
    for (int i = 0; i < program.count; ++i) {
        TIconCode w = program[i];
        int bank = w / 1000;
        bool moved = false;
        for (const auto &m : moves) {
            if (m.from == bank) {
                program[i] = w + (m.to - m.from) * 1000;
                moved = true;
                break;
            }
        }
        if (moved)
            continue;
        if (w == 201071)
            program[i] = KbdChar; // the typed character
        else if (w == 201070)
            program[i] = CmdKey; // the key constant command
    }
    return true;
}

int ReplaceEmptyLiterals(TProgramBuffer &program)
{
    int changed = 0;
    for (int i = 0; i < program.count; ++i) {
        TIconCode w = program[i];
        if (w != EmptyField && IsEmptyLiteral(w)) {
            program[i] = EmptyField;
            ++changed;
        }
    }
    return changed;
}

} // namespace tamrie
