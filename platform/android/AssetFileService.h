// The app's files on the phone: assets read from the APK through the asset manager, everything
// the game writes in the activity's internal data folder. Absolute paths (the game's own photos)
// are read from the disk.
#pragma once

#include <android/asset_manager.h>

#include <string>

#include "native/NativeFileService.h"

namespace vel {

class AssetFileService final : public FileService {
 public:
  AssetFileService(AAssetManager* assets, std::string writableDir);

  std::optional<Bytes> readFile(const std::string& nameOrPath) override;
  bool fileExists(const std::string& nameOrPath) override;
  std::string writablePath() override { return _disk.writablePath(); }
  bool writeFileAtomic(const std::string& path, const Bytes& bytes) override {
    return _disk.writeFileAtomic(path, bytes);
  }

 private:
  AAssetManager* _assets;
  NativeFileService _disk;  // the writable folder, and absolute paths
};

}  // namespace vel
