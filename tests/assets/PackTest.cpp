// The pack as a whole: every name the scenes load is there and decodes as what it claims to be,
// and a second run writes exactly the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Pack.h"

namespace fs = std::filesystem;

namespace {

const std::string kDir = VELMORA_ASSET_DIR;

// The MANIFEST is parsed on the first call and the same rows serve every later one. A missing file
// gives an empty list, over which a loop checks nothing and passes, so tests that walk the rows
// need their own guard against emptiness.
const std::vector<pack::Row>& manifest() {
  static const std::vector<pack::Row> rows = pack::readManifest(kDir);
  return rows;
}

// The set folds repeated names into one, which is why comparing its size with the row count
// exposes a duplicate.
std::set<std::string> manifestNames() {
  std::set<std::string> s;
  for (const auto& r : manifest()) s.insert(r.name);
  return s;
}

// The length test comes first because s.size() - n is unsigned and would wrap for a string shorter
// than the tail.
bool endsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A source text with its comments blanked and its string literals kept, so that a name in a
// comment is not taken for one the game loads.
std::string withoutComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      const size_t start = i;
      // A backslash takes the next character with it, so an escaped quote does not close the
      // literal.
      for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
        if (text[i] == '\\') ++i;
      out.append(text, start, i - start + 1);
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      // The inner loop stops on the newline and the outer ++i steps over it, so it is put back
      // here to keep the lines apart.
      out += '\n';
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      // This lands on the closing slash, and the loop's ++i moves past it. A block comment with no
      // end blanks the rest of the text.
      i = end == std::string::npos ? text.size() : end + 1;
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// What the game's sources name: each literal picture, sound, particle list or font, and each
// member of a family declared as kit::Numbered{"format", count}.
struct GameNames {
  std::vector<std::pair<std::string, std::string>> names;  // name, file it is written in
  std::vector<std::string> problems;
};

// Two passes over all the files: the first gathers every numbered family, the second judges the
// plain literals. The order lets a format written in one file be accounted for by a declaration in
// another that is read later.
GameNames scanGameSources(const std::vector<std::pair<std::string, std::string>>& files) {
  static const std::regex literal(R"re("([^"\\\n]+\.(png|jpg|mp3|plist|ttf))")re");
  // The optional word lets both a named constant, Numbered kLips{"lips_%d.png", 3}, and a
  // temporary, Numbered{"cell_%zd.png", 2}, match. Group 2 is the format and group 3 the count,
  // which has to be written as plain digits.
  static const std::regex numbered(R"re(Numbered\s*(\w+\s*)?\{\s*"([^"\n]+)"\s*,\s*(\d+)\s*\})re");
  static const std::regex conversion("%z?d");
  GameNames out;
  std::set<std::string> families;
  for (const auto& [file, text] : files) {
    // The regex iterators point into this string, so it must be a named local that outlives the
    // loop.
    const std::string code = withoutComments(text);
    for (std::sregex_iterator it(code.begin(), code.end(), numbered), end; it != end; ++it) {
      const std::string format = (*it)[2];
      families.insert(format);
      const int count = std::stoi((*it)[3]);
      // Members count from 1: "lips_%d.png" with 3 gives lips_1.png, lips_2.png and lips_3.png.
      for (int n = 1; n <= count; ++n)
        out.names.emplace_back(std::regex_replace(format, conversion, std::to_string(n)), file);
    }
  }
  for (const auto& [file, text] : files) {
    const std::string code = withoutComments(text);
    for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
      const std::string name = (*it)[1];
      if (name.find('%') == std::string::npos) {
        // rfind with position 0 is a prefix test, so only names that begin with "screenshot" are
        // exempt.
        out.names.emplace_back(name, file);
      } else if (name.rfind("screenshot", 0) != 0 && !families.count(name)) {
        // The game writes its screenshots itself; any other numbered name needs its count.
        out.problems.push_back(name + " (in " + file + ") is a numbered name outside kit::Numbered");
      }
    }
  }
  return out;
}

// Paths are kept relative to Classes for use in failure messages. The directory iterator throws
// when that folder does not exist, so a wrong source path cannot pass as an empty scan.
std::vector<std::pair<std::string, std::string>> gameSources() {
  std::vector<std::pair<std::string, std::string>> files;
  const fs::path classes = fs::path(VELMORA_SOURCE_DIR) / "Classes";
  for (const auto& entry : fs::recursive_directory_iterator(classes)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    files.emplace_back(fs::relative(entry.path(), classes).string(),
                       std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  return files;
}

}  // namespace

TEST(AssetPack, ManifestListsEachNameOnce) {
  ASSERT_FALSE(manifest().empty()) << "no MANIFEST in " << kDir;
  EXPECT_EQ(manifest().size(), manifestNames().size()) << "a name is listed twice";
}

TEST(AssetPack, TheScanReadsLiteralsAndNumberedFamiliesButNotComments) {
  const GameNames scanned = scanGameSources({{"a.cpp", R"src(
    // "in_a_comment.png" /* "also_not.png" */
    /* "nor_this.mp3"
       spanning lines */
    auto* s = Sprite::create("bg.jpg"); log("%d %%", 3); const char* url = "https://x.y/z.png";
    constexpr kit::Numbered kLips{"lips_%d.png", 3};
    play(kit::Numbered{"cell_%zd.png", 2}.name(1)); save("screenshot%d.png"); load("stray_%d.png");
  )src"}});
  std::vector<std::string> names;
  for (const auto& n : scanned.names) names.push_back(n.first);
  // Sorting frees the check from scan order, which puts family members ahead of plain literals.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"bg.jpg", "cell_1.png", "cell_2.png", "https://x.y/z.png",
                                             "lips_1.png", "lips_2.png", "lips_3.png"}));
  // Of the three formats outside a declaration's braces or a comment, "%d %%" has no file
  // extension and "screenshot%d.png" is exempt by prefix, leaving only the stray one.
  ASSERT_EQ(scanned.problems.size(), 1u);
  EXPECT_NE(scanned.problems[0].find("stray_%d.png"), std::string::npos);
}

TEST(AssetPack, EveryFileExistsAndDecodes) {
  ASSERT_FALSE(manifest().empty());
  const std::set<std::string> names = manifestNames();
  for (const auto& row : manifest()) {
    SCOPED_TRACE(row.name);
    const std::string path = kDir + "/" + row.name;
    const auto bytes = pack::readBytes(path);
    ASSERT_TRUE(bytes && !bytes->empty()) << "cannot read " << path;
    if (row.kind == "picture") {
      const auto img = endsWith(row.name, ".jpg") ? pack::decodeJpeg(*bytes) : pack::decodePng(*bytes);
      ASSERT_TRUE(img) << "does not decode";
      int w = 0, h = 0;
      // Only the leading width and height are read; words after them, such as the "fit" mark, are
      // ignored.
      ASSERT_EQ(std::sscanf(row.size.c_str(), "%dx%d", &w, &h), 2);
      EXPECT_EQ(img->width, w);
      EXPECT_EQ(img->height, h);
      bool anyVisible = false;
      // Alpha is every fourth byte starting at index 3, and the loop stops at the first pixel that
      // is not clear.
      for (size_t i = 3; i < img->rgba.size() && !anyVisible; i += 4) anyVisible = img->rgba[i] > 0;
      EXPECT_TRUE(anyVisible) << "fully transparent";
    } else if (row.kind == "sound") {
      const auto snd = pack::decodeMp3(path);
      ASSERT_TRUE(snd) << "not an MP3";
      EXPECT_EQ(snd->rate, 44100);
      EXPECT_EQ(snd->channels, 1);
      long expected = 0;
      ASSERT_EQ(std::sscanf(row.size.c_str(), "%ld samples", &expected), 1);
      // The encoder's info tag lets the decoder drop its delay and padding exactly.
      EXPECT_EQ(static_cast<long>(snd->samples.size()), expected);
      int16_t peak = 0;
      for (int16_t v : snd->samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(v)));
      // Full scale is 32767, so the loudest sample must reach about 9 % of it.
      EXPECT_GT(peak, 3000) << "practically silent";
    } else if (row.kind == "particles") {
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_buffer(bytes->data(), bytes->size())) << "not XML";
      const pugi::xml_node dict = doc.child("plist").child("dict");
      ASSERT_TRUE(dict);
      std::map<std::string, std::string> values;
      // In a plist dict each key element is followed by its value as a sibling. The parser's
      // default mode drops whitespace between elements, so next_sibling() with no name is the
      // value.
      for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        values[k.text().get()] = k.next_sibling().text().get();
      for (const char* key :
           {"maxParticles", "duration", "particleLifespan", "emitterType", "startParticleSize",
            "blendFuncSource", "blendFuncDestination", "textureFileName", "emissionRate"})
        EXPECT_TRUE(values.count(key)) << "no " << key;
      // This follows the count checks because operator[] inserts an empty entry for an absent key,
      // which would then be counted as present.
      EXPECT_TRUE(names.count(values["textureFileName"])) << "texture " << values["textureFileName"];
    } else {
      EXPECT_EQ(row.kind, "file");
    }
  }
}

TEST(AssetPack, FontIsTrueTypeWithItsLicence) {
  const auto ttf = pack::readBytes(kDir + "/fonts/arial.ttf");
  ASSERT_TRUE(ttf && ttf->size() > 100000);
  // The length is given because the signature starts with a zero byte; as a plain C string it
  // would come out empty.
  EXPECT_EQ(ttf->substr(0, 4), std::string("\x00\x01\x00\x00", 4));
  const auto licence = pack::readBytes(kDir + "/fonts/LICENSE.txt");
  ASSERT_TRUE(licence);
  EXPECT_NE(licence->find("LIBERATION"), std::string::npos);
}

TEST(AssetPack, BurstsEndByThemselvesAndStreamsRunOn) {
  const struct {
    const char* name;
    bool burst;
  } lists[] = {{"titleSparkles.plist", false}, {"Dressup.plist", true},
               {"Bg_Star.plist", false},       {"Water_Shawer.plist", false},
               {"Smoke.plist", false},         {"MV_ToolCompleteParticle.plist", true},
               {"Tool_Complit.plist", true}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.name);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kDir + "/" + l.name).c_str()));
    // A list with no duration key leaves this at 0, which fails both branches below.
    double duration = 0;
    for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key"))
      if (std::string(k.text().get()) == "duration") duration = k.next_sibling().text().as_double();
    if (l.burst)
      EXPECT_GT(duration, 0);
    else
      EXPECT_EQ(duration, -1);
  }
}

