/*
 * Reads a console font into memory, decodes its header into a Layout common to both PSF versions,
 * and copies out one glyph for each code page 437 character. Where the font has a Unicode table,
 * the character code is turned into its Unicode code point and looked up there; otherwise the code
 * is the glyph number. The sizes from the header are checked against the file before any glyph is
 * copied. On failure the error text is set, and the font may already be partly filled.
 */
#include "tools/sfxpack/psf_font.h"

#include <map>
#include <zlib.h>

#include "tools/sfxpack/cp437.h"

namespace {

// The whole file, through zlib so that a gzip file and a plain one read the same.
bool read_maybe_gzipped(const std::string& path, std::vector<uint8_t>& data, std::string& error) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open the font " + path;
        return false;
    }
    uint8_t buffer[65536];
    int got;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + got);
    // gzread gives 0 at the end and -1 on an error, so the value that ended the loop tells the two
    // apart.
    bool ok = got == 0;
    gzclose(file);
    if (!ok) error = "cannot read the font " + path;
    return ok;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    // The top byte is widened to unsigned before its shift: 80h << 24 does not fit a signed int.
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

struct Layout {
    uint32_t glyphs, bytes_per_glyph, height, width;
    size_t glyphs_at, table_at;  // table_at 0: no Unicode table
    bool utf8_table;
};

bool parse_header(const std::vector<uint8_t>& d, Layout& l) {
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {  // version 1
        l = {(d[2] & 1) ? 512u : 256u, d[3], d[3], 8, 4, 0, false};
        // The table starts right behind the glyphs: for 256 glyphs of 16 bytes at 4 + 256 * 16 =
        // 4100.
        if (d[2] & 6) l.table_at = 4 + static_cast<size_t>(l.glyphs) * l.bytes_per_glyph;
        return true;
    }
    if (d.size() >= 32 && le32(d, 0) == 0x864AB572) {  // version 2
        l = {le32(d, 16), le32(d, 20), le32(d, 24), le32(d, 28), le32(d, 8), 0, true};
        if (le32(d, 12) & 1) l.table_at = l.glyphs_at + static_cast<size_t>(l.glyphs) * l.bytes_per_glyph;
        return true;
    }
    return false;
}

// Unicode code point -> glyph, from the table that follows the glyphs: per
// glyph its characters, then (after FFFEh or FEh) sequences, ended by FFFFh
// or FFh. Only single characters count here.
std::map<uint32_t, uint32_t> unicode_table(const std::vector<uint8_t>& d, const Layout& l) {
    std::map<uint32_t, uint32_t> glyph_of;
    size_t at = l.table_at;
    for (uint32_t glyph = 0; glyph < l.glyphs && at < d.size(); ++glyph) {
        bool in_sequences = false;
        while (at < d.size()) {
            uint32_t code;
            if (l.utf8_table) {
                uint8_t lead = d[at];
                if (lead == 0xFF) { ++at; break; }
                if (lead == 0xFE) { in_sequences = true; ++at; continue; }
                // For E2h 95h 90h two more bytes follow; the mask 3Fh >> 2 leaves 2, and the loop
                // makes 95h, then 2550h.
                int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
                code = extra ? (lead & (0x3F >> extra)) : lead;
                ++at;
                for (int k = 0; k < extra && at < d.size(); ++k) code = code << 6 | (d[at++] & 0x3F);
            } else {
                if (at + 1 >= d.size()) { at = d.size(); break; }
                code = d[at] | d[at + 1] << 8;
                at += 2;
                if (code == 0xFFFF) break;
                if (code == 0xFFFE) { in_sequences = true; continue; }
            }
            // emplace keeps an existing entry, so of two glyphs that claim one character the
            // lower-numbered wins.
            if (!in_sequences) glyph_of.emplace(code, glyph);
        }
    }
    return glyph_of;
}

}  // namespace

bool load_console_font(const std::string& path, ConsoleFont& font, std::string& error) {
    std::vector<uint8_t> d;
    if (!read_maybe_gzipped(path, d, error)) return false;
    Layout l;
    if (!parse_header(d, l)) {
        error = path + " is not a PSF console font";
        return false;
    }
    // One byte a row holds 8 pixels, so the glyph size must equal the height. At least 256 glyphs
    // are needed because a font without a table is indexed by codes up to 255.
    if (l.width != 8 || l.height == 0 || l.bytes_per_glyph != l.height || l.glyphs < 256 ||
        l.glyphs_at + static_cast<size_t>(l.glyphs) * l.bytes_per_glyph > d.size()) {
        error = path + " is not a font of 8-pixel-wide glyphs for 256 characters or more";
        return false;
    }
    std::map<uint32_t, uint32_t> glyph_of;
    if (l.table_at) glyph_of = unicode_table(d, l);
    font.width = 8;
    font.height = static_cast<int>(l.height);
    for (int code = 0; code < 256; ++code) {
        uint32_t glyph = static_cast<uint32_t>(code);
        if (l.table_at) {
            auto found = glyph_of.find(cp437_to_unicode(static_cast<uint8_t>(code)));
            if (found == glyph_of.end()) {
                char hex[8];
                snprintf(hex, sizeof hex, "%02Xh", code);
                error = path + " has no glyph for the code page 437 character " + hex;
                return false;
            }
            glyph = found->second;
        }
        auto first = d.begin() + static_cast<std::ptrdiff_t>(l.glyphs_at + glyph * l.bytes_per_glyph);
        font.glyph_rows[code].assign(first, first + l.height);
    }
    return true;
}
