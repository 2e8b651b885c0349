#include "tools/sfxpack/header.h"

#include <cstring>

namespace {

void put_name(NameField& field, const std::string& name) {
    // The zero fill also supplies the terminator, since the copy stops at 12 of the 13 bytes.
    std::memset(field, 0, PACKAGE_NAME_SIZE);
    std::memcpy(field, name.data(), name.size() < PACKAGE_NAME_SIZE ? name.size() : PACKAGE_NAME_SIZE - 1);
}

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
    // Zeroed at the start, so a byte that no field covers is written as 0.
    Bytes out(PACKAGE_HEADER_SIZE, 0);
    put_le16(out, PACKAGE_MAGIC_OFFSET, header.magic);
    std::memcpy(&out[PACKAGE_PAYLOAD_NAME_OFFSET], header.payload_name, PACKAGE_NAME_SIZE);
    std::memcpy(&out[PACKAGE_SETUP_NAME_OFFSET], header.setup_name, PACKAGE_NAME_SIZE);
    put_le32(out, PACKAGE_PAYLOAD_SIZE_OFFSET, static_cast<uint32_t>(header.payload_size));
    put_le16(out, PACKAGE_LANGUAGE_OFFSET, header.language);
    return out;
}

PackageHeader decode_header(const Bytes& file, size_t at) {
    PackageHeader header;
    // The magic is only read, not compared: a caller must test it before relying on the other
    // fields.
    header.magic = get_le16(file, at + PACKAGE_MAGIC_OFFSET);
    std::memcpy(header.payload_name, &file[at + PACKAGE_PAYLOAD_NAME_OFFSET], PACKAGE_NAME_SIZE);
    std::memcpy(header.setup_name, &file[at + PACKAGE_SETUP_NAME_OFFSET], PACKAGE_NAME_SIZE);
    header.payload_size = static_cast<int32_t>(get_le32(file, at + PACKAGE_PAYLOAD_SIZE_OFFSET));
    header.language = get_le16(file, at + PACKAGE_LANGUAGE_OFFSET);
    return header;
}

std::string name_field_text(const NameField& field) {
    size_t length = 0;
    while (length < PACKAGE_NAME_SIZE && field[length] != 0) ++length;
    // The length is passed because a field without a NUL would otherwise be read past its end.
    return std::string(field, length);
}

bool name_field_has_nul(const NameField& field) {
    return std::memchr(field, 0, PACKAGE_NAME_SIZE) != nullptr;
}

bool name_field_padding_is_clean(const NameField& field) {
    size_t i = 0;
    while (i < PACKAGE_NAME_SIZE && field[i] != 0) ++i;
    for (; i < PACKAGE_NAME_SIZE; ++i)
        if (field[i] != 0) return false;
    return true;
}

bool is_no_setup_name(const std::string& setup_name) {
    // c_str() would end at an embedded NUL and make "NOINST", NUL, "X" look like NOINST, so such a
    // name is ruled out first.
    return setup_name.find('\0') == std::string::npos && package_runs_no_setup(setup_name.c_str());
}

bool runs_through_comspec(const std::string& setup_name) {
    return setup_name.find(".BAT") != std::string::npos;
}
