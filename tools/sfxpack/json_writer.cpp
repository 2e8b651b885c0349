#include "json_writer.h"

#include <cstdio>

namespace {

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts at text[at], or 0 when there is none.
size_t utf8_sequence_length(const std::string& text, size_t at) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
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
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

}  // namespace

std::string json_quote(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t sequence = c >= 0x80 ? utf8_sequence_length(text, i) : 0;
        if (sequence > 0) {
            out.append(text, i, sequence);
            i += sequence - 1;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
    }
    return out + "\"";
}

void JsonWriter::newline() {
    out_ << '\n';
    for (size_t i = 0; i < has_items_.size(); ++i) out_ << "  ";
}

void JsonWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (has_items_.empty()) return;
    if (has_items_.back()) out_ << ',';
    has_items_.back() = true;
    newline();
}

void JsonWriter::begin_object() {
    before_value();
    out_ << '{';
    has_items_.push_back(false);
}

void JsonWriter::begin_array() {
    before_value();
    out_ << '[';
    has_items_.push_back(false);
}

void JsonWriter::close(char bracket) {
    bool had_items = has_items_.back();
    has_items_.pop_back();
    if (had_items) newline();
    out_ << bracket;
    if (has_items_.empty()) out_ << '\n';
}

void JsonWriter::end_object() { close('}'); }
void JsonWriter::end_array() { close(']'); }

void JsonWriter::key(const std::string& name) {
    before_value();
    out_ << json_quote(name) << ": ";
    after_key_ = true;
}

void JsonWriter::value(const std::string& text) {
    before_value();
    out_ << json_quote(text);
}

void JsonWriter::value(uint64_t number) {
    before_value();
    out_ << number;
}

void JsonWriter::value(int64_t number) {
    before_value();
    out_ << number;
}

void JsonWriter::value(bool flag) {
    before_value();
    out_ << (flag ? "true" : "false");
}

void JsonWriter::null_value() {
    before_value();
    out_ << "null";
}
