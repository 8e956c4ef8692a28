// The title screen: music and banner at building, the buttons' intro, and what
// each button does.
#include <cmath>
#include <string>
#include <vector>

#include "FrontScreens.h"
#include "core/Transition.h"
#include "front/HelloWorld.h"
#include "front/Level_Screen.h"
#include "front/LoadingScreen.h"
#include "scene/ParticleSystem.h"

namespace {

// Drives the title screen in a headless host: tests tap fixed scene coordinates, move a simulated
// clock forward, then read back the nodes, the recorded audio and bridge calls, and the globals
// LEVEL and MUSIC. MUSIC is also an input, so a test sets it before starting the screen. The
// buttons cannot be pressed until their intro has played, so tests that want a press to work go
// through startIdle first. Recorded calls pile up until a test clears them.
constexpr float kPlayX = 610, kPlayY = 436;
constexpr float kSoundX = 697, kSoundY = 56;
constexpr float kMoreX = 509, kMoreY = 199;

class HelloWorldTest : public FrontScreenTest {
 protected:
  // Builds the title and lets the intro finish.
  HelloWorld* startIdle() {
    HelloWorld* title = start<HelloWorld>();
    // The last button starts its one-second spin at 1.5 s and is done at 2.5 s, which leaves 0.1 s
    // to spare.
    host->advance(2.6f);
    return title;
  }
};

TEST_F(HelloWorldTest, WithSoundOnStartsTheMusicAndShowsTheBanner) {
  // A value other than 0, so the check below proves that building the title stores 0.
  LEVEL = 3;
  HelloWorld* title = start<HelloWorld>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(LEVEL, 0);

  std::vector<std::string> audio;
  for (const auto& call : host->audio().calls()) audio.push_back(call.name);
  // The whole list is compared, so the volume must be set before the music starts and no other
  // audio call may slip in.
  EXPECT_EQ(audio, (std::vector<std::string>{"setEffectsVolume", "playBackgroundMusic"}));
  EXPECT_FLOAT_EQ(host->audio().getEffectsVolume(), 0.5f);
  const auto music = host->audio().callsNamed("playBackgroundMusic");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].file, "BG_Sound.mp3");
  EXPECT_TRUE(music[0].loop);
#ifndef VELMORA_PORTABLE_ONLY         // a build without the sound library hears no length
  EXPECT_GT(music[0].seconds, 10.0);  // the headless host heard the whole tune
#endif

  ASSERT_EQ(host->bridge().calls().size(), 1u);
  EXPECT_EQ(host->bridge().calls()[0].name, "showBanner");
  EXPECT_EQ(host->bridge().calls()[0].args, (std::vector<std::string>{"1"}));
  EXPECT_EQ(pictureOf(title->sound_button), "sound_btn.png");
}

TEST_F(HelloWorldTest, WithSoundOffStartsNothingAndShowsMute) {
  // 1 means sound off; it must be set before the build, which picks the button picture and decides
  // about the music.
  MUSIC = 1;
  HelloWorld* title = start<HelloWorld>();
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(host->audio().callsNamed("playBackgroundMusic").empty());
  EXPECT_TRUE(host->audio().callsNamed("setEffectsVolume").empty());
  EXPECT_EQ(pictureOf(title->sound_button), "mute_btn.png");
  EXPECT_EQ(host->bridge().count("showBanner"), 1u);
}

TEST_F(HelloWorldTest, LaysOutTheTitleWithTheTitleTextUnderTheBackground) {
  HelloWorld* title = start<HelloWorld>();
  ASSERT_NE(title, nullptr);
  struct Place {
    vel::Node* node;
    float x, y;
    int z;
  };
  const Place places[] = {{title->background, 384, 512, 0},
                          {title->girl, 208, 248, 0},
                          {title->title_text, 384, 795, -1},
                          {title->girl_text, 384, 752, 0},
                          {title->sparkles, 384, 752, 50},
                          {title->play_button, kPlayX, kPlayY, 10},
                          {title->sound_button, kSoundX, kSoundY, 10},
                          {title->more_button, kMoreX, kMoreY, 10}};
  for (const Place& p : places) {
    EXPECT_FLOAT_EQ(p.node->getPosition().x, p.x);
    EXPECT_FLOAT_EQ(p.node->getPosition().y, p.y);
    EXPECT_EQ(p.node->getLocalZOrder(), p.z);
  }
  // In draw order: the title text first, so the background covers it; the buttons in the order
  // they were added; the sparkles over everything.
  const std::vector<vel::RefPtr<vel::Node>> drawn = {
      title->title_text,  title->background,   title->girl,        title->girl_text,
      title->play_button, title->sound_button, title->more_button, title->sparkles};
  EXPECT_EQ(title->getChildren(), drawn);
}

