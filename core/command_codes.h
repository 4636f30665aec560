// Every word of the command bank (bank 200) named once, in one table: its name, the class that
// the scanner and the run's token reader give it standing alone, and its help keyword. The
// numbers are part of the program file format: a program stores these codes, so a row's number
// never changes. Codes 200500 and above are never stored; the editor and the expression trees
// use them as tags and composed operators.
//
// ORDER COMMAND CODES: the rows are in code order; a new row goes to its place by number.
#pragma once

#include <array>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"
#include "core/token_state.h"
#include "platform/short_string.h"

namespace tamrie {

// A code is its bank times 1000 plus the number in the bank, so code / 1000 gives the bank and
// code % 1000 the number: 200013 is number 13 of bank 200. Every constant, table row and array
// index below is reckoned from this base, and since programs store the sums, it is as fixed as the
// numbers themselves.
inline constexpr TIconCode CommandCodeBase = 200000;

// X(name, number in the bank, scanner class, reader class, help keyword or nullptr). A word
// without a keyword of its own has the help page "Programming". The classes
// TokenStackLookAhead and TokenInputLookAhead mark the two words whose class depends on what
// follows them; no token ever carries them.
// clang-format off
#define TAMRIE_FOR_EACH_COMMAND(X) \
    X(CmdStep, 1, TokenCommand, TokenCommand, "CmdStep")                          \
    X(CmdLeft, 2, TokenCommand, TokenCommand, "CmdLeft")                          \
    X(CmdRight, 3, TokenCommand, TokenCommand, "CmdRight")                        \
    X(CmdHide, 4, TokenStateQuery, TokenStateQuery, "CmdHide")                    \
    X(CmdUnhide, 5, TokenStateQuery, TokenStateQuery, "CmdUnhide")                \
    X(CmdTurnEast, 6, TokenItem, TokenStateQuery, "CmdTurn")                      \
    X(CmdTurnSouth, 7, TokenItem, TokenStateQuery, "CmdTurn")                     \
    X(CmdTurnWest, 8, TokenItem, TokenStateQuery, "CmdTurn")                      \
    X(CmdTurnNorth, 9, TokenItem, TokenStateQuery, "CmdTurn")                     \
    X(CmdSpeed, 10, TokenStateQuery, TokenStateQuery, "CmdSpeed")                 \
    X(CmdNeMrak, 11, TokenStateQuery, TokenStateQuery, "CmdNeMrak")               \
    X(CmdMrak, 12, TokenStateQuery, TokenStateQuery, "CmdMrak")                   \
    X(LiteralIcon, 13, TokenLiteralCommand, TokenCommand, "Literal")              \
    X(LineCommentIcon, 14, TokenCommand, TokenCommand, "LineComment")             \
    X(EndOfLine, 15, TokenLineEnd, TokenCommand, "CmdEnter")                      \
    X(DigitZero, 16, TokenNumberPart, TokenNumberPart, "Digits")                  \
    X(DigitOne, 17, TokenNumberPart, TokenNumberPart, "Digits")                   \
    X(DigitTwo, 18, TokenNumberPart, TokenNumberPart, "Digits")                   \
    X(DigitThree, 19, TokenNumberPart, TokenNumberPart, "Digits")                 \
    X(DigitFour, 20, TokenNumberPart, TokenNumberPart, "Digits")                  \
    X(DigitFive, 21, TokenNumberPart, TokenNumberPart, "Digits")                  \
    X(DigitSix, 22, TokenNumberPart, TokenNumberPart, "Digits")                   \
    X(DigitSeven, 23, TokenNumberPart, TokenNumberPart, "Digits")                 \
    X(DigitEight, 24, TokenNumberPart, TokenNumberPart, "Digits")                 \
    X(DigitNine, 25, TokenNumberPart, TokenNumberPart, "Digits")                  \
    X(TimesOp, 26, TokenOperator, TokenOperator, "ExprBinarOp")                   \
    X(BlockOpen, 27, TokenCommand, TokenCommand, "BlockMark")                     \
    X(BlockClose, 28, TokenCommand, TokenCommand, "BlockMark")                    \
    X(Screen, 29, TokenCommand, TokenCommand, "Screen")                           \
    X(CmdBeep, 30, TokenCommand, TokenCommand, "CmdBeep")                         \
    X(CmdWaitTime, 31, TokenFlowStatement, TokenCommand, "CmdWaitTime")           \
    X(KbdInputChar, 32, TokenCommand, TokenCommand, "KbdInputChar")               \
    X(KbdReadChar, 33, TokenCommand, TokenCommand, "KbdReadChar")                 \
    X(CmdIf, 34, TokenConditionHead, TokenCommand, "Selection")                   \
    X(CmdElse, 35, TokenElse, TokenCommand, "Selection")                          \
    X(WhileCycle, 36, TokenConditionHead, TokenCommand, "WhileCycle")             \
    X(CmdAnd, 37, TokenOperator, TokenOperator, "CmdNot")                         \
    X(CmdOr, 38, TokenOperator, TokenOperator, "CmdNot")                          \
    X(CmdNot, 39, TokenOperator, TokenOperator, "CmdNot")                         \
    X(CellX, 40, TokenPosition, TokenPosition, "Coordinates")                     \
    X(CellY, 41, TokenPosition, TokenPosition, "Coordinates")                     \
    X(PlusOp, 42, TokenOperator, TokenOperator, "ExprBinarOp")                    \
    X(MinusOp, 43, TokenOperator, TokenOperator, "ExprBinarOp")                   \
    X(ShapeSpray, 44, TokenCommand, TokenCommand, "Graphic")                      \
    X(AnyObject, 45, TokenItem, TokenItem, "AnyObject")                           \
    X(HelperHeader, 47, TokenCommand, TokenCommand, "Procedures")                 \
    X(CmdCallHelper, 48, TokenCommand, TokenCommand, "CmdCallHelper")             \
    X(KbdEmptyQueue, 49, TokenCommand, TokenCommand, "KbdEmptyQueue")             \
    X(BlockCommentBegin, 50, TokenCommand, TokenCommand, "BlockComment")          \
    X(BlockCommentEnd, 51, TokenCommand, TokenCommand, "BlockComment")            \
    X(TamriesDirection, 52, TokenNumeric, TokenNumeric, "TamriesDirection")       \
    X(RandomNumber, 53, TokenNumeric, TokenNumeric, "RandomNumber")               \
    X(MediaWave, 54, TokenStateQuery, TokenStateQuery, "MultimediaCommands")      \
    X(MediaMidi, 55, TokenStateQuery, TokenStateQuery, "MultimediaCommands")      \
    X(CDSong, 56, TokenStateQuery, TokenStateQuery, "CDSong")                     \
    X(ForCycle, 57, TokenCommand, TokenCommand, "ForCycle")                       \
    X(CmdXor, 58, TokenCommand, TokenCommand, "CmdXor")                           \
    X(NumberOfObject, 59, TokenNumeric, TokenNumeric, "NumberOfObject")           \
    X(CmdKbdInput, 60, TokenInputLookAhead, TokenInputLookAhead, "CmdKbdInput")   \
    X(AniIDDef, 61, TokenCommand, TokenStateQuery, "AniIDDef")                    \
    X(CmdAniNumber, 62, TokenFlowStatement, TokenCommand, "CmdAniNumber")         \
    X(CmdAniPlay, 63, TokenFlowStatement, TokenCommand, "CmdAniPlay")             \
    X(CmdAniTime, 64, TokenFlowStatement, TokenCommand, "CmdAniTime")             \
    X(CmdAniVisibility, 65, TokenFlowStatement, TokenCommand, "CmdAniVisibility") \
    X(CmdAniEnd, 66, TokenCommand, TokenCommand, "CmdAniStartEnd")                \
    X(CmdAniTrail, 67, TokenFlowStatement, TokenCommand, "CmdAniTrail")           \
    X(ParenOpen, 68, TokenOpenParen, TokenOpenParen, "Parentheses")               \
    X(ParenClose, 69, TokenCloseParen, TokenCloseParen, "Parentheses")            \
    X(TamriesX, 70, TokenNumeric, TokenNumeric, "TamriesCoordinates")             \
    X(TamriesY, 71, TokenNumeric, TokenNumeric, "TamriesCoordinates")             \
    X(AnimatedItemX, 72, TokenNumeric, TokenNumeric, "TamriesCoordinates")        \
    X(AnimatedItemY, 73, TokenNumeric, TokenNumeric, "TamriesCoordinates")        \
    X(PixelX, 74, TokenPosition, TokenPosition, "Coordinates")                    \
    X(PixelY, 75, TokenPosition, TokenPosition, "Coordinates")                    \
    X(CmdAniStyle, 76, TokenFlowStatement, TokenCommand, "CmdAniStyle")           \
    X(CmdAniPhase, 77, TokenFlowStatement, TokenCommand, "CmdAniPhase")           \
    X(TextPaletteColour, 78, TokenCommand, TokenCommand, "Colors")                \
    X(Format, 79, TokenCommand, TokenCommand, "Format")                           \
    X(CmdAniHidePlay, 80, TokenFlowStatement, TokenCommand, "CmdAniHidePlay")     \
    X(CmdAniStart, 81, TokenCommand, TokenCommand, "CmdAniStartEnd")              \
    X(CmdEqual, 82, TokenComparison, TokenComparison, "CmdEqual")                 \
    X(CmdLess, 83, TokenComparison, TokenComparison, "CmdEqual")                  \
    X(CmdGreater, 84, TokenComparison, TokenComparison, "CmdEqual")               \
    X(AssignOp, 85, TokenCommand, TokenCommand, "AssignmentOperator")             \
    X(DivideOp, 86, TokenOperator, TokenOperator, "ExprBinarOp")                  \
    X(ModuloOp, 87, TokenOperator, TokenOperator, "ExprBinarOp")                  \
    X(MouseX, 88, TokenNumeric, TokenNumeric, "MouseCoordinates")                 \
    X(MouseY, 89, TokenNumeric, TokenNumeric, "MouseCoordinates")                 \
    X(CmdPicture, 90, TokenCommand, TokenCommand, "CmdPicture")                   \
    X(Heap, 91, TokenNumeric, TokenStackLookAhead, "Heap")                        \
    X(StrLen, 92, TokenNumeric, TokenNumeric, "StrLen")                           \
    X(CmdBreak, 93, TokenFlowStatement, TokenCommand, "CmdBreak")                 \
    X(IncreaseOp, 94, TokenCommand, TokenCommand, "AssignmentOperator")           \
    X(DecreaseOp, 95, TokenCommand, TokenCommand, "AssignmentOperator")           \
    X(CmdInterval, 96, TokenCommand, TokenCommand, "CmdInterval")                 \
    X(Area, 97, TokenStateQuery, TokenStateQuery, "Area")                         \
    X(CmdExit, 98, TokenFlowStatement, TokenCommand, "CmdExit")                   \
    X(PixelsPrefix, 99, TokenPosition, TokenPosition, "AdvancedCoordinates")      \
    X(CmdPressed, 100, TokenStateQuery, TokenStateQuery, "CmdPressed")            \
    X(CellsPrefix, 101, TokenPosition, TokenPosition, "AdvancedCoordinates")      \
    X(MouseLeftButton, 102, TokenPosition, TokenPosition, "MouseCoordinates")     \
    X(MouseMiddleButton, 103, TokenPosition, TokenPosition, "MouseCoordinates")   \
    X(MouseRightButton, 104, TokenPosition, TokenPosition, "MouseCoordinates")    \
    X(MouseAnyButton, 105, TokenPosition, TokenPosition, "MouseCoordinates")      \
    X(MouseNoButton, 106, TokenPosition, TokenPosition, "MouseCoordinates")       \
    X(TheMouse, 107, TokenPosition, TokenPosition, "MouseCoordinates")            \
    X(CmdInfinity, 108, TokenStateQuery, TokenStateQuery, "CmdInfinity")          \
    X(CmdDelta, 109, TokenNumeric, TokenNumeric, "CmdDelta")                      \
    X(CommaSeparator, 110, TokenCommand, TokenCommand, "CommaPopup")              \
    X(CmdTransparent, 111, TokenCommand, TokenCommand, "CmdTransparent")          \
    X(Time, 112, TokenNumeric, TokenNumeric, "Time")                              \
    X(TimeOf, 113, TokenNumeric, TokenNumeric, "Time")                            \
    X(Date, 114, TokenNumeric, TokenNumeric, "Date")                              \
    X(DateOf, 115, TokenNumeric, TokenNumeric, "Date")                            \
    X(Files, 116, TokenText, TokenText, "Files")                                  \
    X(Stopwatch, 117, TokenNumeric, TokenNumeric, "Stopwatch")                    \
    X(MultimediaTable, 118, TokenText, TokenText, "MultimediaTable")              \
    X(FileLength, 119, TokenNumeric, TokenNumeric, "FileLength")                  \
    X(Folders, 120, TokenText, TokenText, "Folders")                              \
    X(FileCount, 121, TokenNumeric, TokenNumeric, "FileLength")                   \
    X(FFAtributes, 122, TokenText, TokenText, "FFAtributes")                      \
    X(ShapeEllipse, 123, TokenCommand, TokenCommand, "Graphic")                   \
    X(CommentIcon, 124, TokenCommand, TokenCommand, "TxtComment")                 \
    X(ShapeRectangle, 125, TokenCommand, TokenCommand, "Graphic")                 \
    X(ShapeLine, 126, TokenCommand, TokenCommand, "Graphic")                      \
    X(ShapePoint, 127, TokenNumeric, TokenNumeric, "Graphic")                     \
    X(ShapeFill, 128, TokenCommand, TokenCommand, "Graphic")                      \
    X(Properties, 129, TokenCommand, TokenCommand, "Properties")                  \
    X(OTFont, 130, TokenCommand, TokenCommand, "OTFont")                          \
    X(DecimalPointIcon, 131, TokenNumberPart, TokenNumberPart, "TypeReal")        \
    X(ExponentIcon, 132, TokenNumberPart, TokenNumberPart, "TypeReal")            \
    X(FceSin, 133, TokenNumeric, TokenNumeric, "FceSin")                          \
    X(FceCos, 134, TokenNumeric, TokenNumeric, "FceCos")                          \
    X(FceTanFirst, 135, TokenCommand, TokenCommand, "FceTan")                     \
    X(FceAbsValue, 136, TokenNumeric, TokenNumeric, "FceAbsValue")                \
    X(FceFunctionSet, 137, TokenNumeric, TokenNumeric, "FceFunctionSet")          \
    X(FceInt, 138, TokenNumeric, TokenNumeric, "FceInt")                          \
    X(FceLn, 139, TokenNumeric, TokenNumeric, "FceLn")                            \
    X(Freeze, 140, TokenCommand, TokenCommand, "Freeze")                          \
    X(FcePowerFirst, 141, TokenCommand, TokenCommand, "FcePower")                 \
    X(FceReal, 142, TokenOperator, TokenOperator, "FceReal")                      \
    X(LineSplit, 144, TokenLineEnd, TokenCommand, "LogicalRow")                   \
    X(StrPos, 145, TokenNumeric, TokenNumeric, "StrPos")                          \
    X(Num2Str, 146, TokenText, TokenText, "Num2Str")                              \
    X(CmdKey, 147, TokenStateQuery, TokenItem, "CmdKey")                          \
    X(KbdChar, 148, TokenText, TokenText, "KbdChar")                              \
    X(DateTime, 149, TokenNumeric, TokenNumeric, "DateTime")                      \
    X(SelectedBlockTag, 150, TokenCommand, TokenCommand, nullptr)                 \
    X(HelperCallIcon, 200, TokenCommand, TokenCommand, nullptr)                   \
    X(EmptyField, 201, TokenCommand, TokenLiteralCommand, "CmdSpace")             \
    X(WaveTableIcon, 204, TokenCommand, TokenCommand, nullptr)                    \
    X(MidiTableIcon, 205, TokenCommand, TokenCommand, nullptr)                    \
    X(PictureTableIcon, 206, TokenCommand, TokenCommand, nullptr)                 \
    X(FileTableIcon, 207, TokenCommand, TokenCommand, nullptr)                    \
    X(AreaTableIcon, 208, TokenCommand, TokenCommand, nullptr)                    \
    X(Objects, 209, TokenItem, TokenItem, "Objects")                              \
    X(PaintObject, 210, TokenCommand, TokenCommand, "PaintObject")                \
    X(BlockPair, 211, TokenCommand, TokenCommand, "BlockMark")                    \
    X(ParenPair, 212, TokenCommand, TokenCommand, "Parentheses")                  \
    X(BlockCommentPair, 213, TokenCommand, TokenCommand, "BlockComment")          \
    X(KbdScanCode, 214, TokenNumeric, TokenNumeric, "KbdScanCode")                \
    X(Events, 215, TokenText, TokenText, "Events")                                \
    X(KbdEsc, 216, TokenNumeric, TokenNumeric, "KbdEsc")                          \
    X(EmptyLiteralIcon, 217, TokenCommand, TokenCommand, nullptr)                 \
    X(LiteralPlaceholder, 218, TokenCommand, TokenCommand, nullptr)               \
    X(KeyPlaceholder, 219, TokenCommand, TokenCommand, nullptr)                   \
    X(ValuePlaceholder, 220, TokenCommand, TokenCommand, nullptr)                 \
    X(SignIcon, 221, TokenCommand, TokenCommand, "ExprUnarOp")                    \
    X(UnaryMinus, 222, TokenOperator, TokenOperator, nullptr)                     \
    X(UnaryPlus, 223, TokenOperator, TokenOperator, nullptr)                      \
    X(TextColourValue, 224, TokenCommand, TokenCommand, "Color")                  \
    X(TextColourRgb, 225, TokenCommand, TokenCommand, "Color")                    \
    X(AVIFiles, 226, TokenCommand, TokenCommand, "AVIFiles")                      \
    X(VideoTableIcon, 227, TokenCommand, TokenCommand, nullptr)                   \
    X(BankPicture, 228, TokenCommand, TokenCommand, nullptr)                      \
    X(BuildScene, 229, TokenCommand, TokenCommand, "BuildScene")                  \
    X(ObjectCell, 230, TokenPosition, TokenCommand, "UnderConstruction")          \
    X(ObjectCellX, 231, TokenNumeric, TokenNumeric, "CmdBlueXY")                  \
    X(ObjectCellY, 232, TokenNumeric, TokenNumeric, "CmdBlueXY")                  \
    X(ObjectPosition, 233, TokenPosition, TokenCommand, nullptr)                  \
    X(ObjectPixelX, 234, TokenNumeric, TokenNumeric, "CmdBlueXY")                 \
    X(ObjectPixelY, 235, TokenNumeric, TokenNumeric, "CmdBlueXY")                 \
    X(CmdTamrie, 236, TokenPosition, TokenPosition, "CmdTamrie")                  \
    X(OutText, 237, TokenPosition, TokenPosition, "OutText")                      \
    X(MousePointer, 238, TokenPosition, TokenPosition, nullptr)                   \
    X(BitAnd, 239, TokenOperator, TokenOperator, "ExprBitOp")                     \
    X(BitOr, 240, TokenOperator, TokenOperator, "ExprBitOp")                      \
    X(BitNot, 241, TokenOperator, TokenOperator, "ExprBitOp")                     \
    X(ShiftLeft, 242, TokenOperator, TokenCommand, "ExprBitOp")                   \
    X(ShiftRight, 243, TokenOperator, TokenCommand, "ExprBitOp")                  \
    X(ShiftRightLogical, 244, TokenOperator, TokenCommand, "ExprBitOp")           \
    X(BitOperations, 245, TokenCommand, TokenCommand, "ExprBitOp")                \
    X(TextColourLiteral, 246, TokenCommand, TokenCommand, nullptr)                \
    X(BackColourLiteral, 247, TokenCommand, TokenCommand, nullptr)                \
    X(TextColourValueLiteral, 248, TokenCommand, TokenCommand, nullptr)           \
    X(BackColourValueLiteral, 249, TokenCommand, TokenCommand, nullptr)           \
    X(HelperResultInteger, 252, TokenCommand, TokenNumeric, nullptr)              \
    X(HelperResultReal, 253, TokenCommand, TokenNumeric, nullptr)                 \
    X(HelperResultText, 254, TokenCommand, TokenCommand, nullptr)                 \
    X(BackPaletteColour, 256, TokenCommand, TokenCommand, "Color")                \
    X(BackColourValue, 257, TokenCommand, TokenCommand, "Color")                  \
    X(BackColourRgb, 258, TokenCommand, TokenCommand, "Color")                    \
    X(ContinuationIcon, 259, TokenCommand, TokenCommand, nullptr)                 \
    X(MathFunctions, 260, TokenNumeric, TokenNumeric, "MathFunctions")            \
    X(FceTan, 261, TokenNumeric, TokenNumeric, "FceTan")                          \
    X(FcePower, 262, TokenNumeric, TokenNumeric, "FcePower")                      \
    X(BlockOpenTint, 263, TokenCommand, TokenCommand, nullptr)                    \
    X(BlockCloseTint, 264, TokenCommand, TokenCommand, nullptr)                   \
    X(Mouse, 265, TokenCommand, TokenCommand, "Mouse")                            \
    X(IndexPair, 266, TokenCommand, TokenCommand, "IndexedVariable")              \
    X(IndexOpen, 267, TokenCommand, TokenCommand, "IndexedVariable")              \
    X(IndexClose, 268, TokenCommand, TokenCommand, "IndexedVariable")             \
    X(KbdCharCode, 269, TokenNumeric, TokenNumeric, nullptr)                      \
    X(LineEndMark, 270, TokenCommand, TokenCommand, nullptr)                      \
    X(EmptyFieldMark, 271, TokenCommand, TokenCommand, nullptr)                   \
    X(Num2DateTime, 272, TokenNumeric, TokenNumeric, "Num2DateTime")              \
    X(CmdWaitKeyTime, 273, TokenCommand, TokenCommand, "CmdWaitKeyTime")          \
    X(KbdNoKey, 282, TokenCommand, TokenCommand, "KbdNoKey")                      \
    X(KbdCode2Char, 283, TokenText, TokenText, "KbdCode2Char")                    \
    X(KbdAscii, 284, TokenNumeric, TokenNumeric, "KbdAscii")                      \
    X(StrToUpper, 285, TokenText, TokenText, "StrToUpper")                        \
    X(StrToLower, 286, TokenText, TokenText, "StrToUpper")                        \
    X(BitXor, 287, TokenOperator, TokenOperator, "ExprBitOp")                     \
    X(CmdExclusiveOr, 288, TokenOperator, TokenOperator, "CmdNot")                \
    X(SystemError, 289, TokenNumeric, TokenNumeric, "SystemError")                \
    X(WhileGroup, 290, TokenCommand, TokenCommand, "WhileCycle")                  \
    X(WhileAfterBlock, 291, TokenConditionHead, TokenCommand, "WhileCycle")       \
    X(Joystick, 292, TokenCommand, TokenCommand, nullptr)                         \
    X(HelperCallTag, 500, TokenCommand, TokenCommand, nullptr)                    \
    X(PreparedDragTag, 501, TokenCommand, TokenCommand, nullptr)                  \
    X(MultimediaTableHelp, 502, TokenCommand, TokenCommand, "MultimediaTable")    \
    X(LessOrEqualOp, 703, TokenCommand, TokenCommand, nullptr)                    \
    X(GreaterOrEqualOp, 704, TokenCommand, TokenCommand, nullptr)                 \
    X(NotEqualOp, 705, TokenCommand, TokenCommand, nullptr)                      
// clang-format on

#define TAMRIE_COMMAND_CONSTANT(name, item, scanClass, runClass, help) \
    inline constexpr TIconCode name = CommandCodeBase + (item);
// The first expansion of the list: the row of CmdStep becomes a constant CmdStep with the value
// 200001, and the classes and the keyword are dropped here. CommandTable expands the same list
// again, so a constant and its row cannot disagree about a number. A name used twice stops the
// build here as a redefinition; a number used twice gets past this point and is caught by the
// order check further down. The constants live directly in the namespace, so short names such as
// Time, Date or Area are taken for every file that includes this header.
TAMRIE_FOR_EACH_COMMAND(TAMRIE_COMMAND_CONSTANT)
#undef TAMRIE_COMMAND_CONSTANT

// The digits 0..9 are consecutive words.
inline constexpr TIconCode DigitIcon(int digit) { return DigitZero + digit; }

// One row of CommandTable. The rows are filled by position, so the fields must keep the order in
// which TAMRIE_COMMAND_ROW lists its values. Swapping the two class fields would still compile, as
// they have the same type, and would quietly give the scanner the reader's classes. Both pointers
// lead to string literals, which last as long as the program and are never freed.
struct TCommandInfo {
    // The full code with the bank in it, such as 200013 for LiteralIcon and not 13. Subtract
    // CommandCodeBase before using it as an index into the arrays of this bank.
    TIconCode code;
    // The constant's own spelling, made from the macro argument by the # operator. Renaming a word
    // in the list therefore changes this text as well, while its number and the stored programs
    // stay the same.
    const char *name;
    // The class for the scanner. It often matches the reader's but not always: EndOfLine is a
    // TokenLineEnd here and a plain TokenCommand for the reader, and CmdIf is a TokenConditionHead
    // here and a TokenCommand there.
    TTokenClass scanClass;
    // The class for the run's token reader. For Heap this holds the mark TokenStackLookAhead
    // although its scanner class is an ordinary TokenNumeric, while CmdKbdInput has its mark in
    // both fields. Code that takes a class from here must replace a mark by a real class, after
    // looking at what follows the word, before it builds a token.
    TTokenClass runClass;
    // Null is an ordinary value here, as for SelectedBlockTag or UnaryMinus, so test it before
    // making a string of it, as KeywordOf does.
    const char *helpKeyword; // nullptr: "Programming"
};

// The second expansion of the list, so a word added there gets its constant, its row, its index
// entry and its classes in one step. The array has no filler for unused numbers, so a row's
// position is not its number: AnyObject, number 45, stands at position 44, but HelperHeader,
// number 47, stands at 45 because there is no 46. Go through FindCommand to get from a code to its
// row, and never index this array with a number of the bank.
inline constexpr TCommandInfo CommandTable[] = {
#define TAMRIE_COMMAND_ROW(name, item, scanClass, runClass, help) \
    {CommandCodeBase + (item), #name, scanClass, runClass, help},
    TAMRIE_FOR_EACH_COMMAND(TAMRIE_COMMAND_ROW)
#undef TAMRIE_COMMAND_ROW
};

// The numbers 0 to 999 of a bank, which matches the split of a code by 1000. It sizes the row
// index and both class arrays, so each row's number must stay below it. A row numbered 1000 would
// write past the end of an array while the compiler evaluates it, which is an error in a constant
// expression and stops the build.
inline constexpr std::size_t CommandBankSize = 1000;

namespace command_table_detail {

// Row index + 1 of every number of the bank, 0 for a number without a row; built once at
// compile time so the readers look a word up by its number.
constexpr std::array<int16_t, CommandBankSize> MakeRowIndex()
{
    // The empty braces set every entry to 0, the mark for a number without a row. The rows are
    // stored from 1 upwards so that the first row, at position 0, is not mistaken for that mark.
    std::array<int16_t, CommandBankSize> index{};
    // HelperHeader has number 47 and stands at position 45, so entry 47 receives 46. With at most
    // 1000 different numbers in the bank the positions fit easily into 16 bits. If two rows shared
    // a number the later one would overwrite the earlier here without a word; the order check
    // below rules that out.
    for (std::size_t row = 0; row < std::size(CommandTable); ++row)
        index[static_cast<std::size_t>(CommandTable[row].code - CommandCodeBase)] = static_cast<int16_t>(row + 1);
    return index;
}

// Being constexpr, the array is filled by the compiler and costs nothing at start-up. It can
// therefore be used from the initialisers of other static objects, whatever order they run in.
// Being inline, it is one object shared by all files that include the header, about 2000 bytes and
// not a copy for each.
inline constexpr std::array<int16_t, CommandBankSize> RowIndex = MakeRowIndex();

// Tells whether the codes rise strictly from row to row. Equal neighbours fail as well, so a true
// result means both that the rows are sorted and that no number occurs twice.
constexpr bool RowsInCodeOrder()
{
    // The loop starts at the second row and compares each with the one before it. That is enough
    // for the whole table, because a chain of rising neighbours is rising throughout. Gaps are
    // allowed: 200045 followed by 200047 passes, while 200047 followed by 200045, or 200045 twice,
    // returns false.
    for (std::size_t row = 1; row < std::size(CommandTable); ++row)
        if (CommandTable[row - 1].code >= CommandTable[row].code)
            return false;
    return true;
}

} // namespace command_table_detail

// Stops the build when a new row is out of place, for example number 46 added after 47 or at the
// end of the list. The row index relies on this, since it has room for just one row per number.
// The check does not look at the range of the numbers; that shows up when the index array is
// filled.
static_assert(command_table_detail::RowsInCodeOrder(), "ORDER COMMAND CODES: rows go in code order");

namespace command_table_detail {

// Builds one class array from the table, taking runClass when reader is true and scanClass when it
// is false. Both arrays come from the same loop over the same rows, so they cover the same numbers
// and differ only where a row's two classes differ.
constexpr std::array<TTokenClass, CommandBankSize> MakeClasses(bool reader)
{
    std::array<TTokenClass, CommandBankSize> classes{};
    // Gives the numbers without a row, such as 46 and 143, the class TokenCommand. This has to
    // come before the loop, as it would otherwise wipe out the classes of the rows. It is written
    // out because the zero value left by the empty braces need not be TokenCommand. The compiler
    // can run std::array::fill in a constant expression only from C++20 on, so the header needs at
    // least that standard.
    classes.fill(TokenCommand);
    // Each row overwrites the default at its own number. LiteralIcon, code 200013, writes entry
    // 13: TokenLiteralCommand in the scanner's array and TokenCommand in the reader's.
    for (const TCommandInfo &row : CommandTable)
        classes[static_cast<std::size_t>(row.code - CommandCodeBase)] = reader ? row.runClass : row.scanClass;
    return classes;
}

} // namespace command_table_detail

// The scanner's and the reader's class of every number of the bank (TokenCommand for a number
// without a row), for the readers' inner loops.
inline constexpr std::array<TTokenClass, CommandBankSize> CommandScanClasses = command_table_detail::MakeClasses(false);
// The arrays are not interchangeable: entry 201, EmptyField, is TokenLiteralCommand here and
// TokenCommand for the scanner, and entry 6, CmdTurnEast, is TokenStateQuery here and TokenItem
// there. Entries 60 and 91 hold the look-ahead marks. A loop that indexes the array directly must
// subtract CommandCodeBase and be sure that the code belongs to bank 200, since operator[]
// promises no check.
inline constexpr std::array<TTokenClass, CommandBankSize> CommandRunClasses = command_table_detail::MakeClasses(true);

// The row of a command word, or nullptr for a code outside bank 200 or a number without a row.
constexpr const TCommandInfo *FindCommand(TIconCode code)
{
    // The range is tested before the subtraction because a code below the base would turn into a
    // huge index when cast to size_t. The codes 200000 to 200999 go on to the lookup, while 199999
    // and 201000 return nullptr. The code is compared just as it is given, so bits outside
    // CodeMask have to be removed by the caller.
    if (code < CommandCodeBase || code >= CommandCodeBase + static_cast<TIconCode>(CommandBankSize))
        return nullptr;
    // This is the position plus 1 and not yet the position: for 200047 entry 47 holds 46, which
    // leads to CommandTable[45].
    const int16_t row = command_table_detail::RowIndex[static_cast<std::size_t>(code - CommandCodeBase)];
    // Zero means that the number is within the bank but has no row, as with 200000, 200046 or
    // 200143, so callers have to be ready for nullptr even for a code of bank 200. Otherwise the
    // subtraction undoes the 1 added by MakeRowIndex. The pointer leads into the constant table,
    // stays valid for the whole run and is not the caller's to free.
    return row == 0 ? nullptr : &CommandTable[row - 1];
}

// The same for one word of bank 200 (200000 <= code < 201000).
constexpr TTokenClass CommandScanClass(TIconCode code)
{
    // There is no range test here, unlike in FindCommand: a code of another bank would read
    // outside the array, so the bank must be known first. A number without a row gives
    // TokenCommand, just as CmdStep does, so the answer does not show whether the word exists; ask
    // FindCommand for that.
    return CommandScanClasses[static_cast<std::size_t>(code - CommandCodeBase)];
}
// The reader's counterpart, with the same precondition. For 200060 and 200091 it returns a
// look-ahead mark, so the caller has to look at the next word before it settles the class. Mixing
// up the two functions shows only on some words: PlusOp is TokenOperator in both, but ShiftLeft is
// TokenOperator for the scanner and TokenCommand here.
constexpr TTokenClass CommandRunClass(TIconCode code)
{
    // For WhileAfterBlock, 200291, this reads entry 291 and gives TokenCommand, where
    // CommandScanClass gives TokenConditionHead.
    return CommandRunClasses[static_cast<std::size_t>(code - CommandCodeBase)];
}

// The keyword under which the help shows a word of the program or the palette: commands by
// the table, key constants, constants and variables by their bank, and every other word by
// what it is (a colour literal, a literal, a comment, an item).
void HelpKeywordOfCode(TIconCode code, ShortString &keyword);

} // namespace tamrie
