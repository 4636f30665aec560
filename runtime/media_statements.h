// The media, launcher and video statement groups of the step loop, over the run-time
// library's media routines.
#pragma once

namespace tamrie {

// Each installs one instance for the life of the program.
void InstallMediaStatements();
void InstallLauncherStatements();
void InstallVideoStatements();

} // namespace tamrie
