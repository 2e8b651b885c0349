/*
 * Searches for a file by climbing from each start directory to the root and testing the relative
 * path at every level. The order of the starts decides: all ancestors of the first are tried
 * before the second.
 */
#include "locate.h"

#include <climits>
#include <unistd.h>

#include "bytes.h"

namespace {

std::string parent_of(const std::string& dir) {
    size_t slash = dir.find_last_of('/');
    // "/usr" has its only slash at 0 and gives "/", which ends the climb.
    if (slash == std::string::npos || slash == 0) return "/";
    return dir.substr(0, slash);
}

}  // namespace

std::string find_in_ancestors(const std::vector<std::string>& starts, const std::string& relative) {
    for (const std::string& start : starts) {
        if (start.empty()) continue;
        std::string dir = start;
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        for (;;) {
            std::string candidate = (dir == "/" ? "" : dir) + "/" + relative;
            if (path_exists(candidate)) return candidate;
            // A relative start stops at its first component: "a/b" is tried, then "a".
            if (dir == "/" || dir.find('/') == std::string::npos) break;
            dir = parent_of(dir);
        }
    }
    return "";
}

std::vector<std::string> default_search_starts() {
    std::vector<std::string> starts;
    char buffer[PATH_MAX];
    // readlink adds no terminator, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        buffer[n] = '\0';
        starts.push_back(parent_of(buffer));
    }
    if (getcwd(buffer, sizeof buffer)) starts.push_back(buffer);
    return starts;
}
