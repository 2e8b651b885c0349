// msgpack: packs message texts into the catalogue a program keeps, written
// as a C++ header on standard output (the stages and the format:
// catalogue.h). A problem stops it with the problem on standard error, and
// nothing on standard output.
//
//   msgpack                       the installer's texts, driver/message_texts.h
//   msgpack extractor [LANGUAGE]  the sample extractor's, payloads/extract/message_texts.h
//                                 (extractor_texts.h): every language, or
//                                 one of none, en, fr, de, it, es alone
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "tools/msgpack/catalogue.h"
#include "tools/msgpack/extractor_texts.h"

namespace {

const std::vector<msgpack::SourceMessage> INSTALLER_MESSAGES = {
#define MSG(id, en, fr, de, it, es) {#id, {"", en, fr, de, it, es}, false},
#define MSG_AT_START(id, en, fr, de, it, es) {#id, {"", en, fr, de, it, es}, true},
#include "driver/message_texts.h"
#undef MSG_AT_START
#undef MSG
};

const std::vector<msgpack::SourceMessage> EXTRACTOR_MESSAGES = {
#define MSG(id, en, fr, de, it, es) {#id, {"", en, fr, de, it, es}, false},
#include "payloads/extract/message_texts.h"
#undef MSG
};

// The word of each language, in Language order.
const char* const LANGUAGE_WORDS[LANGUAGE_COUNT] = {"none", "en", "fr", "de", "it", "es"};

// The languages of an extractor: every one without a word, the one (or
// none) a word names; false for any other word.
bool extractor_languages(const char* word, msgpack::ExtractorLanguages& languages) {
    languages = msgpack::EVERY_LANGUAGE;
    if (!word) return true;
    for (int l = 0; l < LANGUAGE_COUNT; l++)
        if (std::strcmp(word, LANGUAGE_WORDS[l]) == 0) {
            languages = msgpack::only_language(l);
            return true;
        }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bool extractor = argc >= 2 && std::strcmp(argv[1], "extractor") == 0;
    msgpack::ExtractorLanguages languages = msgpack::EVERY_LANGUAGE;
    bool usage = argc > 3 || (argc >= 2 && !extractor) ||
                 (extractor && !extractor_languages(argc == 3 ? argv[2] : nullptr, languages));
    if (usage) {
        fprintf(stderr, "usage: msgpack [extractor [none|en|fr|de|it|es]]\n");
        return 1;
    }
    const std::vector<msgpack::SourceMessage>& messages = extractor ? EXTRACTOR_MESSAGES : INSTALLER_MESSAGES;
    const std::string source = extractor ? "payloads/extract/message_texts.h" : "driver/message_texts.h";
    std::vector<std::string> problems;
    std::vector<msgpack::Cp437Texts> texts = msgpack::convert_texts(messages, problems);
    for (const std::string& problem : problems)
        fprintf(stderr, "msgpack: %s: %s\n", source.c_str(), problem.c_str());
    if (!problems.empty()) return 1;
    if (extractor) {
        fputs(msgpack::extractor_texts_header(texts, languages, source).c_str(), stdout);
        return 0;
    }

    std::vector<bool> at_start;
    for (const msgpack::SourceMessage& m : messages) at_start.push_back(m.at_start);
    msgpack::DistinctTexts distinct = msgpack::distinct_texts(texts, at_start);
    msgpack::Catalogue catalogue = msgpack::join(distinct);
    std::string limit = msgpack::check_limits(catalogue);
    if (!limit.empty()) {
        fprintf(stderr, "msgpack: %s\n", limit.c_str());
        return 1;
    }
    fputs(msgpack::catalogue_header(catalogue, source).c_str(), stdout);
    return 0;
}
