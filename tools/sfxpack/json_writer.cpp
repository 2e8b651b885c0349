#include "tools/sfxpack/json_writer.h"

namespace {

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts at text[at], or 0 when there is none.
size_t utf8_sequence_length(const std::string& text, size_t at) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // 80h to BFh only continue a sequence, and C0h and C1h could only start overlong forms, so
    // leads begin at C2h.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[at + i]);
        // Only the second byte has the narrowed range: E0 80 80 fails here because low is A0h.
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

}  // namespace

std::string JsonWriter::json_text(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t sequence = c >= 0x80 ? utf8_sequence_length(text, i) : 0;
        if (sequence > 0) {
            out.append(text, i, sequence);
            // The loop's own ++i steps over the last byte.
            i += sequence - 1;
        } else if (c >= 0x80) {
            // Two bytes hold the character of the same number: FFh becomes C3h BFh.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

nlohmann::ordered_json* JsonWriter::place(nlohmann::ordered_json value) {
    if (open_.empty()) {
        document_ = std::move(value);
        return &document_;
    }
    nlohmann::ordered_json& container = *open_.back();
    // A key given twice in one object replaces the earlier value. The addresses in open_ stay
    // valid because only the innermost container grows, so no open one is moved.
    if (container.is_object()) return &(container[key_] = std::move(value));
    container.push_back(std::move(value));
    return &container.back();
}

void JsonWriter::begin_object() { open_.push_back(place(nlohmann::ordered_json::object())); }

void JsonWriter::begin_array() { open_.push_back(place(nlohmann::ordered_json::array())); }

void JsonWriter::close() {
    open_.pop_back();
    if (open_.empty()) out_ << document_.dump(2) << "\n";
}

std::string json_quote(const std::string& text) {
    return nlohmann::ordered_json(JsonWriter::json_text(text)).dump();
}
