// String routines of the freestanding runtime (code page 437 bytes).
#pragma once
#include <stddef.h>
#include <stdint.h>

size_t rt_strlen(const char* s);
char*  rt_strcpy(char* dst, const char* src);
char*  rt_strcat(char* dst, const char* src);
char*  rt_strchr(const char* s, int ch);          // ch 0 finds the terminator
char*  rt_strstr(const char* haystack, const char* needle);
int    rt_strcmp(const char* a, const char* b);
int    rt_stricmp(const char* a, const char* b);  // folds a-z only
int    rt_toupper(int ch);                         // a-z only
