// Whether files can really be saved somewhere: a byte written and flushed, not just a file made.
// Plain POSIX, so every host (the desktop, the headless runner, the browser) asks the same way.
#pragma once

#include <string>

namespace vel {

// Writes one byte into a file made beside `path` the way `path` would be written (SafeFile.h),
// flushed to the disk, and removes it again, leaving any file at `path` alone: a full disk lets an empty
// file be made, not a byte be written. Empty when it worked, else what went wrong.
std::string writeProblem(const std::string& path);

// Makes the folder if need be and tries writeProblem in it: empty when files can be saved there,
// else the reason ("No space left on device", "a file stands where the folder should be", ...).
std::string folderWriteProblem(const std::string& dir);

}  // namespace vel
