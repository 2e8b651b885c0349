#include "tools/sfxpack/dos_time.h"

#include <cstdio>

namespace {
constexpr int FIRST_YEAR = 1980;
// The year has seven bits: 1980 + 127.
constexpr int LAST_YEAR = 2107;
}  // namespace

DosTime dos_time_of(const std::tm& when) {
    int year = when.tm_year + 1900;
    if (year < FIRST_YEAR) return {(1 << 5) | 1, 0};
    if (year > LAST_YEAR) return {static_cast<uint16_t>((LAST_YEAR - FIRST_YEAR) << 9 | 12 << 5 | 31),
                                  static_cast<uint16_t>(23 << 11 | 59 << 5 | 29)};
    int second = when.tm_sec > 59 ? 59 : when.tm_sec;   // a leap second
    // 2024-03-15 13:45:31 packs as 44, 3, 15 and 13, 45, 15, and reads back as 13:45:30.
    return {static_cast<uint16_t>((year - FIRST_YEAR) << 9 | (when.tm_mon + 1) << 5 | when.tm_mday),
            static_cast<uint16_t>(when.tm_hour << 11 | when.tm_min << 5 | second / 2)};
}

DosTime dos_time_local(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return dos_time_of(local);
}

bool parse_date_option(const std::string& text, DosTime& out) {
    int year, month, day, hour, minute, second = 0;
    char separator, end;
    // Text after the seconds fills `end` and makes eight fields, which are refused below.
    int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%c", &year, &month, &day, &separator, &hour,
                             &minute, &second, &end);
    if (fields == 6) second = 0;
    // The count is tested first, as a short match leaves `separator` unset.
    if ((fields != 6 && fields != 7) || (separator != ' ' && separator != 'T')) return false;
    static const int DAYS[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < FIRST_YEAR || year > LAST_YEAR || month < 1 || month > 12 || day < 1 || day > DAYS[month - 1] ||
        hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0)
        return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The table allows February 29 in any year; this refuses it in 2023 or 2100.
    if (month == 2 && day == 29 && !leap) return false;
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    out = dos_time_of(when);
    return true;
}

bool parse_source_date_epoch(const std::string& text, TimestampRule& rule) {
    // Digits only, and at most 12, so stoll cannot throw.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12) return false;
    rule.clamp = true;
    rule.limit = static_cast<std::time_t>(std::stoll(text));
    std::tm utc{};
    gmtime_r(&rule.limit, &utc);
    rule.value = dos_time_of(utc);
    return true;
}

DosTime packed_time(const TimestampRule& rule, std::time_t mtime) {
    // A fixed date wins over the clamp.
    if (rule.fixed) return rule.value;
    if (rule.clamp && mtime > rule.limit) return rule.value;
    return dos_time_local(mtime);
}

std::string dos_date_text(uint16_t date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", FIRST_YEAR + (date >> 9), (date >> 5) & 15, date & 31);
    return text;
}

std::string dos_time_text(uint16_t time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time >> 11, (time >> 5) & 63, (time & 31) * 2);
    return text;
}

std::time_t dos_time_moment(uint16_t date, uint16_t time) {
    std::tm when{};
    when.tm_year = FIRST_YEAR + (date >> 9) - 1900;
    // Month 0 becomes -1, which mktime takes as December of the year before.
    when.tm_mon = ((date >> 5) & 15) - 1;
    when.tm_mday = date & 31;
    when.tm_hour = time >> 11;
    when.tm_min = (time >> 5) & 63;
    when.tm_sec = (time & 31) * 2;
    when.tm_isdst = -1;   // whatever the local rules say for that day
    return std::mktime(&when);
}
