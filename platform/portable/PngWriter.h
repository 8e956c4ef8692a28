// PNG writing fast enough for a screenshot within a frame or two: 8-bit RGBA, every row filtered
// Up, and a deflate stream of our own that matches whole pixels (the pixel before, the pixel
// above, the last pixel of the same value) and codes each band of rows with its own Huffman
// tables. General-purpose compressors spend most of their time looking for matches that a
// rendered screen rarely has; this one is several times faster and its files about as small.
// Any PNG reader decodes the result to exactly the pixels given.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Image.h"
#include "services/Services.h"

namespace vel {

// Small: the deflate above. Fast: for pictures written by the hundred and read back by tests
// (the scripted runs' shots): only the run of the pixel before and the pixel above are matched,
// literals are coded with one set of tables for a few hundred kilobytes of rows, and a band that
// would not shrink is stored; a few times quicker, its files about as small on rendered
// screens. Both decode to the same pixels.
enum class PngEffort { Small, Fast };

// The fast effort's working memory, for a writer of many files to keep with its `out`: blocks
// this large go back to the system when freed, and each file would fault its pages in afresh.
struct PngScratch {
  std::vector<uint8_t> rows;
  std::vector<uint64_t> sequences;
};

// `pixels` holds width × height × 4 bytes, top row first. Empty for an empty picture.
std::vector<uint8_t> writePngRgba(const uint8_t* pixels, int width, int height,
                                  PngEffort effort = PngEffort::Small);
// The same into `out`, whose memory is reused (a writer of many files keeps one, and a scratch).
void writePngRgba(std::vector<uint8_t>& out, const uint8_t* pixels, int width, int height, PngEffort effort,
                  PngScratch* scratch = nullptr);

// The Small file written a few rows at a time (services/Services.h): a picture that is empty, or
// whose pixels do not fill its size, gives no file.
std::unique_ptr<PngEncoding> startPngRgba(Image image);

}  // namespace vel
