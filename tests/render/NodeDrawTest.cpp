// The node kinds drawn through the rasterizer: sprites under parents, render textures, text labels
// and particle systems, with the native services over scratch folders.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "NodeFixture.h"
#include "RenderTestSupport.h"
#include "core/Director.h"
#include "core/EngineState.h"
#include "core/View.h"
#include "native/NativeFileService.h"
#include "native/NativeImageCodec.h"
#include "native/PugiPlistReader.h"
#include "portable/StbFontService.h"
#include "render/ImageSaveQueue.h"
#include "render/Texture.h"
#include "scene/Label.h"
#include "scene/ParticleSystem.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "text/FontCache.h"

namespace vel {
namespace {

// Builds small node trees, draws them into tiny in-memory images and compares the pixels, or the
// state left behind, with values worked out by hand. The usual path is to make an image the
// renderer's target for the length of a block, call visit with the identity transform, and read
// the image after the block ends. World y runs up while image rows run down, so world row y of an
// image of height h is row h - 1 - y. Particle tests first write a property list into the scratch
// assets and then advance time in fixed steps of 1/60 s, which keeps their counts predictable.
constexpr Color4B R{255, 0, 0, 255}, K{0, 0, 0, 255}, W{255, 255, 255, 255};

// Adds nothing to the fixture, whose SetUp installs the services before a test body runs. That is
// why the tests can use `files`, `codec` and writeAsset directly.
class NodeDraw : public test::NodeFixture {};

TEST_F(NodeDraw, ChildUnderMovedAndScaledParent) {
  Node* parent = Node::create();
  parent->setPosition(2, 1);
  parent->setScale(2);
  Sprite* child = spriteOf(Image(1, 1, R));
  // With the corner as anchor the position is the picture's lower-left corner. A sprite anchored
  // at its middle would cover (1, 0)–(3, 2) here instead.
  child->setAnchorPoint({0, 0});
  parent->addChild(child);
  Image target(5, 4, K);
  {
    test::TargetScope scope(target);
    parent->visit(Renderer::getInstance(), AffineTransform::identity());
  }
  // World (2, 1)–(4, 3): columns 2–3, rows 1–2 from the top.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(target.at(x, y), (x >= 2 && x < 4 && y >= 1 && y < 3) ? R : K) << x << "," << y;
}

TEST(ShrinkLevels, HalvingTakesTheAlphaWeightedBoxMeanAndRepeatsOddEdges) {
  Image img(3, 2);
  img.set(0, 0, {200, 0, 0, 255});
  img.set(1, 0, {0, 100, 0, 85});
  img.set(0, 1, {0, 0, 0, 0});  // clear: adds no colour
  // This texel has weight 0 in the colour mean but still counts as one of the four in the alpha
  // mean: (255 + 85 + 0 + 255 + 2) >> 2 = 149.
  img.set(1, 1, {10, 20, 30, 255});
  img.set(2, 0, {40, 50, 60, 128});
  img.set(2, 1, {40, 50, 60, 0});
  const Image half = Texture::halve(img);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  // Σa = 595: r = (200·255 + 10·255) / 595, g = (100·85 + 20·255) / 595, b = 30·255 / 595.
  EXPECT_EQ(half.at(0, 0), (Color4B{90, 23, 13, 149}));
  // The odd last column pairs with itself: Σa = 256, alpha (256 + 2) >> 2.
  EXPECT_EQ(half.at(1, 0), (Color4B{40, 50, 60, 64}));
  // A single texel stands in for all four of its box, so the smallest picture keeps its size and
  // its value.
  EXPECT_EQ(Texture::halve(Image(1, 1, R)).at(0, 0), R);
}

// Drawn at 1/4, a 4 × 4 picture with one white column shows it as a quarter-strength grey in its
// one pixel, where bilinear taps between texels would catch it or miss it by where it happens to fall.
TEST_F(NodeDraw, AStronglyShrunkSpriteDrawsItsBoxFilteredLevel) {
  Image stripes(8, 8, K);
  // White column 3 falls in column 1 at level 1, mixed with black column 2: 255 / 2 rounds to 128.
  // Level 2 mixes that with black column 0 to give 64, and level 3 halves it again to 32. Each
  // level is built from the one before.
  for (int y = 0; y < 8; ++y) stripes.set(3, y, W);
  struct Case {
    float scale;
    int level;
    Color4B pixel;
  };
  for (const Case& c : {Case{0.5f, 1, {128, 128, 128, 255}}, Case{0.25f, 2, {64, 64, 64, 255}},
                        Case{0.125f, 3, {32, 32, 32, 255}}}) {
    SCOPED_TRACE(c.scale);
    // The negative y scale stands for a y flip: the level depends on the size of the scale, not
    // its sign.
    EXPECT_EQ(Sprite::shrinkLevel(AffineTransform::scale(c.scale, -c.scale)), c.level);
    Sprite* s = spriteOf(stripes);
    // Anchored at the origin, the shrunk sprite fills the target's lower-left corner, so its
    // bottom row is row 3 of the target.
    s->setAnchorPoint({0, 0});
    s->setScale(c.scale);
    Image target(4, 4, R);
    {
      test::TargetScope scope(target);
      s->visit(Renderer::getInstance(), AffineTransform::identity());
    }
    // 4, 2 and 1 pixels for the three scales, the same as the width of the level expected for
    // each.
    const int covered = int(8 * c.scale);
    // Level k at scale 1 lands texel on pixel: the level's own values, exactly.
    const Image& level = s->getTexture()->level(c.level);
    for (int x = 0; x < covered; ++x) EXPECT_EQ(target.at(x, 4 - 1), level.at(x, level.height - 1)) << x;
    // Source column 3 lands in pixel 1 at half size (1.5 cut to 1) and in pixel 0 at the two
    // smaller sizes.
    const int stripe = int(3 * c.scale);
    EXPECT_EQ(target.at(stripe, 3), c.pixel);
  }
  // Up to half size nothing changes: a 0.6 shrink samples the picture itself.
  EXPECT_EQ(Sprite::shrinkLevel(AffineTransform::scale(0.6f, 0.6f)), 0);
  EXPECT_EQ(Sprite::shrinkLevel(AffineTransform::scale(0.2f, 0.6f)), 0) << "the larger side decides";
  // 0.2 lies between 1/8 and 1/4, so level 2 is drawn slightly reduced rather than level 3
  // enlarged.
  EXPECT_EQ(Sprite::shrinkLevel(AffineTransform::scale(0.2f, 0.19f)), 2);
}

TEST_F(NodeDraw, RenderTextureTakesNodesAtTheirWorldPlaceAndShowsCentredOnItsPosition) {
  RenderTexture* rt = RenderTexture::create(4, 4);
  ASSERT_TRUE(rt);
  rt->clear(0, 0, 0, 1);
  EXPECT_EQ(rt->getImage().at(0, 0), K);
  Node* holder = Node::create();
  holder->setPosition(1, 0);
  Sprite* dot = spriteOf(Image(1, 1, W));
  dot->setAnchorPoint({0, 0});
  dot->setPosition(2, 3);  // world (3, 3): top-right pixel
  holder->addChild(dot);
  rt->begin();
  // Only the dot is drawn, yet its holder's offset must count: local (2, 3) plus (1, 0) gives (3,
  // 3), which is column 3 of the top row.
  rt->drawNode(dot);
  rt->end();
  EXPECT_EQ(rt->getImage().at(3, 0), W);
  // Where the dot would land if its parent's position were left out.
  EXPECT_EQ(rt->getImage().at(2, 0), K);

  // In a 6 × 6 frame at (3, 3): its 4 × 4 pixels cover columns and rows 1–4.
  rt->setPosition(3, 3);
  Image frame(6, 6, R);
  {
    test::TargetScope scope(frame);
    rt->visit(Renderer::getInstance(), AffineTransform::identity());
  }
  EXPECT_EQ(frame.at(0, 0), R);
  EXPECT_EQ(frame.at(1, 1), K);
  // The white pixel at (3, 0) of the texture moves by one column and one row. A picture shown
  // upside down would have it at (4, 4).
  EXPECT_EQ(frame.at(4, 1), W);
  EXPECT_EQ(frame.at(5, 5), R);
}

// The drawing scopes: a render texture is the target and a colour mask holds only while their
// scope lasts; what was set before comes back in reverse order, and a null texture changes nothing.
TEST_F(NodeDraw, DrawingScopesGiveTheTargetAndTheMaskBeforeThemBack) {
  Renderer& renderer = Renderer::getInstance();
  Image frame(2, 2);
  // Pushed by hand, so the test must pop it itself at the end, while `frame` is still alive.
  renderer.pushTarget(&frame, AffineTransform::identity());
  RenderTexture* rt = RenderTexture::create(4, 4);
  {
    ScopedRenderTarget into(rt);
    ScopedColorMask alphaOnly(renderer, ColorMask::alphaOnly());
    EXPECT_EQ(renderer.currentTarget(), &rt->getImage());
    EXPECT_EQ(renderer.colorMask(), ColorMask::alphaOnly());
    {
      // The null scope must also leave the target alone when it ends. If it popped one, the outer
      // scope's own pop would take `frame` away too, and the check after the block would fail.
      ScopedRenderTarget none(nullptr);
      ScopedColorMask all(renderer, ColorMask::all());
      EXPECT_EQ(renderer.currentTarget(), &rt->getImage());
      EXPECT_EQ(renderer.colorMask(), ColorMask::all());
    }
    EXPECT_EQ(renderer.colorMask(), ColorMask::alphaOnly());
  }
  EXPECT_EQ(renderer.currentTarget(), &frame);
  EXPECT_EQ(renderer.colorMask(), ColorMask::all());
  renderer.popTarget();
}

TEST_F(NodeDraw, SnapshotOfLayersOverAnOpaqueBackgroundStaysOpaque) {
  // The overlays are snapshots of the face; soft edges of the layers must not let the scene
  // beneath show through before the brush passes.
  RenderTexture* rt = RenderTexture::create(16, 16);
  rt->clear(0, 0, 0, 1);
  Image soft(6, 6);
  // Alphas run from 0 to 35 · 7 = 245, so no texel is opaque and every covered pixel really goes
  // through the blend.
  for (int i = 0; i < 36; ++i) soft.set(i % 6, i / 6, {200, 90, 40, uint8_t(i * 7)});
  Sprite* straight = spriteOf(soft);
  straight->setPosition(5, 5);
  Sprite* turned = spriteOf(soft);
  // The fractional place, turn, enlargement and opacity force filtered, faded texels, where a
  // rounding loss in the destination alpha would show as 254.
  turned->setPosition(10.5f, 9.25f);
  turned->setRotation(30);
  turned->setScale(1.5f);
  turned->setOpacity(180);
  rt->begin();
  rt->drawNode(straight);
  rt->drawNode(turned);
  rt->end();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(rt->getImage().at(x, y).a, 255) << x << "," << y;
  // Texel (3, 2) of the unturned sprite, with alpha 15 · 7 = 105. Without this check an empty draw
  // would pass the loop above.
  EXPECT_NE(rt->getImage().at(5, 10), K);  // the layers did land
}

TEST_F(NodeDraw, BrushSpriteErasesRenderTextureSoTheLayerBeneathShows) {
  RenderTexture* overlay = RenderTexture::create(4, 4);
  overlay->clear(0, 0, 1, 1);  // opaque blue snapshot
  Sprite* brush = spriteOf(Image(2, 2, {0, 0, 0, 128}));
  // The source adds nothing and the destination is scaled by 1 - source alpha, so the brush's own
  // colour has no effect.
  brush->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
  brush->setPosition(2, 2);
  Renderer& r = Renderer::getInstance();
  // Two stamps show that erasing builds up: the second one scales what the first left, 255 to 127
  // to 63.
  for (int stamp = 0; stamp < 2; ++stamp) {
    overlay->begin();
    // Without the mask the same blend would darken the snapshot's blue along with its alpha.
    r.setColorMask(ColorMask::alphaOnly());
    overlay->drawNode(brush);
    // Put back before anything else is drawn; otherwise the later visit would write alpha alone
    // into the screen.
    r.setColorMask(ColorMask::all());
    overlay->end();
  }
  EXPECT_EQ(overlay->getImage().at(1, 1), (Color4B{0, 0, 255, 63}));  // 255 · 127/255 · 127/255
  EXPECT_EQ(overlay->getImage().at(0, 0), (Color4B{0, 0, 255, 255}));

  overlay->setPosition(2, 2);
  Image screen(4, 4, R);
  {
    test::TargetScope scope(screen);
    overlay->visit(r, AffineTransform::identity());
  }
  // Alpha 63 lets the red beneath through: red 255 · 192 / 255 = 192, blue 255 · 63 / 255 = 63.
  EXPECT_EQ(screen.at(1, 1), (Color4B{192, 0, 63, 255}));
  EXPECT_EQ(screen.at(0, 0), (Color4B{0, 0, 255, 255}));
}

TEST_F(NodeDraw, SavedRenderTextureReloadsPixelForPixel) {
  RenderTexture* rt = RenderTexture::create(7, 5);
  Image picture(7, 5);
  // 37 is odd, so i · 37 modulo 256 does not repeat within these 140 bytes; swapped channels, rows
  // or columns would all be noticed.
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = uint8_t(i * 37);
  rt->getImage() = picture;
  // True here means the save was accepted. Nothing has been carried out yet, as the count of 1
  // below shows.
  ASSERT_TRUE(rt->saveToFile("screenshot1.png"));
  EXPECT_EQ(queuedImageSaves(), 1);
  Director::getInstance()->render();  // the frame carries out the save
  EXPECT_EQ(queuedImageSaves(), 0);
  // The plain name given to saveToFile is resolved against the writable folder.
  std::optional<Bytes> bytes = files->readFile(files->writablePath() + "screenshot1.png");
  ASSERT_TRUE(bytes);
  std::optional<Image> back = codec.decode(*bytes);
  ASSERT_TRUE(back);
  test::expectImagesEqual(*back, picture);
}

TEST_F(NodeDraw, LabelRendersTextWithTheNamedFont) {
  Label* label = Label::createWithTTF("Hi 50  %", "fonts/arial.ttf", 30);
  ASSERT_TRUE(label);
  const Size size = label->getContentSize();
  // Loose bounds, since the exact width comes from the font's own metrics.
  EXPECT_GT(size.width, 60.f);
  EXPECT_LT(size.width, 140.f);
  EXPECT_NEAR(size.height, 34.f, 3.f);  // one line of a 30 px font
  EXPECT_EQ(label->getColor(), Color3B::white());
  const Image& text = label->getTextImage();
  int ink = 0;
  // Starts at byte 3 and steps by 4 to read the alphas, counting pixels more than half covered by
  // a glyph.
  for (size_t i = 3; i < text.pixels.size(); i += 4) ink += text.pixels[i] > 128;
  EXPECT_GT(ink, 100);

  // Drawn with its colour as a tint: ink turns red over black, the rest stays black.
  label->setColor({255, 0, 0});
  // Labels sit centred on their position, so half the size puts the lower-left corner at the
  // target's origin.
  label->setPosition(size.width / 2, size.height / 2);
  Image target(int(size.width), int(size.height), K);
  {
    test::TargetScope scope(target);
    label->visit(Renderer::getInstance(), AffineTransform::identity());
  }
  int red = 0, other = 0;
  for (int y = 0; y < target.height; ++y)
    for (int x = 0; x < target.width; ++x) {
      const Color4B c = target.at(x, y);
      red += c.r > 200;
      // Any green or blue would mean that white text got through without the tint.
      other += c.g != 0 || c.b != 0;
    }
  EXPECT_GT(red, 100);
  EXPECT_EQ(other, 0);
}

TEST_F(NodeDraw, LabelAlignsInItsBox) {
  auto inkColumns = [](const Image& img, int& first, int& last) {
    // Starting values that any inked column replaces; an image without ink leaves first greater
    // than last.
    first = img.width, last = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.at(x, y).a > 0) first = std::min(first, x), last = std::max(last, x);
  };
  Label* left = Label::createWithTTF("ab", "fonts/arial.ttf", 20, Size(200, 40));
  Label* right = Label::createWithTTF("ab", "fonts/arial.ttf", 20, Size(200, 40), TextHAlignment::Right);
  EXPECT_EQ(left->getContentSize(), Size(200, 40));
  int lf, ll, rf, rl;
  inkColumns(left->getTextImage(), lf, ll);
  inkColumns(right->getTextImage(), rf, rl);
  EXPECT_LT(lf, 5);
  EXPECT_GT(rl, 194);
  // Alignment should move the text, not reshape it; one column of slack allows for edge pixels.
  EXPECT_NEAR(ll - lf, rl - rf, 1);
}

TEST_F(NodeDraw, LabelWithMissingFontLogsOnceAndDrawsNothing) {
  // Must exist before the label is created in order to catch its message. Reading the size and the
  // image afterwards must not add a second line.
  test::LogRecorder log;
  Label* label = Label::createWithTTF("text", "fonts/none.ttf", 30);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getContentSize(), Size());
  EXPECT_TRUE(label->getTextImage().empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("fonts/none.ttf"), std::string::npos);
}

