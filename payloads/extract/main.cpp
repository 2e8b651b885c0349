// The sample extractor: a DOS program with an archive appended behind its
// load image. Run from the destination directory, it writes the archive's
// files there and ends with exit code 0 only when every one was written
// and matched its CRC-32.
#include "payloads/extract/extract.h"

int main(int argc, char** argv) {
    return extract_archive(argv[0]);
}
