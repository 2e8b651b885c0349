// A small streaming JSON writer, two spaces of indentation per level.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    void key(const std::string& name);
    void value(const std::string& text);
    void value(const char* text) { value(std::string(text)); }
    void value(uint64_t number);
    void value(int64_t number);
    void value(bool flag);
    void null_value();

    // key() followed by value().
    template <typename T>
    void field(const std::string& name, const T& v) {
        key(name);
        value(v);
    }

private:
    void before_value();
    void close(char bracket);
    void newline();

    std::ostream& out_;
    std::vector<bool> has_items_;  // one per open object or array
    bool after_key_ = false;
};

// `text` as a JSON string literal. Well-formed UTF-8 (a host path) is kept;
// every other byte outside printable ASCII becomes \u00XX, so names read
// from a file always give valid JSON.
std::string json_quote(const std::string& text);
