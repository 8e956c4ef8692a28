// The one definition of the shared variables; zero at load.
#include "state/Globals.h"

#include <initializer_list>

// Plain integers that scenes read and write directly, with two resets: the full one clears the
// first three itself and leaves the makeup to the other.
int MUSIC = 0;
int LEVEL = 0;
int SNAP = 0;

int N_eyebrow = 0;
int N_eyeshadow = 0;
int N_eyelinear = 0;
int N_maskara = 0;
int N_lips = 0;
int N_blusher = 0;
int N_eyeball = 0;
int N_earring = 0;
int N_bindi = 0;
int N_nath = 0;
int N_neckless = 0;
int N_zoomer = 0;

void resetSharedState() {
  MUSIC = LEVEL = SNAP = 0;
  clearMakeupChoices();
}

void clearMakeupChoices() {
  // The list holds addresses, so the loop clears the variables themselves; a new choice has to be
  // added here.
  for (int* choice : {&N_eyebrow, &N_eyeshadow, &N_eyelinear, &N_maskara, &N_lips, &N_blusher, &N_eyeball,
                      &N_earring, &N_bindi, &N_nath, &N_neckless, &N_zoomer})
    *choice = 0;
}
