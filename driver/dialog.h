// The destination dialog: asks for the directory to extract into, checks
// it by selecting its drive and entering it, and offers to create it.
#pragma once
#include <stdint.h>

// Results of check_destination.
const int16_t DEST_OK = 0;          // target drive current, directory entered
const int16_t DEST_BAD_DISK = -1;   // the drive cannot be selected
const int16_t DEST_NOT_FOUND = -2;  // no such path, or it cannot be entered
const int16_t DEST_NOT_A_DIR = -3;  // the path names a file
const int16_t DEST_BAD_DIR = -4;    // a critical error met on the way

const uint16_t DEST_TEXT_MAX = 64;    // characters of the field
const uint16_t DEST_BUFFER = 66;

// Runs the dialog, its field first holding /D's path or else the current
// directory, until a directory is accepted (true: it is now the
// current drive and directory, the dialog is closed) or Esc is pressed in
// the field (false: the dialog stays on screen). The cursor is left as it was
// when the dialog was shown.
bool ask_destination();

// Selects the drive of `path` and enters the directory, `path` taken as DOS
// takes it: without trailing backslashes, except a root's. A root, and a
// drive letter and colon alone (that drive's current directory), are found
// by reading the drive's current directory, never by their attributes,
// which MS-DOS does not give for a root. On failure the
// drive that was current before is current again, except after a failed
// attribute query or for a file (DEST_NOT_A_DIR), where the target drive
// stays current. g_crit_error is 0 when it returns.
int16_t check_destination(const char* path);

// Takes the destination without the dialog (/S): /D's path, or the current
// directory when /D is not given, checked as the dialog checks what is
// confirmed in its field; a directory that is not found is made without
// asking, and a failure is shown in the error box. True when it is
// accepted: it is then the current drive and directory.
bool take_destination();

// The answer to a question, when the switches give one.
enum Answer : int8_t { ANSWER_ASK = -1, ANSWER_NO = 0, ANSWER_YES = 1 };
// Shows the question in the status box and returns its answer (true for
// yes): the user's, or the one given, after the question has stayed
// UNATTENDED_BOX_MS on the screen.
bool ask_question(const char* question, Answer given);

// Waits for the current language's yes or no key (either case): true for
// yes.
bool ask_yes_no();
