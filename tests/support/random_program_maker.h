// Random programs of the statements the language has, for the tests that run many programs
// through the step loop: the random run test and the comparison of the kept forms with the
// general path.
#pragma once

#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/icon_codes.h"

namespace tamrie::test {

// Words that reach files, media, other programs or the picture editor stay out: the programs
// must not touch anything outside the test. Everything else of the language may appear.
inline const std::set<TIconCode> LeftOut = {
    Files,      FileLength,   Folders,   FileCount,   FFAtributes,  MediaWave,   MediaMidi,
    CDSong,     AVIFiles,     MultimediaTable, MultimediaTableHelp, CmdPicture, Screen, BankPicture,
    BuildScene, PaintObject,  Heap,      LiteralIcon, CommentIcon,  LineCommentIcon, Properties,
    Joystick,   HelperCallTag, PreparedDragTag, SelectedBlockTag, HelperCallIcon};

inline std::vector<TIconCode> WordPool()
{
    std::vector<TIconCode> pool;
#define TAMRIE_POOL_WORD(name, item, scanClass, runClass, keyword)                                                     \
    if (!LeftOut.count(name))                                                                                          \
        pool.push_back(name);
    TAMRIE_FOR_EACH_COMMAND(TAMRIE_POOL_WORD)
#undef TAMRIE_POOL_WORD
    // Values: integer, real and text variables, arrays, key constants and digits again, so
    // that statements have something to work on.
    for (TIconCode c : {203001, 203002, 203121, 203122, 206001, 206121, 209001, 209121, 204001, 205003, 201005,
                        201016, 201070, 202007})
        pool.push_back(c);
    for (int d = 0; d < 10; ++d)
        pool.push_back(DigitIcon(d));
    return pool;
}

inline constexpr TIconCode IntVars[] = {203001, 203002, 203003};
inline constexpr TIconCode RealVar = 206001;
inline constexpr TIconCode TextVar = 209001;
inline constexpr TIconCode IntArray = 203121;
inline constexpr TIconCode TextArray = 209121;
// Stands for a literal in a made program: the runs give it a text (ProgramBuilder's add with a
// marker). The word itself is left out of the pool.
inline constexpr TIconCode LiteralMarker = LiteralIcon;
inline constexpr const char *LiteralMarkerText = "\"ab1";

// Programs of the statements the language has, with expressions nested a few levels deep and
// numbers at the edges of the 32-bit range; some words are then dropped or replaced by any word
// of the pool, so that damaged statements run too.
class TProgramMaker {
public:
    TProgramMaker(uint32_t seed, std::vector<TIconCode> pool) : random_(seed), pool_(std::move(pool)) {}

    std::vector<TIconCode> program()
    {
        std::vector<TIconCode> out;
        // Arrays and variables first, so that most index reads find an element.
        out.insert(out.end(), {IntArray, CmdEqual, IndexOpen});
        number(out, 3 + static_cast<int64_t>(below(10)));
        out.insert(out.end(), {IndexClose, EndOfLine, TextArray, CmdEqual, IndexOpen});
        number(out, 3 + static_cast<int64_t>(below(3)));
        out.insert(out.end(), {IndexClose, EndOfLine, IntArray, AssignOp, DigitIcon(1), EndOfLine});
        for (size_t i = 0; i < std::size(IntVars); ++i)
            out.insert(out.end(), {IntVars[i], AssignOp, DigitIcon(static_cast<int>(i) + 1), EndOfLine});
        const size_t statements = 1 + below(12);
        for (size_t i = 0; i < statements; ++i)
            statement(out, 0);
        const size_t damages = chance(2) ? below(3) : 0;
        for (size_t i = 0; i < damages && !out.empty(); ++i) {
            const size_t at = below(out.size());
            if (chance(2))
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(at));
            else
                out[at] = pool_[below(pool_.size())];
        }
        return out;
    }

private:
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    bool chance(size_t n) { return below(n) == 0; }
    TIconCode intVar() { return IntVars[below(std::size(IntVars))]; }

    static void number(std::vector<TIconCode> &out, int64_t n)
    {
        const std::string digits = std::to_string(n);
        for (char c : digits)
            out.push_back(DigitIcon(c - '0'));
    }

    void block(std::vector<TIconCode> &out, int depth)
    {
        out.push_back(BlockOpen);
        out.push_back(EndOfLine);
        const size_t inside = 1 + below(3);
        for (size_t i = 0; i < inside; ++i)
            statement(out, depth + 1);
        out.push_back(BlockClose);
        out.push_back(EndOfLine);
    }

    void condition(std::vector<TIconCode> &out, int depth)
    {
        static constexpr TIconCode Comparisons[] = {CmdLess, CmdEqual, CmdGreater};
        expression(out, depth + 1);
        out.push_back(Comparisons[below(std::size(Comparisons))]);
        expression(out, depth + 1);
    }

