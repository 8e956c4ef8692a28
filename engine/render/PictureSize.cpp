/*
 * Reads a picture's size and completeness straight from its bytes, decoding nothing. Both public
 * functions try PNG first, then JPEG, and a size that parses doubles as the format test for the
 * completeness check. The PNG chunk walk relies on that test having matched the signature.
 */
#include "render/PictureSize.h"

#include "services/BigEndian.h"

namespace vel {

namespace {

std::optional<PixelSize> pngSize(const Bytes& b) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature 8, chunk length 4, type 4, width 4 and height 4 make 24 bytes.
  if (b.size() < 24) return std::nullopt;
  for (int i = 0; i < 8; ++i)
    if (b[size_t(i)] != kSignature[i]) return std::nullopt;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  const uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
  if (w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  return PixelSize{int(w), int(h)};
}

std::optional<PixelSize> jpegSize(const Bytes& b) {
  if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return std::nullopt;
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xff) return std::nullopt;
    const uint8_t marker = b[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length follows
      at += 2;
      continue;
    }
    // The length counts its own two bytes but not the marker's, so 16 moves on by 18.
    const size_t length = bigEndian(b, at + 2, 2);
    if (length < 2) return std::nullopt;
    // Start of frame: every SOFn but DHT (c4), JPG (c8) and DAC (cc).
    if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
      // Marker 2, length 2, precision 1, height 2, width 2: nine bytes, height before width.
      if (at + 9 > b.size()) return std::nullopt;
      return PixelSize{int(bigEndian(b, at + 7, 2)), int(bigEndian(b, at + 5, 2))};
    }
    if (marker == 0xda || marker == 0xd9) return std::nullopt;  // scan data before any frame
    at += 2 + length;
  }
  return std::nullopt;
}

bool pngIsWhole(const Bytes& b) {
  size_t at = 8;
  while (at + 12 <= b.size()) {
    const size_t length = bigEndian(b, at, 4);
    // The loop condition keeps this subtraction from wrapping; 12 covers a chunk's length, type
    // and checksum.
    if (length > b.size() - at - 12) return false;
    if (b[at + 4] == 'I' && b[at + 5] == 'E' && b[at + 6] == 'N' && b[at + 7] == 'D') return true;
    at += 12 + length;
  }
  return false;
}

}  // namespace

bool pictureIsWhole(const Bytes& bytes) {
  if (pngSize(bytes)) return pngIsWhole(bytes);
  if (!jpegSize(bytes)) return false;
  // Some writers leave bytes after the end marker; a few are allowed.
  for (size_t i = bytes.size(), stop = bytes.size() > 64 ? bytes.size() - 64 : 2; i > stop; --i)
    if (bytes[i - 2] == 0xff && bytes[i - 1] == 0xd9) return true;
  return false;
}

std::optional<PixelSize> pictureSize(const Bytes& bytes) {
  if (auto png = pngSize(bytes)) return png;
  return jpegSize(bytes);
}

}  // namespace vel
