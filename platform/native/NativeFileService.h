// Files on the local disk: assets are read from one folder, the game writes into another.
#pragma once

#include <string>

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

 private:
  std::string resolveAsset(const std::string& nameOrPath) const;

  std::string _assets;
  std::string _writable;
};

// Writes one byte under the temporary name `path` would be written through (`path`.part), flushed
// to the disk, and removes it again, leaving any file at `path` alone: a full disk lets an empty
// file be made, not a byte be written. Empty when it worked, else what went wrong.
std::string writeProblem(const std::string& path);

// Makes the folder if need be and tries writeProblem in it: empty when files can be saved there,
// else the reason ("No space left on device", "a file stands where the folder should be", ...).
std::string folderWriteProblem(const std::string& dir);

}  // namespace vel
