// "Save Set-up..." and "Apply Set-up..." of the File menu: the active bus's set-up
// into a file, and a file onto the active bus through a plan the user confirms.
#pragma once

namespace diag {

void Main_SaveSetUp();
// A refused file reaches no library call; a cancelled plan writes nothing.
void Main_ApplySetUp();

}  // namespace diag