// Emits for half a second, with lifetimes around one second. Blend numbers 770 (0x302) and 1 are
// GL's source alpha and one, the additive pair.
const char* kEmitter = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>50</integer>
  <key>duration</key><real>0.5</real>
  <key>emitterType</key><integer>0</integer>
  <key>particleLifespan</key><real>1.0</real>
  <key>particleLifespanVariance</key><real>0.2</real>
  <key>speed</key><real>100</real>
  <key>speedVariance</key><real>20</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><real>10</real>
  <key>gravityx</key><real>0</real>
  <key>gravityy</key><real>-50</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0</real>
  <key>startColorAlpha</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>startParticleSize</key><real>8</real>
  <key>finishParticleSize</key><real>2</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string></string>
</dict></plist>)";

TEST_F(NodeDraw, ParticleFileKeysAreRead) {
  writeAsset("spark.plist", kEmitter);
  ParticleSystem* ps = ParticleSystem::create("spark.plist");
  ASSERT_TRUE(ps);
  const ParticleConfig& c = ps->getConfig();
  EXPECT_EQ(c.maxParticles, 50);
  EXPECT_FLOAT_EQ(c.duration, 0.5f);
  // The file has no rate of its own; 50 particles over a lifespan of 1 s give 50 a second, with
  // the variance left out.
  EXPECT_FLOAT_EQ(c.emissionRate, 50.f);  // maxParticles / lifespan
  EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
  EXPECT_EQ(c.gravity, Vec2(0, -50));
  EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
  EXPECT_FLOAT_EQ(c.endColor.a, 0.f);
  EXPECT_FLOAT_EQ(c.endSize, 2.f);
  EXPECT_EQ(c.blend, BlendFunc::additive());
  ASSERT_TRUE(ps->getTexture());
  EXPECT_EQ(ps->getTexture()->width(), 32);  // the built-in dot
}

