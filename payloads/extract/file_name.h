// Which archive names may be written: a plain upper-case 8.3 name that
// DOS puts in the current directory and nowhere else.
#pragma once

// True for 1 to 8 characters, optionally a dot and 1 to 3 more, each one
// of A-Z, 0-9 and ! # $ % & ' ( ) - @ ^ _ ` { } ~, whose part before the
// dot is not a DOS device (CON, PRN, AUX, NUL, COM1-COM4, LPT1-LPT3,
// CLOCK$). Anything with \, / or : is refused by the character rule.
bool is_plain_file_name(const char* name);

// The last component of a DOS path: what follows its last \, / or :.
const char* path_file_part(const char* path);
