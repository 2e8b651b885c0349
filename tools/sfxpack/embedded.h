// The DOS programs built into sfxpack at build time: the installer stub
// (build/dos/STUB.EXE) and the sample extractor (build/dos/payloads/EXTRACT.EXE).
#pragma once
#include "tools/sfxpack/bytes.h"

Bytes embedded_stub();
Bytes embedded_extractor();

// What packages are made from when no --stub or --extractor is given, for
// messages: "the built-in stub".
constexpr const char* EMBEDDED_STUB_NAME = "the built-in stub";
constexpr const char* EMBEDDED_EXTRACTOR_NAME = "the built-in extractor";
