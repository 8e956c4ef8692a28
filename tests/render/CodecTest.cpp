// Picture decoding and encoding through the native codec, and the placeholder fallback.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <fstream>
#include <optional>
#include <random>

#include "RenderTestSupport.h"
#include "core/EngineState.h"
#include "native/NativeFileService.h"
#include "native/NativeImageCodec.h"
#include "portable/PngWriter.h"
#include "render/ImageLoader.h"
#include "render/ImageSaveQueue.h"
#include "render/PictureSize.h"
#include "render/Placeholder.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "services/Services.h"

namespace vel {
namespace {

// Writes a PNG of any colour type from raw rows, with an optional palette and tRNS chunk.
struct PngRecipe {
  // Callers fill this struct by position in braces, so member order matters: a new member belongs
  // at the end, or the existing recipes put their values in the wrong place.
  int width, height, colorType, depth;
  // One packed row per entry, as PNG stores it: 16 bit samples high byte first, 1 bit pixels eight
  // to a byte. libpng is given no length, so there must be `height` rows, each long enough for
  // width, colour type and depth.
  std::vector<std::vector<uint8_t>> rows;
  std::vector<png_color> palette = {};
  // May be shorter than the palette; the entries past its end stay opaque. {0} with two colours
  // makes index 0 clear and leaves index 1 at 255.
  std::vector<uint8_t> trnsAlpha = {};  // palette alpha
  bool trnsGrey = false;
  // Goes into the file only when trnsGrey is set, so that 0 can be a key too.
  uint16_t trnsGreyValue = 0;
  int filters = 0;  // libpng's choice unless given (PNG_FILTER_SUB and so on)
};

// libpng's write callback. It is called many times for one picture, so it appends to the Bytes
// that writePng registered as the io pointer.
void appendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Returns the finished file, or empty Bytes when libpng reports an error.
Bytes writePng(PngRecipe recipe) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a non-zero value. The jump target has to be
  // set before the calls below, since any of them may fail.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, appendBytes, nullptr);
  png_set_IHDR(png, info, png_uint_32(recipe.width), png_uint_32(recipe.height), recipe.depth,
               recipe.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!recipe.palette.empty()) png_set_PLTE(png, info, recipe.palette.data(), int(recipe.palette.size()));
  if (!recipe.trnsAlpha.empty())
    png_set_tRNS(png, info, recipe.trnsAlpha.data(), int(recipe.trnsAlpha.size()), nullptr);
  // A grey picture has no palette to attach alpha to. The chunk names one grey level instead, and
  // pixels of exactly that level become clear.
  png_color_16 grey{};
  grey.gray = recipe.trnsGreyValue;
  if (recipe.trnsGrey) png_set_tRNS(png, info, nullptr, 0, &grey);
  // PNG_FILTER_NONE is a non-zero flag, so asking for no filtering still gets past this test; 0
  // leaves the choice to libpng.
  if (recipe.filters) png_set_filter(png, PNG_FILTER_TYPE_BASE, recipe.filters);
  png_write_info(png, info);
  for (auto& row : recipe.rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Encodes raw rows with libjpeg.
Bytes writeJpeg(const uint8_t* pixels, int w, int h, int components, J_COLOR_SPACE space, int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  // The standard handler ends the process on a fatal error, so wrong arguments to this helper stop
  // the whole test program rather than fail one test.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  // Starting from null and 0 makes jpeg_mem_dest allocate and grow the buffer itself. The caller
  // then owns it.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  // Must agree with the colour space: 3 for JCS_RGB, 4 for JCS_EXT_RGBA. Both are set before
  // jpeg_set_defaults, which derives the file's own colour space from the input's.
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  jpeg_set_defaults(&cinfo);
  // Comes after jpeg_set_defaults, which would otherwise put its own quality back.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own. Rows are
  // read as tightly packed, with no padding between them.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels + size_t(cinfo.next_scanline) * size_t(w * components));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Copied once jpeg_finish_compress has flushed the last bytes and set the size. Destroying cinfo
  // does not release this buffer, hence the separate free.
  Bytes bytes(mem, mem + size);
  jpeg_destroy_compress(&cinfo);
  free(mem);
  return bytes;
}

TEST(Codec, PngColourTypesDecodeToRgba) {
  struct Case {
    const char* name;
    PngRecipe recipe;
    std::vector<Color4B> expected;  // first row, left to right
  };
  // Narrow samples are stretched to 8 bits and wide ones reduced: the bits 10000001 give white at
  // x = 0 and x = 7 with black between, and the 16 bit sample 0x8000 gives 128. Types without
  // alpha must come out at 255.
  const Case cases[] = {
      {"rgba 8",
       {2, 1, PNG_COLOR_TYPE_RGBA, 8, {{1, 2, 3, 4, 250, 251, 252, 253}}},
       {{1, 2, 3, 4}, {250, 251, 252, 253}}},
      {"rgb 8", {2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 7, 8, 9}}}, {{1, 2, 3, 255}, {7, 8, 9, 255}}},
      {"grey 8", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {{0, 200}}}, {{0, 0, 0, 255}, {200, 200, 200, 255}}},
      {"grey alpha 8", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{90, 30}}}, {{90, 90, 90, 30}}},
      {"grey 1 bit",
       {8, 1, PNG_COLOR_TYPE_GRAY, 1, {{0b10000001}}},
       {{255, 255, 255, 255},
        {0, 0, 0, 255},
        {0, 0, 0, 255},
        {0, 0, 0, 255},
        {0, 0, 0, 255},
        {0, 0, 0, 255},
        {0, 0, 0, 255},
        {255, 255, 255, 255}}},
      {"rgba 16",
       {1, 1, PNG_COLOR_TYPE_RGBA, 16, {{0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0xFF, 0xFF}}},
       {{255, 128, 0, 255}}},
      {"palette with tRNS",
       {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}}, {{10, 20, 30}, {40, 50, 60}}, {0}},
       {{10, 20, 30, 0}, {40, 50, 60, 255}}},
      {"grey with tRNS",
       {2, 1, PNG_COLOR_TYPE_GRAY, 8, {{5, 6}}, {}, {}, true, 5},
       {{5, 5, 5, 0}, {6, 6, 6, 255}}},
  };
  NativeImageCodec codec;
  for (const Case& c : cases) {
    std::optional<Image> img = codec.decode(writePng(c.recipe));
    ASSERT_TRUE(img) << c.name;
    ASSERT_EQ(img->width, c.recipe.width) << c.name;
    for (size_t x = 0; x < c.expected.size(); ++x)
      EXPECT_EQ(img->at(int(x), 0), c.expected[x]) << c.name << " x=" << x;
  }
}

