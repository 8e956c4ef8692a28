/*
 * Draws the dress-up view with one number stored in eleven makeup globals and saves an enlarged
 * crop of the frame as a PNG to be looked at by eye. ITEM in the environment sets the number, T
 * the seconds that pass before the frame is taken.
 */
#include "FrontScreens.h"
#include "dressup/DressupView.h"
#include "native/NativeImageCodec.h"
#include <fstream>
#include <cstdlib>

TEST_F(FrontScreenTest, Dump) {
  int n = std::getenv("ITEM") ? std::atoi(std::getenv("ITEM")) : 3;
  for (int* v : {&N_eyebrow, &N_eyeshadow, &N_maskara, &N_lips, &N_blusher, &N_eyeball, &N_earring, &N_bindi,
                 &N_nath, &N_neckless, &N_zoomer})
    *v = n;
  auto* d = start<DressupView>();
  ASSERT_TRUE(d);
  host->advance(std::getenv("T") ? std::atof(std::getenv("T")) : 2.7f);
  const vel::Image& f = host->frame();
  // The crop is 140 by 200 pixels, columns 300 to 439 and rows 124 to 323; each becomes a 4 by 4
  // block, giving 560 by 800.
  int x0 = 300, w = 140, yTop = 1024 - 900, h = 200, k = 4;
  vel::Image out(w * k, h * k);
  for (int y = 0; y < h * k; ++y)
    for (int x = 0; x < w * k; ++x) out.set(x, y, f.at(x0 + x / k, yTop + y / k));
  vel::NativeImageCodec codec;
  auto png = codec.encodePng(out);
  std::ofstream("/tmp/dump/face.png", std::ios::binary).write((const char*)png->data(), png->size());
}
