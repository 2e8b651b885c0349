// DOS dates and times as directory entries and ZIP headers keep them:
// date (year - 1980) << 9 | month << 5 | day, time hour << 11 | minute << 5
// | second / 2, in local time.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

struct DosTime {
    uint16_t date;
    uint16_t time;
};

// The broken-down time in DOS form, odd seconds rounded down, clamped to
// 1980-01-01 00:00:00 .. 2107-12-31 23:59:58.
DosTime dos_time_of(const std::tm& when);

// A moment as the local time of this machine, in DOS form.
DosTime dos_time_local(std::time_t when);

// How the timestamps of packed files are chosen.
struct TimestampRule {
    bool fixed = false;   // every entry gets `value`
    DosTime value{};
    bool clamp = false;   // from SOURCE_DATE_EPOCH: times after `limit` become `value`
    std::time_t limit = 0;
};

// --date "YYYY-MM-DD HH:MM[:SS]" (or with a 'T'), taken as DOS local time;
// false for anything else or a date outside 1980-2107.
bool parse_date_option(const std::string& text, DosTime& out);

// SOURCE_DATE_EPOCH: seconds since 1970 (UTC); later times are clamped to
// it, and it is written in UTC so that every machine writes the same.
bool parse_source_date_epoch(const std::string& text, TimestampRule& rule);

// The DOS time to write for a file last modified at `mtime`.
DosTime packed_time(const TimestampRule& rule, std::time_t mtime);

// A DOS date as "YYYY-MM-DD" and a DOS time as "HH:MM:SS", field by field as
// stored (a damaged entry may hold month 0 or hour 31).
std::string dos_date_text(uint16_t date);
std::string dos_time_text(uint16_t time);

// The moment a DOS date and time (local time of this machine) stand for.
std::time_t dos_time_moment(uint16_t date, uint16_t time);
