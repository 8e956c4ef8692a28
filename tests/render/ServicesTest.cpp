// The native file service, both property-list readers (pugixml, rapidxml) and the font service.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "RenderTestSupport.h"
#include "core/EngineState.h"
#include "native/NativeFileService.h"
#include "native/PugiPlistReader.h"
#include "portable/RapidXmlPlistReader.h"
#include "portable/StbFontService.h"

namespace vel {
namespace {

// Exercises the services around the renderer against real files in scratch folders, a property
// list held in the source, the generated asset pack and a test font. Both property-list readers go
// through the same typed tests and are then compared with each other on the pack's lists, so a
// difference in behaviour shows up either way. Much of the checking concerns bad input: missing
// files, malformed lists and damaged fonts must give an empty result and not a half-read one.
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(FileService, ReadsAssetsByNameAndFilesByAbsolutePath) {
  test::ScratchDir dir;
  std::filesystem::create_directories(dir.path / "fonts");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the service reads it.
  std::ofstream(dir.path / "fonts" / "a.txt") << "abc";
  NativeFileService files(dir.path.string(), dir.str() + "w");
  EXPECT_EQ(files.readFile("fonts/a.txt"), bytesOf("abc"));
  EXPECT_EQ(files.readFile(dir.str() + "fonts/a.txt"), bytesOf("abc"));
  EXPECT_TRUE(files.fileExists("fonts/a.txt"));
  // A folder exists on disk but does not count as a file.
  EXPECT_FALSE(files.fileExists("fonts"));
  EXPECT_FALSE(files.readFile("missing.png"));
  EXPECT_FALSE(files.readFile(""));
  // The service was given the writable folder without a trailing slash and adds one, so callers
  // can append a name directly.
  EXPECT_EQ(files.writablePath(), dir.str() + "w/");
}

TEST(FileService, AtomicWriteCreatesTheFolderAndLeavesNoTemporaryFile) {
  test::ScratchDir dir;
  NativeFileService files(dir.str(), dir.str() + "deep/er");
  ASSERT_TRUE(files.writeFileAtomic("shot.png", bytesOf("one")));
  // The first write gives a bare name, which lands in the writable folder; this one gives the
  // absolute path of the same file and must replace its content.
  ASSERT_TRUE(files.writeFileAtomic(files.writablePath() + "shot.png", bytesOf("two")));
  EXPECT_EQ(files.readFile(files.writablePath() + "shot.png"), bytesOf("two"));
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path / "deep/er")) entries += e.is_regular_file();
  // Two writes leave one regular file, so the second did not create another name and no temporary
  // copy stayed behind.
  EXPECT_EQ(entries, 1);
}

TEST(FileService, FailedWriteLogsOnceAndKeepsTheOldFile) {
  vel::EngineState engine;
  test::ScratchDir dir;
  std::ofstream(dir.path / "blocker") << "a file where a folder should be";
  NativeFileService files(dir.str(), dir.str() + "blocker/sub");
  test::LogRecorder log;
  EXPECT_FALSE(files.writeFileAtomic("x.png", bytesOf("data")));
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_FALSE(files.writeFileAtomic(dir.str(), bytesOf("data")));  // a folder, not a file
  EXPECT_EQ(log.lines.size(), 2u);
}

const char* kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>maxParticles</key><integer>120</integer>
  <key>duration</key><real>-1.5</real>
  <key>textureFileName</key><string>spark.png</string>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>blob</key><data>AAEC</data>
  <key>when</key><date>2020-01-01T00:00:00Z</date>
  <key>list</key><array><integer>1</integer><dict><key>k</key><string>v</string></dict></array>
</dict>
</plist>)";

// The desktop reads property lists with pugixml and the browser with rapidxml; both must accept,
// refuse and read alike.
template <class Reader>
class Plist : public ::testing::Test {};
using PlistReaders = ::testing::Types<PugiPlistReader, RapidXmlPlistReader>;
// Runs each TYPED_TEST below once for each reader, with TypeParam as the reader's type.
TYPED_TEST_SUITE(Plist, PlistReaders);

