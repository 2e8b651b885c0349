/*
 * Sorts a payload into one of six kinds by its first bytes, its size and, without an MZ signature,
 * its whole content. The tests run in a fixed order and the first match wins, so a long text is
 * text, not a program too big for COM. The resulting ProgramInfo carries the MZ image length on to
 * describe_program, which needs the file size given again, while the one-word form uses the kind
 * alone.
 */
#include "tools/sfxpack/program_kind.h"

#include "tools/sfxpack/mz.h"

ProgramInfo classify_program(const Bytes& program) {
    if (program.empty()) return {ProgramKind::empty, 0};
    bool exe_signature = program.size() >= 2 && ((program[0] == 'M' && program[1] == 'Z') ||
                                                 (program[0] == 'Z' && program[1] == 'M'));
    if (exe_signature) {
        // The image length is worked out after this test, when the whole header is known to be
        // there; a shorter file reports 0.
        if (program.size() < MZ_HEADER_SIZE) return {ProgramKind::mz_broken, 0};
        uint32_t image = mz_image_length_of(program);
        // The file may be longer than the image but not shorter: an image of 2048 bytes is mz in a
        // file of 2148, mz_broken in one of 2000.
        if (image < MZ_HEADER_SIZE || image > program.size()) return {ProgramKind::mz_broken, image};
        return {ProgramKind::mz, image};
    }
    if (looks_like_text(program)) return {ProgramKind::text, 0};
    if (program.size() > COM_MAX_SIZE) return {ProgramKind::too_big_for_com, 0};
    return {ProgramKind::com, 0};
}

bool is_runnable(ProgramKind kind) { return kind == ProgramKind::mz || kind == ProgramKind::com; }

namespace {

// The length of the UTF-8 character that starts with `lead`, 0 when it
// cannot start one.
size_t utf8_length(uint8_t lead) {
    // C0h and C1h would start overlong forms of ASCII, and F5h and up lie beyond U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool is_text_control(uint8_t byte) {
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' || byte == 0x1A;
}

}  // namespace

bool looks_like_text(const Bytes& data) {
    for (size_t i = 0; i < data.size();) {
        uint8_t byte = data[i];
        if ((byte >= 0x20 && byte < 0x7F) || is_text_control(byte)) {
            ++i;
            continue;
        }
        size_t length = utf8_length(byte);
        // A character cut off by the end of the data makes it no text; the test also keeps the
        // loop below inside the data.
        if (length == 0 || i + length > data.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((data[i + k] & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

std::string describe_program(const ProgramInfo& info, uint64_t size) {
    switch (info.kind) {
    case ProgramKind::empty: return "empty";
    case ProgramKind::mz: {
        std::string text = "MZ program (image " + std::to_string(info.image_length) + " bytes";
        if (size > info.image_length)
            text += ", " + std::to_string(size - info.image_length) + " bytes behind it";
        return text + ")";
    }
    case ProgramKind::mz_broken:
        if (size < MZ_HEADER_SIZE)
            return "broken MZ program (its header needs " + std::to_string(MZ_HEADER_SIZE) +
                   " bytes, it has " + std::to_string(size) + ")";
        return "broken MZ program (its header gives an image of " + std::to_string(info.image_length) +
               " bytes, it has " + std::to_string(size) + ")";
    case ProgramKind::com: return "COM program";
    case ProgramKind::text: return "text, not a DOS program (no MZ header, and no machine code)";
    case ProgramKind::too_big_for_com:
        return "not a DOS program (no MZ header, and more than " + std::to_string(COM_MAX_SIZE) +
               " bytes for a COM program)";
    }
    return "unknown";
}

const char* program_kind_word(ProgramKind kind) {
    switch (kind) {
    case ProgramKind::empty: return "empty";
    case ProgramKind::mz: return "mz";
    case ProgramKind::mz_broken: return "mz_broken";
    case ProgramKind::com: return "com";
    case ProgramKind::text: return "text";
    case ProgramKind::too_big_for_com: return "not_a_program";
    }
    return "unknown";
}
