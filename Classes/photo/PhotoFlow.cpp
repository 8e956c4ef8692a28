#include "photo/PhotoFlow.h"

#include <climits>
#include <cstdio>

#include "actions/ActionEase.h"
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "common/SceneKit.h"
#include "core/Director.h"
#include "input/Touch.h"
#include "photo/ShareSettings.h"
#include "render/ImageSaveQueue.h"
#include "render/Texture.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "services/Services.h"
#include "state/Globals.h"
#include "state/Router.h"

namespace photo {

namespace {

constexpr float kSnapDelay = 0.1f;
constexpr float kCardDelay = 0.3f;
constexpr uint8_t kFlashStart = 250;
constexpr float kCardScale = 0.7f;
constexpr float kCardParkedX = 1500.f;
constexpr int kCardZ = 100;
constexpr int kDimZ = kCardZ - 1;
constexpr float kCardGrowSeconds = 0.3f;
constexpr float kCardLeaveSeconds = 0.5f;
// A folder this full of photos is taken as one that cannot hold another.
constexpr int kMaxNumberSearch = 100000;
// Numbers a save may find taken between the snap and the write (other games on the folder, or
// entries that are no photo) before it gives up.
constexpr int kClaimTries = 64;

// The buffer has room for the longest name: 10 letters, up to 11 characters for a 32-bit int, 4
// for the extension and the terminator make 26.
std::string photoName(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "screenshot%d.png", n);
  return name;
}

// Share and home on the card grow (or squeeze) to their resting size.
void settle(vel::Sprite* button, float mean) {
  // Works from whatever scale the button has, including the 0 that cancelCard leaves. With a mean
  // of 1 it goes to 0.9 and rests at 0.8.
  button->runAction(vel::Sequence::create(vel::ScaleTo::create(0.1f, 0.9f * mean),
                                          vel::ScaleTo::create(0.1f, 0.8f * mean)));
}

// The point must be in the space of the button's parent, because the bounding box is. The null
// test covers the time before the first card.
bool hits(vel::Sprite* button, vel::Vec2 point) {
  return button && button->getBoundingBox().containsPoint(point);
}

}  // namespace

// Shared with the save queue's callback, which may run after the flow (its scene) is gone.
struct PhotoFlow::SaveState {
  enum class Result { None, Pending, Written, Failed };
  Result result = Result::None;
  int number = 0;        // the number being saved (the one claimed, once written)
  int attempt = 0;       // which photo a finished save belongs to
  int numberBefore = 0;  // SNAP before this photo
  vel::Image picture;    // what the card shows
  bool cardSaved = false;
  bool failureLogged = false;  // a failed save says so once, wherever it was found
};

// Joins the parts without a separator, so the writable path has to end in one.
std::string photoPath(int n) { return vel::Services::get().files->writablePath() + photoName(n); }

int nextFreeNumber(int last) {
  vel::FileService& files = *vel::Services::get().files;
  // SNAP is a plain process-wide number: one that cannot count on starts again from 1.
  int n = last < 0 || last > INT_MAX - kMaxNumberSearch - 1 ? 1 : last + 1;
  // The highest last accepted above makes n start at INT_MAX - 100000, so even the final increment
  // only reaches INT_MAX and cannot overflow.
  for (int tries = 0; tries < kMaxNumberSearch; ++tries, ++n)
    if (!files.fileExists(photoPath(n))) return n;
  // The search starts at 1 or higher, so 0 is free to mean that no number was found.
  return 0;
}

// Wiring an empty setup points the card slots at _ownCard, so they can be dereferenced before the
// scene calls wire.
PhotoFlow::PhotoFlow() : _save(std::make_shared<SaveState>()) { wire({}); }

PhotoFlow::~PhotoFlow() = default;

void PhotoFlow::wire(Setup setup) {
  _setup = std::move(setup);
  vel::Sprite** members[4] = {_setup.card.preview, _setup.card.cancel_btn, _setup.card.share_btn,
                              _setup.card.photo_home_btn};
  // A card pointer the scene left null gets a slot of this object, so later code tests only the
  // sprite, never the slot. The slots point into this object, which must therefore stay at its
  // address.
  for (int i = 0; i < 4; ++i)
    if (!members[i]) members[i] = &_ownCard[i];
  _setup.card = {members[0], members[1], members[2], members[3]};
}

bool PhotoFlow::cardPictureSaved() const { return _save->cardSaved; }

