// The error box and the status box: one line of text each, fitted and
// centred in the box's 60-column interior. Both windows are created at
// start-up by create_boxes; the texts live on the screen only, never in the windows'
// images, so hiding a box takes its text away.
#pragma once
#include <stdint.h>
#include "driver/layout.h"
#include "driver/messages.h"

extern int16_t g_error_win;    // 62 x 5, framed; text row 2
extern int16_t g_status_win;   // 62 x 5, framed; text row 2

const int16_t BOX_TEXT_ROW = 2;
const uint16_t BOX_TEXT_MAX = 60;        // longer texts lose their beginning
const uint16_t ERROR_BOXF_BUFFER = 66;   // 65 characters and the NUL
// With /S, how long a box that would wait for a key stays: an error box,
// and a question the switches answer.
const uint16_t UNATTENDED_BOX_MS = 2000;

// Creates both boxes (hidden) and writes the error box's fixed prompt. A
// box that cannot be created keeps a negative handle.
void create_boxes();
// Shows text in the error box, waits for any key (with /S: for
// UNATTENDED_BOX_MS), hides the box.
void error_box(const char* text);
// Shows `text` with its placeholders filled in (driver/fill_in.h), at most
// 65 characters.
void error_boxf(const char* text, const char* name, uint16_t number = 0);
// Replaces the status line; null or "" leaves the status box hidden.
void show_status(const char* text);

// error_box and show_status with the text of `id` in the current language.
void error_message(MessageId id);
void status_message(MessageId id);

// The last BOX_TEXT_MAX characters of text; *column gets the box column
// where they start, centred with any odd blank column on the right.
const char* box_fit_text(const char* text, int16_t* column);

// No boxes yet, as a program starts: for a second run in one process (the
// simulated PC, the host tests); the DOS program never calls it.
void boxes_reset();
