/*
 * Maps names to paths and moves whole files between disk and memory. A relative name means the
 * asset folder when reading and the writable folder when writing; an absolute path is used as it
 * is in both. Both write methods go through write(), which makes the folder, has writeFileSafely()
 * place the bytes and then syncs the folder, in that order.
 */
#include "native/NativeFileService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/Log.h"
#include "portable/SafeFile.h"

namespace vel {

namespace fs = std::filesystem;

namespace {

// Makes a rename inside the folder durable; where a folder cannot be opened or synced (some file
// systems) the file itself is already safe, so this is best effort.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

NativeFileService::NativeFileService(std::string assetDir, std::string writableDir)
    : _assets(std::move(assetDir)), _writable(std::move(writableDir)) {
  // Filled in first, because back() below needs a character. An empty asset folder stays empty,
  // which leaves names relative to the working directory.
  if (_writable.empty()) _writable = "./";
  if (_writable.back() != '/') _writable += '/';
  if (!_assets.empty() && _assets.back() != '/') _assets += '/';
}

std::string NativeFileService::resolveAsset(const std::string& nameOrPath) const {
  if (!nameOrPath.empty() && nameOrPath.front() == '/') return nameOrPath;
  return _assets + nameOrPath;
}

std::optional<Bytes> NativeFileService::readFile(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return std::nullopt;
  const int fd = ::open(resolveAsset(nameOrPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Read straight into memory of the size the file has, in as few reads as it takes; a file that
  // grows meanwhile is read to its end all the same.
  struct stat st;
  // The extra byte lets the end be found without growing the buffer: a 100-byte file gets 101, the
  // first read takes 100, the next has 1 free and returns 0.
  Bytes bytes(::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? size_t(st.st_size) + 1 : 65536);
  size_t used = 0;
  bool failed = false;
  for (;;) {
    // A read into no space returns 0, which would pass for the end of the file.
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed = n < 0;
      break;
    }
    used += size_t(n);
  }
  ::close(fd);
  if (failed) return std::nullopt;
  bytes.resize(used);
  return bytes;
}

bool NativeFileService::fileExists(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return false;
  std::error_code ec;
  // With ec a failed lookup gives false instead of throwing.
  return fs::is_regular_file(resolveAsset(nameOrPath), ec);
}

std::string NativeFileService::targetOf(const std::string& path) const {
  return (!path.empty() && path.front() == '/') ? path : _writable + path;
}

FileService::NewFile NativeFileService::write(const std::string& path, const Bytes& bytes, Placing placing) {
  const std::string target = targetOf(path);
  if (path.empty() || target.back() == '/') {
    logError("cannot write file \"%s\": no file name", path.c_str());
    return NewFile::Failed;
  }
  std::error_code ec;
  fs::path parent = fs::path(target).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    logError("cannot write file \"%s\": cannot make its folder (%s)", target.c_str(), ec.message().c_str());
    return NewFile::Failed;
  }
  const int error = writeFileSafely(target, bytes.data(), bytes.size(), placing);
  // A taken name is an answer for the caller, not a failure, so it is not logged.
  if (error == EEXIST && placing == Placing::NoReplace) return NewFile::Taken;
  if (error != 0) {
    logError("cannot write file \"%s\": %s", target.c_str(), std::strerror(error));
    return NewFile::Failed;
  }
  // Comes after the bytes are placed, as it makes their new name durable; a failed sync still
  // counts as Written.
  syncFolder(parent.empty() ? fs::path(".") : parent);
  return NewFile::Written;
}

bool NativeFileService::writeFileAtomic(const std::string& path, const Bytes& bytes) {
  return write(path, bytes, Placing::Replace) == NewFile::Written;
}

FileService::NewFile NativeFileService::writeFileNew(const std::string& path, const Bytes& bytes) {
  return write(path, bytes, Placing::NoReplace);
}

}  // namespace vel
