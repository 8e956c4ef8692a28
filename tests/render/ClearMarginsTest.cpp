// Asset pictures kept as a window of themselves when their clear margins are worth dropping: the
// same pixels on screen, box and hits as the whole picture, at every level and under every blend.
// And pictures decoded only when a sprite really draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "NodeFixture.h"
#include "RenderTestSupport.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

namespace vel {
namespace {

constexpr int kW = 150, kH = 120;

// Clear all round but for a shaded, part see-through blob, and a clear texel inside it whose
// colour is not zero, which is content (only (0, 0, 0, 0) is margin).
Image blob() {
  Image img(kW, kH);
  for (int y = 37; y < 70; ++y)
    for (int x = 45; x < 101; ++x)
      img.set(x, y, {uint8_t(x * 2), uint8_t(y * 3), uint8_t(x + y), uint8_t(40 + (x * 7 + y * 5) % 216)});
  img.set(60, 50, {90, 0, 0, 0});
  return img;
}

// Which pixels differ, and the first of them.
std::string differences(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return "sizes differ";
  int count = 0;
  std::string first;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!(a.at(x, y) == b.at(x, y)) && count++ == 0) first = std::to_string(x) + "," + std::to_string(y);
  return count ? std::to_string(count) + " pixels, first at " + first : "";
}

class ClearMargins : public test::NodeFixture {
 protected:
  void SetUp() override {
    NodeFixture::SetUp();
    const Bytes png = *codec.encodePng(blob());
    writeAsset("blob.png", std::string(png.begin(), png.end()));
  }
  Texture* windowed() {
    Texture* t = TextureCache::getInstance()->addImage("blob.png");
    t->image();
    return t;
  }
};

TEST_F(ClearMargins, APictureKeepsAnAlignedWindowWithAClearMarginAndItsWholeSize) {
  Texture* t = windowed();
  // Content 45..100 × 37..69 (and the tinted clear texel): 16 clear texels each side, on multiples of 16.
  const Texture::Window place = t->window();
  EXPECT_EQ(place.x, 16);
  EXPECT_EQ(place.y, 16);
  EXPECT_EQ(t->image().width, 128 - 16);
  EXPECT_EQ(t->image().height, 96 - 16);
  EXPECT_EQ(t->width(), kW);
  EXPECT_EQ(t->height(), kH);
  EXPECT_EQ(t->pointSize(), (Size{float(kW), float(kH)}));
  EXPECT_EQ(TextureCache::getInstance()->bytes(), size_t(112 * 80 * 4));
  EXPECT_EQ(t->image().at(60 - 16, 50 - 16), (Color4B{90, 0, 0, 0}));

  // A picture whose window would keep more than fifteen sixteenths of it stays whole.
  Image nearlyFull(kW, kH, {1, 2, 3, 255});
  nearlyFull.set(0, 0, {0, 0, 0, 0});
  const Bytes png = *codec.encodePng(nearlyFull);
  writeAsset("full.png", std::string(png.begin(), png.end()));
  Texture* full = TextureCache::getInstance()->addImage("full.png");
  EXPECT_EQ(full->image().width, kW);
  EXPECT_EQ(full->window().x, 0);
}

// Every shrink level of the window is the matching part of the whole picture's level, the rest of
// which is clear; past the aligned levels the level is whole.
TEST_F(ClearMargins, EachLevelIsTheWindowOfTheWholePicturesLevel) {
  Texture* t = windowed();
  Texture* whole = Texture::create(blob(), "whole");
  for (int k = 0; k <= 8; ++k) {
    SCOPED_TRACE(k);
    const Image& kept = t->level(k);
    const Image& all = whole->level(k);
    const Texture::Window place = t->window(k);
    ASSERT_EQ(place.width, all.width);
    ASSERT_EQ(place.height, all.height);
    EXPECT_EQ(k > Texture::kWindowedLevels, kept.width == all.width && kept.height == all.height);
    int off = 0;
    for (int y = 0; y < all.height; ++y)
      for (int x = 0; x < all.width; ++x) {
        const int kx = x - place.x, ky = y - place.y;
        const bool inside = kx >= 0 && ky >= 0 && kx < kept.width && ky < kept.height;
        const Color4B want = all.at(x, y);
        off += inside ? !(kept.at(kx, ky) == want) : !(want == Color4B{0, 0, 0, 0});
      }
    EXPECT_EQ(off, 0);
  }
}

// A windowed and a whole sprite drawn the same way over the same background give the same pixels:
// moved by whole and part pixels, enlarged, shrunk onto levels (windowed and whole ones), turned,
// mirrored, under the normal, additive and erase blends and one a clear texel changes (One, Zero).
TEST_F(ClearMargins, AWindowedSpriteDrawsExactlyAsTheWholePicture) {
  Texture* t = windowed();
  Texture* whole = Texture::create(blob(), "whole");
  struct Case {
    const char* name;
    Vec2 at;
    float scale, rotation;
    bool flipped;
  };
  const Case cases[] = {{"copied", {75, 60}, 1, 0, false},       {"part pixel", {75.3f, 59.6f}, 1, 0, false},
                        {"enlarged", {80, 60}, 1.7f, 0, false},  {"level 2", {70, 50}, 0.22f, 0, false},
                        {"level 6", {70, 50}, 0.012f, 0, false}, {"turned", {75, 60}, 0.9f, 33, false},
                        {"mirrored", {74, 61}, 1, 0, true}};
  struct Blend {
    const char* name;
    BlendFunc blend;
    ColorMask mask;
  };
  const Blend blends[] = {
      {"normal", BlendFunc::alphaBlend(), ColorMask::all()},
      {"additive", BlendFunc::additive(), ColorMask::all()},
      {"erase", {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, ColorMask::alphaOnly()},
      {"copy", {BlendFactor::One, BlendFactor::Zero}, ColorMask::all()}};
  Image background(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      background.set(x, y, {uint8_t(x), uint8_t(255 - y), 90, uint8_t(100 + x % 100)});
  for (const Case& c : cases)
    for (const Blend& b : blends) {
      SCOPED_TRACE(std::string(c.name) + ", " + b.name);
      Image out[2] = {background, background};
      Texture* textures[2] = {t, whole};
      for (int i = 0; i < 2; ++i) {
        Sprite* s = Sprite::createWithTexture(textures[i]);
        s->setPosition(c.at);
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipped);
        s->setBlendFunc(b.blend);
        test::TargetScope scope(out[i]);
        ScopedColorMask mask(Renderer::getInstance(), b.mask);
        s->visit(Renderer::getInstance(), AffineTransform::identity());
      }
      EXPECT_EQ(differences(out[0], out[1]), "");
      EXPECT_NE(differences(out[0], background), "") << "the picture shows";
    }
}

TEST_F(ClearMargins, AProgressBarOfAWindowedPictureShowsTheSamePart) {
  Image out[2] = {Image(kW, kH, {0, 0, 40, 255}), Image(kW, kH, {0, 0, 40, 255})};
  Sprite* sprites[2] = {Sprite::createWithTexture(windowed()),
                        Sprite::createWithTexture(Texture::create(blob(), "whole"))};
  for (int i = 0; i < 2; ++i) {
    ProgressTimer* bar = ProgressTimer::create(sprites[i]);
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(47);
    bar->setPosition(75.5f, 60.25f);
    test::TargetScope scope(out[i]);
    bar->visit(Renderer::getInstance(), AffineTransform::identity());
  }
  EXPECT_EQ(differences(out[0], out[1]), "");
}

// The box, and so hits, are the whole picture's: a touch on a clear corner hits as it always did
// (hits go by the box, not by alpha). The sprite leaves its picture undecoded until drawn.
TEST_F(ClearMargins, ASpritesBoxAndHitsAreTheWholePictures) {
  Sprite* s = Sprite::create("blob.png");
  EXPECT_FALSE(s->getTexture()->decoded());
  s->setPosition(200, 100);
  EXPECT_EQ(s->getContentSize(), (Size{float(kW), float(kH)}));
  Image target(8, 8);
  {
    test::TargetScope scope(target);
    s->visit(Renderer::getInstance(), AffineTransform::identity());
  }
  ASSERT_TRUE(s->getTexture()->decoded());
  ASSERT_LT(s->getTexture()->image().width, kW);
  Sprite* w = Sprite::createWithTexture(Texture::create(blob(), "whole"));
  w->setPosition(200, 100);
  EXPECT_EQ(s->getBoundingBox(), w->getBoundingBox());
  const Vec2 clearCorner{200 - kW / 2.f + 1, 100 + kH / 2.f - 1};
  EXPECT_TRUE(s->getBoundingBox().containsPoint(clearCorner));
}

// A sprite at opacity 0 under the normal blend changes nothing: its picture stays undecoded until
// it shows. Under a blend whose colour does not fade with opacity (One, One) it is drawn.
TEST_F(ClearMargins, ASpriteAtOpacityZeroLeavesItsPictureUndecoded) {
  Sprite* s = Sprite::create("blob.png");
  s->setPosition(75, 60);
  s->setOpacity(0);
  Image target(kW, kH, {10, 20, 30, 255});
  const Image before = target;
  auto draw = [&] {
    test::TargetScope scope(target);
    s->visit(Renderer::getInstance(), AffineTransform::identity());
  };
  draw();
  EXPECT_FALSE(s->getTexture()->decoded());
  EXPECT_EQ(differences(target, before), "");
  s->setBlendFunc({BlendFactor::One, BlendFactor::One});
  draw();
  EXPECT_TRUE(s->getTexture()->decoded());
  EXPECT_NE(differences(target, before), "");
}

// A picture's pixels let go are decoded again, the same, when next drawn; one made in memory keeps
// its own.
TEST_F(ClearMargins, AReleasedPictureDecodesAgainTheSame) {
  Texture* t = windowed();
  const Image before = t->image();
  t->level(2);
  t->releasePixels();
  EXPECT_FALSE(t->decoded());
  EXPECT_EQ(TextureCache::getInstance()->bytes(), 0u);
  EXPECT_EQ(t->pointSize(), (Size{float(kW), float(kH)}));
  EXPECT_EQ(differences(t->image(), before), "");
  EXPECT_EQ(t->window().x, 16);
  Texture* made = Texture::create(blob(), "made");
  made->releasePixels();
  EXPECT_TRUE(made->decoded());
  EXPECT_EQ(made->bytes(), size_t(kW * kH * 4));
}

}  // namespace
}  // namespace vel
