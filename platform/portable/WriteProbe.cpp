/*
 * Tests whether saving would work by putting one real byte on the disk instead of trusting
 * permissions. The folder check tidies its path, makes the folder and hands a probe name inside it
 * to the file check, so both answer alike: empty for success, else a reason.
 */
#include "portable/WriteProbe.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vel {

namespace fs = std::filesystem;

std::string writeProblem(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "it is a folder";
  const std::string probe = path + ".part";
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  if (!f) return std::strerror(errno);
  errno = 0;
  bool ok = std::fputc('v', f) != EOF && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
  int error = errno;
  // The close comes first in the expression so that it also runs after a failed write; errno was
  // copied before it, since closing may overwrite the first cause.
  ok = std::fclose(f) == 0 && ok;
  if (!ok && error == 0) error = errno;
  fs::remove(probe, ec);
  return ok ? std::string() : std::strerror(error ? error : EIO);
}

std::string folderWriteProblem(const std::string& dir) {
  std::error_code made, ec;
  fs::path folder = fs::path(dir).lexically_normal();
  if (folder.has_filename() == false) folder = folder.parent_path();  // "a/b/" names "a/b"
  fs::create_directories(folder, made);
  if (fs::is_directory(folder, ec)) return writeProblem((folder / "velmora-check").string());
  if (fs::exists(folder, ec)) return "a file stands where the folder should be";
  return made ? made.message() : "it cannot be made";
}

}  // namespace vel
