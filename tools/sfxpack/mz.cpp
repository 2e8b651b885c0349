#include "tools/sfxpack/mz.h"

uint32_t mz_image_length_of(const Bytes& file) {
    return mz_image_length(get_le16(file, MZ_LAST_PAGE_OFFSET), get_le16(file, MZ_PAGES_OFFSET));
}

// The size test comes first, so an empty or one-byte file gives false without being indexed.
bool has_mz_signature(const Bytes& file) { return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z'; }

bool check_bare_mz_program(const Bytes& file, const std::string& what, std::string& error) {
    if (!has_mz_signature(file)) {
        error = what + " is not an MZ program (it does not start with \"MZ\")";
        return false;
    }
    if (file.size() < MZ_HEADER_SIZE) {
        error = what + " is too short for an MZ header (" + std::to_string(file.size()) + " bytes)";
        return false;
    }
    uint32_t length = mz_image_length_of(file);
    if (length != file.size()) {
        error = what + ": its MZ header gives an image of " + std::to_string(length) + " bytes (" +
                std::to_string(get_le16(file, MZ_PAGES_OFFSET)) + " pages, " +
                std::to_string(get_le16(file, MZ_LAST_PAGE_OFFSET)) +
                " bytes in the last) but the file has " + std::to_string(file.size()) +
                " bytes; nothing may follow the image";
        return false;
    }
    return true;
}