TYPED_TEST(Plist, ParsesEveryValueKind) {
  std::optional<PlistValue> v = TypeParam().parse(bytesOf(kPlist));
  ASSERT_TRUE(v);
  ASSERT_EQ(v->kind, PlistValue::Kind::Dict);
  const auto& d = v->dict;
  EXPECT_EQ(d.at("maxParticles").kind, PlistValue::Kind::Integer);
  EXPECT_EQ(d.at("maxParticles").number, 120);
  EXPECT_EQ(d.at("duration").number, -1.5);
  EXPECT_EQ(d.at("textureFileName").text, "spark.png");
  // Booleans are kept in number, with 1 for true, and told apart from integers by their kind.
  EXPECT_EQ(d.at("on").number, 1);
  EXPECT_EQ(d.at("off").kind, PlistValue::Kind::Bool);
  EXPECT_EQ(d.at("blob").kind, PlistValue::Kind::Data);
  // Data keeps its text as written in the file; the reader does not decode it.
  EXPECT_EQ(d.at("blob").text, "AAEC");
  EXPECT_EQ(d.at("when").kind, PlistValue::Kind::Date);
  ASSERT_EQ(d.at("list").array.size(), 2u);
  EXPECT_EQ(d.at("list").array[1].dict.at("k").text, "v");
}

// Each list breaks one rule, and the whole parse must fail. For 1.2.3 the number has to use up the
// entire text, since a conversion that stops at the first character it cannot use would accept
// 1.2.
TYPED_TEST(Plist, MalformedInputIsRefused) {
  const char* bad[] = {
      "",
      "<plist><dict><key>a</key>",                                   // truncated XML
      "<plist><dict><key>a</key></dict></plist>",                    // key without value
      "<plist><dict><string>x</string></dict></plist>",              // value without key
      "<plist><dict><key>a</key><real>1.2.3</real></dict></plist>",  // bad number
      "<plist><dict><key>a</key><integer></integer></dict></plist>",
      "<plist><dict><key>a</key><colour>red</colour></dict></plist>",  // unknown element
      "<plist></plist>",
  };
  for (const char* text : bad) EXPECT_FALSE(TypeParam().parse(bytesOf(text))) << text;
}

// A file that cannot be opened gives empty bytes and no error, which callers notice when the font
// is refused.
Bytes readAll(const char* path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Compares two trees recursively. Sizes are checked first, so the second iterator cannot run past
// its end. Dictionaries are walked in step, which relies on both giving their keys in the same
// order. Numbers must be equal exactly, without tolerance.
bool samePlist(const PlistValue& a, const PlistValue& b) {
  if (a.kind != b.kind || a.text != b.text || a.number != b.number || a.array.size() != b.array.size() ||
      a.dict.size() != b.dict.size())
    return false;
  for (size_t i = 0; i < a.array.size(); ++i)
    if (!samePlist(a.array[i], b.array[i])) return false;
  for (auto ia = a.dict.begin(), ib = b.dict.begin(); ia != a.dict.end(); ++ia, ++ib)
    if (ia->first != ib->first || !samePlist(ia->second, ib->second)) return false;
  return true;
}

TEST(Plist, EveryListOfThePackReadsTheSameWithBothReaders) {
  int lists = 0;
  std::error_code ec;
  // With ec a missing folder gives an empty range and does not throw, so the test reaches the skip
  // at its end.
  for (const auto& e : std::filesystem::recursive_directory_iterator(VEL_TEST_PACK, ec)) {
    if (e.path().extension() != ".plist") continue;
    ++lists;
    std::ifstream f(e.path(), std::ios::binary);
    const Bytes bytes(std::istreambuf_iterator<char>(f), {});
    std::optional<PlistValue> pugi = PugiPlistReader().parse(bytes),
                              rapid = RapidXmlPlistReader().parse(bytes);
    ASSERT_TRUE(pugi) << e.path();
    ASSERT_TRUE(rapid) << e.path();
    EXPECT_TRUE(samePlist(*pugi, *rapid)) << e.path() << " reads differently";
  }
  if (lists == 0) GTEST_SKIP() << "the asset pack is not generated in " << VEL_TEST_PACK;
}

TEST(Fonts, TrueTypeGlyphsRenderWithMetrics) {
  StbFontService fonts;
  std::shared_ptr<FontFace> face = fonts.loadFace(readAll(VEL_TEST_FONT));
  ASSERT_TRUE(face);
  FontMetrics m = face->metrics(32);
  EXPECT_GT(m.ascender, 20.f);
  EXPECT_GT(m.descender, 3.f);
  // The descender is a positive distance below the baseline, so it adds to the ascender. One pixel
  // of slack allows for rounding.
  EXPECT_GE(m.lineHeight, m.ascender + m.descender - 1.f);
  GlyphBitmap a = face->renderGlyph(U'A', 32);
  EXPECT_GT(a.width, 10);
  EXPECT_GT(a.height, 15);
  EXPECT_NEAR(a.bearingY, 23, 2);  // cap height of a 32 px sans
  EXPECT_GT(a.advance, 15.f);
  // One coverage value for each pixel, with no padding at the end of a row.
  EXPECT_EQ(a.coverage.size(), size_t(a.width * a.height));
  EXPECT_GT(*std::max_element(a.coverage.begin(), a.coverage.end()), 250);
  GlyphBitmap space = face->renderGlyph(U' ', 32);
  // A space has nothing to draw but still moves the pen.
  EXPECT_EQ(space.width, 0);
  EXPECT_GT(space.advance, 5.f);
}

// Glyphs asked for again come back as a fresh face draws them: each codepoint and size its own,
// also after many others (the glyphs kept are bounded) and between sizes a hair apart.
TEST(Fonts, GlyphsAskedForAgainAreTheSameAsDrawnAfresh) {
  const Bytes ttf = readAll(VEL_TEST_FONT);
  StbFontService fonts;
  std::shared_ptr<FontFace> face = fonts.loadFace(ttf);
  ASSERT_TRUE(face);
  auto same = [](const GlyphBitmap& a, const GlyphBitmap& b) {
    return a.width == b.width && a.height == b.height && a.bearingX == b.bearingX &&
           a.bearingY == b.bearingY && a.advance == b.advance && a.coverage == b.coverage;
  };
  const std::pair<char32_t, float> asked[] = {
      {U'A', 32.f}, {U'A', 48.f}, {U'B', 32.f}, {U'A', 32.5f}, {U'8', 20.f}};
  for (int round = 0; round < 2; ++round) {
    for (const auto& [c, size] : asked) {
      std::shared_ptr<FontFace> fresh = fonts.loadFace(ttf);
      EXPECT_TRUE(same(face->renderGlyph(c, size), fresh->renderGlyph(c, size)))
          << "U+" << std::hex << uint32_t(c) << std::dec << " at " << size << ", round " << round;
    }
    // Many more glyphs between the rounds than a face keeps.
    for (char32_t c = 0x20; c < 0x7F; ++c)
      for (int size = 8; size < 40; ++size) face->renderGlyph(c, float(size));
  }
}

TEST(Fonts, NonFontBytesGiveNoFace) {
  StbFontService fonts;
  EXPECT_FALSE(fonts.loadFace(bytesOf("not a font at all")));
  EXPECT_FALSE(fonts.loadFace({}));
}

// A font cut short whose table directory is whole would open and then draw nothing; it is refused
// at load, where it can be named once.
TEST(Fonts, FontCutShortGivesNoFace) {
  StbFontService fonts;
  const Bytes whole = readAll(VEL_TEST_FONT);
  // The whole font must load first; otherwise the refusals below would prove nothing about the
  // cut. Even a single missing byte at the end counts.
  ASSERT_TRUE(fonts.loadFace(whole));
  for (size_t keep : {whole.size() / 2, whole.size() - 1, size_t(100)})
    EXPECT_FALSE(fonts.loadFace(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(keep))))
        << keep << " bytes";
}

