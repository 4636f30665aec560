// Programs saved before the picture commands were merged into the screen command: their
// picture words become the screen command 200029.
#pragma once

namespace tamrie {

// Scans the document's program: a picture word 200090 becomes 200029, and so does a 200111
// whose area argument is followed by "=" 200085. The program is marked modified for every
// such construct met. The shared token state is the same afterwards.
void RemapLegacyScreenCodes();

} // namespace tamrie
