// SIGTERM and SIGINT as a request to stop: the first is noted for the program's loop to finish
// what it has promised (the shots its log lists, the photo being saved) and end; the handler then
// goes, so a second signal ends the program at once, as if none had been caught.
#pragma once

namespace vel {

// Installs the handler for both signals.
void catchStopSignals();

// The signal that asked the program to stop, or 0.
int stopSignal();

}  // namespace vel