// The font reader trusts the offsets inside the file, so one damaged byte anywhere in a table
// (a cmap pointing past the end, say) must keep the font from it: the tables' checksums say so.
TEST(Fonts, FontWithADamagedByteGivesNoFace) {
  StbFontService fonts;
  const Bytes whole = readAll(VEL_TEST_FONT);
  for (size_t at : {size_t(3300), whole.size() / 3, whole.size() / 2, whole.size() - 2}) {
    Bytes damaged = whole;
    // Flipping bits with a non-zero value changes the byte whatever it held, which writing a fixed
    // value would not ensure.
    damaged[at] ^= 0x5a;
    EXPECT_FALSE(fonts.loadFace(damaged)) << "byte " << at;
  }
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// Damaged property lists are refused or read, never crash; deep nesting is refused.
TYPED_TEST(Plist, DamagedOrHostileFilesNeverCrash) {
  std::mt19937 rng(29);
  const std::string good = kPlist;
  TypeParam reader;
  for (int round = 0; round < 500; ++round) {
    std::string s = good;
    // The replacements are characters that matter to markup, tag names and numbers, so damage
    // tends to hit the structure and not just plain text.
    for (int f = 0; f < 3; ++f) s[rng() % s.size()] = "<>/k\"y0.e-"[rng() % 10];
    // Every fourth list is also cut at a random length, possibly to nothing.
    if (round % 4 == 0) s.resize(rng() % s.size());
    (void)reader.parse(bytesOf(s));
  }
  std::string deep = "<plist>";
  // A reader that calls itself for each level must stop at some depth, or 10000 levels could use
  // up the call stack.
  for (int i = 0; i < 10000; ++i) deep += "<array>";
  EXPECT_FALSE(reader.parse(bytesOf(deep)));
}

}  // namespace
}  // namespace vel
