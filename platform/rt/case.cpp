// Case folding of the ASCII letters only: bytes 80h-FFh of code page 437
// are left alone, whatever language they belong to.
#include "platform/rt/str.h"

int rt_toupper(int ch) {
    return (ch >= 'a' && ch <= 'z') ? ch - ('a' - 'A') : ch;
}

// Both sides are folded to upper case before comparing, so "_" (5Fh) sorts
// after every letter, upper or lower.
int rt_stricmp(const char* a, const char* b) {
    for (;; a++, b++) {
        int ca = rt_toupper((unsigned char)*a);
        int cb = rt_toupper((unsigned char)*b);
        if (ca != cb || ca == 0) return ca - cb;
    }
}
