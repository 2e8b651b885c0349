// libFuzzer target: the extractor against sfxpack's prediction. The input
// is what follows a small fake DOS program in a payload file (SFX.EXE): the
// extractor's portable code runs it on the simulated PC, from the root of
// C:, and sfxpack test's verdict on the same file must name the exit code
// it ends with.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "archive_check.h"
#include "archive_source.h"
#include "bytes.h"
#include "format/mz.h"
#include "preview/extractor_child.h"
#include "sim.h"

namespace {

// An MZ header of 32 bytes whose page counts give a 64-byte load image.
Bytes fake_program() {
    Bytes b(64, 0x90);
    b[0] = 'M';
    b[1] = 'Z';
    put_le16(b, MZ_LAST_PAGE_OFFSET, 64);
    put_le16(b, MZ_PAGES_OFFSET, 1);
    put_le16(b, MZ_RELOCATIONS_OFFSET, 0);
    put_le16(b, MZ_HEADER_PARAS_OFFSET, 2);
    return b;
}

// sfxpack test's verdict: the exit code it says the extractor ends with (2
// when it finds no archive at all).
int predicted_exit(const Bytes& file) {
    ArchiveSource source;
    std::string error;
    if (!find_archive(file, "SFX.EXE", source, error)) return 2;
    return expected_extractor_exit(check_archive(file, source.zip, source.own_name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes file = fake_program();
    file.insert(file.end(), data, data + size);
    int predicted = predicted_exit(file);
    sim_reset();
    std::ofstream(sim_host_dir('C') + "/SFX.EXE", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    int code = -1;
    sim_run([&] { code = run_extractor_code("C:\\SFX.EXE"); });
    if (code != predicted) {
        std::fprintf(stderr, "sfxpack test foretells exit code %d; the extractor ended with %d\n%s", predicted, code,
                     sim_console().c_str());
        std::abort();
    }
    return 0;
}
