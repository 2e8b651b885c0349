// Language from the DOS country code, and when DOS is not asked at all.
#include <gtest/gtest.h>
#include "driver/language.h"
#include "platform/sim/sim.h"

TEST(DrvLanguage, CountryTable) {
    struct Case { uint16_t country; Language expected; };
    const Case cases[] = {
        {2, LANG_FRENCH},    {33, LANG_FRENCH},
        {32, LANG_GERMAN},   {41, LANG_GERMAN},   {49, LANG_GERMAN},
        {39, LANG_ITALIAN},
        {3, LANG_SPANISH},   {34, LANG_SPANISH},
        {1, LANG_ENGLISH},   {44, LANG_ENGLISH},  {31, LANG_ENGLISH},
        {0, LANG_ENGLISH},   {4, LANG_ENGLISH},   {35, LANG_ENGLISH},
        {0x0121, LANG_ENGLISH},   // 33 plus 256: the whole word counts
        {0xFFFF, LANG_ENGLISH},
    };
    // The raw code is checked before the language, so a failure shows whether the country call or
    // the mapping went wrong.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "country " << c.country);
        sim_reset();
        sim_set_country(c.country);
        EXPECT_EQ(dos_country_code(), c.country);
        EXPECT_EQ(detect_language(), c.expected);
    }
}

TEST(DrvLanguage, FailingCountryCallMeansEnglish) {
    sim_reset();
    // 33 would give French, so an English result can only come from the failed call, which reads
    // as country 1.
    sim_set_country(33);
    sim_fail_country();
    EXPECT_EQ(dos_country_code(), 1);
    EXPECT_EQ(detect_language(), LANG_ENGLISH);
    // One call from dos_country_code above and one from inside detect_language: the failed answer
    // is not kept for the second.
    EXPECT_EQ(sim_country_calls(), 2u);
}

TEST(DrvLanguage, DosVersionDecidesWhetherToAsk) {
    struct Case { uint8_t major, minor; uint32_t calls; Language expected; };
    const Case cases[] = {
        {2, 11, 0, LANG_ENGLISH},
        {2, 0, 0, LANG_ENGLISH},
        {3, 0, 1, LANG_GERMAN},
        {6, 22, 1, LANG_GERMAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DOS " << (int)c.major << "." << (int)c.minor);
        sim_reset();
        sim_set_dos_version(c.major, c.minor);
        // Country 49 would give German on every version, so English under DOS 2.x means the
        // country was not asked, which the call count confirms. 3.0 is the first version that
        // asks.
        sim_set_country(49);
        EXPECT_EQ(detect_language(), c.expected);
        EXPECT_EQ(sim_country_calls(), c.calls);
    }
}