bool PhotoFlow::cameraTap(vel::Vec2 point) {
  vel::Sprite* camera = _setup.camera;
  if (!camera || !_setup.layer || !camera->getBoundingBox().containsPoint(point) ||
      camera->getOpacity() != kit::opacity::kActive)
    return false;
  camera->setOpacity(kit::opacity::kPhotoUp);
  // The flash of a photo before has faded: its pixels go before the frame's come.
  if (_setup.flash && _setup.flash->getTexture()) _setup.flash->getTexture()->releasePixels();
  // The frame is drawn only into the photo: its picture is decoded now rather than in the
  // shutter's frame, which has the capture to draw.
  if (_setup.frame && _setup.frame->getTexture()) _setup.frame->getTexture()->image();
  if (_setup.onCameraTaken) _setup.onCameraTaken();
  kit::playEffect("camera_sound.mp3");
  if (_setup.pulseCamera) {
    kit::pressPulse(camera, meanScale());
  }
  _setup.layer->scheduleOnce([this](float) { snap(); }, kSnapDelay, "snap");
  return true;
}

void PhotoFlow::snap() {
  vel::Node* layer = _setup.layer;
  if (!layer) return;
  const vel::Size win = vel::Director::getInstance()->getWinSize();
  // The photo is the design size whatever the screen: drawn at 1 ×, 2 × pictures shrink by half.
  vel::RenderTexture* target =
      vel::RenderTexture::create(int(win.width), int(win.height), vel::PixelFormat::RGBA8888, 1.f);
  if (_setup.frame) _setup.frame->setVisible(true);
  if (_setup.flash) _setup.flash->setVisible(false);
  // The dim belongs to the card, not to the picture.
  const bool dimWasVisible = _dim && _dim->isVisible();
  if (_dim) _dim->setVisible(false);
  std::vector<bool> wasVisible;
  for (vel::Node* control : _setup.hiddenWhileDrawing) {
    wasVisible.push_back(control && control->isVisible());
    if (control) control->setVisible(false);
  }

  SaveState& save = *_save;
  save.numberBefore = SNAP;
  save.number = nextFreeNumber(SNAP);
  SNAP = save.number;
  save.result = SaveState::Result::Failed;
  save.failureLogged = false;
  save.picture = vel::Image();
  if (target) {
    target->setPosition(win.width / 2, win.height / 2);
    {
      vel::ScopedRenderTarget into(target);
      target->drawNode(layer);
    }
    save.picture = target->getImage();
  }
  if (save.number == 0) {
    vel::logError("no free photo number above %d in the writable folder", save.numberBefore);
    save.failureLogged = true;
  }
  if (target && save.number > 0) {
    std::weak_ptr<SaveState> watch = _save;
    const int candidate = save.number;
    const int attempt = ++save.attempt;
    // Another game on the folder may take the number first: the save claims the next free one.
    vel::queueNumberedImageSave(save.picture, photoName, candidate, kClaimTries,
                                [watch, attempt, candidate](int written, const std::string&) {
                                  auto s = watch.lock();
                                  if (!s || s->attempt != attempt) return;
                                  s->result =
                                      written ? SaveState::Result::Written : SaveState::Result::Failed;
                                  // The save queue has named the file and why it failed.
                                  s->failureLogged = !written;
                                  if (!written) return;
                                  s->number = written;
                                  if (SNAP == candidate) SNAP = written;
                                });
    save.result = SaveState::Result::Pending;
  }

  if (_setup.frame) {
    _setup.frame->setVisible(false);
    // The frame shows only in photos: its pixels go until the next one, so that they are never
    // in memory beside the flash's.
    if (vel::Texture* picture = _setup.frame->getTexture()) picture->releasePixels();
  }
  if (_setup.flash) {
    _setup.flash->setVisible(true);
    _setup.flash->setOpacity(kFlashStart);
    _setup.flash->runAction(vel::FadeTo::create(0.5f, 0));
  }
  for (size_t i = 0; i < _setup.hiddenWhileDrawing.size(); ++i)
    if (_setup.hiddenWhileDrawing[i] && wasVisible[i]) _setup.hiddenWhileDrawing[i]->setVisible(true);
  if (_dim) _dim->setVisible(dimWasVisible);
  layer->scheduleOnce([this](float) { frame_set(); }, kCardDelay, "frame_set");
}

