#include "format/zip.h"

namespace {
char upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }
}  // namespace

ZipEndResult zip_read_end(const uint8_t* end, uint32_t file_length, ZipEnd* out) {
    if (file_length < ZIP_END_SIZE || zip_dword(end) != ZIP_END_SIGNATURE ||
        zip_word(end + ZIP_END_AT_COMMENT_LENGTH) != 0)
        return ZIP_END_NOT_FOUND;
    uint32_t end_offset = file_length - ZIP_END_SIZE;
    out->entries = zip_word(end + ZIP_END_AT_ENTRIES);
    out->central_size = zip_dword(end + ZIP_END_AT_CENTRAL_SIZE);
    if (zip_word(end + ZIP_END_AT_DISK) != 0 || zip_word(end + ZIP_END_AT_CENTRAL_DISK) != 0 ||
        zip_word(end + ZIP_END_AT_DISK_ENTRIES) != out->entries || out->central_size > end_offset)
        return ZIP_END_DAMAGED;
    out->central_start = end_offset - out->central_size;
    out->shift = out->central_start - zip_dword(end + ZIP_END_AT_CENTRAL_OFFSET);
    if (out->entries == 0) return out->central_size == 0 ? ZIP_END_EMPTY : ZIP_END_DAMAGED;
    if (out->central_size < (uint32_t)out->entries * ZIP_CENTRAL_SIZE) return ZIP_END_DAMAGED;
    return ZIP_END_OK;
}

bool zip_is_own_name(const char* name, uint16_t length, const char* own) {
    if (length > 0 && name[length - 1] == '/') length--;
    uint16_t i = 0;
    for (; i < length; i++)
        if (own[i] == 0 || upper(name[i]) != upper(own[i])) return false;
    return own[i] == 0;
}
