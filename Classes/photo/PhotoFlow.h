// The framed photo of the makeup and dress-up scenes, written once: the camera tap, `snap` 0.1 s
// later (the scene drawn with the frame on top and without its controls into a picture of the
// window's size, saved as "screenshot%d.png" in the writable folder, the flash), `frame_set`
// 0.3 s after that (the preview card with share, home and cancel), and the card's buttons.
//
// Wiring a scene (a few lines; the scene keeps the members its players and tests know):
//   1. Make `camera`, `frame` (hidden, z 101) and `flash` (opacity 0, z 150) as usual.
//   2. At the end of building: photo.wire({.layer = this, .camera = view_btn, .frame = frame,
//        .flash = flash, .card = {&preview, &cancel_btn, &share_btn, &photo_home_btn},
//        .hiddenWhileDrawing = {...controls...}, .onCameraTaken = [this] { ...deaf, panels out... },
//        .onCancelled = [this] { ...listen again... }, .pulseCamera = false, .cardButtonsY = 38,
//        .scaleFactorx = scaleFactorx, .scaleFactory = scaleFactory});
//   3. In touch began: `photo.cardTouch(touch)` whenever the card exists (it returns true when a
//      card button took the touch: the scene then tests nothing else), and `photo.cameraTap(point)`
//      where the scene tests its camera.
//   4. Optionally `void snap(float) { photo.snap(); }` and `frame_set` likewise, for the names.
//
// Rules:
// - The camera takes a tap only at opacity kit::opacity::kActive; from the tap until cancel it
//   stands at kit::opacity::kPhotoUp. onCameraTaken runs at the tap, onCancelled at cancel.
// - Numbering: `SNAP` is the number of the last photo saved. A new photo takes SNAP + 1, stepping
//   past every number whose file already exists, so no photo is ever overwritten; in an empty
//   folder the numbers are 1, 2, 3, ... The write claims its number on the disk in one step: a
//   number taken meanwhile (another game on the folder) or held by anything else (a folder, a
//   link, a FIFO) is passed over for the next, and SNAP and the share name the number claimed.
// - The file is written under a temporary name, flushed and renamed (the engine's save queue), by
//   the frame drawn after `snap`; `frame_set` waits for that save if no frame was drawn. Should it
//   fail, one log line says so, `SNAP` goes back to the number it had, and the card still shows the
//   picture (from memory) but share passes nothing; the flow and later photos go on.
// - The card shows the captured picture from memory, so what is shared looks like what is shown.
// - While the card is up the scene behind it is dimmed: a black layer just under the card (z 99),
//   fading to kDimOpacity as the card grows and back to 0 as it leaves. It takes no touches and is
//   never in the photo.
// - Every sound plays only while MUSIC is 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"

namespace vel {
class Node;
class Sprite;
class Touch;
}  // namespace vel

namespace photo {

// The scene's members that the flow fills in when it makes the card (any left null: the flow keeps
// that one itself).
struct CardMembers {
  vel::Sprite** preview = nullptr;
  vel::Sprite** cancel_btn = nullptr;
  vel::Sprite** share_btn = nullptr;
  vel::Sprite** photo_home_btn = nullptr;
};

struct Setup {
  vel::Node* layer = nullptr;  // drawn into the photo; holds the card; runs the two timers
  vel::Sprite* camera = nullptr;
  vel::Sprite* frame = nullptr;
  vel::Sprite* flash = nullptr;
  CardMembers card;
  std::vector<vel::Node*> hiddenWhileDrawing;  // the controls, left out of the picture
  std::function<void()> onCameraTaken;         // the scene stops listening, its panels slide away
  std::function<void()> onCancelled;           // the scene listens again
  bool pulseCamera = true;                     // the camera squeezes when tapped
  float cardButtonsY = 40.f;                   // share and home on the card, in its own points
  float scaleFactorx = 1.f, scaleFactory = 1.f;
};

// The full path of photo number n in the writable folder.
std::string photoPath(int n);
// The number the next photo takes after `last`: the first above it with no file yet; 0 when the
// folder holds so many that none is found (the photo is then not saved, never overwriting one).
int nextFreeNumber(int last);

class PhotoFlow {
 public:
  PhotoFlow();
  ~PhotoFlow();
  PhotoFlow(const PhotoFlow&) = delete;
  PhotoFlow& operator=(const PhotoFlow&) = delete;

  void wire(Setup setup);

  // The camera tap at a point of the layer; true when it started a photo.
  bool cameraTap(vel::Vec2 point);
  // Draws and saves the picture; then frame_set in 0.3 s.
  void snap();
  // Shows the card with the picture just taken.
  void frame_set();
  // The card's share, home and cancel, tested in that order; true when one took the touch.
  bool cardTouch(vel::Touch* touch);

  // Whether the picture on the card is the file numbered SNAP (false after a failed save).
  bool cardPictureSaved() const;
  // The layer that dims the scene behind the card; null until the first card.
  vel::Sprite* dimLayer() const { return _dim; }

  static constexpr uint8_t kDimOpacity = 128;

 private:
  struct SaveState;
  float meanScale() const { return (_setup.scaleFactorx + _setup.scaleFactory) / 2; }
  void shareCard();
  void leaveHome();
  void cancelCard();
  void fadeDim(float seconds, uint8_t opacity);

  Setup _setup;
  std::shared_ptr<SaveState> _save;
  // Where the card lives for a scene that keeps no members of its own for it.
  vel::Sprite* _ownCard[4] = {};
  vel::Sprite* _dim = nullptr;  // a child of the layer
};

}  // namespace photo
