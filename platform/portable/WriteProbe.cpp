/*
 * Finds out whether a file could be written by really writing one byte to a temporary neighbour
 * and deleting it, so an existing target is never touched; an empty string means no problem.
 */
#include "portable/WriteProbe.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "portable/SafeFile.h"

namespace vel {

namespace fs = std::filesystem;

std::string writeProblem(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "it is a folder";
  std::string probe;
  const int fd = createFileBeside(path, probe);
  if (fd < 0) return std::strerror(errno);
  const int error = writeAndClose(fd, "v", 1);
  ::unlink(probe.c_str());
  return error == 0 ? std::string() : std::strerror(error);
}

std::string folderWriteProblem(const std::string& dir) {
  std::error_code made, ec;
  fs::path folder = fs::path(dir).lexically_normal();
  if (folder.has_filename() == false) folder = folder.parent_path();  // "a/b/" names "a/b"
  // The outcome is judged by what stands there afterwards; `made` stays apart from `ec` so the
  // later checks cannot overwrite the reason.
  fs::create_directories(folder, made);
  if (fs::is_directory(folder, ec)) return writeProblem((folder / "velmora-check").string());
  if (fs::exists(folder, ec)) return "a file stands where the folder should be";
  return made ? made.message() : "it cannot be made";
}

}  // namespace vel
