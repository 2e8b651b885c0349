#include "file_name.h"

const char* path_file_part(const char* path) {
    const char* part = path;
    for (const char* p = path; *p != 0; p++) {
        if (*p == '\\' || *p == '/' || *p == ':') part = p + 1;
    }
    return part;
}