TEST_F(HelloWorldTest, GirlBlinksEverySecondAndHerTextPulsesAndRocksInOneCycle) {
  HelloWorld* title = start<HelloWorld>();
  ASSERT_NE(title, nullptr);
  struct Moment {
    double at;
    const char* girl;
    float textScale, textRotation;
  };
  // The pulse (1.0 s) and the rock (1.6 s) start together again every 1.6 s.
  const Moment moments[] = {
      {0.4, "ms_girl1.png", 0.976f, 3.0f},   {0.5, "ms_girl1.png", 0.97f, 2.25f},
      {1.2, "ms_girl2.png", 1.0f, -3.0f},    {2.1, "ms_girl1.png", 0.97f, 2.25f},
      {2.5, "ms_girl1.png", 0.994f, -0.75f}, {3.3, "ms_girl2.png", 0.994f, 0.75f},
  };
  // The pulse falls to 0.97 in 0.5 s and is back at 1.0 after another 0.5 s, then rests until the
  // rock ends. At 2.5 s the cycle is 0.9 s old, since 2.5 - 1.6 = 0.9: the scale is 0.97 + 0.03 *
  // 0.4 / 0.5 = 0.994, and the rotation is -0.75 on its way from 3 to -3.
  for (const Moment& m : moments) {
    // advance takes a span, so the absolute time is turned into what is left from now; the table
    // must therefore run in rising order.
    host->advance(static_cast<float>(m.at - host->now()));
    SCOPED_TRACE("at " + std::to_string(m.at) + " s");
    EXPECT_EQ(pictureOf(title->girl), m.girl);
    EXPECT_NEAR(title->girl_text->getScaleX(), m.textScale, 2e-3);
    EXPECT_NEAR(title->girl_text->getScaleY(), m.textScale, 2e-3);
    EXPECT_NEAR(title->girl_text->getRotation(), m.textRotation, 0.2);
  }
}

TEST_F(HelloWorldTest, ButtonsSpinInOneAfterAnotherAndPlayMissesUntilThen) {
  HelloWorld* title = start<HelloWorld>();
  ASSERT_NE(title, nullptr);
  // Still before the play button's start at 1.0 s: at scale 0 it offers nothing to hit, and LEVEL
  // would turn 1 if the tap got through.
  host->advance(0.9f);
  EXPECT_FLOAT_EQ(title->play_button->getScale(), 0.0f);
  host->tap(kPlayX, kPlayY);
  ASSERT_EQ(host->layer<HelloWorld>(), title);
  EXPECT_EQ(LEVEL, 0);
  EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), 0u);

  struct Moment {
    double at;
    // A negative value means the scale is not checked at that moment, as when the button is in
    // mid-spin.
    float play, sound, more;
  };
  // Each spins in over one second, starting at 1.0, 1.25 and 1.5 s.
  const Moment moments[] = {
      {1.2, -1, 1.0f, 1.0f}, {2.1, 1.0f, -1, -1}, {2.6, 1.0f, 1.1f, 1.1f}, {4.0, 1.0f, 1.1f, 1.1f}};
  // At 1.2 s the sound and more buttons still have scale 1.0, because their intros have not begun;
  // they rest at 1.1 from 2.25 and 2.5 s on.
  for (const Moment& m : moments) {
    host->advance(static_cast<float>(m.at - host->now()));
    SCOPED_TRACE("at " + std::to_string(m.at) + " s");
    if (m.play >= 0) {
      EXPECT_NEAR(title->play_button->getScale(), m.play, 1e-4);
    }
    if (m.sound >= 0) {
      EXPECT_NEAR(title->sound_button->getScale(), m.sound, 1e-4);
    }
    if (m.more >= 0) {
      EXPECT_NEAR(title->more_button->getScale(), m.more, 1e-4);
    }
  }
  EXPECT_GT(title->play_button->getScale(), 0.0f);
  EXPECT_NEAR(std::fmod(title->play_button->getRotation(), 360.0f), 0.0f, 1e-3);
}