// The writer matches whole pixels (runs, the row above, earlier pixels of the same value) and
// starts new Huffman tables every band of rows, at both efforts; the fast one stores a band that
// would not shrink. Each picture here leans on a different part.
TEST(Codec, PngRoundTripKeepsEveryPixelAndAlpha) {
  std::mt19937 rng(3);
  auto picture = [&](int w, int h, auto pixel) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.set(x, y, pixel(x, y));
    return img;
  };
  auto noise = [&](int, int) {
    return Color4B{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
  };
  const struct {
    const char* name;
    Image image;
  } cases[] = {
      {"noise", picture(31, 17, noise)},
      {"one pixel", picture(1, 1, noise)},
      {"flat, runs longer than a match", picture(700, 3,
                                                 [](int, int) {
                                                   return Color4B{9, 8, 7, 255};
                                                 })},
      {"vertical stripes, rows alike", picture(97, 70,
                                               [](int x, int) {
                                                 return Color4B{uint8_t(x * 5), 0, 0, 200};
                                               })},
      {"gradient, many bands", picture(768, 100,
                                       [](int x, int y) {
                                         return Color4B{uint8_t(x), uint8_t(y), 3, 255};
                                       })},
      {"few colours scattered",
       picture(300, 40,
               [&](int, int) {
                 return rng() % 4 ? Color4B{1, 2, 3, 4} : Color4B{200, 0, uint8_t(rng() % 3), 0};
               })},
      {"one random byte in three", picture(769, 5,
                                           [&](int, int) {
                                             auto b = [&] { return uint8_t(rng() % 3 ? 7 : rng()); };
                                             return Color4B{b(), b(), b(), b()};
                                           })},
      {"one pixel wide", picture(1, 2000,
                                 [](int, int y) {
                                   return Color4B{uint8_t(y / 7), 40, uint8_t(y % 3), 255};
                                 })},
      {"alpha ramps under flat colour", picture(90, 60,
                                                [](int x, int y) {
                                                  return Color4B{200, 100, 50, uint8_t(x * 3 + (y % 5))};
                                                })},
      {"a screen: runs, rows alike and noise, several bands",
       picture(768, 700,
               [&](int x, int y) {
                 if (x % 97 < 60) return Color4B{uint8_t(y / 3), uint8_t(x / 64), 90, 255};
                 return Color4B{uint8_t(rng()), uint8_t(y), uint8_t(rng() % 5), 255};
               })},
  };
  NativeImageCodec codec;
  for (const auto& c : cases) {
    std::optional<Bytes> png = codec.encodePng(c.image);
    ASSERT_TRUE(png) << c.name;
    std::optional<Image> back = codec.decode(*png);
    ASSERT_TRUE(back) << c.name;
    test::expectImagesEqual(*back, c.image);
    // The scripted runs' shots.
    const std::vector<uint8_t> fast =
        writePngRgba(c.image.pixels.data(), c.image.width, c.image.height, PngEffort::Fast);
    std::optional<Image> fastBack = codec.decode(fast);
    ASSERT_TRUE(fastBack) << c.name << ", fast";
    test::expectImagesEqual(*fastBack, c.image);
  }
}

