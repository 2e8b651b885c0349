// msgpack: packs the message texts (driver/message_texts.h) into the
// catalogue the installer keeps, written as a C++ header on standard output
// (the stages and the format: catalogue.h). A problem stops it with the
// problem on standard error, and nothing on standard output.
#include <cstdio>
#include <string>
#include <vector>
#include "tools/msgpack/catalogue.h"

int main() {
    const std::vector<msgpack::SourceMessage> messages = {
#define MSG(id, en, fr, de, it, es) {#id, {"", en, fr, de, it, es}, false},
#define MSG_AT_START(id, en, fr, de, it, es) {#id, {"", en, fr, de, it, es}, true},
#include "driver/message_texts.h"
#undef MSG_AT_START
#undef MSG
    };
    std::vector<std::string> problems;
    std::vector<msgpack::Cp437Texts> texts = msgpack::convert_texts(messages, problems);
    for (const std::string& problem : problems)
        fprintf(stderr, "msgpack: driver/message_texts.h: %s\n", problem.c_str());
    if (!problems.empty()) return 1;

    std::vector<bool> at_start;
    for (const msgpack::SourceMessage& m : messages) at_start.push_back(m.at_start);
    msgpack::DistinctTexts distinct = msgpack::distinct_texts(texts, at_start);
    msgpack::PairCoding coding = msgpack::pair_code(distinct.texts);
    msgpack::Catalogue catalogue = msgpack::join(coding, distinct);
    std::string limit = msgpack::check_limits(catalogue);
    if (!limit.empty()) {
        fprintf(stderr, "msgpack: %s\n", limit.c_str());
        return 1;
    }
    fputs(msgpack::catalogue_header(catalogue).c_str(), stdout);
    return 0;
}
