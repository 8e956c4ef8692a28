// Files on the local disk: assets are read from one folder, the game writes into another.
#pragma once

#include <string>

#include "portable/SafeFile.h"
#include "portable/WriteProbe.h"
#include "services/Services.h"

namespace vel {

class NativeFileService final : public FileService {
 public:
  // writableDir gets a trailing '/' if it lacks one; it is created on the first write.
  NativeFileService(std::string assetDir, std::string writableDir);

  std::optional<Bytes> readFile(const std::string& nameOrPath) override;
  bool fileExists(const std::string& nameOrPath) override;
  std::string writablePath() override { return _writable; }
  // A relative path is taken inside the writable folder.
  bool writeFileAtomic(const std::string& path, const Bytes& bytes) override;
  NewFile writeFileNew(const std::string& path, const Bytes& bytes) override;

 private:
  std::string resolveAsset(const std::string& nameOrPath) const;
  std::string targetOf(const std::string& path) const;
  NewFile write(const std::string& path, const Bytes& bytes, Placing placing);

  std::string _assets;
  std::string _writable;
};

}  // namespace vel
