// The DOS programs built into sfxpack at build time: the installer stub
// (build/dos/STUB.EXE) and the sample extractor, in the build that holds
// every language's texts (build/dos/payloads/EXTRACT.EXE) and in one build
// for each language (EXTRACT-none.EXE, EXTRACT-en.EXE, ... EXTRACT-es.EXE)
// that holds that language's texts alone.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/sfxpack/bytes.h"
#include "tools/sfxpack/language.h"

Bytes embedded_stub();

// The built-in extractor for a package of the header's `language`: the
// build of that language for a forced one (0-5), the one that holds every
// language (and takes the DOS country's when the record says so) for
// LANGUAGE_AUTO or any other value.
Bytes embedded_extractor(uint16_t language = LANGUAGE_AUTO);

// Every build of the built-in extractor, the one of every language first.
std::vector<Bytes> embedded_extractors();

// What packages are made from when no --stub or --extractor is given, for
// messages: "the built-in stub".
constexpr const char* EMBEDDED_STUB_NAME = "the built-in stub";
constexpr const char* EMBEDDED_EXTRACTOR_NAME = "the built-in extractor";