// Shots are written by the hundred: the fast effort must still deflate a rendered screen to
// near the small effort's file, far from the picture's own size, and write the same file into a
// buffer that held a larger one, with working memory that served a picture of another shape.
TEST(Codec, PngFastEffortStillShrinksAScreen) {
  Image screen(768, 1024);
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const bool sprite = (x - 300) * (x - 300) + (y - 500) * (y - 500) < 200 * 200;
      screen.set(x, y,
                 sprite ? Color4B{uint8_t(x * y / 97), uint8_t(x + y), uint8_t(x / 5), 255}
                        : Color4B{uint8_t(200 - y / 8), 150, uint8_t(90 + y / 16), 255});
    }
  const uint8_t* px = screen.pixels.data();
  const std::vector<uint8_t> small = writePngRgba(px, 768, 1024, PngEffort::Small);
  std::vector<uint8_t> fast(screen.pixels.size(), 0xEE);
  PngScratch scratch;
  const Image wide(1500, 40, Color4B{1, 2, 3, 4});
  writePngRgba(fast, wide.pixels.data(), wide.width, wide.height, PngEffort::Fast, &scratch);
  writePngRgba(fast, px, 768, 1024, PngEffort::Fast, &scratch);
  EXPECT_LT(fast.size(), small.size() * 2);
  EXPECT_LT(fast.size(), screen.pixels.size() / 8);
  EXPECT_EQ(fast, writePngRgba(px, 768, 1024, PngEffort::Fast));
  std::optional<Image> back = NativeImageCodec().decode(fast);
  ASSERT_TRUE(back);
  test::expectImagesEqual(*back, screen);
}

