// What kind of DOS program a payload is.
#pragma once
#include <cstdint>
#include <string>

#include "tools/sfxpack/bytes.h"

// A COM program is loaded into one 64 KiB segment behind the 256-byte PSP.
constexpr uint32_t COM_MAX_SIZE = 65536 - 256;

enum class ProgramKind {
    empty,
    mz,         // "MZ" or "ZM" and a header whose image fits in the file
    mz_broken,  // "MZ" or "ZM" but the header is short or the image goes past the end
    com,        // anything else that fits a COM program's segment
    text,       // no MZ header and nothing but text: not a program
    too_big_for_com,
};

struct ProgramInfo {
    ProgramKind kind;
    uint32_t image_length;  // MZ kinds: the image length its header gives (0 if unknown)
};

ProgramInfo classify_program(const Bytes& program);

// True for the kinds DOS can start: mz and com.
bool is_runnable(ProgramKind kind);

// True when every byte is printable ASCII, a tab, a line or page end, the
// 1Ah end-of-file mark or part of a well-formed UTF-8 character: a text file.
// A COM program's machine code holds other bytes (an int 21h is CDh 21h).
bool looks_like_text(const Bytes& data);

// One phrase, e.g. "MZ program (image 2048 bytes, 100 bytes behind it)".
std::string describe_program(const ProgramInfo& info, uint64_t size);

// Short word for scripts: "empty", "mz", "mz_broken", "com", "text", "not_a_program".
const char* program_kind_word(ProgramKind kind);
