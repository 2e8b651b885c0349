// One reset for every module of the installer, in the order they stand
// on each other (lowest first).
#include "driver/reset.h"
#include "driver/boxes.h"
#include "driver/messages.h"
#include "driver/screens.h"
#include "driver/switches.h"
#include "driver/traps.h"
#include "screen/screen.h"
#include "windows/capture.h"
#include "windows/window.h"

void installer_reset() {
    scr_reset();
    win_reset();
    capture_reset();
    messages_reset();
    boxes_reset();
    screens_reset();
    traps_reset();
    switches_reset();
}
