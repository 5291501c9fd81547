// Linked into every test program. A test program starts in the user's locale, as the program does
// once Qt's application object is made; with ORVA_EXPECT_LOCALE set (the locale passes of
// scripts/test.sh) it refuses to run unless that locale really took effect, so a pass under a
// locale that is not installed cannot succeed by silently staying in the C locale.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct LocalePass {
    LocalePass()
    {
        const char *set = std::setlocale(LC_ALL, "");
        const char *expected = std::getenv("ORVA_EXPECT_LOCALE");
        if (!expected || !*expected)
            return;
        const std::string want(expected);
        const bool comma = want.rfind("cs_CZ", 0) == 0 || want.rfind("de_DE", 0) == 0;
        const char *point = std::localeconv()->decimal_point;
        if (!set || std::strcmp(point, comma ? "," : ".") != 0) {
            std::fprintf(stderr, "locale pass: %s did not take effect (setlocale gave %s, decimal point \"%s\")\n",
                         expected, set ? set : "nothing", point);
            std::exit(3);
        }
    }
} localePass;

} // namespace
