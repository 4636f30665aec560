// Random programs of the statements the language has, for the tests that run many programs
// through the step loop: the random run test and the comparison of the kept forms with the
// general path.
#pragma once

#include <QFile>
#include <QString>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/resource_table.h"

namespace tamrie::test {

// Words that reach files, media, other programs or the picture editor stay out of the pool: the
// programs must not touch anything outside the test. Data files and variable files come only in
// the statements the maker writes itself, on the files of its own table in the program's folder.
// Everything else of the language may appear.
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

// The files a made program finds at its start: the file column of the resource table (file 1 is
// row 0) and the files already in the program's folder. The last entry names a file that no
// program is given at its start.
struct TFileSetup {
    std::vector<std::string> entries;
    std::vector<std::pair<std::string, std::string>> files;

    // Writes the files into folder (with its trailing separator) and the entries into the table.
    void install(TResourceTable &table, const QString &folder) const
    {
        for (size_t row = 0; row < entries.size(); ++row)
            table.cell(ColumnFiles, static_cast<int>(row)) = ShortString(entries[row]);
        for (const auto &[name, bytes] : files) {
            QFile file(folder + QString::fromStdString(name));
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        }
    }
};

// Programs of the statements the language has, with expressions nested a few levels deep and
// numbers at the edges of the 32-bit range; some words are then dropped or replaced by any word
// of the pool, so that damaged statements run too.
class TProgramMaker {
public:
    TProgramMaker(uint32_t seed, std::vector<TIconCode> pool) : random_(seed), pool_(std::move(pool)) {}

    std::vector<TIconCode> program()
    {
        makeFileSetup();
        saved_.clear();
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
        // A word of a file statement is never replaced, only dropped: a variable standing for a
        // record number could make a file of gigabytes.
        kept_.resize(out.size(), false);
        const size_t damages = chance(2) ? below(3) : 0;
        for (size_t i = 0; i < damages && !out.empty(); ++i) {
            const size_t at = below(out.size());
            if (chance(2) || kept_[at]) {
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(at));
                kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                out[at] = pool_[below(pool_.size())];
            }
        }
        kept_.clear();
        return out;
    }

    // The files the program made last expects (its table entries and the files at its start).
    const TFileSetup &fileSetup() const { return files_; }

private:
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    bool chance(size_t n) { return below(n) == 0; }
    TIconCode intVar() { return IntVars[below(std::size(IntVars))]; }

    // Text lines, whole numbers of four bytes, records of a real and a byte, and a file of two-byte
    // numbers that is missing at the start; each of the first three is there at the start or not.
    void makeFileSetup()
    {
        files_.entries = {"d1.txt", "d2.bin L", "d3.bin Rb", "none.bin W"};
        files_.files.clear();
        if (chance(2))
            files_.files.push_back({"d1.txt", "one\r\ntwo\r\n\r\nfour\r\n"});
        if (chance(2))
            files_.files.push_back({"d2.bin", std::string("\x05\0\0\0\xff\xff\xff\xff\x00\x00\x01\x00", 12)});
        if (chance(2)) {
            std::string records;
            for (double v : {1.5, -2.25}) {
                records.append(reinterpret_cast<const char *>(&v), sizeof v);
                records += static_cast<char>(v > 0 ? 7 : 200);
            }
            files_.files.push_back({"d3.bin", records});
        }
    }

    // A file number of the table (1..4), the current file (0), the remembered named file (201)
    // and one past the last (bad); or a file named by a text.
    void fileNumber(std::vector<TIconCode> &out)
    {
        static constexpr int64_t Numbers[] = {1, 2, 3, 4, 1, 2, 3, 1, 2, 3, 0, 201, 250};
        if (chance(8)) {
            out.push_back(chance(2) ? LiteralMarker : TextVar);
            return;
        }
        number(out, Numbers[below(std::size(Numbers))]);
    }

    // A record and sometimes a field of it: small numbers only.
    void recordPosition(std::vector<TIconCode> &out)
    {
        out.push_back(CommaSeparator);
        number(out, 1 + static_cast<int64_t>(below(5)));
        if (chance(4)) {
            out.push_back(CommaSeparator);
            number(out, 1 + static_cast<int64_t>(below(2)));
        }
    }

    // The statements on data files: a record written, added or taken away, a file made empty,
    // copied, renamed or deleted (with the question or without it), and a record read into a
    // variable.
    void fileStatement(std::vector<TIconCode> &out)
    {
        const size_t start = out.size();
        switch (below(8)) {
        case 0:
        case 1:
        case 2: {
            static constexpr TIconCode Operators[] = {AssignOp, AssignOp, IncreaseOp, DecreaseOp};
            out.push_back(Files);
            fileNumber(out);
            recordPosition(out);
            out.push_back(Operators[below(std::size(Operators))]);
            if (chance(3))
                text(out, 2);
            else
                expression(out, 2);
            break;
        }
        case 3:
            out.push_back(Files);
            fileNumber(out);
            out.push_back(AssignOp);
            if (chance(3)) {
                out.push_back(Files);
                fileNumber(out);
            } else if (chance(4)) {
                out.push_back(chance(2) ? LiteralMarker : TextVar);
            }
            if (!chance(3))
                out.push_back(Freeze);
            break;
        case 4:
            out.insert(out.end(), {Files, UnaryMinus});
            fileNumber(out);
            if (!chance(3))
                out.push_back(Freeze);
            break;
        case 5:
            out.insert(out.end(), {TextVar, AssignOp, Files});
            fileNumber(out);
            recordPosition(out);
            break;
        default:
            out.insert(out.end(), {intVar(), AssignOp, Files});
            fileNumber(out);
            if (!chance(4))
                recordPosition(out);
            break;
        }
        kept_.resize(start, false);
        kept_.resize(out.size(), true);
    }

