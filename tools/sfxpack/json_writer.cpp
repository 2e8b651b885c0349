#include "json_writer.h"

#include <cstdio>

std::string json_quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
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
