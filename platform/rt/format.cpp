// The one formatter behind every formatted write. Each conversion is laid
// out as: spaces, sign, zeros, digits or text, spaces; the sink decides
// what happens to each character (and so bounds the output).
#include "platform/rt/format.h"

namespace {

// Widths and precisions are clamped to this, so counts stay far from
// overflow whatever the format says.
constexpr int32_t FIELD_MAX = 32767;

// One conversion as it goes out: spaces, sign, zeros, the body (digits or
// text), spaces. The directive's flags, width and precision come first.
struct Field {
    bool left;          // '-': pad on the right
    bool zero;          // '0': pad numbers with zeros
    int32_t width;
    int32_t precision;  // -1 when none was given
    char sign;          // '-' or 0
    int32_t zeros;
    const char* body;
    int32_t length;     // characters of body
};

struct Output {
    FormatSink* sink;
    int32_t count;
};

void put(Output& out, char ch) {
    out.sink->put(out.sink, ch);
    out.count++;
}

void repeat(Output& out, char ch, int32_t times) {
    for (; times > 0; times--) put(out, ch);
}

void put_field(Output& out, const Field& f) {
    int32_t padding = f.width - ((f.sign ? 1 : 0) + f.zeros + f.length);
    if (!f.left) repeat(out, ' ', padding);
    if (f.sign) put(out, f.sign);
    repeat(out, '0', f.zeros);
    for (int32_t i = 0; i < f.length; i++) put(out, f.body[i]);
    if (f.left) repeat(out, ' ', padding);
}

// The precision cuts the text; nothing past it is read.
void put_text(Output& out, Field& f, const char* text) {
    int32_t length = 0;
    while ((f.precision < 0 || length < f.precision) && text[length]) length++;
    f.body = text;
    f.length = length;
    put_field(out, f);
}

void put_number(Output& out, Field& f, unsigned long magnitude, unsigned base, bool upper) {
    char digits[20];    // the most a 64-bit value needs, in decimal
    char* first = digits + sizeof digits;
    for (; magnitude; magnitude /= base) {
        char digit = "0123456789abcdef"[magnitude % base];
        *--first = upper && digit > '9' ? (char)(digit - ('a' - 'A')) : digit;
    }
    f.body = first;
    f.length = (int32_t)(digits + sizeof digits - first);
    // The precision is the minimum count of digits: the default 1 makes a
    // zero show as "0", an explicit 0 makes it show as nothing.
    int32_t min_digits = f.precision < 0 ? 1 : f.precision;
    f.zeros = min_digits > f.length ? min_digits - f.length : 0;
    int32_t length = (f.sign ? 1 : 0) + f.zeros + f.length;
    if (f.zero && !f.left && f.precision < 0 && f.width > length) f.zeros += f.width - length;
    put_field(out, f);
}

const char* parse_count(const char* p, int32_t* value) {
    int32_t v = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        if (v <= FIELD_MAX) v = v * 10 + (*p - '0');
    }
    *value = v > FIELD_MAX ? FIELD_MAX : v;
    return p;
}

bool is_integer_conversion(char c) {
    return c == 'd' || c == 'u' || c == 'x' || c == 'X';
}

int32_t clamp_field(int value) {
    return value > FIELD_MAX ? FIELD_MAX : (int32_t)value;
}

}  // namespace

int rt_vformat(FormatSink* sink, const char* fmt, va_list args) {
    va_list ap;
    va_copy(ap, args);
    Output out = {sink, 0};
    while (*fmt) {
        if (*fmt != '%') {
            put(out, *fmt++);
            continue;
        }
        const char* start = fmt++;
        Field f = {false, false, 0, -1, 0, 0, nullptr, 0};
        for (;; fmt++) {
            if (*fmt == '-') f.left = true;
            else if (*fmt == '0') f.zero = true;
            else break;
        }
        if (*fmt == '*') {
            fmt++;
            int w = va_arg(ap, int);
            if (w < 0) {
                f.left = true;
                w = w < -FIELD_MAX ? FIELD_MAX : -w;
            }
            f.width = clamp_field(w);
        } else {
            fmt = parse_count(fmt, &f.width);
        }
        if (*fmt == '.') {
            fmt++;
            if (*fmt == '*') {
                fmt++;
                int p = va_arg(ap, int);
                f.precision = p < 0 ? -1 : clamp_field(p);
            } else {
                fmt = parse_count(fmt, &f.precision);
            }
        }
        bool is_long = *fmt == 'l';
        if (is_long) fmt++;
        // 'l' goes with the integer conversions only; with anything else
        // the whole directive is not one of ours.
        char conversion = (is_long && !is_integer_conversion(*fmt)) ? 0 : *fmt;
        switch (conversion) {
        case 'd':
        case 'u':
        case 'x':
        case 'X': {
            unsigned long magnitude;
            if (conversion == 'd') {
                long v = is_long ? va_arg(ap, long) : va_arg(ap, int);
                // Negated as unsigned: the most negative value has no positive twin.
                magnitude = v < 0 ? 0UL - (unsigned long)v : (unsigned long)v;
                if (v < 0) f.sign = '-';
            } else {
                magnitude = is_long ? va_arg(ap, unsigned long) : va_arg(ap, unsigned);
            }
            bool decimal = conversion == 'd' || conversion == 'u';
            put_number(out, f, magnitude, decimal ? 10 : 16, conversion == 'X');
            break;
        }
        case 's': {
            const char* s = va_arg(ap, const char*);
            put_text(out, f, s ? s : "(null)");
            break;
        }
        case 'c': {
            char ch = (char)va_arg(ap, int);
            f.body = &ch;
            f.length = 1;
            put_field(out, f);
            break;
        }
        case '%':
            put(out, '%');
            break;
        default:
            // Not a conversion of ours (or the format ended inside the
            // directive): the text goes out as it stands.
            while (start < fmt) put(out, *start++);
            if (*fmt == 0) continue;
            put(out, *fmt);
            break;
        }
        fmt++;
    }
    va_end(ap);
    return (int)out.count;
}

namespace {

struct BufferSink {
    FormatSink base;    // first, so the formatter's pointer is ours
    char* buf;
    size_t size;
    size_t length;
};

// Keeps the last byte of the buffer for the NUL.
void put_in_buffer(FormatSink* sink, char ch) {
    BufferSink* b = (BufferSink*)sink;
    if (b->length + 1 < b->size) b->buf[b->length++] = ch;
}

}  // namespace

// Out of line: inlined into each of its callers it costs the stub 16 bytes.
__attribute__((noinline)) int rt_vsnprintf(char* buf, size_t size, const char* fmt, va_list args) {
    BufferSink sink = {{put_in_buffer}, buf, size, 0};
    rt_vformat(&sink.base, fmt, args);
    if (size > 0) buf[sink.length] = 0;
    return (int)sink.length;
}

int rt_snprintf(char* buf, size_t size, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = rt_vsnprintf(buf, size, fmt, args);
    va_end(args);
    return n;
}
