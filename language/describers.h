// The describers: one routine for each kind of argument and for each command whose arguments
// are more than one value. Each starts with ScanPos on its first icon, checks the icons against
// what the command accepts, writes Polish words into the caller's text and leaves ScanPos on
// the first icon it did not take (the check-only value readers leave it on the value's last
// icon). Nothing here raises for bad program input: a bad piece becomes "???" and its position
// goes to FirstBadPos.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "platform/short_string.h"

namespace tamrie {

// Numbers, comments, text expressions and argument lists.

// Comment and literal icons: their text-table text, one icon on; any other icon: empty.
void DescribeCommentIcon(ShortString &text);
// Text terms side by side or joined by "+" (unless noPlus), shown joined by " + ". Mode 1 ends
// the expression at a folder chain, mode 2 also at file properties.
void DescribeTextExpression(ShortString &text, bool noPlus, uint8_t mode);
// One text term with its optional range of characters "[a....b]".
void DescribeTextTerm(ShortString &text, uint8_t mode);
// `count` comma-separated arguments. Gives 14 for a position or text, 0 for values, else the
// value reader's kind (the whole text is then `defaultText`).
uint8_t DescribeArgumentList(ShortString &text, int count, const ShortString &defaultText);
// One value: with plain a bracketed expression or one operand, else a whole expression.
TValueKind ScanOptionalValue(bool plain);
// CmdKey or a key constant of bank 201.
bool IsKeyConstantCode(TIconCode code);

// Values with their own arguments, and format texts.

TValueKind CheckRandomValue();
TValueKind CheckMathFunction();
void DescribeInverseFunction(ShortString &text);
TValueKind CheckTextArgumentValue();
TValueKind DescribeStringPosition(ShortString &text);
TValueKind DescribeDateTimeValue(ShortString &text);
TValueKind DescribeDateTimeConversion(ShortString &text);
// Words for a quoted format text: alignment, kind and an example; any other text unchanged.
void DescribeOutputFormat(ShortString &text, const ShortString &format);
// ", format: ..." when a text value follows; otherwise empty.
void OutputFormatText(uint8_t formatKind, ShortString &text);

// Items, banks, areas, coordinates and colours.

void DescribeAreaArgument(ShortString &text);
void DescribeItemReference(ShortString &text, bool bankForm);
bool IsItemReferenceStart();
void DescribeBankReference(ShortString &text);
void DescribePaintObjectStatement(ShortString &text);
bool DescribeLoadBanksStatement(ShortString &text);
void DescribeCoordinatesOf(ShortString &text);
void DescribeCollisionValue(ShortString &text, bool withText);
void DescribeColourArgument(ShortString &text, bool inBrackets);

// Assignments, loops, switch, conditions, helpers and the stack.

bool IsAssignmentOperatorAt();
// `text` holds the target's text on entry.
void DescribeAssignmentOperator(ShortString &text);
bool DescribeCompoundAssignment(ShortString &text);
void DescribeTextAssignment(ShortString &text);
void DescribeForStatement(ShortString &text);
void DescribeSwitchStatement(ShortString &text);
void DescribeCaseCondition(ShortString &text);
void DescribeHelperDefinition(ShortString &text);
void DescribeHelperCall(ShortString &text);
bool DescribeStackStatement(ShortString &text);
// Reads while ScanPos is below `end`.
void DescribeCondition(ShortString &text, int32_t end);
bool DescribeItemCondition(ShortString &text);
void DescribeKeyOperand(ShortString &text);
// The block mark paired with the one at `pos`; `pos` itself when there is none.
int32_t FindBlockPartner(int32_t pos);

// Files, folders and the resource table.

bool DescribeOperandValue(ShortString &text, bool allowFolder, bool withCell);
TValueKind DescribeFileOperand(ShortString &text);
uint8_t DescribeFolderChain(ShortString &text, bool strict, bool noPrefix, bool &firstMinus, bool *endsOnFile = nullptr);
bool DescribeRecordPosition(ShortString &text, bool allowIndex);
void DescribeFileProperties(ShortString &text);
TValueKind DescribeFileReference(ShortString &text);
void DescribeTableCell(ShortString &text);
bool DescribeFilesStatement(ShortString &text);
void DescribeNoPromptOption(ShortString &text);
bool IsRunnableFileName(const ShortString &text);

// Drawing, text output, screen and picture statements.

void DescribeShapeCommand(ShortString &text);
void DescribeDrawOptions(ShortString &colour, ShortString &width, ShortString &fill, ShortString &xorText);
// Source kind: 0 items of the screen, 1 the screen, 2 a scene, 3 a bank, 4 a picture or the
// printer, 5 a picture by name or a computed number, 6 bad.
uint8_t DescribePictureSource(ShortString &text);
void DescribePictureCommand(ShortString &text);
void DescribeTransparencyOption(ShortString &text, bool allowNegative, bool withXor);
void DescribeXorValue(ShortString &text);
void DescribeFontArguments(ShortString &text, const ShortString &prefix);
void DescribeFontStyleLetters(ShortString &text);
void DescribeCursorStatement(ShortString &text);
bool IsOutputOriginAssignment();
void DescribeOutputOrigin(ShortString &text);
void DescribeLevelsOption(ShortString &text);
void DescribeFromToRange(ShortString &text);

// Character, keyboard, mouse, timer and video statements.

void DescribeCharacterSettings(ShortString &text);
void DescribeAnimationFirstItem(ShortString &text);
void DescribeSpeedStatement(ShortString &text);
void DescribeReadKeyStatement(ShortString &text);
void DescribeWaitStatement(ShortString &text);
void DescribeTimerStart(ShortString &text);
bool DescribeEscStatement(ShortString &text);
void DescribeMousePointerStatement(ShortString &text);
void DescribePointerPosition(ShortString &text);
void DescribeInputEnableStatement(ShortString &text);
void DescribeErrorDisplayStatement(ShortString &text);
void DescribeVideoStatement(ShortString &text, bool asSource);
void DescribeCharacterValue(ShortString &text, bool withWord, bool withValue);
void DescribeInputBoxOptions(ShortString &text);

// The text of a value icon whose arguments a describer reads (NumberOfObject, CmdDelta,
// Stopwatch, FileLength, FileCount, ShapePoint, StrPos, DateTime, MathFunctions, Num2DateTime),
// ScanPos ending on the value's last icon; false for any other icon.
bool DescribedValueIconText(ShortString &text, TIconCode code);

// Argument skipping.

// Where the argument that starts at `position` ends; written back into `position`. The shared
// token state is the same afterwards.
int32_t SkipArgumentAt(int32_t &position);
void PassPositionExpression();
void PassPositionTerm();
void PassIndexedValue();
void PassTextExpression();
void PassTextTerm();
bool SkipEmptyCells();

} // namespace tamrie
