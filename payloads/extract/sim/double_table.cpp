#include "payloads/extract/double_table.h"

void double_table(uint16_t* table, uint16_t n) {
    for (uint16_t i = 0; i < n; i++) table[n + i] = table[i];
}
