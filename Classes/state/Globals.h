// The state that outlives a scene. Scenes are destroyed when the next one replaces them, so the
// sound switch, the next loading destination, the screenshot number and the makeup choices live
// here. Nothing is saved: every process, and every new game in it, starts with all of them at 0. Only the
// engine's one thread touches them, so they need no lock.
#pragma once

// Sound switch: 0 sound on, 1 sound off.
extern int MUSIC;
// The scene the next loading screen shows, one of the values below; any other value shows the
// dress-up. Only the spa is never stored: it is entered from the selection screen directly.
extern int LEVEL;
inline constexpr int kLevelTitle = 0;
inline constexpr int kLevelSelection = 1;
inline constexpr int kLevelSpa = 2;
inline constexpr int kLevelMakeup = 3;
inline constexpr int kLevelDressup = 4;

// Number of the last screenshot saved ("screenshot%d.png"); 0 means none yet.
extern int SNAP;

// Makeup choices: 0 is the default look, n >= 1 is item n of the category's panel.
extern int N_eyebrow;
extern int N_eyeshadow;
extern int N_eyelinear;  // only ever cleared; the eyeliner is not carried to the dress-up
extern int N_maskara;
extern int N_lips;
extern int N_blusher;
extern int N_eyeball;
extern int N_earring;
extern int N_bindi;
extern int N_nath;
extern int N_neckless;
extern int N_zoomer;

// All fifteen back to 0, as a process starts: what every new game does first (GameApplication),
// so that one game after another in the same process sees nothing of the one before.
void resetSharedState();

// Back to the default face: all twelve makeup choices to 0, N_eyelinear included.
void clearMakeupChoices();
