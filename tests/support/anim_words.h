// The words of the animated-item statement, named once for the tests that build it.
#pragma once

#include "core/program_buffer.h"

namespace tamrie::test::anim_words {

inline constexpr TIconCode Ani = 200061;
inline constexpr TIconCode Repetitions = 200062;
inline constexpr TIconCode Play = 200063;
inline constexpr TIconCode Duration = 200064;
inline constexpr TIconCode Visibility = 200065;
inline constexpr TIconCode EndMark = 200066;
inline constexpr TIconCode Trail = 200067;
inline constexpr TIconCode Style = 200076;
inline constexpr TIconCode Phase = 200077;
inline constexpr TIconCode WindForward = 200080;
inline constexpr TIconCode StartMark = 200081;
inline constexpr TIconCode Transparent = 200111;

} // namespace tamrie::test::anim_words
