// JSON output through nlohmann-json: a document is built value by value in
// the order given and written out, two spaces of indentation per level, when
// its outermost object or array is closed.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void begin_object();
    void end_object() { close(); }
    void begin_array();
    void end_array() { close(); }
    void key(const std::string& name) { key_ = json_text(name); }
    void value(const std::string& text) { place(json_text(text)); }
    void value(const char* text) { value(std::string(text)); }
    void value(uint64_t number) { place(number); }
    void value(int64_t number) { place(number); }
    void value(bool flag) { place(flag); }
    void null_value() { place(nullptr); }

    // key() followed by value().
    template <typename T>
    void field(const std::string& name, const T& v) {
        key(name);
        value(v);
    }

    // `text` as JSON holds it: well-formed UTF-8 (a host path) is kept; any
    // other byte, as a name read from a file may hold, stands for the
    // character of the same number (FFh for U+00FF), so output is always valid.
    static std::string json_text(const std::string& text);

private:
    nlohmann::ordered_json* place(nlohmann::ordered_json value);
    void close();

    std::ostream& out_;
    nlohmann::ordered_json document_;
    std::vector<nlohmann::ordered_json*> open_;  // the objects and arrays being filled, outermost first
    std::string key_;
};

// `text` as a JSON string literal (see JsonWriter::json_text).
std::string json_quote(const std::string& text);
