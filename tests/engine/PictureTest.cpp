// Pictures through the texture cache: sprites, frame animations, progress bars.
#include <gtest/gtest.h>

#include <map>

#include "EngineFixture.h"
#include "actions/Animation.h"
#include "base/AssetProblem.h"
#include "base/Ref.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/Label.h"
#include "scene/ParticleSystem.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "services/Services.h"

namespace vel::test {
namespace {

// Files held in memory; a "picture" is two bytes: width and height.
class MemoryFiles final : public FileService {
 public:
  std::map<std::string, Bytes> files;
  std::optional<Bytes> readFile(const std::string& name) override {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool fileExists(const std::string& name) override { return files.count(name) > 0; }
  std::string writablePath() override { return "/tmp/"; }
  bool writeFileAtomic(const std::string&, const Bytes&) override { return false; }
};

class TinyCodec final : public ImageCodec {
 public:
  std::optional<Image> decode(const Bytes& b) override {
    if (b.size() != 2) return std::nullopt;
    // Left half red, right half blue, so mirroring shows; a square one has a green top half.
    Image image(b[0], b[1], {255, 0, 0, 255});
    for (int y = 0; y < image.height; ++y)
      for (int x = image.width / 2; x < image.width; ++x) image.set(x, y, {0, 0, 255, 255});
    if (b[0] == b[1])
      for (int y = 0; y < image.height / 2; ++y)
        for (int x = 0; x < image.width; ++x) image.set(x, y, {0, 255, 0, 255});
    return image;
  }
  std::optional<Bytes> encodePng(const Image&) override { return std::nullopt; }
};

class PictureTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    files.files["a.png"] = {4, 2};
    files.files["b.png"] = {8, 8};
    files.files["broken.png"] = {1, 2, 3};
    Services s;
    s.files = &files;
    s.images = &codec;
    Services::install(s);
  }
  TextureCache* cache() { return TextureCache::getInstance(); }
  MemoryFiles files;
  TinyCodec codec;
};

TEST_F(PictureTest, LoadsOnceAndSharesByName) {
  Texture* t = cache()->addImage("a.png");
  EXPECT_EQ(cache()->addImage("a.png"), t);
  EXPECT_EQ(t->width(), 4);
  EXPECT_FALSE(t->isPlaceholder());
  Sprite* s = Sprite::create("a.png");
  EXPECT_EQ(s->getTexture(), t);
  EXPECT_EQ(s->getContentSize(), Size(4, 2));
  s->setTexture("b.png");
  EXPECT_EQ(s->getContentSize(), Size(8, 8));
  EXPECT_EQ(cache()->count(), 2u);
  EXPECT_TRUE(logLines.empty());
}

// Pictures nothing shows are kept up to the budget, longest unused dropped first; what a sprite
// or an animation holds stays whatever the budget, and a dropped picture loads again.
TEST_F(PictureTest, TrimKeepsUnusedPicturesWithinTheBudgetAndNeverWhatIsHeld) {
  for (const char* name : {"c.png", "d.png", "e.png", "f.png"}) files.files[name] = {8, 8};  // 256 bytes
  cache()->setUnusedBudget(2 * 256);
  Sprite* shown = Sprite::create("c.png");
  shown->retain();
  Animation* animation = Animation::create({"d.png"}, 0.1f);
  animation->retain();
  for (const char* name : {"e.png", "f.png", "b.png"}) cache()->addImage(name);
  cache()->addImage("e.png");  // used again: now f.png is the longest unused
  EXPECT_EQ(cache()->bytes(), 5u * 256);
  AutoreleasePool::getInstance().clear();  // as at the end of a step
  cache()->trim();
  for (const char* kept : {"c.png", "d.png", "e.png", "b.png"})
    EXPECT_NE(cache()->getTextureForKey(kept), nullptr) << kept;
  EXPECT_EQ(cache()->getTextureForKey("f.png"), nullptr);
  EXPECT_EQ(cache()->bytes(), 4u * 256);
  // Nothing is unused any more once the budget is 0 and the holders let go, except what they drop.
  cache()->setUnusedBudget(0);
  shown->release();
  cache()->trim();
  EXPECT_EQ(cache()->getTextureForKey("c.png"), nullptr);
  EXPECT_NE(cache()->getTextureForKey("d.png"), nullptr);
  EXPECT_FALSE(cache()->addImage("f.png")->isPlaceholder());
  animation->release();
  cache()->setUnusedBudget(TextureCache::kDefaultUnusedBudget);
}

TEST_F(PictureTest, MissingOrBrokenPictureGivesThePlaceholderAndOneLineNamingIt) {
  for (const char* name : {"missing.png", "broken.png"}) {
    SCOPED_TRACE(name);
    logLines.clear();
    // However often it is asked for: the placeholder each time, the line once.
    for (int i = 0; i < 3; ++i) {
      Sprite* s = Sprite::create(name);
      ASSERT_NE(s, nullptr);
      ASSERT_TRUE(s->getTexture()->isPlaceholder());
      EXPECT_GT(s->getContentSize().width, 0.f);  // visible, not an empty sprite
    }
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(name), std::string::npos);
  }
  // The failure is not remembered: the file loads once it exists.
  files.files["missing.png"] = {3, 3};
  EXPECT_FALSE(cache()->addImage("missing.png")->isPlaceholder());
}