TEST_F(HelloWorldTest, SoundButtonSwitchesTheMusicVolumeOnlyAndNeverClicks) {
  HelloWorld* title = startIdle();
  ASSERT_NE(title, nullptr);
  // Drops the calls made while building, so the list compared below holds the two taps' calls
  // alone.
  host->audio().clear();

  host->tap(kSoundX, kSoundY);
  EXPECT_EQ(MUSIC, 1);
  EXPECT_FLOAT_EQ(host->audio().getBackgroundMusicVolume(), 0.0f);
  EXPECT_EQ(pictureOf(title->sound_button), "mute_btn.png");
  host->advance(0.3f);
  host->tap(kSoundX, kSoundY);
  EXPECT_EQ(MUSIC, 0);
  EXPECT_FLOAT_EQ(host->audio().getBackgroundMusicVolume(), 1.0f);
  EXPECT_EQ(pictureOf(title->sound_button), "sound_btn.png");
  host->advance(0.3f);

  std::vector<std::string> calls;
  for (const auto& call : host->audio().calls()) calls.push_back(call.name);
  // Switching off also silences any effect still playing; no click either way.
  EXPECT_EQ(calls, (std::vector<std::string>{"setBackgroundMusicVolume", "stopAllEffects",
                                             "setBackgroundMusicVolume"}));
  // Muting works through the volume alone: the tune is not stopped, so switching on again needs no
  // new start.
  EXPECT_TRUE(host->audio().isMusicPlaying());
  // After its first squeeze it rests at the plain button scale, not the
  // intro's 1.1.
  EXPECT_NEAR(title->sound_button->getScale(), 1.0f, 1e-4);
}

TEST_F(HelloWorldTest, MoreAndPlayClickOnlyWithSoundOn) {
  for (int music : {0, 1}) {
    SCOPED_TRACE("MUSIC " + std::to_string(music));
    TearDown();
    SetUp();
    // Set after the fixture is renewed and before the title is built, since the build reads it.
    MUSIC = music;
    HelloWorld* title = startIdle();
    ASSERT_NE(title, nullptr);
    host->tap(kMoreX, kMoreY);
    EXPECT_EQ(host->bridge().count("showChartboostFullscreen"), 1u);
    EXPECT_EQ(effectsPlayed("click.mp3"), music == 0 ? 1 : 0);
    host->advance(0.3f);
    EXPECT_NEAR(title->more_button->getScale(), 1.0f, 1e-4);

    host->tap(kPlayX, kPlayY);
    EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), 1u);
    // The count runs on from the more button's click, so two are expected here.
    EXPECT_EQ(effectsPlayed("click.mp3"), music == 0 ? 2 : 0);
    EXPECT_EQ(host->audio().callsNamed("playEffect").size(), music == 0 ? 2u : 0u);
    EXPECT_EQ(MUSIC, music);
  }
}

TEST_F(HelloWorldTest, PlayGoesThroughTheLoadingScreenToTheSelection) {
  HelloWorld* title = startIdle();
  ASSERT_NE(title, nullptr);
  host->tap(kPlayX, kPlayY);
  // The loading screen takes 1 as the route to the selection.
  EXPECT_EQ(LEVEL, 1);
  EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), 1u);
  EXPECT_EQ(effectsPlayed("click.mp3"), 1);
  auto* fade = vel::asTransition(host->runningScene());
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
  EXPECT_NE(host->layer<LoadingScreen>(), nullptr);

  // 0.6 s covers the 0.5 s fade, 10.2 s the loading count of about 10.1 s, and 1.05 s the
  // one-second fade out.
  host->advance(0.6f + 10.2f + 1.05f);
  EXPECT_NE(host->layer<Level_Screen>(), nullptr);
  EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), 1u);
}

TEST_F(HelloWorldTest, TouchEndWritesItsLocation) {
  ASSERT_NE(startIdle(), nullptr);
  host->tap(100.5f, 200.25f);
  EXPECT_TRUE(host->logContains("100.500000 200.250000"));
}

}  // namespace
