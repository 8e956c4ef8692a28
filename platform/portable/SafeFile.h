// Files made only where they are meant to be: every file the programs write is first created under
// a fresh name of its own beside its target (O_CREAT | O_EXCL | O_NOFOLLOW, so a link or file
// planted at that name is never opened), written, flushed to the disk and then renamed into place.
// Plain POSIX, shared by the desktop, the headless runner and the browser.
#pragma once

#include <cstddef>
#include <string>

namespace vel {

// Creates "TARGET.tmp-XXXXXXXX" (a random suffix, tried again while the name is taken) for writing.
// Returns the descriptor and sets `tempPath`, or -1 with errno set.
int createFileBeside(const std::string& target, std::string& tempPath);

// Creates `path` itself, which must not exist yet (any entry there, a link included, is EEXIST).
// Returns the descriptor, or -1 with errno set.
int createNewFile(const std::string& path);

// Writes every byte, syncs and closes `fd`, also on failure. 0, or the first errno met.
int writeAndClose(int fd, const void* data, size_t size);

// How a finished file takes its name.
enum class Placing {
  Replace,    // whatever entry has the name is replaced (a link itself, never its target)
  NoReplace,  // a name taken by any entry (file, folder, link, FIFO) is left alone: EEXIST
};

// Writes `size` bytes to `target` through a file created beside it; the temporary file never
// outlives a failure. 0 when the file is in place, else the errno of the first failure.
int writeFileSafely(const std::string& target, const void* data, size_t size,
                    Placing placing = Placing::Replace);

// Makes `dir` (one level) as a folder only this user may enter, for a fallback under a shared
// temporary folder: an existing one must be a real folder (not a link) owned by this user, and
// is made 0700. Empty when the folder may be used, else why not.
std::string privateFolderProblem(const std::string& dir);

}  // namespace vel
