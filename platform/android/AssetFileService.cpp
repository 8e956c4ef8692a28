/*
 * Sorts lookups by first character: a leading slash goes to _disk, and other names are opened as
 * assets, or count as missing without an asset manager. Empty names are refused first.
 */
#include "AssetFileService.h"

namespace vel {

namespace {
bool absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }
}  // namespace

AssetFileService::AssetFileService(AAssetManager* assets, std::string writableDir)
    : _assets(assets), _disk("", std::move(writableDir)) {}

std::optional<Bytes> AssetFileService::readFile(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return std::nullopt;
  if (absolute(nameOrPath) || !_assets)
    return absolute(nameOrPath) ? _disk.readFile(nameOrPath) : std::nullopt;
  AAsset* asset = AAssetManager_open(_assets, nameOrPath.c_str(), AASSET_MODE_BUFFER);
  if (!asset) return std::nullopt;
  Bytes bytes;
  const off64_t length = AAsset_getLength64(asset);
  // An asset of length 0 comes back as empty bytes; nullopt means it could not be opened or read
  // whole.
  if (length > 0) {
    bytes.resize(size_t(length));
    size_t got = 0;
    // AAsset_read may return fewer bytes than asked for, so reading goes on until the buffer is
    // full or a read gives nothing.
    while (got < bytes.size()) {
      const int n = AAsset_read(asset, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += size_t(n);
    }
    if (got != bytes.size()) {
      AAsset_close(asset);
      return std::nullopt;
    }
  }
  AAsset_close(asset);
  return bytes;
}

bool AssetFileService::fileExists(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return false;
  if (absolute(nameOrPath)) return _disk.fileExists(nameOrPath);
  if (!_assets) return false;
  AAsset* asset = AAssetManager_open(_assets, nameOrPath.c_str(), AASSET_MODE_STREAMING);
  if (asset) AAsset_close(asset);
  return asset != nullptr;
}

}  // namespace vel