    // A variable file's number (stacks 1..3 beside the program); mostly one that a statement
    // before has saved, so that reading it finds the file.
    int64_t stackNumber()
    {
        const int64_t any = 1 + static_cast<int64_t>(below(3));
        if (saved_.empty() || chance(4))
            return any;
        return saved_[below(saved_.size())];
    }

    // The statements on variable files: the variables saved, all or some, loaded back, merged
    // into a file, one assigned inside a file, and a file deleted.
    void stackStatement(std::vector<TIconCode> &out)
    {
        const size_t form = saved_.empty() ? 0 : below(6);
        const int64_t n = form == 0 ? 1 + static_cast<int64_t>(below(3)) : stackNumber();
        out.push_back(Heap);
        switch (form) {
        case 0:
            number(out, n);
            out.push_back(AssignOp);
            if (chance(2))
                out.insert(out.end(), {intVar(), RealVar});
            saved_.push_back(n);
            break;
        case 1:
        case 2:
            out.insert(out.end(), {DigitIcon(0), AssignOp, Heap});
            number(out, n);
            break;
        case 3:
            number(out, n);
            out.insert(out.end(), {intVar(), AssignOp});
            expression(out, 2);
            break;
        case 4:
            number(out, n);
            out.push_back(chance(2) ? IncreaseOp : AssignOp);
            out.push_back(IntArray);
            break;
        default:
            out.push_back(UnaryMinus);
            number(out, n);
            break;
        }
    }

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

    void loop(std::vector<TIconCode> &out, int depth)
    {
        ++loops_;
        block(out, depth);
        --loops_;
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
        switch (depth > 2 ? below(5) : below(13)) {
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
        case 6: out.push_back(WhileCycle); condition(out, 0); loop(out, depth); break;
        case 7: number(out, 1 + below(chance(4) ? 100000 : 5)); loop(out, depth); break;
        case 8: out.push_back(CmdWaitTime); number(out, below(2000)); break;
        case 9: out.push_back(CmdInfinity); loop(out, depth); break;
        case 10:
            // A cell of the resource table written and read back, as a loop's next round reads it.
            out.insert(out.end(), {MultimediaTable, Files, CommaSeparator, DigitIcon(static_cast<int>(1 + below(3))),
                                   AssignOp, chance(2) ? LiteralMarker : TextVar});
            break;
        case 11:
            // A file written costs many times another statement: inside a loop, which may write
            // it at every round until the budget is spent, it is rarer.
            if (loops_ > 0 && !chance(3))
                out.push_back(Moves[below(std::size(Moves))]);
            else if (chance(3))
                stackStatement(out);
            else
                fileStatement(out);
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
        switch (depth > 4 ? below(3) : below(10)) {
        case 0: number(out, static_cast<int64_t>(below(20))); break;
        case 1: number(out, Edges[below(std::size(Edges))]); break;
        case 2: out.push_back(chance(2) ? intVar() : RealVar); break;
        case 3: out.insert(out.end(), {IntArray, IndexOpen}); index(out, depth + 1); out.push_back(IndexClose); break;
        case 4: out.push_back(ParenOpen); expression(out, depth + 1); out.push_back(ParenClose); break;
        case 5: out.insert(out.end(), {StrLen, ParenOpen}); text(out, depth + 1); out.push_back(ParenClose); break;
        case 6: out.push_back(UnaryMinus); out.push_back(chance(2) ? intVar() : DigitIcon(static_cast<int>(below(10)))); break;
        case 7: out.push_back(RandomNumber); number(out, 1 + below(100)); break;
        case 8:
            // Rarer than the others, the more inside a loop: a file read costs many times another
            // term.
            if (chance(loops_ > 0 ? 6 : 2)) {
                fileTerm(out, false);
                break;
            }
            [[fallthrough]];
        default: out.push_back(FceReal); term(out, depth + 1); break;
        }
    }

    // A value read from a file: a record (a text in a text), whether the file is there, its
    // length, a variable kept in a variable file. A number stands in brackets, so that what
    // follows is no part of the record's number.
    void fileTerm(std::vector<TIconCode> &out, bool textual)
    {
        const size_t start = out.size();
        if (textual) {
            out.push_back(Files);
            fileNumber(out);
            recordPosition(out);
        } else {
            out.push_back(ParenOpen);
            switch (below(7)) {
            case 0: case 1: case 2: out.push_back(Files); fileNumber(out); recordPosition(out); break;
            case 3: out.push_back(Files); fileNumber(out); break;
            case 4: case 5: out.push_back(FileLength); fileNumber(out); break;
            default: out.push_back(Heap); number(out, stackNumber()); out.push_back(intVar()); break;
            }
            out.push_back(ParenClose);
        }
        kept_.resize(start, false);
        kept_.resize(out.size(), true);
    }

    void text(std::vector<TIconCode> &out, int depth)
    {
        switch (depth > 4 ? 0 : below(5)) {
        case 0: out.push_back(chance(3) ? LiteralMarker : TextVar); break;
        case 1: out.insert(out.end(), {Num2Str, ParenOpen}); expression(out, depth + 1); out.push_back(ParenClose); break;
        case 2: out.insert(out.end(), {StrToUpper, ParenOpen}); text(out, depth + 1); out.push_back(ParenClose); break;
        case 3:
            if (chance(loops_ > 0 ? 6 : 2)) {
                fileTerm(out, true);
                break;
            }
            [[fallthrough]];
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
    TFileSetup files_;
    // The variable files saved by the program's statements so far.
    std::vector<int64_t> saved_;
    // How many loops the statement being made stands in.
    int loops_ = 0;
    // Parallel to the program being made: the words of file statements.
    std::vector<bool> kept_;
};

} // namespace tamrie::test