TEST(AssetPack, LoopsJoinWithoutAClickAndTheTuneIsLong) {
  for (const auto& row : manifest()) {
    if (row.kind != "sound" || row.size.find("loop") == std::string::npos) continue;
    SCOPED_TRACE(row.name);
    const auto snd = pack::decodeMp3(kDir + "/" + row.name);
    ASSERT_TRUE(snd && snd->samples.size() > 1000);
    const auto& s = snd->samples;
    double meanStep = 0;
    for (size_t i = 1; i < s.size(); ++i) meanStep += std::abs(s[i] - s[i - 1]);
    // There is one step fewer than there are samples; the size check above keeps the divisor well
    // away from zero.
    meanStep /= s.size() - 1;
    // The jump from the last sample back to the first is no bigger than an ordinary step.
    EXPECT_LE(std::abs(s.back() - s.front()), 4 * meanStep + 64);
  }
  const auto tune = pack::decodeMp3(kDir + "/BG_Sound.mp3");
  ASSERT_TRUE(tune);
  // 882,000 samples, which is 20 seconds of mono sound at 44,100 a second.
  EXPECT_GE(tune->samples.size(), 20u * 44100u);
}

TEST(AssetPack, TwoRunsWriteIdenticalBytes) {
  // The process id keeps test runs going on at the same time out of each other's folders. Clearing
  // the folder first stops leftovers from standing in for files the second run failed to write.
  const fs::path other = fs::temp_directory_path() / ("velmora-assets-" + std::to_string(::getpid()));
  fs::remove_all(other);
  const std::string cmd =
      std::string("\"") + VELMORA_ARTGEN + "\" --out \"" + other.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Comparing the MANIFEST as well catches a second run that lists different names, which a walk
  // over the first run's rows would miss.
  std::vector<std::string> files = {"MANIFEST"};
  for (const auto& r : manifest()) files.push_back(r.name);
  for (const auto& f : files) {
    const auto a = pack::readBytes(kDir + "/" + f), b = pack::readBytes((other / f).string());
    ASSERT_TRUE(a && b) << f;
    EXPECT_TRUE(*a == *b) << f << " differs between runs";
  }
  fs::remove_all(other);
}

