#include "payloads/extract/read_at.h"
#include "platform/files.h"

bool read_at(int16_t file, uint32_t offset, void* out, uint16_t count) {
    return dos_seek(file, offset) == 0 && dos_read(file, out, count) == count;
}
