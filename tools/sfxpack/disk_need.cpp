#include "tools/sfxpack/disk_need.h"

bool extracted_file_bytes(const PackageAnalysis& a, uint64_t& total) {
    // `total` is left untouched on false. A damaged archive counts as unknown, as its sizes may be
    // wrong.
    if (!a.archive.found || !a.archive.damage.empty()) return false;
    total = 0;
    for (const ZipRecord& e : a.archive.records) total += e.size;
    return true;
}

DiskNeed disk_need(const PackageAnalysis& a) {
    // Zeroes the amounts that stay unset when their flag is false.
    DiskNeed need{};
    need.payload_copy = a.payload_length;
    need.files_known = extracted_file_bytes(a, need.extracted);
    need.peak = need.payload_copy + (need.files_known ? need.extracted : 0);
    need.checked = a.header.payload_size >= 0;
    if (need.checked) need.check_more_than = static_cast<uint64_t>(a.header.payload_size);
    return need;
}

std::string describe_disk_need(const DiskNeed& need) {
    std::string text = "disk needed: ";
    if (need.files_known)
        text += std::to_string(need.peak) + " bytes at most: the payload copy (" + std::to_string(need.payload_copy) +
                ") and the extracted files (" + std::to_string(need.extracted) +
                ") until the copy is deleted, then " + std::to_string(need.extracted) + "\n";
    else
        text += "the payload copy (" + std::to_string(need.payload_copy) +
                " bytes) and whatever the payload writes (not known here)\n";
    text += "free-space check: ";
    if (!need.checked) return text + "none (payload_size is negative: any amount passes)\n";
    text += "more than " + std::to_string(need.check_more_than) + " bytes free on the destination drive";
    // A 100-byte payload with 300 bytes of files peaks at 400, so a check for 100 gets this
    // remark.
    if (need.check_more_than < need.peak) text += "; it does not count the extracted files";
    return text + "\n";
}
