#include "WebFileService.h"

extern "C" {
// web_library.js: copies the writable folder into the browser's persistent storage.
void velweb_persist();
}

namespace vel {

bool WebFileService::writeFileAtomic(const std::string& path, const Bytes& bytes) {
  if (!_disk.writeFileAtomic(path, bytes)) return false;
  velweb_persist();
  return true;
}

FileService::NewFile WebFileService::writeFileNew(const std::string& path, const Bytes& bytes) {
  const NewFile result = _disk.writeFileNew(path, bytes);
  if (result == NewFile::Written) velweb_persist();
  return result;
}

}  // namespace vel
