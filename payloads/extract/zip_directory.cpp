#include "payloads/extract/zip_directory.h"
#include "payloads/extract/read_at.h"
#include "platform/files.h"
#include "platform/rt/mem.h"
#include <stddef.h>

ZipEndResult zip_open(int16_t file, ZipArchive* zip) {
    zip->file = file;
    int32_t length = dos_seek_end(file);
    uint8_t end[ZIP_END_SIZE];
    if (length < ZIP_END_SIZE || !read_at(file, (uint32_t)length - ZIP_END_SIZE, end, ZIP_END_SIZE))
        return ZIP_END_NOT_FOUND;
    return zip_read_end(end, (uint32_t)length, zip);
}

namespace {
// The central header's fields from the flags to the size, as ZipEntry
// holds them.
const uint16_t ENTRY_FIELDS_BYTES = ZIP_CENTRAL_AT_NAME_LENGTH - ZIP_CENTRAL_AT_FLAGS;
static_assert(offsetof(ZipEntry, method) - offsetof(ZipEntry, flags) == ZIP_CENTRAL_AT_METHOD - ZIP_CENTRAL_AT_FLAGS &&
                  offsetof(ZipEntry, time) - offsetof(ZipEntry, flags) == ZIP_CENTRAL_AT_TIME - ZIP_CENTRAL_AT_FLAGS &&
                  offsetof(ZipEntry, date) - offsetof(ZipEntry, flags) == ZIP_CENTRAL_AT_DATE - ZIP_CENTRAL_AT_FLAGS &&
                  offsetof(ZipEntry, crc) - offsetof(ZipEntry, flags) == ZIP_CENTRAL_AT_CRC - ZIP_CENTRAL_AT_FLAGS &&
                  offsetof(ZipEntry, packed_size) - offsetof(ZipEntry, flags) ==
                      ZIP_CENTRAL_AT_PACKED_SIZE - ZIP_CENTRAL_AT_FLAGS &&
                  offsetof(ZipEntry, size) - offsetof(ZipEntry, flags) == ZIP_CENTRAL_AT_SIZE - ZIP_CENTRAL_AT_FLAGS &&
                  offsetof(ZipEntry, name_length) - offsetof(ZipEntry, flags) == ENTRY_FIELDS_BYTES,
              "ZipEntry's fields lie as the central header's");
}  // namespace

ZipEntryResult zip_read_entry(const ZipArchive* zip, uint32_t* offset, ZipEntry* entry) {
    uint8_t h[ZIP_CENTRAL_SIZE];
    uint32_t central_end = zip->central_start + zip->central_size;
    if (*offset > central_end || central_end - *offset < ZIP_CENTRAL_SIZE ||
        !read_at(zip->file, *offset, h, ZIP_CENTRAL_SIZE) || zip_dword(h) != ZIP_CENTRAL_SIGNATURE)
        return ZIP_ENTRY_DAMAGED;
    uint16_t name_length = zip_word(h + ZIP_CENTRAL_AT_NAME_LENGTH);
    uint32_t record = (uint32_t)ZIP_CENTRAL_SIZE + name_length + zip_word(h + ZIP_CENTRAL_AT_EXTRA_LENGTH) +
                      zip_word(h + ZIP_CENTRAL_AT_COMMENT_LENGTH);
    if (record > central_end - *offset) return ZIP_ENTRY_DAMAGED;
    rt_memcpy(&entry->flags, h + ZIP_CENTRAL_AT_FLAGS, ENTRY_FIELDS_BYTES);
    entry->attributes = h[ZIP_CENTRAL_AT_EXTERNAL_ATTR];
    entry->local_offset = zip_file_offset(zip, zip_dword(h + ZIP_CENTRAL_AT_LOCAL_OFFSET));
    uint16_t kept = name_length > ZIP_NAME_MAX ? (uint16_t)ZIP_NAME_MAX : name_length;
    if (dos_read(zip->file, entry->name, kept) != kept) return ZIP_ENTRY_DAMAGED;
    entry->name[kept] = 0;
    entry->name_length = kept;
    entry->directory = kept > 0 && entry->name[kept - 1] == '/';
    *offset += record;
    return name_length > ZIP_NAME_MAX ? ZIP_ENTRY_NAME_LONG : ZIP_ENTRY_OK;
}

uint32_t zip_data_offset(const ZipArchive* zip, const ZipEntry* entry) {
    uint8_t h[ZIP_LOCAL_SIZE + ZIP_NAME_MAX];
    uint32_t at = entry->local_offset;
    uint32_t header = (uint32_t)ZIP_LOCAL_SIZE + entry->name_length;
    if (at > zip->central_start || zip->central_start - at < header ||
        !read_at(zip->file, at, h, (uint16_t)header) || zip_dword(h) != ZIP_LOCAL_SIGNATURE ||
        zip_word(h + ZIP_LOCAL_AT_METHOD) != entry->method ||
        zip_word(h + ZIP_LOCAL_AT_NAME_LENGTH) != entry->name_length)
        return 0;
    if (rt_memcmp(h + ZIP_LOCAL_SIZE, entry->name, entry->name_length) != 0) return 0;
    uint32_t data = at + header + zip_word(h + ZIP_LOCAL_AT_EXTRA_LENGTH);
    if (data > zip->central_start || zip->central_start - data < entry->packed_size) return 0;
    return data;
}