TEST_F(NodeDraw, GlBlendNumbersMapToFactors) {
  // Numbers without a matching factor must give an empty optional, not some default factor.
  const std::pair<int, std::optional<BlendFactor>> cases[] = {
      {0, BlendFactor::Zero},         {1, BlendFactor::One},
      {0x302, BlendFactor::SrcAlpha}, {0x303, BlendFactor::OneMinusSrcAlpha},
      {0x306, BlendFactor::DstColor}, {0x304, BlendFactor::DstAlpha},
      {0x308, std::nullopt},          {-1, std::nullopt}};
  for (auto [gl, factor] : cases) EXPECT_EQ(blendFactorFromGl(gl), factor) << gl;
}

TEST_F(NodeDraw, ParticlesEmitAtTheirRateStopAfterTheDurationAndRepeatExactly) {
  writeAsset("spark.plist", kEmitter);
  auto run = [](ParticleSystem* ps, int steps) {
    for (int i = 0; i < steps; ++i) ps->update(1.f / 60.f);
  };
  ParticleSystem* a = ParticleSystem::create("spark.plist");
  ParticleSystem* b = ParticleSystem::create("spark.plist");
  // Seeded before the first step, because particles draw their random values as they are emitted.
  a->setRandomSeed(42);
  b->setRandomSeed(42);
  // 0.25 s · 50 = 12.5 particles, hence the tolerance of one.
  run(a, 15);  // a quarter second at 50 a second
  EXPECT_NEAR(a->getParticleCount(), 12, 1);
  // 45 steps make 0.75 s, past the 0.5 s duration, so emission has ended while many particles are
  // still alive.
  run(a, 30);
  EXPECT_FALSE(a->isActive());
  const int afterStop = a->getParticleCount();
  run(a, 10);
  EXPECT_LE(a->getParticleCount(), afterStop);
  // Finished and empty: nothing is held for it any more.
  ParticleSystem* done = ParticleSystem::create("spark.plist");
  // Ten seconds, well beyond the emission time plus the longest lifetime.
  run(done, 600);
  EXPECT_EQ(done->getParticleCount(), 0);
  // Clearing a vector keeps its storage, so a capacity of 0 shows that the memory itself was given
  // up.
  EXPECT_EQ(done->particles().capacity(), 0u);
  // The same 15 + 30 + 10 steps as the first emitter, so both have the same age when compared.
  run(b, 55);
  ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
  for (int i = 0; i < a->getParticleCount(); ++i) {
    EXPECT_EQ(a->particles()[size_t(i)].pos, b->particles()[size_t(i)].pos);
    EXPECT_EQ(a->particles()[size_t(i)].size, b->particles()[size_t(i)].size);
  }
  // Upward launch against gravity: particles rise above the source at first.
  ParticleSystem* c = ParticleSystem::create("spark.plist");
  // No seed is set, so this must hold for any random values. After 0.2 s gravity has taken at most
  // 10 off a launch speed of roughly 80 to 120, and everything is still climbing.
  run(c, 12);
  for (const auto& p : c->particles()) EXPECT_GT(p.pos.y, 0.f);

  // Drawn additively: some of the frame lights up orange, nothing turns blue.
  c->setPosition(20, 10);
  Image frame(40, 60, K);
  {
    test::TargetScope scope(frame);
    c->visit(Renderer::getInstance(), AffineTransform::identity());
  }
  int lit = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      lit += frame.at(x, y).r > 100;
      // The start colour has no blue and the file names no finish blue, so adding particles to
      // black must leave this channel at 0.
      EXPECT_EQ(frame.at(x, y).b, 0);
    }
  EXPECT_GT(lit, 10);
}