// A picture encoded a few rows at a time is the very file encoded at once, whatever the steps
// (one row, across the writer's 32-row bands, more than the picture), also when the rest is
// left to take(); a picture with nothing to encode gives no file.
TEST(Codec, PngEncodedRowsAtATimeIsTheSameFile) {
  std::mt19937 rng(11);
  Image picture(768, 1024);  // a screen: the writer's 32 KB window moves down many times
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = (i / 4) % 97 < 60 ? uint8_t(i / 8192) : uint8_t(rng());
  NativeImageCodec codec;
  const std::optional<Bytes> whole = codec.encodePng(picture);
  ASSERT_TRUE(whole);
  for (int rows : {1, 31, 33, 1000, 5000}) {
    auto encoding = codec.startPng(picture);
    int calls = 0;
    while (!encoding->advance(rows)) ++calls;
    EXPECT_EQ(calls, (1024 + rows - 1) / rows - 1) << rows;
    EXPECT_EQ(encoding->take(), whole) << rows;
  }
  auto partly = codec.startPng(picture);
  EXPECT_FALSE(partly->advance(100));
  EXPECT_EQ(partly->take(), whole) << "take() encodes what is left";
  EXPECT_FALSE(codec.startPng(Image())->take());
  Image short_(4, 4);
  short_.pixels.resize(10);
  EXPECT_FALSE(codec.startPng(short_)->take());
}

// RGB and RGBA files take the fast road: each row filter undone exactly, whatever libpng chose.
// Smooth rows and noise: noise sends Paeth's guess to each of its three neighbours, ties and all.
TEST(Codec, PngRowsDecodeUnderEveryFilter) {
  std::mt19937 rng(9);
  for (const auto& [colourType, noise] :
       {std::pair{PNG_COLOR_TYPE_RGB, false}, std::pair{PNG_COLOR_TYPE_RGBA, false},
        std::pair{PNG_COLOR_TYPE_RGB, true}, std::pair{PNG_COLOR_TYPE_RGBA, true}}) {
    const int channels = colourType == PNG_COLOR_TYPE_RGB ? 3 : 4, w = 37, h = 9;
    std::vector<std::vector<uint8_t>> rows(h, std::vector<uint8_t>(size_t(w * channels)));
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < w * channels; ++i)
        rows[size_t(y)][size_t(i)] = noise ? uint8_t(rng()) : uint8_t(i * 3 + y * 7 + rng() % 9);
    for (int filter : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH,
                       PNG_ALL_FILTERS}) {
      PngRecipe recipe{w, h, colourType, 8, rows};
      recipe.filters = filter;
      std::optional<Image> img = NativeImageCodec().decode(writePng(recipe));
      ASSERT_TRUE(img) << channels << " channels, filter " << filter << (noise ? ", noise" : "");
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint8_t* p = &rows[size_t(y)][size_t(x * channels)];
          ASSERT_EQ(img->at(x, y), (Color4B{p[0], p[1], p[2], channels == 4 ? p[3] : uint8_t(255)}))
              << channels << " channels, filter " << filter << (noise ? ", noise" : "") << ", pixel " << x
              << "," << y;
        }
    }
  }
}

TEST(Codec, JpegDecodes) {
  // A 16 × 8 picture, left half red, right half blue, at full quality.
  std::vector<uint8_t> rgb(16 * 8 * 3);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = &rgb[size_t(y * 16 + x) * 3];
      p[0] = x < 8 ? 220 : 0;
      p[2] = x < 8 ? 0 : 220;
    }
  const Bytes bytes = writeJpeg(rgb.data(), 16, 8, 3, JCS_RGB, 100);

  std::optional<Image> img = NativeImageCodec().decode(bytes);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 16);
  EXPECT_EQ(img->height, 8);
  // Sampled well away from the edge at x = 8: libjpeg's defaults store colour at half resolution,
  // so pixels beside the edge may mix red and blue. The tolerance of 6 covers the rounding of a
  // lossy format.
  Color4B left = img->at(2, 4), right = img->at(13, 4);
  EXPECT_NEAR(left.r, 220, 6);
  EXPECT_NEAR(left.b, 0, 6);
  EXPECT_NEAR(right.b, 220, 6);
  EXPECT_EQ(left.a, 255);
}

