#include "archive_check.h"

#include "archive.h"
#include "dos_name.h"
#include "format/zip.h"
#include "printable.h"

namespace {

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

bool is_prefix_directory_of(const std::string& previous, const std::string& name) {
    return name.size() > previous.size() && name.compare(0, previous.size(), previous) == 0 &&
           name[previous.size()] == '/';
}

}  // namespace

std::string archive_name_problem(const std::string& name) {
    if (name.size() > ARCHIVE_MAX_NAME)
        return "is longer than " + std::to_string(ARCHIVE_MAX_NAME) + " characters";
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
        if (verdict != NameCheck::ok && verdict != NameCheck::fixed_case) return "";
        fixed += (fixed.empty() ? "" : "/") + upper;
    }
    if (!name.empty() && name.back() == '/') fixed += '/';
    return fixed.size() <= ARCHIVE_MAX_NAME ? fixed : "";
}

std::vector<std::string> archive_problems(const Bytes& file, const ZipListing& zip, uint64_t payload_offset) {
    std::vector<std::string> problems;
    if (!zip.found) return problems;
    if (!zip.damage.empty()) problems.push_back("the archive is damaged: " + zip.damage);
    if (zip.comment_length != 0)
        problems.push_back("the archive has a comment; the extractor needs the end record at the very end");
    if (zip.damage.empty() && zip.entries == 0) problems.push_back("the archive is empty");
    if (zip.damage.empty() && zip.shift != payload_offset)
        problems.push_back("the archive's offsets count from file offset " + std::to_string(zip.shift) +
                           ", not from the payload's start at " + std::to_string(payload_offset));
    const ZipRecord* previous = nullptr;
    for (const ZipRecord& r : zip.records) {
        std::string quoted = "archive entry \"" + printable_name(r.name) + "\"";
        std::string name_problem = archive_name_problem(r.name);
        if (!name_problem.empty()) problems.push_back(quoted + " " + name_problem + "; the extractor refuses it");
        if (r.flags & (ZIP_FLAG_ENCRYPTED | ZIP_FLAG_STRONG_ENCRYPTION)) problems.push_back(quoted + " is encrypted");
        bool directory = !r.name.empty() && r.name.back() == '/';
        if (directory && r.size != 0) problems.push_back(quoted + " is a directory with data");
        if (previous) {
            int order = compare_archive_names(previous->name, r.name);
            if (order == 0)
                problems.push_back(quoted + " appears twice");
            else if (order > 0)
                problems.push_back(quoted + " is out of order (it comes before \"" + printable_name(previous->name) +
                                   "\")");
            else if (!previous->name.empty() && previous->name.back() != '/' && is_prefix_directory_of(previous->name, r.name))
                problems.push_back(quoted + " is inside \"" + printable_name(previous->name) + "\", which is a file");
        }
        std::string path = directory ? r.name.substr(0, r.name.size() - 1) : r.name;
        size_t slash = path.rfind('/');
        if (slash != std::string::npos && (!previous || previous->name.compare(0, slash + 1, path, 0, slash + 1) != 0))
            problems.push_back(quoted + " is in a directory that has no entry");
        previous = &r;
        Bytes data;
        std::string error;
        if (!zip_record_data(file, r, data, error)) problems.push_back(quoted + " is damaged: " + error);
    }
    return problems;
}
