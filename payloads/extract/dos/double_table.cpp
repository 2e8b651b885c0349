#include "payloads/extract/double_table.h"

// rep movsl with 16-bit SI/DI/CX: the table is in our segment (ES = DS).
void double_table(uint16_t* table, uint16_t n) {
    uint32_t si = (uint32_t)(uintptr_t)table, di = (uint32_t)(uintptr_t)(table + n), cx = n / 2u;
    asm volatile("rep movsl" : "+S"(si), "+D"(di), "+c"(cx) : : "memory");
}
