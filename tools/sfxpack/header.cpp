#include "header.h"

#include <cstring>

namespace {

void put_name(uint8_t (&field)[HEADER_NAME_FIELD], const std::string& name) {
    std::memset(field, 0, HEADER_NAME_FIELD);
    std::memcpy(field, name.data(), name.size() < HEADER_NAME_FIELD ? name.size() : HEADER_NAME_FIELD - 1);
}

char fold_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

PackageHeader make_header(const std::string& payload_name, const std::string& setup_name,
                          int32_t payload_size, uint16_t language) {
    PackageHeader header;
    header.magic = PACKAGE_MAGIC;
    put_name(header.payload_name, payload_name);
    put_name(header.setup_name, setup_name);
    header.payload_size = payload_size;
    header.language = language;
    return header;
}

Bytes encode_header(const PackageHeader& header) {
    Bytes out(PACKAGE_HEADER_SIZE, 0);
    put_le16(out, 0, header.magic);
    std::memcpy(&out[2], header.payload_name, HEADER_NAME_FIELD);
    std::memcpy(&out[15], header.setup_name, HEADER_NAME_FIELD);
    put_le32(out, 28, static_cast<uint32_t>(header.payload_size));
    put_le16(out, 32, header.language);
    return out;
}

PackageHeader decode_header(const Bytes& file, size_t at) {
    PackageHeader header;
    header.magic = get_le16(file, at);
    std::memcpy(header.payload_name, &file[at + 2], HEADER_NAME_FIELD);
    std::memcpy(header.setup_name, &file[at + 15], HEADER_NAME_FIELD);
    header.payload_size = static_cast<int32_t>(get_le32(file, at + 28));
    header.language = get_le16(file, at + 32);
    return header;
}

std::string name_field_text(const uint8_t (&field)[HEADER_NAME_FIELD]) {
    size_t length = 0;
    while (length < HEADER_NAME_FIELD && field[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

bool name_field_has_nul(const uint8_t (&field)[HEADER_NAME_FIELD]) {
    return std::memchr(field, 0, HEADER_NAME_FIELD) != nullptr;
}

bool name_field_padding_is_clean(const uint8_t (&field)[HEADER_NAME_FIELD]) {
    size_t i = 0;
    while (i < HEADER_NAME_FIELD && field[i] != 0) ++i;
    for (; i < HEADER_NAME_FIELD; ++i)
        if (field[i] != 0) return false;
    return true;
}

bool is_no_setup_name(const std::string& setup_name) {
    if (setup_name.size() != std::strlen(NO_SETUP_NAME)) return false;
    for (size_t i = 0; i < setup_name.size(); ++i)
        if (fold_upper(setup_name[i]) != NO_SETUP_NAME[i]) return false;
    return true;
}

bool runs_through_comspec(const std::string& setup_name) {
    return setup_name.find(".BAT") != std::string::npos;
}