    void statement(std::vector<TIconCode> &out, int depth)
    {
        static constexpr TIconCode Moves[] = {CmdStep, CmdLeft, CmdRight, CmdTurnEast, CmdTurnNorth, CmdHide,
                                              CmdUnhide, CmdBeep};
        switch (depth > 2 ? below(5) : below(12)) {
        case 0: out.push_back(Moves[below(std::size(Moves))]); break;
        case 1: out.insert(out.end(), {intVar(), AssignOp}); expression(out, 0); break;
        case 2: out.insert(out.end(), {RealVar, chance(2) ? IncreaseOp : DecreaseOp}); expression(out, 0); break;
        case 3: out.insert(out.end(), {TextVar, AssignOp}); text(out, 0); break;
        case 4: out.insert(out.end(), {IntArray, AssignOp}); expression(out, 0); break;
        case 5: out.push_back(CmdIf); condition(out, 0); block(out, depth);
            if (chance(2)) {
                out.push_back(CmdElse);
                block(out, depth);
            }
            break;
        case 6: out.push_back(WhileCycle); condition(out, 0); block(out, depth); break;
        case 7: number(out, 1 + below(chance(4) ? 100000 : 5)); block(out, depth); break;
        case 8: out.push_back(CmdWaitTime); number(out, below(2000)); break;
        case 9: out.push_back(CmdInfinity); block(out, depth); break;
        case 10:
            // A cell of the resource table written and read back, as a loop's next round reads it.
            out.insert(out.end(), {MultimediaTable, Files, CommaSeparator, DigitIcon(static_cast<int>(1 + below(3))),
                                   AssignOp, chance(2) ? LiteralMarker : TextVar});
            break;
        default:
            out.insert(out.end(), {TextVar, AssignOp, MultimediaTable, Files, CommaSeparator,
                                   DigitIcon(static_cast<int>(1 + below(3)))});
            break;
        }
        out.push_back(EndOfLine);
    }

    void expression(std::vector<TIconCode> &out, int depth)
    {
        term(out, depth);
        static constexpr TIconCode Ops[] = {PlusOp, MinusOp, TimesOp, DivideOp, ModuloOp, ShiftLeft, ShiftRight,
                                            BitAnd, CmdAnd, CmdOr, CmdLess};
        while (chance(3)) {
            out.push_back(Ops[below(std::size(Ops))]);
            term(out, depth);
        }
    }

    void term(std::vector<TIconCode> &out, int depth)
    {
        static constexpr int64_t Edges[] = {0, 1, 2147483647, 2147483648, 4294967296, 9007199254740993};
        switch (depth > 4 ? below(3) : below(9)) {
        case 0: number(out, static_cast<int64_t>(below(20))); break;
        case 1: number(out, Edges[below(std::size(Edges))]); break;
        case 2: out.push_back(chance(2) ? intVar() : RealVar); break;
        case 3: out.insert(out.end(), {IntArray, IndexOpen}); index(out, depth + 1); out.push_back(IndexClose); break;
        case 4: out.push_back(ParenOpen); expression(out, depth + 1); out.push_back(ParenClose); break;
        case 5: out.insert(out.end(), {StrLen, ParenOpen}); text(out, depth + 1); out.push_back(ParenClose); break;
        case 6: out.push_back(UnaryMinus); out.push_back(chance(2) ? intVar() : DigitIcon(static_cast<int>(below(10)))); break;
        case 7: out.push_back(RandomNumber); number(out, 1 + below(100)); break;
        default: out.push_back(FceReal); term(out, depth + 1); break;
        }
    }

    void text(std::vector<TIconCode> &out, int depth)
    {
        switch (depth > 4 ? 0 : below(4)) {
        case 0: out.push_back(chance(3) ? LiteralMarker : TextVar); break;
        case 1: out.insert(out.end(), {Num2Str, ParenOpen}); expression(out, depth + 1); out.push_back(ParenClose); break;
        case 2: out.insert(out.end(), {StrToUpper, ParenOpen}); text(out, depth + 1); out.push_back(ParenClose); break;
        default: out.insert(out.end(), {TextArray, IndexOpen}); index(out, depth + 1); out.push_back(IndexClose); break;
        }
    }

    // An index is a number, a variable or an element of the integer array.
    void index(std::vector<TIconCode> &out, int depth)
    {
        switch (depth > 8 ? below(2) : below(3)) {
        case 0: number(out, 1 + static_cast<int64_t>(below(3))); break;
        case 1: out.push_back(intVar()); break;
        default: out.insert(out.end(), {IntArray, IndexOpen}); index(out, depth + 1); out.push_back(IndexClose); break;
        }
    }

    std::mt19937 random_;
    std::vector<TIconCode> pool_;
};

} // namespace tamrie::test
