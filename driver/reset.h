// The installer as a program starts: for a second run in one process (the
// simulated PC, the host tests, sfxpack's preview); the DOS program never
// calls it.
#pragma once

// Resets every module that keeps state between calls: the screen, the
// window library, the console capture, the messages, the boxes, the
// screens' windows, the traps and the switches. A module that gains state adds its own
// reset here.
void installer_reset();