TEST(AssetPack, AnUnwritableFolderFailsWithoutAManifest) {
  // A regular file stands where a parent folder is needed, so creating anything below it fails
  // whatever the user's permissions are.
  const fs::path blocker = fs::temp_directory_path() / ("velmora-blocker-" + std::to_string(::getpid()));
  { std::ofstream(blocker.string()) << "a file, not a folder"; }
  const fs::path out = blocker / "assets";
  const std::string cmd =
      std::string("\"") + VELMORA_ARTGEN + "\" --out \"" + out.string() + "\" 2> /dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_FALSE(fs::exists(out / "MANIFEST"));
  fs::remove(blocker);
}

// Every picture, sound, particle list and font the game's code names, each numbered family to its
// last member, is in the pack: the code itself is the list.
TEST(AssetPack, NamesTheGameBuildsAreInThePack) {
  const std::set<std::string> names = manifestNames();
  const GameNames scanned = scanGameSources(gameSources());
  // ADD_FAILURE does not end the test, so one run reports every problem and every absent name.
  for (const std::string& problem : scanned.problems) ADD_FAILURE() << problem;
  // A known name acts as a probe: a scan that found nothing would otherwise loop zero times and
  // pass.
  bool sawTitle = false;
  for (const auto& [name, file] : scanned.names) {
    sawTitle = sawTitle || name == "ms_bg.jpg";
    EXPECT_TRUE(names.count(name)) << name << " (in " << file << ") is not in the pack";
  }
  EXPECT_TRUE(sawTitle) << "the scan found none of the front screens' names";
  RecordProperty("names", static_cast<int>(scanned.names.size()));
}

