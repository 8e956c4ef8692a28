// Drawing at the screen's pixels: a frame of any pixel scale, pictures of density 1 and 2. Nodes
// keep their sizes, boxes and touches in design points; only the pixels grow.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>

#include "NodeFixture.h"
#include "RenderTestSupport.h"
#include "core/Director.h"
#include "core/View.h"
#include "native/NativeFileService.h"
#include "native/NativeImageCodec.h"
#include "portable/PngWriter.h"
#include "portable/StbFontService.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/Label.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "text/FontCache.h"

namespace vel {
namespace {

constexpr Color4B R{255, 0, 0, 255}, G{0, 255, 0, 255}, K{0, 0, 0, 255};

class Density : public test::NodeFixture {
 protected:
  // A 16 × 12 design area drawn at `scale` pixels a point.
  Scene* sceneAt(float scale) {
    View* view = View::createWithFrameSize("test", {16, 12});
    view->setDesignResolutionSize(16, 12, ResolutionPolicy::ShowAll);
    view->setPixelScale(scale);
    Director::getInstance()->setView(view);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
  }
  void writePicture(const std::string& name, const Image& image) {
    const std::vector<uint8_t> png = writePngRgba(image.pixels.data(), image.width, image.height);
    std::ofstream(assets.path / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }
};

// The rule in one table: a picture of 4 × 2 points, as density-1 or density-2 pixels, on frames of
// 1 and 2 pixels a point. Box, touch and placement stay in points; the frame's pixels scale.
TEST_F(Density, SpritesKeepTheirPointsAtAnyFrameScaleAndDensity) {
  for (float scale : {1.f, 2.f})
    for (float density : {1.f, 2.f}) {
      SCOPED_TRACE(testing::Message() << "frame " << scale << "x, picture " << density << "x");
      Scene* scene = sceneAt(scale);
      Image picture(int(4 * density), int(2 * density), R);
      picture.density = density;
      Sprite* s = Sprite::createWithTexture(Texture::create(picture, "red"));
      s->setPosition(5, 4);  // covers points [3, 7) × [3, 5)
      scene->addChild(s);
      EXPECT_EQ(s->getContentSize(), Size(4, 2));
      EXPECT_EQ(s->getBoundingBox(), Rect(3, 3, 4, 2));
      EXPECT_EQ(s->convertToNodeSpace({3.5f, 4.5f}), Vec2(0.5f, 1.5f));  // what a hit test asks
      const Image& frame = Director::getInstance()->render();
      ASSERT_EQ(frame.width, int(16 * scale));
      ASSERT_EQ(frame.height, int(12 * scale));
      // Points [3, 7) × [3, 5), y up, are pixel rows from the top (12 − 5) · scale on.
      for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
          const bool inside = x >= 3 * scale && x < 7 * scale && y >= 7 * scale && y < 9 * scale;
          ASSERT_EQ(frame.at(x, y), inside ? R : K) << x << "," << y;
        }
      Director::getInstance()->reset();
    }
}

// A picture whose density matches the frame's takes the copying rows; the pixels are the general
// path's, texel for pixel.
TEST_F(Density, AMatchingDensityCopiesTexelForPixel) {
  Image picture(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      picture.set(x, y, {uint8_t(40 * x), uint8_t(60 * y), 90, uint8_t(120 + 20 * x)});
  picture.density = 2;
  Image fast(12, 10, K), general(12, 10, K);
  const AffineTransform toPixels = Renderer::worldToPixelsFor(12, 10, 6, 5);
  Renderer& r = Renderer::getInstance();
  for (Image* target : {&fast, &general}) {
    r.setFastPaths(target == &fast);
    r.pushTarget(target, toPixels);
    r.drawTexture(picture, Rect(0, 0, 6, 4), AffineTransform::translation(1, 1), 255, Color3B::white(),
                  BlendFunc::alphaBlend());
    r.popTarget();
  }
  r.setFastPaths(true);
  EXPECT_EQ(fast.pixels, general.pixels);
  // Point (1, 1) is pixel (2, 10 − 2); the 6 × 4 texels land on pixels [2, 8) × [4, 8), one each.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      Color4B want = K;
      if (x >= 2 && x < 8 && y >= 4 && y < 8) {
        const Color4B t = picture.at(x - 2, y - 4);
        auto pm = [&](uint8_t v) { return uint8_t(std::lround(v * t.a / 255.0)); };
        want = {pm(t.r), pm(t.g), pm(t.b), 255};
      }
      ASSERT_EQ(fast.at(x, y), want) << x << "," << y;
    }
}

TEST_F(Density, RenderTexturesHoldTheirPointsAtTheFrameDensityUnlessAsked) {
  sceneAt(2);
  RenderTexture* rt = RenderTexture::create(5, 3);
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->getContentSize(), Size(5, 3));
  EXPECT_EQ(rt->getImage().width, 10);
  EXPECT_EQ(rt->getImage().height, 6);
  EXPECT_EQ(rt->getImage().density, 2.f);
  // Drawing a point-sized node into it fills its pixels at two a point.
  Image one(1, 1, G);
  Sprite* dot = Sprite::createWithTexture(Texture::create(one, "dot"));
  dot->setScale(2);
  dot->setPosition(1, 1);  // points [0, 2) × [0, 2)
  rt->begin();
  rt->drawNode(dot);
  rt->end();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(rt->getImage().at(x, y).g, (x < 4 && y >= 2) ? 255 : 0) << x << "," << y;
  // A photo asks for 1 ×: the design size in pixels, whatever the screen.
  RenderTexture* photo = RenderTexture::create(16, 12, PixelFormat::RGBA8888, 1.f);
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->getImage().width, 16);
  EXPECT_EQ(photo->getImage().height, 12);
  // The pixel cap counts pixels, not points.
  test::LogRecorder log;
  EXPECT_EQ(RenderTexture::create(5000, 10), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(Density, TheCacheTakesTheTwinAtTwoAndThePictureOtherwise) {
  writePicture("a.png", Image(3, 2, R));
  writePicture("a@2x.png", Image(6, 4, G));
  writePicture("b.png", Image(3, 2, R));  // no twin
  TextureCache& cache = *TextureCache::getInstance();
  EXPECT_EQ(TextureCache::twinName("dir/x.y/name.png"), "dir/x.y/name@2x.png");
  EXPECT_EQ(TextureCache::twinName("bg.jpg"), "bg@2x.jpg");
  EXPECT_EQ(TextureCache::twinName("dir.d/noext"), "dir.d/noext@2x");

  sceneAt(1);
  Sprite* a1 = Sprite::create("a.png");
  EXPECT_EQ(a1->getTexture()->image().at(0, 0), R);
  EXPECT_EQ(a1->getContentSize(), Size(3, 2));
  Director::getInstance()->reset();

  sceneAt(2);
  EXPECT_EQ(cache.density(), 2.f);
  Sprite* a2 = Sprite::create("a.png");
  Sprite* b2 = Sprite::create("b.png");
  EXPECT_EQ(a2->getTexture()->image().at(0, 0), G);
  EXPECT_EQ(a2->getTexture()->image().density, 2.f);
  EXPECT_EQ(a2->getContentSize(), Size(3, 2));
  EXPECT_EQ(b2->getTexture()->image().density, 1.f);
  EXPECT_EQ(b2->getContentSize(), Size(3, 2));
  // A broken twin is named and the 1 × picture shown.
  Director::getInstance()->reset();
  std::ofstream(assets.path / "b@2x.png") << "not a picture";
  sceneAt(2);
  test::LogRecorder log;
  Sprite* broken = Sprite::create("b.png");
  EXPECT_EQ(broken->getTexture()->image().at(0, 0), R);
  EXPECT_FALSE(broken->getTexture()->isPlaceholder());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("b@2x.png"), std::string::npos) << log.lines[0];
}

TEST_F(Density, LabelsAreRasterisedAtTheFrameDensityInTheSamePoints) {
  sceneAt(1);
  Label* one = Label::createWithTTF("Bridal Spa", "fonts/arial.ttf", 20);
  Label* boxed1 = Label::createWithTTF("a b c", "fonts/arial.ttf", 10, Size(30, 40));
  const Size oneSize = one->getContentSize(), boxSize = boxed1->getContentSize();
  one->retain();
  boxed1->retain();
  Director::getInstance()->reset();
  sceneAt(2);
  Label* two = Label::createWithTTF("Bridal Spa", "fonts/arial.ttf", 20);
  Label* boxed2 = Label::createWithTTF("a b c", "fonts/arial.ttf", 10, Size(30, 40));
  EXPECT_EQ(two->getTextImage().density, 2.f);
  EXPECT_NEAR(two->getContentSize().width, oneSize.width, 1.f);
  EXPECT_NEAR(two->getContentSize().height, oneSize.height, 1.f);
  EXPECT_EQ(boxed2->getContentSize(), boxSize);
  EXPECT_EQ(boxed2->getTextImage().width, 60);
  one->release();
  boxed1->release();
}

}  // namespace
}  // namespace vel
