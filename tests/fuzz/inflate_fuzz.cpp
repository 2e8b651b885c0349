// libFuzzer target: the extractor's inflater against zlib's raw inflate.
// The input is a Deflate stream. It goes behind a fake program as the one
// entry of a ZIP that declares what zlib makes of it (its output's size
// and CRC-32, or what it gave before it stopped), and the extractor's
// portable code runs on the simulated PC. zlib accepting the stream must
// mean the extractor writes the file, byte for byte; zlib refusing it, or
// the stream ending before its last block, must fail the file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <zlib.h>

#include "one_entry_zip.h"
#include "payloads/extract/extract.h"
#include "sim.h"

namespace {

const size_t MOST_OUTPUT = 1 << 20;   // a stream that makes more is skipped

// zlib's output and whether it reached the stream's end.
bool zlib_inflate(const uint8_t* data, size_t size, fuzz::Bytes& out, bool& too_long) {
    z_stream z{};
    inflateInit2(&z, -15);
    out.assign(MOST_OUTPUT + 1, 0);
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int status = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    too_long = out.size() > MOST_OUTPUT;
    return status == Z_STREAM_END;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes judged;
    bool too_long = false;
    bool accepted = zlib_inflate(data, size, judged, too_long);
    if (too_long) return 0;
    uint32_t crc = static_cast<uint32_t>(crc32(0, judged.data(), static_cast<uInt>(judged.size())));
    fuzz::Bytes program =
        fuzz::program_with_entry("X.DAT", data, size, static_cast<uint32_t>(judged.size()), crc);
    sim_reset();
    std::string dir = sim_host_dir('C');
    std::ofstream(dir + "/EXTRACT.EXE", std::ios::binary)
        .write(reinterpret_cast<const char*>(program.data()), static_cast<std::streamsize>(program.size()));
    int result = -1;
    sim_run([&] { result = extract_archive("C:\\EXTRACT.EXE"); });
    std::ifstream written(dir + "/X.DAT", std::ios::binary);
    fuzz::Bytes got((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    bool wrote = written.is_open();
    if (accepted ? result != EXTRACT_OK || got != judged : result != EXTRACT_FILES_FAILED || wrote) {
        std::fprintf(stderr, "zlib %s the stream (%zu bytes out); the extractor ended with %d and %s\n%s",
                     accepted ? "accepts" : "refuses", judged.size(), result,
                     wrote ? (got == judged ? "wrote zlib's bytes" : "wrote other bytes") : "wrote nothing",
                     sim_console().c_str());
        std::abort();
    }
    return 0;
}
