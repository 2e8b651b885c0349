// sfxpack list: every entry of the archive with its figures, and a total.
#include <cstdio>

#include "tools/sfxpack/archive_source.h"
#include "tools/sfxpack/commands.h"
#include "tools/sfxpack/dos_time.h"
#include "format/zip.h"
#include "tools/sfxpack/json_writer.h"

namespace {

// A method other than the two named ones is shown by its number, so an archive that uses one can
// still be listed. Method 12 gives "method 12", which just fills the 9-character column of the
// text table; a three-digit number pushes the rest of its row to the right.
std::string method_word(uint16_t method) {
    if (method == ZIP_METHOD_STORED) return "stored";
    if (method == ZIP_METHOD_DEFLATE) return "deflated";
    return "method " + std::to_string(method);
}

// The result always has five characters, one for each row of the table in its order, with a dash
// for a clear bit. Read-only and archive set gives "R---A". Bits outside the table are ignored.
std::string attribute_letters(uint32_t attributes) {
    static const struct { uint8_t bit; char letter; } LETTERS[] = {
        {ZIP_ATTR_READONLY, 'R'}, {ZIP_ATTR_HIDDEN, 'H'}, {ZIP_ATTR_SYSTEM, 'S'},
        {ZIP_ATTR_DIRECTORY, 'D'}, {ZIP_ATTR_ARCHIVE, 'A'},
    };
    std::string text;
    for (const auto& l : LETTERS) text += (attributes & l.bit) ? l.letter : '-';
    return text;
}

// Zeros on the left keep all CRCs at eight digits: 0x1A2B becomes "00001A2B". Eight digits and the
// NUL take 9 of the 12 bytes.
std::string hex8(uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// The sums are 64 bits wide because they can outgrow a single entry's size: two entries of
// 3,000,000,000 bytes make 6,000,000,000, past the 32-bit limit of 4,294,967,295.
struct Totals {
    uint64_t files = 0, directories = 0, size = 0, packed_size = 0;
};

Totals totals_of(const ZipListing& zip) {
    Totals t;
    // The conditional picks which counter to increase, so a record counts as either a directory or
    // a file, and the two counters add up to the number of records.
    for (const ZipRecord& r : zip.records) {
        (r.is_directory() ? t.directories : t.files) += 1;
        t.size += r.size;
        t.packed_size += r.packed_size;
    }
    return t;
}

// Zero takes the plural form: "0 files", "1 file", "2 files".
std::string plural(uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

void write_text(std::ostream& out, const std::string& path, const ArchiveSource& source) {
    const ZipListing& zip = source.zip;
    out << path << ": " << holder_word(source.holder) << ", archive of " << plural(zip.records.size(), "entry", "entries")
        << "\n";
    char line[200];
    // The heading and the rows below repeat the same column widths. A width changed in one format
    // must be changed in the other, and the first two also in the total line.
    std::snprintf(line, sizeof line, "%10s %10s  %-9s %-10s %-8s  %-5s  %-8s  %s\n", "Size", "Packed", "Method",
                  "Date", "Time", "Attr", "CRC-32", "Path");
    out << line;
    for (const ZipRecord& r : zip.records) {
        std::snprintf(line, sizeof line, "%10u %10u  %-9s %-10s %-8s  %-5s  %-8s  ", r.size, r.packed_size,
                      method_word(r.method).c_str(), dos_date_text(r.dos_date).c_str(),
                      dos_time_text(r.dos_time).c_str(), attribute_letters(r.external_attributes).c_str(),
                      hex8(r.crc32).c_str());
        // The path goes straight to the stream and not through the buffer, because snprintf would
        // cut a long name at 199 characters.
        out << line << dos_path_of(r.name) << "\n";
    }
    Totals t = totals_of(zip);
    // The casts make the arguments match %llu, since uint64_t is a different basic type on some
    // platforms.
    std::snprintf(line, sizeof line, "%10llu %10llu  ", static_cast<unsigned long long>(t.size),
                  static_cast<unsigned long long>(t.packed_size));
    out << line << "total: " << plural(zip.records.size(), "entry", "entries") << ", "
        << plural(t.files, "file", "files") << ", " << plural(t.directories, "directory", "directories") << "\n";
}

void write_json(std::ostream& out, const std::string& path, const ArchiveSource& source) {
    const ZipListing& zip = source.zip;
    JsonWriter json(out);
    json.begin_object();
    json.field("file", path);
    json.field("holder", holder_word(source.holder));
    json.field("archive_start", zip.archive_start);   // where the archive's offset 0 lies in the file
    json.field("central_directory_offset", zip.central_start);
    // The key is written in either case, with null for an undamaged directory, so a reader can
    // test one field and need not look for a missing one.
    json.key("damage");
    if (zip.damage.empty())
        json.null_value();
    else
        json.value(zip.damage);
    json.key("entries");
    json.begin_array();
    for (const ZipRecord& r : zip.records) {
        json.begin_object();
        json.field("name", r.name);
        json.field("path", dos_path_of(r.name));
        json.field("directory", r.is_directory());
        // Braces widen the value to 64 bits and make the compiler reject the line if the
        // conversion could ever lose bits.
        json.field("size", uint64_t{r.size});
        json.field("packed_size", uint64_t{r.packed_size});
        json.field("method", uint64_t{r.method});
        // Date and time appear twice: as readable text here and as the packed DOS words below,
        // from which a reader can work without parsing the text.
        json.field("date", dos_date_text(r.dos_date));
        json.field("time", dos_time_text(r.dos_time));
        json.field("dos_date", uint64_t{r.dos_date});
        json.field("dos_time", uint64_t{r.dos_time});
        // The DOS attributes are the low byte of the field; in a ZIP the upper bits depend on the
        // system that made the archive. 0x81A40020 is written as 0x20, the archive bit alone.
        json.field("attributes", uint64_t{r.external_attributes & 0xFF});
        json.field("crc32", hex8(r.crc32));
        json.end_object();
    }
    json.end_array();
    Totals t = totals_of(zip);
    json.key("total");
    json.begin_object();
    json.field("entries", uint64_t{zip.records.size()});
    json.field("files", t.files);
    json.field("directories", t.directories);
    json.field("size", t.size);
    json.field("packed_size", t.packed_size);
    json.end_object();
    json.end_object();
}

int list(const CommandInput& input, std::ostream& out, std::ostream& err) {
    if (input.options.has("--json"))
        write_json(out, input.path, input.archive);
    else
        write_text(out, input.path, input.archive);
    // The listing is already written when damage is reported, so the output holds the entries that
    // could be read while the error stream and the exit status tell of the damage. With --json the
    // same text is also in the "damage" field.
    if (input.archive.zip.damage.empty()) return 0;
    return fail(err, input.path + ": the archive is damaged: " + input.archive.zip.damage);
}

}  // namespace

// Input::archive goes with list() reading input.archive, whose holder may be a package, a payload
// file or a plain ZIP.
const Command& list_command() {
    static const Command command = {
        "list",
        "list the files of a package's archive with sizes, dates and CRC-32s",
        {"SETUP.EXE [--json]"},
        "Lists the archive of the sample extractor in a package, in a payload file (the extractor and "
        "its archive) or in a ZIP file: for every entry its size, packed size, method, DOS date and time, "
        "DOS attributes (R read-only, H hidden, S system, D directory, A archive), CRC-32 and path as DOS "
        "writes it; then a total. A damaged central directory is listed as far as it can be read.",
        {{"--json", nullptr, nullptr, "the same as one JSON object"}},
        nullptr,
        {{0, "the archive is listed"},
         {1, "its central directory is damaged, the file holds no archive or cannot be read, or the "
             "command line is wrong"}},
        Input::archive,
        false,
        list,
    };
    return command;
}