TEST(Codec, BrokenBytesAreRefused) {
  NativeImageCodec codec;
  Bytes png = writePng({2, 2, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}});
  Bytes truncated(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
  Bytes jpegHeaderOnly = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  for (const Bytes& b : {Bytes{}, Bytes{'h', 'e', 'l', 'l', 'o'}, truncated, jpegHeaderOnly})
    EXPECT_FALSE(codec.decode(b)) << b.size() << " bytes";
  // A picture without pixels has no PNG form, so the encoder returns nothing. The save queue test
  // below relies on this for its third save.
  EXPECT_FALSE(codec.encodePng(Image()));
}

// libjpeg fills the rows of a file cut short with grey and calls it a warning; the picture is
// broken all the same and must be refused, so its load is named and the placeholder shown.
TEST(Codec, JpegCutShortIsRefused) {
  // Noise compresses badly, which keeps the file long enough for the cut at half its size to fall
  // in pixel data rather than in the headers.
  std::vector<uint8_t> rgb(64 * 64 * 3);
  std::mt19937 rng(5);
  for (auto& b : rgb) b = uint8_t(rng());
  NativeImageCodec codec;
  const Bytes whole = writeJpeg(rgb.data(), 64, 64, 3, JCS_RGB, 90);
  // Shows that the complete file decodes, so the refusals below come from the cut alone. Losing
  // just the last 10 bytes must be enough.
  ASSERT_TRUE(codec.decode(whole));
  for (size_t keep : {whole.size() / 2, whole.size() - 10})
    EXPECT_FALSE(codec.decode(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(keep))))
        << keep << " bytes";
}

