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

#include "Pack.h"

namespace fs = std::filesystem;

namespace {

const std::string kDir = VELMORA_ASSET_DIR;

const std::vector<pack::Row>& manifest() {
  static const std::vector<pack::Row> rows = pack::readManifest(kDir);
  return rows;
}

std::set<std::string> manifestNames() {
  std::set<std::string> s;
  for (const auto& r : manifest()) s.insert(r.name);
  return s;
}

bool endsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Every file the scenes name, numbered families expanded to the numbers the game uses.
const char* const kSceneNames[] = {
#include "SceneNames.inc"
};

}  // namespace

TEST(AssetPack, ManifestListsEveryNameTheScenesLoad) {
  ASSERT_FALSE(manifest().empty()) << "no MANIFEST in " << kDir;
  const std::set<std::string> names = manifestNames();
  for (const char* n : kSceneNames) EXPECT_TRUE(names.count(n)) << n << " is missing from the pack";
  EXPECT_EQ(manifest().size(), names.size()) << "a name is listed twice";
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
      ASSERT_EQ(std::sscanf(row.size.c_str(), "%dx%d", &w, &h), 2);
      EXPECT_EQ(img->width, w);
      EXPECT_EQ(img->height, h);
      bool anyVisible = false;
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
      EXPECT_GT(peak, 3000) << "practically silent";
    } else if (row.kind == "particles") {
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_buffer(bytes->data(), bytes->size())) << "not XML";
      const pugi::xml_node dict = doc.child("plist").child("dict");
      ASSERT_TRUE(dict);
      std::map<std::string, std::string> values;
      for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        values[k.text().get()] = k.next_sibling().text().get();
      for (const char* key :
           {"maxParticles", "duration", "particleLifespan", "emitterType", "startParticleSize",
            "blendFuncSource", "blendFuncDestination", "textureFileName", "emissionRate"})
        EXPECT_TRUE(values.count(key)) << "no " << key;
      EXPECT_TRUE(names.count(values["textureFileName"])) << "texture " << values["textureFileName"];
    } else {
      EXPECT_EQ(row.kind, "file");
    }
  }
}

TEST(AssetPack, FontIsTrueTypeWithItsLicence) {
  const auto ttf = pack::readBytes(kDir + "/fonts/arial.ttf");
  ASSERT_TRUE(ttf && ttf->size() > 100000);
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
    meanStep /= s.size() - 1;
    // The jump from the last sample back to the first is no bigger than an ordinary step.
    EXPECT_LE(std::abs(s.back() - s.front()), 4 * meanStep + 64);
  }
  const auto tune = pack::decodeMp3(kDir + "/BG_Sound.mp3");
  ASSERT_TRUE(tune);
  EXPECT_GE(tune->samples.size(), 20u * 44100u);
}

TEST(AssetPack, TwoRunsWriteIdenticalBytes) {
  const fs::path other = fs::temp_directory_path() / ("velmora-assets-" + std::to_string(::getpid()));
  fs::remove_all(other);
  const std::string cmd =
      std::string("\"") + VELMORA_ARTGEN + "\" --out \"" + other.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<std::string> files = {"MANIFEST", "contact-sheet.png"};
  for (const auto& r : manifest()) files.push_back(r.name);
  for (const auto& f : files) {
    const auto a = pack::readBytes(kDir + "/" + f), b = pack::readBytes((other / f).string());
    ASSERT_TRUE(a && b) << f;
    EXPECT_TRUE(*a == *b) << f << " differs between runs";
  }
  fs::remove_all(other);
}

TEST(AssetPack, AnUnwritableFolderFailsWithoutAManifest) {
  const fs::path blocker = fs::temp_directory_path() / ("velmora-blocker-" + std::to_string(::getpid()));
  { std::ofstream(blocker.string()) << "a file, not a folder"; }
  const fs::path out = blocker / "assets";
  const std::string cmd =
      std::string("\"") + VELMORA_ARTGEN + "\" --out \"" + out.string() + "\" 2> /dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_FALSE(fs::exists(out / "MANIFEST"));
  fs::remove(blocker);
}

// Every picture, sound, particle list and font name written in the game's code, literal or as a
// numbered format, is in the pack.
TEST(AssetPack, NamesTheGameBuildsAreInThePack) {
  const std::set<std::string> names = manifestNames();
  const fs::path classes = fs::path(VELMORA_SOURCE_DIR) / "Classes";
  const std::regex literal(R"re("([^"\\]+\.(png|jpg|mp3|plist|ttf))")re");
  int seen = 0;
  if (!fs::exists(classes)) GTEST_SKIP() << "no game code yet";
  for (const auto& entry : fs::recursive_directory_iterator(classes)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
      std::string name = (*it)[1];
      if (name.rfind("screenshot", 0) == 0) continue;  // written by the game, not shipped
      // A numbered format names items 1 and up; its first item must be there.
      name = std::regex_replace(name, std::regex("%z?d"), "1");
      ++seen;
      EXPECT_TRUE(names.count(name)) << name << " (in " << entry.path().filename().string()
                                     << ") is not in the pack";
    }
  }
  RecordProperty("names", seen);
}