void PhotoFlow::frame_set() {
  vel::Node* layer = _setup.layer;
  if (!layer || !_setup.card.preview) return;
  kit::playEffect("camera_sound.mp3");
  SaveState& save = *_save;
  // A host that drew no frame since the capture has not written it yet: write it now, so the
  // card knows whether it holds a saved photo.
  if (save.result == SaveState::Result::Pending) vel::runQueuedImageSaves();
  save.cardSaved = save.result == SaveState::Result::Written;
  if (save.result == SaveState::Result::Pending || save.result == SaveState::Result::Failed) {
    if (!save.failureLogged)
      vel::logError("photo %s was not saved; it is shown but cannot be shared",
                    photoPath(save.number).c_str());
    // SNAP keeps naming the last photo that really was saved.
    if (SNAP == save.number) SNAP = save.numberBefore;
  } else {
    vel::log("photo saved as %s in the writable folder", photoName(save.number).c_str());
  }

  const float sx = _setup.scaleFactorx, sy = _setup.scaleFactory;
  const vel::Image& picture = save.picture.empty() ? vel::Texture::placeholderImage() : save.picture;
  vel::Texture* texture = vel::Texture::create(picture, photoPath(save.number));
  vel::Sprite*& card = *_setup.card.preview;
  vel::Sprite*& share = *_setup.card.share_btn;
  vel::Sprite*& home = *_setup.card.photo_home_btn;
  vel::Sprite*& cancel = *_setup.card.cancel_btn;
  if (!card) {
    card = vel::Sprite::createWithTexture(texture);
    card->setPosition(384.f * sx, 512.f * sy);
    layer->addChild(card, kCardZ);
    const vel::Size size = card->getContentSize();
    cancel = vel::Sprite::create("cancel_btn.png");
    cancel->setPosition(size.width - 20, size.height - 20);
    card->addChild(cancel, 1);
    share = vel::Sprite::create("share_btn.png");
    share->setPosition(size.width / 2 - 125, _setup.cardButtonsY);
    card->addChild(share, 1);
    home = vel::Sprite::create("home_btn.png");
    home->setPosition(size.width / 2 + 125, _setup.cardButtonsY);
    card->addChild(home, 1);
  } else {
    card->setTexture(texture);
    card->setPosition(384.f * sx, 512.f * sy);
  }
  if (!_dim) {
    // One black picture stretched over the window, so the whole scene behind the card is dimmed.
    constexpr int kSide = 4;
    _dim = vel::Sprite::createWithTexture(
        vel::Texture::create(vel::Image(kSide, kSide, vel::Color4B{0, 0, 0, 255}), "photo card dim"));
    const vel::Size win = vel::Director::getInstance()->getWinSize();
    _dim->setPosition(win.width / 2, win.height / 2);
    _dim->setScale(win.width / kSide, win.height / kSide);
    _dim->setOpacity(0);
    layer->addChild(_dim, kDimZ);
  }
  fadeDim(kCardGrowSeconds, kDimOpacity);
  const float mean = meanScale();
  settle(share, mean);
  settle(home, mean);
  card->stopAllActions();
  card->runAction(vel::EaseBackOut::create(vel::ScaleTo::create(kCardGrowSeconds, kCardScale)));
}

void PhotoFlow::fadeDim(float seconds, uint8_t opacity) {
  if (!_dim) return;
  _dim->stopAllActions();
  _dim->runAction(vel::FadeTo::create(seconds, opacity));
}

// Returns true only when a button was hit, which lets the scene stop there or go on testing what
// lies beneath. The touch is converted to card space because the buttons are the card's children.
bool PhotoFlow::cardTouch(vel::Touch* touch) {
  vel::Sprite* card = *_setup.card.preview;
  if (!card || !touch) return false;
  const vel::Vec2 point = card->convertTouchToNodeSpace(touch);
  if (hits(*_setup.card.share_btn, point)) {
    shareCard();
    return true;
  }
  if (hits(*_setup.card.photo_home_btn, point)) {
    leaveHome();
    return true;
  }
  if (hits(*_setup.card.cancel_btn, point)) {
    cancelCard();
    return true;
  }
  return false;
}

void PhotoFlow::shareCard() {
  kit::playEffect("Bottoms.mp3");
  settle(*_setup.card.share_btn, meanScale());
  // After a failed save SNAP names an earlier photo, so sharing would send a different picture
  // from the one shown.
  if (!_save->cardSaved) {
    vel::logError("nothing shared: the photo on the card was not saved");
    return;
  }
  vel::Services::get().bridge->shareFacebook(kShareTitle, kStoreLink, "", "", photoPath(SNAP));
}

void PhotoFlow::leaveHome() {
  settle(*_setup.card.photo_home_btn, meanScale());
  kit::playEffect("Bottoms.mp3");
  vel::Services::get().bridge->showAdmobFullscreen();
  LEVEL = kLevelSelection;
  kit::fadeTo(loadingScene(), 1.0f);
}

void PhotoFlow::cancelCard() {
  kit::playEffect("Bottoms.mp3");
  for (vel::Sprite* button : {*_setup.card.share_btn, *_setup.card.photo_home_btn})
    button->runAction(vel::Sequence::create(vel::ScaleTo::create(0.f, 0.f), vel::ScaleTo::create(0.1f, 0.f)));
  if (_setup.onCancelled) _setup.onCancelled();
  if (_setup.camera) _setup.camera->setOpacity(kit::opacity::kActive);
  vel::Sprite* card = *_setup.card.preview;
  fadeDim(kCardLeaveSeconds, 0);
  card->runAction(vel::EaseBackOut::create(vel::MoveTo::create(
      kCardLeaveSeconds, vel::Vec2(kCardParkedX * _setup.scaleFactorx, card->getPositionY()))));
}

}  // namespace photo