// Every kind of asset: named once per file, whatever asks for it how often, until the engine's
// state is reset.
TEST_F(PictureTest, EachMissingAssetIsNamedOnceUntilTheEngineIsReset) {
  for (int i = 0; i < 3; ++i) {
    Sprite::create("gone.png");
    ParticleSystem::create("gone.plist");
    Label::createWithTTF("hello", "fonts/gone.ttf", 20);
  }
  EXPECT_EQ(logLines, (std::vector<std::string>{
                          "error: picture \"gone.png\" not found; showing a placeholder",
                          "error: particle file \"gone.plist\" not found; the emitter stays empty",
                          "error: font \"fonts/gone.ttf\" not found; the text is not drawn",
                      }));
  EXPECT_EQ(assetProblemCount(), 3);
  restartEngine();
  EXPECT_EQ(assetProblemCount(), 0);
}

TEST_F(PictureTest, SpriteDrawsItsPictureInItsBoxMirroredAndWithItsOpacity) {
  Sprite* s = Sprite::create("a.png");  // 4 x 2
  s->setAnchorPoint({0, 0});
  s->setPosition(100, 100);
  s->setScale(10);  // box (100, 100, 40, 20)
  scene->addChild(s);
  // Frame rows count from the top.
  auto at = [&](int x, int y) { return director()->render().at(x, 1023 - y); };
  const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
  EXPECT_EQ(at(105, 110), red);
  EXPECT_EQ(at(135, 110), blue);
  EXPECT_EQ(at(95, 110), black);
  EXPECT_EQ(at(105, 125), black);
  s->setFlippedX(true);
  EXPECT_EQ(at(105, 110), blue);
  EXPECT_EQ(at(135, 110), red);
  s->setOpacity(0);
  EXPECT_EQ(at(105, 110), black);
}

TEST_F(PictureTest, ProgressBarDrawsOnlyItsVisiblePart) {
  files.files["square.png"] = {4, 4};  // green top half; red and blue below
  ProgressTimer* bar = ProgressTimer::create(Sprite::create("square.png"));
  bar->setType(ProgressTimer::Type::Bar);
  bar->setAnchorPoint({0, 0});
  bar->setPosition(100, 100);
  bar->setScale(10);  // box (100, 100, 40, 40)
  scene->addChild(bar);
  auto at = [&](int x, int y) { return director()->render().at(x, 1023 - y); };
  const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
  bar->setMidpoint({0, 0});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(50);
  EXPECT_EQ(at(105, 105), red);
  EXPECT_EQ(at(105, 135), green);  // full height
  EXPECT_EQ(at(125, 105), black);
  bar->setMidpoint({1, 0});
  EXPECT_EQ(at(105, 105), black);
  EXPECT_EQ(at(135, 105), blue);
  bar->setMidpoint({0, 0});
  bar->setBarChangeRate({0, 1});
  EXPECT_EQ(at(105, 105), red);  // the lower half of the picture, in place
  EXPECT_EQ(at(135, 115), blue);
  EXPECT_EQ(at(105, 125), black);
}

TEST_F(PictureTest, RemoveUnusedDropsOnlyWhatNothingElseHolds) {
  Sprite* keep = Sprite::create("a.png");
  scene->addChild(keep);
  cache()->addImage("b.png");
  steps(1);
  cache()->removeUnusedTextures();
  EXPECT_EQ(cache()->count(), 1u);
  EXPECT_NE(cache()->getTextureForKey("a.png"), nullptr);
  EXPECT_EQ(cache()->getTextureForKey("b.png"), nullptr);
}

TEST_F(PictureTest, FrameAnimationShowsEachPictureForItsDelay) {
  Sprite* s = Sprite::create("a.png");
  scene->addChild(s);
  s->runAction(Animate::create(Animation::create({"b.png", "a.png", "b.png"}, 0.1f)));
  std::vector<int> widths;
  for (int i = 0; i < 4; ++i) {
    steps(6, 1.f / 60.f);  // 0.1 s
    widths.push_back(s->getTexture()->width());
  }
  // Steps 6, 12, 18 land on frame boundaries: frames 1, 2 and the last one stays.
  EXPECT_EQ(widths, (std::vector<int>{4, 8, 8, 8}));
}

TEST_F(PictureTest, ProgressBarGrowsFromTheMidpointAlongTheRateAxes) {
  struct Case {
    Vec2 midpoint, rate;
    float percent;
    Rect expected;
  };
  // A 100 x 20 bar.
  const Case cases[] = {
      {{0, 0}, {1, 0}, 30, {0, 0, 30, 20}},      // from the left edge, full height
      {{1, 0}, {1, 0}, 30, {70, 0, 30, 20}},     // from the right edge
      {{0.5f, 0}, {1, 0}, 50, {25, 0, 50, 20}},  // from the middle both ways
      {{0, 0}, {0, 1}, 50, {0, 0, 100, 10}},     // upwards
      {{0, 0}, {1, 0}, 150, {0, 0, 100, 20}},    // clamped to 100
  };
  files.files["bar.png"] = {100, 20};
  for (const Case& c : cases) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percent);
    SCOPED_TRACE(testing::Message() << "midpoint " << c.midpoint.x << "," << c.midpoint.y << " rate "
                                    << c.rate.x << "," << c.rate.y << " at " << c.percent);
    Rect r = bar->visibleRect();
    EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3f);
    EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3f);
    EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3f);
    EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3f);
  }
}

}  // namespace
}  // namespace vel::test