// Every picture has a 2 × twin drawn from the same drawing: twice the pixels each way, and halved
// (each 2 × 2 block's alpha-weighted mean) it is its 1 × twin but for anti-aliasing and JPEG noise.
TEST(AssetPack, TwinsAtTwoTimesLineUpWithTheirPictures) {
  const std::set<std::string> names = manifestNames();
  int twins = 0;
  for (const auto& row : manifest()) {
    if (row.kind != "picture" || row.name.find("@2x.") != std::string::npos ||
        row.name == "contact-sheet.png")
      continue;
    SCOPED_TRACE(row.name);
    const size_t dot = row.name.find_last_of('.');
    const std::string twinName = row.name.substr(0, dot) + "@2x" + row.name.substr(dot);
    ASSERT_TRUE(names.count(twinName)) << "no 2x twin in the manifest";
    const bool jpeg = endsWith(row.name, ".jpg");
    auto decode = [&](const std::string& name) {
      const auto bytes = pack::readBytes(kDir + "/" + name);
      return bytes ? (jpeg ? pack::decodeJpeg(*bytes) : pack::decodePng(*bytes)) : std::nullopt;
    };
    const auto one = decode(row.name), two = decode(twinName);
    ASSERT_TRUE(one && two);
    // These must be fatal: the loops below read the twin through at(), which does no bounds check,
    // up to column 2 * x + 1 and row 2 * y + 1.
    ASSERT_EQ(two->width, 2 * one->width);
    ASSERT_EQ(two->height, 2 * one->height);
    // Summed over the picture, in premultiplied terms, so clear texels weigh nothing.
    double diff = 0, worst = 0;
    // Where the alpha sits, in 1 × pixels: a twin drawn off by a fraction of a pixel shows here.
    double m1 = 0, x1 = 0, y1 = 0, m2 = 0, x2 = 0, y2 = 0;
    for (int y = 0; y < two->height; ++y)
      for (int x = 0; x < two->width; ++x) {
        const double a = two->at(x, y)[3];
        m2 += a;
        // Pixel centres are halved into 1 × units: twin columns 6 and 7 sit at 3.25 and 3.75,
        // whose middle is 3.5, the centre of column 3 in the smaller picture.
        x2 += a * (x + 0.5) / 2;
        y2 += a * (y + 0.5) / 2;
      }
    for (int y = 0; y < one->height; ++y)
      for (int x = 0; x < one->width; ++x) {
        double a = 0, c[3] = {0, 0, 0};
        for (int k = 0; k < 4; ++k) {
          // k walks the block as (0,0), (1,0), (0,1), (1,1).
          const uint8_t* p = two->at(2 * x + k % 2, 2 * y + k / 2);
          a += p[3] / 4.0;
          // One opaque texel of value 200 beside three clear ones adds up to 50, with alpha 63.75,
          // whatever colour the clear ones hold.
          for (int ch = 0; ch < 3; ++ch) c[ch] += p[ch] * p[3] / 255.0 / 4.0;
        }
        const uint8_t* q = one->at(x, y);
        m1 += q[3];
        x1 += q[3] * (x + 0.5);
        y1 += q[3] * (y + 0.5);
        // A pixel's difference is the largest of its alpha and three colour differences, on a
        // scale of 0 to 255.
        double d = std::abs(a - q[3]);
        for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(c[ch] - q[ch] * q[3] / 255.0));
        diff += d;
        worst = std::max(worst, d);
      }
    // The mean is taken over the whole canvas, clear pixels included; the worst single pixel only
    // goes into the message.
    const double mean = diff / (double(one->width) * one->height);
    EXPECT_LT(mean, 2.0) << "the 2x twin halved strays from its picture (worst " << worst << ")";
    // Tiny drawings (a jewel a few pixels across) move by their anti-aliasing alone.
    if (m1 >= 255.0 * 400) {
      EXPECT_NEAR(x2 / m2, x1 / m1, 0.2);
      EXPECT_NEAR(y2 / m2, y1 / m1, 0.2);
    }
    ++twins;
  }
  // The floor makes an empty or badly cut manifest fail here instead of passing with nothing
  // compared.
  EXPECT_GT(twins, 100);
}
