// Files in the browser: the asset pack is preloaded into the in-browser file system, and the
// writable folder is a persistent one (IndexedDB behind it), so photos stay across visits.
// Reading and the atomic write are the desktop's; each write is then handed to the browser's
// storage in the background.
#pragma once

#include "native/NativeFileService.h"

namespace vel {

class WebFileService final : public FileService {
 public:
  WebFileService(std::string assetDir, std::string writableDir)
      : _disk(std::move(assetDir), std::move(writableDir)) {}

  std::optional<Bytes> readFile(const std::string& nameOrPath) override { return _disk.readFile(nameOrPath); }
  bool fileExists(const std::string& nameOrPath) override { return _disk.fileExists(nameOrPath); }
  std::string writablePath() override { return _disk.writablePath(); }
  bool writeFileAtomic(const std::string& path, const Bytes& bytes) override;
  NewFile writeFileNew(const std::string& path, const Bytes& bytes) override;

 private:
  NativeFileService _disk;
};

}  // namespace vel
