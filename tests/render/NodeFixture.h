// A fixture for drawing nodes: a fresh scene manager, the native files, pictures and property
// lists and the portable fonts over scratch folders, with the test font in the assets.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "RenderTestSupport.h"
#include "core/Director.h"
#include "core/EngineState.h"
#include "native/NativeFileService.h"
#include "native/NativeImageCodec.h"
#include "native/PugiPlistReader.h"
#include "portable/StbFontService.h"
#include "render/Texture.h"
#include "scene/Sprite.h"
#include "services/Services.h"
#include "text/FontCache.h"

namespace vel::test {

class NodeFixture : public ::testing::Test {
 protected:
  EngineState engine;
  void SetUp() override {
    Director::getInstance()->reset();
    files = std::make_unique<NativeFileService>(assets.str(), writable.str());
    installed.emplace(Services{.files = files.get(), .images = &codec, .fonts = &fonts, .plists = &plists});
    std::filesystem::create_directories(assets.path / "fonts");
    std::filesystem::copy_file(VEL_TEST_FONT, assets.path / "fonts" / "arial.ttf");
  }
  void TearDown() override {
    Director::getInstance()->reset();
    clearFontCache();
    installed.reset();
  }
  void writeAsset(const std::string& name, const std::string& text) {
    std::ofstream(assets.path / name) << text;
  }
  static Sprite* spriteOf(const Image& image) {
    return Sprite::createWithTexture(Texture::create(image, "test picture"));
  }

  ScratchDir assets, writable;
  std::unique_ptr<NativeFileService> files;
  NativeImageCodec codec;
  StbFontService fonts;
  PugiPlistReader plists;
  std::optional<ScopedServices> installed;
};

}  // namespace vel::test