// The file service and codec installed over a scratch folder for one test.
class InstalledServices : public ::testing::Test {
 protected:
  vel::EngineState engine;
  void SetUp() override {
    files = std::make_unique<NativeFileService>(assets.str(), writable.str() + "out");
    // Services gets plain pointers to the file service and codec, so both must exist before this
    // line and outlive `installed`.
    installed.emplace(Services{.files = files.get(), .images = &codec});
  }
  void TearDown() override { installed.reset(); }
  void writeAsset(const std::string& name, const Bytes& bytes) {
    // Binary mode keeps newline bytes as they are. The temporary stream closes at the end of the
    // statement, so the file is complete before a test loads it.
    std::ofstream(assets.path / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // Members are destroyed in reverse order, so `installed`, declared last, goes before the
  // services it points to. Keep it last.
  test::ScratchDir assets, writable;
  NativeImageCodec codec;
  std::unique_ptr<NativeFileService> files;
  std::optional<ScopedServices> installed;
};

TEST_F(InstalledServices, MissingOrCorruptPictureGivesPlaceholderAndOneLogLine) {
  // Starts with the PNG signature and ends two bytes later: the file can be found and read, but
  // not decoded.
  writeAsset("broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
  for (const char* name : {"nothere.png", "broken.png"}) {
    // A fresh recorder for each name, so the count of one line belongs to this load alone. `ok`
    // starts at the opposite of the expected result to prove that the loader sets it.
    test::LogRecorder log;
    bool ok = true;
    Image img = loadImageOrPlaceholder(name, &ok);
    EXPECT_FALSE(ok);
    test::expectImagesEqual(img, placeholderImage());
    ASSERT_EQ(log.lines.size(), 1u) << name;
    EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
  }
  EXPECT_EQ(placeholderImage().at(0, 0), (Color4B{255, 0, 255, 255}));
  EXPECT_EQ(placeholderImage().at(8, 0), (Color4B{255, 255, 255, 255}));
}

TEST_F(InstalledServices, GoodPictureLoadsWithoutLogging) {
  writeAsset("dot.png", writePng({1, 1, PNG_COLOR_TYPE_RGBA, 8, {{1, 2, 3, 4}}}));
  test::LogRecorder log;
  bool ok = false;
  Image img = loadImageOrPlaceholder("dot.png", &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(img.at(0, 0), (Color4B{1, 2, 3, 4}));
  EXPECT_TRUE(log.lines.empty());
}

// An asset's picture costs only its size until first drawn; a file cut short is named when it is
// loaded, one damaged inside when it is first drawn (the placeholder shown, and asked for again,
// it loads afresh).
TEST_F(InstalledServices, AssetPicturesAreDecodedWhenFirstDrawn) {
  const Bytes good =
      writePng({3, 2, PNG_COLOR_TYPE_RGBA, 8, {std::vector<uint8_t>(12, 7), std::vector<uint8_t>(12, 9)}});
  writeAsset("dot.png", good);
  std::vector<uint8_t> rgb(size_t(16) * 16 * 3, 120);
  const Bytes jpeg = writeJpeg(rgb.data(), 16, 16, 3, JCS_RGB, 90);
  writeAsset("cut.png", Bytes(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)));
  writeAsset("cut.jpg", Bytes(jpeg.begin(), jpeg.end() - 8));
  Bytes garbled = good;
  for (size_t i = 0; i + 4 < garbled.size(); ++i)
    if (std::equal(garbled.begin() + std::ptrdiff_t(i), garbled.begin() + std::ptrdiff_t(i + 4), "IDAT"))
      std::fill(garbled.begin() + std::ptrdiff_t(i + 4), garbled.begin() + std::ptrdiff_t(i + 10),
                uint8_t(0xff));
  writeAsset("garbled.png", garbled);
  TextureCache& cache = *TextureCache::getInstance();

  test::LogRecorder log;
  Texture* dot = cache.addImage("dot.png");
  EXPECT_FALSE(dot->decoded());
  EXPECT_EQ(dot->width(), 3);
  EXPECT_EQ(dot->height(), 2);
  EXPECT_EQ(cache.bytes(), 0u);
  EXPECT_EQ(dot->image().at(2, 1), (Color4B{9, 9, 9, 9}));
  EXPECT_TRUE(dot->decoded());
  EXPECT_EQ(cache.bytes(), 24u);
  EXPECT_TRUE(log.lines.empty());

  for (const char* name : {"cut.png", "cut.jpg"}) {
    test::LogRecorder cutLog;
    EXPECT_TRUE(cache.addImage(name)->isPlaceholder()) << name;
    ASSERT_EQ(cutLog.lines.size(), 1u) << name;
    EXPECT_NE(cutLog.lines[0].find(name), std::string::npos) << cutLog.lines[0];
  }

  test::LogRecorder garbledLog;
  Texture* bad = cache.addImage("garbled.png");
  EXPECT_TRUE(garbledLog.lines.empty()) << "whole in its chunks: named when decoded";
  test::expectImagesEqual(bad->image(), placeholderImage());
  EXPECT_TRUE(bad->isPlaceholder());
  ASSERT_EQ(garbledLog.lines.size(), 1u);
  EXPECT_NE(garbledLog.lines[0].find("garbled.png"), std::string::npos) << garbledLog.lines[0];
  writeAsset("garbled.png", good);
  EXPECT_EQ(cache.addImage("garbled.png")->image().at(0, 0), (Color4B{7, 7, 7, 7}));
}

// Over the budget a side, whether a whole picture or only a header that claims the size: refused
// from the header before decoding, named once, the placeholder shown. At the limit it loads.
TEST_F(InstalledServices, PictureOverTheSizeBudgetIsRefusedAsAnAssetProblem) {
  const std::vector<uint8_t> row(size_t(kMaxAssetPictureSide + 1) * 3, 200);
  writeAsset("wide.png", writePng({kMaxAssetPictureSide + 1, 1, PNG_COLOR_TYPE_RGB, 8, {row}}));
  const std::vector<uint8_t> rgb(size_t(kMaxAssetPictureSide) * 3, 90);
  writeAsset("limit.jpg", writeJpeg(rgb.data(), kMaxAssetPictureSide, 1, 3, JCS_RGB, 90));
  Bytes huge = writePng({1, 1, PNG_COLOR_TYPE_RGBA, 8, {{1, 2, 3, 4}}});
  huge[16] = 0, huge[17] = 0, huge[18] = 0x20, huge[19] = 0;  // the IHDR now says 8192 x 8192
  huge[20] = 0, huge[21] = 0, huge[22] = 0x20, huge[23] = 0;
  writeAsset("huge.png", huge);
  Bytes tall = writeJpeg(rgb.data(), 8, 1, 3, JCS_RGB, 90);
  for (size_t i = 2; i + 8 < tall.size(); ++i)
    if (tall[i] == 0xff && tall[i + 1] == 0xc0) tall[i + 5] = 0x30, tall[i + 6] = 0;  // 12288 rows
  writeAsset("tall.jpg", tall);
  const struct {
    const char* name;
    const char* size;
  } refused[] = {{"wide.png", "4097 x 1"}, {"huge.png", "8192 x 8192"}, {"tall.jpg", "8 x 12288"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    test::LogRecorder log;
    bool ok = true;
    for (int i = 0; i < 2; ++i)
      test::expectImagesEqual(loadImageOrPlaceholder(c.name, &ok), placeholderImage());
    EXPECT_FALSE(ok);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "error: picture \"" + std::string(c.name) + "\" is " + c.size +
                                ", over the 4096 x 4096 a picture may be; showing a placeholder");
  }
  test::LogRecorder log;
  bool ok = false;
  EXPECT_EQ(loadImageOrPlaceholder("limit.jpg", &ok).width, kMaxAssetPictureSide);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(InstalledServices, QueuedSaveIsWrittenWhenRunAndReloadsPixelForPixel) {
  std::mt19937 rng(5);
  Image picture(20, 10);
  for (auto& b : picture.pixels) b = uint8_t(rng());
  // The queue has to keep its own copy of the pixels, as the file is not written before
  // runQueuedImageSaves.
  queueImageSave(picture, "screenshot1.png");
  picture.pixels.assign(picture.pixels.size(), 0);  // later changes must not reach the file
  const std::string path = files->writablePath() + "screenshot1.png";
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(runQueuedImageSaves(), 1);
  EXPECT_EQ(queuedImageSaves(), 0);
  std::optional<Bytes> bytes = files->readFile(path);
  ASSERT_TRUE(bytes);
  std::optional<Image> back = codec.decode(*bytes);
  ASSERT_TRUE(back);
  // The original was zeroed above, so the expected picture is drawn again from the same seed,
  // which gives the same bytes in the same order.
  std::mt19937 again(5);
  Image expected(20, 10);
  for (auto& b : expected.pixels) b = uint8_t(again());
  test::expectImagesEqual(*back, expected);
}

TEST_F(InstalledServices, EachQueuedSaveTellsWhetherItsFileWasWritten) {
  std::vector<std::pair<bool, std::string>> told;
  auto note = [&told](bool written, const std::string& path) { told.emplace_back(written, path); };
  // An ordinary file stands where the second save needs a folder, so that save cannot succeed. The
  // writable folder is created first because a stream does not create missing folders.
  const std::string blocker = files->writablePath() + "not-a-folder";
  std::filesystem::create_directories(files->writablePath());
  { std::ofstream(blocker) << "a file"; }
  queueImageSave(Image(2, 2), "screenshot1.png", note);
  queueImageSave(Image(2, 2), blocker + "/screenshot2.png", note);
  queueImageSave(Image(), "screenshot3.png", note);  // nothing to encode
  EXPECT_TRUE(told.empty()) << "nothing is told before the save runs";
  // The result counts files written, not saves run: three were queued and one succeeded. Each
  // still gets its callback, in queue order.
  EXPECT_EQ(runQueuedImageSaves(), 1);
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0], std::make_pair(true, files->writablePath() + "screenshot1.png"));
  EXPECT_EQ(told[1], std::make_pair(false, blocker + "/screenshot2.png"));
  EXPECT_FALSE(told[2].first);
}

// Worked on between frames, a save is written once its last row is encoded, not before, and
// the saves go in the order queued; writing the rest at once finishes one begun. Each file is
// the one a save written at once gives.
TEST_F(InstalledServices, SaveWorkedOnBetweenFramesIsWrittenWhenWholeAndTheSame) {
  std::mt19937 rng(7);
  Image picture(40, 70);
  for (auto& b : picture.pixels) b = uint8_t(rng() % 3 ? 9 : rng());
  const std::string first = files->writablePath() + "screenshot1.png";
  const std::string second = files->writablePath() + "screenshot2.png";
  queueImageSave(picture, "screenshot1.png");
  queueImageSave(picture, "screenshot2.png");
  for (int call = 0; call < 4; ++call) EXPECT_EQ(workOnQueuedImageSaves(16), 2) << call;
  EXPECT_FALSE(std::filesystem::exists(first)) << "64 of 70 rows encoded";
  EXPECT_EQ(workOnQueuedImageSaves(16), 1);
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_FALSE(std::filesystem::exists(second));
  EXPECT_EQ(workOnQueuedImageSaves(16), 1);
  EXPECT_EQ(runQueuedImageSaves(), 1);
  EXPECT_EQ(queuedImageSaves(), 0);
  EXPECT_EQ(workOnQueuedImageSaves(16), 0) << "nothing left to work on";
  for (const std::string& path : {first, second})
    EXPECT_EQ(files->readFile(path), codec.encodePng(picture)) << path;
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// Damaged files (flipped bytes, cut short) must be refused or decoded, never crash or overrun;
// the sanitizer build turns any overrun into a failure.
TEST(Codec, DamagedPicturesNeverCrash) {
  std::mt19937 rng(23);
  Image img(9, 7);
  for (auto& b : img.pixels) b = uint8_t(rng());
  NativeImageCodec codec;
  // Damage starts from valid files of both formats. The JPEG input has four bytes a pixel, but
  // JPEG stores no alpha.
  const Bytes png = *codec.encodePng(img);
  const Bytes jpeg = writeJpeg(img.pixels.data(), 9, 7, 4, JCS_EXT_RGBA, 90);
  int decoded = 0;
  for (const Bytes* original : {&png, &jpeg}) {
    for (int round = 0; round < 300; ++round) {
      Bytes b = *original;
      const int flips = 1 + int(rng() % 4);
      // The first 8 bytes, the length of the PNG signature, are left alone so that damaged PNGs
      // still get past the signature check. Positions may repeat, so one to four bytes are
      // overwritten.
      for (int f = 0; f < flips; ++f) b[8 + rng() % (b.size() - 8)] = uint8_t(rng());
      // Every third round also cuts the file, to between 8 and size - 1 bytes.
      if (round % 3 == 0) b.resize(8 + rng() % (b.size() - 8));
      std::optional<Image> out = codec.decode(b);
      if (out) {
        ++decoded;
        // Damage may alter the stated width and height; whatever they say, the buffer must hold
        // exactly four bytes a pixel.
        EXPECT_EQ(out->pixels.size(), size_t(out->width) * size_t(out->height) * 4);
      }
    }
  }
  // Without this, a decoder that refused everything would pass.
  EXPECT_GT(decoded, 0);  // some damage (in pixel data) still decodes
}

}  // namespace
}  // namespace vel
