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

}  // namespace vel
