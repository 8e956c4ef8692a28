// The browser decodes PNG with stb_image; it must give the very pixels libpng gives the desktop,
// or the two would draw different frames. Checked on every PNG of the asset pack and on the
// awkward files of the fuzzing corpus (16-bit, grey, palette, transparency keys, interlacing).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "native/NativeImageCodec.h"
#include "portable/StbImageCodec.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

Bytes readAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Every file of `dir` (recursively) with the extension.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == extension) found.push_back(e.path());
  std::sort(found.begin(), found.end());
  return found;
}

void expectSameAsLibpng(const std::vector<fs::path>& files) {
  NativeImageCodec libpng;
  StbImageCodec stb;
  for (const fs::path& file : files) {
    const Bytes bytes = readAll(file);
    std::optional<Image> want = libpng.decode(bytes), got = stb.decode(bytes);
    ASSERT_EQ(want.has_value(), got.has_value()) << file;
    if (!want) continue;
    ASSERT_EQ(want->width, got->width) << file;
    ASSERT_EQ(want->height, got->height) << file;
    EXPECT_TRUE(want->pixels == got->pixels) << file << " decodes differently";
  }
}

TEST(PortablePictures, EveryPngOfThePackDecodesAsWithLibpng) {
  std::vector<fs::path> pngs = filesIn(VEL_TEST_PACK, ".png");
  if (pngs.empty()) GTEST_SKIP() << "the asset pack is not generated in " << VEL_TEST_PACK;
  expectSameAsLibpng(pngs);
}

TEST(PortablePictures, AwkwardPngsDecodeAsWithLibpngOrAreRefusedAlike) {
  std::vector<fs::path> pngs = filesIn(VEL_TEST_IMAGE_CORPUS, ".png");
  ASSERT_FALSE(pngs.empty());
  expectSameAsLibpng(pngs);
}

TEST(PortablePictures, EncodedPngReadsBackAndNonPicturesAreRefused) {
  Image picture(3, 2, {10, 20, 30, 40});
  picture.set(2, 1, {255, 0, 128, 255});
  StbImageCodec stb;
  std::optional<Bytes> png = stb.encodePng(picture);
  ASSERT_TRUE(png);
  std::optional<Image> back = NativeImageCodec().decode(*png);
  ASSERT_TRUE(back);
  test::expectImagesEqual(*back, picture);
  EXPECT_FALSE(stb.decode(Bytes{'G', 'I', 'F', '8', '9', 'a'}));
  EXPECT_FALSE(stb.decode({}));
  EXPECT_FALSE(stb.encodePng(Image()));
}

// A JPEG the browser has decoded comes from the browser, not from stb_image's own decoder.
TEST(PortablePictures, JpegFromTheLookupWinsOverTheOwnDecoder) {
  const Bytes jpeg = readAll(VEL_TEST_IMAGE_CORPUS "/grey.jpg");
  int asked = 0;
  StbImageCodec codec([&](const Bytes& b) -> std::optional<Image> {
    ++asked;
    if (b != jpeg) return std::nullopt;
    return Image(1, 1, {1, 2, 3, 255});
  });
  std::optional<Image> fromBrowser = codec.decode(jpeg);
  ASSERT_TRUE(fromBrowser);
  EXPECT_EQ(fromBrowser->width, 1);
  EXPECT_EQ(asked, 1);
  std::optional<Image> own = codec.decode(readAll(VEL_TEST_IMAGE_CORPUS "/rgb420.jpg"));
  ASSERT_TRUE(own);
  EXPECT_GT(own->width, 1);
}

}  // namespace
}  // namespace vel
