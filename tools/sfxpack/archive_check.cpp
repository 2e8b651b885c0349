/*
 * Applies the extractor's rules to a ZIP listing on the host and predicts how the extractor would
 * end. check_archive walks the entries once, comparing each with the one before it, and returns
 * problems whose text lacks the entry's name. archive_problem_list puts the name in front and adds
 * the rule about offsets, and archive_problems reduces that to plain sentences. The name functions
 * split a path into components and check each as a DOS name; they need no listing.
 */
#include "tools/sfxpack/archive_check.h"

#include <cctype>

#include "tools/sfxpack/archive.h"
#include "tools/sfxpack/dos_name.h"
#include "format/zip.h"
#include "tools/sfxpack/printable.h"

namespace {

// One trailing slash is dropped, and empty parts are kept so that the callers can reject them:
// "A/B/" gives A and B, "A//B" gives A, an empty part and B, and an empty name gives one empty
// part.
std::vector<std::string> components(const std::string& name) {
    std::vector<std::string> parts;
    std::string path = name;
    if (!path.empty() && path.back() == '/') path.pop_back();
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

// The slash after the prefix is what counts: "A" is a parent of "A/B" but not of "AB". The size
// test comes first so that the index is within the name.
bool is_prefix_directory_of(const std::string& previous, const std::string& name) {
    return name.size() > previous.size() && name.compare(0, previous.size(), previous) == 0 &&
           name[previous.size()] == '/';
}

}  // namespace

std::string archive_name_problem(const std::string& name) {
    if (name.size() > ARCHIVE_MAX_NAME)
        return "is longer than " + std::to_string(ARCHIVE_MAX_NAME) + " characters";
    // Stops at the first bad component. A lower-case name is bad here as well, since only ok
    // passes; fixed_archive_name is the one that accepts and corrects it.
    for (const std::string& part : components(name)) {
        std::string fixed;
        NameCheck verdict = check_dos_name(part, fixed);
        if (verdict != NameCheck::ok)
            return part.empty() ? "has an empty name in its path"
                                : "has \"" + printable_name(part) + "\", which " + name_check_reason(verdict);
    }
    return "";
}

std::string fixed_archive_name(const std::string& name) {
    std::string fixed;
    for (const std::string& part : components(name)) {
        std::string upper;
        NameCheck verdict = check_dos_name(part, upper);
        // One component that upper case cannot mend makes the whole name unusable.
        if (verdict != NameCheck::ok && verdict != NameCheck::fixed_case) return "";
        fixed += (fixed.empty() ? "" : "/") + upper;
    }
    // components dropped the trailing slash that marks a directory, so it is put back before the
    // length is checked.
    if (!name.empty() && name.back() == '/') fixed += '/';
    return fixed.size() <= ARCHIVE_MAX_NAME ? fixed : "";
}

std::vector<ArchiveProblem> check_archive(const Bytes& file, const ZipListing& zip, const std::string& own_name) {
    std::vector<ArchiveProblem> problems;
    auto archive_problem = [&](const std::string& text) { problems.push_back({ArchiveProblem::archive, -1, text}); };
    if (!zip.found) return problems;
    // Damage does not end the check: the records that were listed are still examined below.
    if (!zip.damage.empty()) archive_problem("the archive is damaged: " + zip.damage);
    if (zip.comment_length != 0)
        archive_problem("the archive has a comment; the extractor needs the end record at the very end");
    if (zip.damage.empty() && zip.entries == 0) archive_problem("the archive is empty");
    // The entry just before, whether or not it was refused itself. The order, duplicate and parent
    // checks all rest on it.
    const ZipRecord* previous = nullptr;
    for (size_t i = 0; i < zip.records.size(); ++i) {
        const ZipRecord& r = zip.records[i];
        int index = static_cast<int>(i);
        auto refused = [&](const std::string& text) { problems.push_back({ArchiveProblem::refused, index, text}); };
        std::string name_problem = archive_name_problem(r.name);
        if (!name_problem.empty()) refused(name_problem + "; the extractor refuses it");
        if (r.flags & (ZIP_FLAG_ENCRYPTED | ZIP_FLAG_STRONG_ENCRYPTION)) refused("is encrypted");
        // Stays false when the method is unknown or a stored entry's sizes disagree. The data
        // check below is then skipped, as the entry is already refused.
        bool readable = false;
        if (r.method != ZIP_METHOD_STORED && r.method != ZIP_METHOD_DEFLATE)
            refused("is compressed by method " + std::to_string(r.method) + "; the extractor knows 0 and 8");
        else if (r.method == ZIP_METHOD_STORED && r.packed_size != r.size)
            refused("is stored with two different sizes");
        else
            readable = true;
        bool directory = r.is_directory();
        if (directory && r.size != 0) refused("is a directory with data");
        if (previous) {
            // Comparing neighbours is enough: in a sorted list equal names are adjacent, and a
            // list that is not sorted is refused for its order.
            int order = compare_archive_names(previous->name, r.name);
            if (order == 0)
                refused("appears twice");
            else if (order > 0)
                refused("is out of order (it comes before \"" + printable_name(previous->name) + "\")");
            else if (!previous->name.empty() && previous->name.back() != '/' && is_prefix_directory_of(previous->name, r.name))
                refused("is inside \"" + printable_name(previous->name) + "\", which is a file");
        }
        // Without the trailing slash, the last slash left ends the parent's path, for a directory
        // as for a file.
        std::string path = directory ? r.name.substr(0, r.name.size() - 1) : r.name;
        size_t slash = path.rfind('/');
        // In sorted order the entry before must be the parent directory or something inside it, so
        // it has to start with the parent's path. For "A/B/C.TXT" that is "A/B/": a previous
        // "A/B/" or "A/B/A.TXT" will do, while "A/" shows that "A/B/" has no entry.
        if (slash != std::string::npos && (!previous || previous->name.compare(0, slash + 1, path, 0, slash + 1) != 0))
            refused("is in a directory that has no entry");
        if (!own_name.empty() && zip_is_own_name(r.name.data(), static_cast<uint16_t>(r.name.size()), own_name.c_str()))
            refused(directory ? "has the name the extractor runs under: the folder cannot be made beside the running extractor"
                              : "has the name the extractor runs under: extracting it would overwrite the running extractor");
        previous = &r;
        // The extractor checks the local header of a directory too, but
        // reads data only for files.
        std::string error;
        // A bad local header is reported instead of the data, so an entry gets at most one damage
        // problem.
        if (!r.local_problem.empty())
            problems.push_back({ArchiveProblem::damaged, index, "is damaged: " + r.local_problem});
        else if (!directory && readable && !zip_record_check(file, r, error))
            problems.push_back({ArchiveProblem::damaged, index, "is damaged: " + error});
    }
    return problems;
}

int expected_extractor_exit(const std::vector<ArchiveProblem>& problems) {
    int code = 0;
    for (const ArchiveProblem& p : problems) {
        if (p.kind == ArchiveProblem::offsets) continue;
        int this_one = p.kind == ArchiveProblem::archive ? 2 : p.kind == ArchiveProblem::refused ? 3 : 1;
        // The codes do not rank by number: 2 outweighs 3, and 3 outweighs 1. Damage followed by a
        // refusal gives 1, then 3; an archive problem makes it 2, and no later entry changes that.
        if (this_one == 2 || code == 0 || (this_one == 3 && code == 1)) code = this_one;
    }
    return code;
}

std::vector<ArchiveProblem> archive_problem_list(const Bytes& file, const ZipListing& zip,
                                                 const std::string& own_name) {
    std::vector<ArchiveProblem> list;
    // Starts out true when there is nothing to tell: no archive, a damaged one, or offsets that
    // already count from the file's start.
    bool offsets_told = !zip.found || !zip.damage.empty() || zip.archive_start == 0;
    auto tell_offsets = [&] {
        list.push_back({ArchiveProblem::offsets, -1,
                        "the archive's offsets count from file offset " + std::to_string(zip.archive_start) +
                            ", not from the package's start: ZIP readers other than the extractor find it "
                            "damaged"});
        offsets_told = true;
    };
    for (ArchiveProblem p : check_archive(file, zip, own_name)) {
        // Places the offsets problem behind those of the whole archive (entry -1) and ahead of the
        // first entry's. If no entry has a problem, it is added after the loop.
        if (p.entry >= 0 && !offsets_told) tell_offsets();
        if (p.entry >= 0)
            p.text = "archive entry \"" + printable_name(zip.records[static_cast<size_t>(p.entry)].name) + "\" " +
                     p.text;
        list.push_back(std::move(p));
    }
    if (!offsets_told) tell_offsets();
    return list;
}

std::vector<std::string> archive_problems(const Bytes& file, const ZipListing& zip, const std::string& own_name) {
    std::vector<std::string> sentences;
    for (const ArchiveProblem& p : archive_problem_list(file, zip, own_name))
        sentences.push_back(p.text);
    return sentences;
}
