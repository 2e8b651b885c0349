#include "tools/sfxpack/language.h"

namespace {

struct LanguageChoice {
    const char* option;
    uint16_t value;
    const char* description;
};

constexpr LanguageChoice choices[] = {
    {"auto", LANGUAGE_AUTO, "automatic (from the DOS country code)"},
    {"none", 0, "none (forced: every text is empty)"},
    {"en", 1, "English (forced)"},
    {"fr", 2, "French (forced)"},
    {"de", 3, "German (forced)"},
    {"it", 4, "Italian (forced)"},
    {"es", 5, "Spanish (forced)"},
};

const LanguageChoice* find_value(uint16_t value) {
    for (const LanguageChoice& choice : choices)
        if (choice.value == value) return &choice;
    return nullptr;
}

}  // namespace

bool parse_language_option(const std::string& word, uint16_t& value) {
    std::string lower = word;
    // Only ASCII letters are folded, whatever the locale: "DE" becomes "de" and gives 3. When no
    // row matches, `value` is left as it was.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const LanguageChoice& choice : choices) {
        if (lower == choice.option) {
            value = choice.value;
            return true;
        }
    }
    return false;
}

// Written out by hand, so a row added to the table must be added here too.
const char* language_option_list() { return "auto, none, en, fr, de, it, es"; }

const char* language_option_name(uint16_t value) {
    const LanguageChoice* choice = find_value(value);
    return choice ? choice->option : "";
}

std::string describe_language(uint16_t value) {
    const LanguageChoice* choice = find_value(value);
    if (choice) return choice->description;
    // For instance 7 gives "automatic (value 7 is not a language)".
    return "automatic (value " + std::to_string(value) + " is not a language)";
}

bool is_written_language_value(uint16_t value) { return find_value(value) != nullptr; }
