#include "native/NativeFileService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/Log.h"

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
  std::FILE* f = std::fopen(resolveAsset(nameOrPath).c_str(), "rb");
  if (!f) return std::nullopt;
  Bytes bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return bytes;
}

bool NativeFileService::fileExists(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(resolveAsset(nameOrPath), ec);
}

bool NativeFileService::writeFileAtomic(const std::string& path, const Bytes& bytes) {
  const std::string target = (!path.empty() && path.front() == '/') ? path : _writable + path;
  if (path.empty() || target.back() == '/') {
    logError("cannot write file \"%s\": no file name", path.c_str());
    return false;
  }
  std::error_code ec;
  fs::path parent = fs::path(target).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    logError("cannot write file \"%s\": cannot make its folder (%s)", target.c_str(), ec.message().c_str());
    return false;
  }
  const std::string tmp = target + ".tmp-" + std::to_string(::getpid());
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    logError("cannot write file \"%s\": %s", target.c_str(), std::strerror(errno));
    return false;
  }
  // The first failure's reason is the one worth telling (a full disk shows at write or at flush).
  int error = 0;
  auto check = [&error](bool step) {
    if (!step && error == 0) error = errno ? errno : EIO;
    return step;
  };
  bool ok = check(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  ok = check(std::fflush(f) == 0) && ok;
  // On the disk before the rename, so a crash can leave the old file or the new one, never a
  // name holding half a file.
  ok = check(::fsync(::fileno(f)) == 0) && ok;
  ok = check(std::fclose(f) == 0) && ok;
  if (ok) {
    fs::rename(tmp, target, ec);
    if (ec) error = ec.value();
    ok = !ec;
  }
  if (ok) syncFolder(parent.empty() ? fs::path(".") : parent);
  if (!ok) {
    fs::remove(tmp, ec);
    logError("cannot write file \"%s\": %s", target.c_str(), std::strerror(error));
  }
  return ok;
}

}  // namespace vel