TEST_F(NodeDraw, ParticlesRunWithTheSceneAndShowInTheFrame) {
  writeAsset("spark.plist", kEmitter);
  Director* director = Director::getInstance();
  View* view = View::createWithFrameSize("test", {64, 64});
  // Frame and design size are equal, so one world unit is one pixel and the emitter's position
  // needs no scaling.
  view->setDesignResolutionSize(64, 64, ResolutionPolicy::ShowAll);
  director->setView(view);
  Scene* scene = Scene::create();
  director->runWithScene(scene);
  ParticleSystem* ps = ParticleSystem::create("spark.plist");
  ps->setPosition(32, 10);
  scene->addChild(ps);
  // The test does not call update itself: the particles advance because their scene is running. A
  // third of a second at 50 a second gives about 16, comfortably above the 10 asked for.
  for (int i = 0; i < 20; ++i) director->step(1.f / 60.f);
  EXPECT_GT(ps->getParticleCount(), 10);
  const Image& frame = director->render();
  int lit = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) lit += frame.at(x, y).r > 60;
  EXPECT_GT(lit, 5);
}

TEST_F(NodeDraw, MissingOrMalformedParticleFileGivesEmptyEmitterAndOneLogLine) {
  writeAsset("bad.plist", "<plist><dict><key>maxParticles</key></dict></plist>");
  writeAsset("list.plist", "<plist><array><integer>1</integer></array></plist>");
  // Three different failures: a file that does not exist, a key without a value, and a list where
  // a dictionary is expected.
  for (const char* name : {"none.plist", "bad.plist", "list.plist"}) {
    // A fresh recorder for each file, so the count of one line applies to that file alone.
    test::LogRecorder log;
    ParticleSystem* ps = ParticleSystem::create(name);
    ASSERT_TRUE(ps) << name;
    // A whole second of updates must neither emit anything nor repeat the message.
    for (int i = 0; i < 60; ++i) ps->update(1.f / 60.f);
    EXPECT_EQ(ps->getParticleCount(), 0) << name;
    ASSERT_EQ(log.lines.size(), 1u) << name;
    EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
  }
}

}  // namespace
}  // namespace vel
