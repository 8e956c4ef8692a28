#include "portable/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace vel {

namespace {

constexpr int kNameTries = 64;
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

std::string randomSuffix() {
  static thread_local std::mt19937_64 random{std::random_device{}() ^ (uint64_t(::getpid()) << 32)};
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
  return text;
}

// rename() that fails with EEXIST rather than replace. Where the file system cannot do that in
// one step, link() claims the name (it never replaces either) and the temporary name goes.
int renameNoReplace(const std::string& from, const std::string& to) {
#if defined(SYS_renameat2) && !defined(__EMSCRIPTEN__)
  if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 1u /* RENAME_NOREPLACE */) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // A file system without links (the browser's in-memory one) has one game on it at a time.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

int createNewFile(const std::string& path) { return ::open(path.c_str(), kCreateFlags, 0666); }

int createFileBeside(const std::string& target, std::string& tempPath) {
  for (int tries = 0; tries < kNameTries; ++tries) {
    tempPath = target + ".tmp-" + randomSuffix();
    const int fd = createNewFile(tempPath);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int writeAndClose(int fd, const void* data, size_t size) {
  int error = 0;
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    at += n;
    size -= size_t(n);
  }
  // On the disk before the rename, so a crash leaves the old file or the new one, never half.
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  return error;
}

int writeFileSafely(const std::string& target, const void* data, size_t size, Placing placing) {
  std::string temp;
  const int fd = createFileBeside(target, temp);
  if (fd < 0) return errno;
  int error = writeAndClose(fd, data, size);
  if (error == 0) {
    if (placing == Placing::NoReplace)
      error = renameNoReplace(temp, target);
    else if (std::rename(temp.c_str(), target.c_str()) != 0)
      error = errno;
  }
  if (error != 0) ::unlink(temp.c_str());
  return error;
}

std::string privateFolderProblem(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) == 0) return {};
  if (errno != EEXIST) return std::strerror(errno);
  struct stat st;
  if (::lstat(dir.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "it is a link";
  if (!S_ISDIR(st.st_mode)) return "a file stands where the folder should be";
  if (st.st_uid != ::geteuid()) return "another user owns it";
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return std::strerror(errno);
  return {};
}

}  // namespace vel
