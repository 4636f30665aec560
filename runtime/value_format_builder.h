// The state of the value format dialog's controls and the format text built from them, kept
// apart from the widgets so that the rules can run (and be tested) without a window.
#pragma once

#include <array>
#include <string>

namespace tamrie {

enum TFormatPage : int { TextFormatPage = 0, NumberFormatPage = 1, DateTimeFormatPage = 2, ItemsFormatPage = 3 };

// What changed: the pattern combo keeps its own text, a click on the thousandths check may
// raise the decimals, anything else may turn the thousandths off.
enum class TFormatSender { Other, PatternCombo, ThousandthsCheck };

inline constexpr std::array<const char *, 6> NumberPatternPresets = {"#", "#.00", "#.##", "#,###.###,#",
                                                                     "#,###.##e00", "#.###E+00"};
inline constexpr std::array<const char *, 9> DatePatternPresets = {
    "d/M/yy", "M/d/yy", "yyyy\"-\"MM\"-\"dd", "d/M/yyyy", "dd/MM/yyyy", "d/MMM yyyy", "MMM d, yyyy", "d/MMMM yyyy",
    "dd/MMMMM \"'\"yy"};
inline constexpr std::array<const char *, 6> TimePatternPresets = {"H:mm:ss",   "HH:mm:ss",   "h:mm:ss ",
                                                                   "h:mm:ss a", "h:mm:ss:tt", "h:mm:ss:tt a"};

struct TValueFormatControls {
    int Page = NumberFormatPage;
    int Alignment = 0; // 0 left "<", 1 centre "+", 2 right ">"
    // Number page.
    int IntegerDigits = 0;
    bool Thousands = true;
    bool Decimals = true;
    int DecimalDigits = 2;
    bool TrailingZeros = false;
    bool Thousandths = false;
    bool Exponent = true;
    int ExponentDigits = 2;
    bool ExponentSign = false;
    std::string Pattern;
    // Date and time page.
    int Unit = 0; // 0 years .. 6 milliseconds
    bool Date = true;
    std::string DatePattern = DatePatternPresets[0];
    std::string Separator = " ";
    bool Time = true;
    std::string TimePattern = TimePatternPresets[0];

    // Which controls are enabled.
    bool DecimalControlsEnabled() const { return Decimals; }
    bool ExponentDigitsEnabled() const { return Exponent; }
    bool DatePatternEnabled() const { return Date; }
    bool TimePatternEnabled() const { return Time; }
    bool SeparatorEnabled() const { return Date && Time; }
};

// The format text of the controls ("<.#,###.##E00" with the defaults). Unless the sender is
// the pattern combo, the number pattern is first built from the number controls.
std::string BuildValueFormat(TValueFormatControls &c, TFormatSender sender);
// The number controls from a pattern typed or chosen, the same reading as the formatter's;
// the pattern itself stays. Gives the rebuilt format.
std::string ApplyNumberPattern(TValueFormatControls &c, const std::string &pattern);
// A new unit: the date and time patterns lose the letters of the larger units. Gives the
// rebuilt format.
std::string ApplyFormatUnit(TValueFormatControls &c, int unit);
// The controls from a format text (without its leading double quote): the alignment, the page
// by its kind, and the page's controls. The unit stays.
void LoadValueFormat(TValueFormatControls &c, const std::string &format);

} // namespace tamrie
