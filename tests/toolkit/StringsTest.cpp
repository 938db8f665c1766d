/*
 * Checks the toolkit's string helpers one table at a time: number conversions both ways, fields
 * split at separators of one or more characters, and functions that count, cut, search and build
 * text in UTF-8 characters. In the character functions each byte that belongs to no valid UTF-8
 * sequence counts as one character of its own. Every failure reports the input that caused it.
 */
#include "toolkit/core/Strings.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace tk;

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(Int, TruncatesTowardZeroAndSaturates) {
    struct Case {
        double in;
        std::int32_t out;
    };
    const std::vector<Case> cases = {
        {2.7, 2},
        {-2.7, -2},
        {-0.5, 0},
        {1e10, INT32_MAX},
        {-1e10, INT32_MIN},
        {inf, INT32_MAX},
        {-inf, INT32_MIN},
        {std::nan(""), 0},
        {2147483646.9, 2147483646},
        {2147483647.5, INT32_MAX},
        {-2147483648.9, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Int(c.in), c.out) << "Int(" << c.in << ")";
}

TEST(StringStrInt32, DecimalDigits) {
    EXPECT_EQ(StringStrInt32(0), "0");
    EXPECT_EQ(StringStrInt32(-42), "-42");
    EXPECT_EQ(StringStrInt32(INT32_MIN), "-2147483648");
    EXPECT_EQ(StringStrInt32(INT32_MAX), "2147483647");
}

// Whole numbers below 1e15 print as plain digits, so 999999999999999 stays digits while 1e15
// switches to exponent form; other values print with the fewest digits that read back, and
// negative zero prints as "0".
TEST(StringStrDouble, WholeNumbersPlainOthersShortest) {
    struct Case {
        double in;
        const char* out;
    };
    const std::vector<Case> cases = {
        {1, "1"},
        {10, "10"},
        {0, "0"},
        {-0.0, "0"},
        {-3, "-3"},
        {999999999999999, "999999999999999"},
        {1e15, "1e+15"},
        {-1e15, "-1e+15"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.5e-7, "1.5e-07"},
        {-123.456, "-123.456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringStrDouble(c.in), c.out);
}

// Each printed value must read back through StringVal to the very same double, including the
// subnormal DBL_TRUE_MIN and 1e15 + 1, which needs all sixteen of its digits.
TEST(StringStrDouble, ReadsBackExactly) {
    for (double d :
         {1.0 / 3, 2.0 / 3, 0.1 + 0.2, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -1e300, 123456.789e-200, 1e15 + 1})
        EXPECT_EQ(StringVal(StringStrDouble(d)), d) << StringStrDouble(d);
}

// StringVal skips leading spaces and tabs but not a newline, reads the longest number at the start
// and ignores the rest: "1e" and "1e+" give 1 because the exponent has no digits, there is no hex,
// inf or nan, overflow gives an infinity and underflow gives 0.
TEST(StringVal, ReadsTheLeadingNumber) {
    struct Case {
        const char* in;
        double out;
    };
    const std::vector<Case> cases = {
        {"12 x 40", 12}, {"  3.5abc", 3.5},  {"\t7", 7},         {"abc", 0},      {"", 0},
        {"-2.5", -2.5},  {"+4", 4},          {".5", 0.5},        {"5.", 5},       {"1e3", 1000},
        {"2E-2", 0.02},  {"1e", 1},          {"1e+", 1},         {"1.5e-x", 1.5}, {"1,5", 1},
        {".", 0},        {"-", 0},           {"+-5", 0},         {"- 5", 0},      {"\n5", 0},
        {"0x10", 0},     {"inf", 0},         {"nan", 0},         {"1e999", inf},  {"-1e999", -inf},
        {"1e-999", 0},   {"0.0001e-330", 0}, {"1e-310", 1e-310}, {"00012", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringVal(c.in), c.out) << '"' << c.in << '"';
}

// Fields are numbered from 1; empty text has no fields but ":" has two empty ones; "aaa" split at
// "aa" matches from the left without overlap, giving "" and "a".
TEST(StringFields, SplitsAtMultiCharacterSeparators) {
    struct Case {
        const char* text;
        const char* sep;
        int count;
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases = {
        {"12 x 40", " x ", 2, {"12", "40"}},
        {"a:b:c", ":", 3, {"a", "b", "c"}},
        {"a::b", ":", 3, {"a", "", "b"}},
        {"a:", ":", 2, {"a", ""}},
        {":", ":", 2, {"", ""}},
        {"abc", ":", 1, {"abc"}},
        {"", ":", 0, {}},
        {"aaa", "aa", 2, {"", "a"}},
        {"12x40", " x ", 1, {"12x40"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringCountFields(c.text, c.sep), c.count) << c.text;
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(StringNthField(c.text, c.sep, int(i) + 1), c.fields[i]) << c.text << " field " << i + 1;
        // Asking for one field past the last, for field 0 or for a negative field gives "" rather
        // than failing.
        EXPECT_EQ(StringNthField(c.text, c.sep, int(c.fields.size()) + 1), "") << c.text;
        EXPECT_EQ(StringNthField(c.text, c.sep, 0), "") << c.text;
        EXPECT_EQ(StringNthField(c.text, c.sep, -1), "") << c.text;
    }
}

// StringDBCSLen counts code points; overlong forms, surrogates, values past U+10FFFF, cut-short
// sequences and stray continuation bytes count one per byte, e.g. "a\xE6\x97" is 3, and an
// embedded NUL counts as a character.
TEST(StringCharacters, CountCodePointsAndInvalidBytesSingly) {
    struct Case {
        std::string text;
        int length;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"h\xC3\xA9llo", 5},             // é
        {"\xE6\x97\xA5\xE6\x9C\xAC", 2}, // two CJK characters
        {"\xF0\x9F\x98\x80", 1},         // emoji, four bytes
        {"\xFF\xFE", 2},
        {"a\xE6\x97", 3},        // sequence cut short
        {"\xC0\xAF", 2},         // overlong "/"
        {"\xED\xA0\x80", 3},     // surrogate
        {"\xF4\x90\x80\x80", 4}, // beyond U+10FFFF
        {"\x80"
         "a",
         2}, // stray continuation byte
        {std::string("a\0b", 3), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringDBCSLen(c.text), c.length) << testing::PrintToString(c.text);
}

// Valid UTF-8 is shown unchanged, even a literal "%E9"; each byte outside a valid sequence becomes
// % and two uppercase hex digits, so different stray bytes stay distinct.
TEST(StringCharacters, ShownTextEscapesEachByteThatIsNoUtf8) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"h\xC3\xA9llo %E9.jpg", "h\xC3\xA9llo %E9.jpg"}, // valid: as it is
        {"caf\xE9.jpg", "caf%E9.jpg"},                    // Latin-1
        {"caf\xE8.jpg", "caf%E8.jpg"},                    // told apart from the one before
        {"a\xE6\x97", "a%E6%97"},                         // sequence cut short
        {"\xC0\xAF", "%C0%AF"},                           // overlong "/"
        {"\xED\xA0\x80", "%ED%A0%80"},                    // surrogate
        {"\xF0\x9F\x98\x80\xFF", "\xF0\x9F\x98\x80%FF"},  // emoji, then a stray byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownText(c.text), c.shown) << testing::PrintToString(c.text);
}

TEST(StringCharacters, LeftCutsAtCharacterBoundaries) {
    const std::string text = "h\xC3\xA9llo";
    // Two characters of "héllo" are h and the two bytes of é, three bytes in all.
    EXPECT_EQ(StringDBCSLeft(text, 2), "h\xC3\xA9");
    EXPECT_EQ(StringDBCSLeft(text, 0), "");
    EXPECT_EQ(StringDBCSLeft(text, -3), "");
    EXPECT_EQ(StringDBCSLeft(text, 99), text);
    EXPECT_EQ(StringDBCSLeft("\xFF"
                             "abc",
                             2),
              "\xFF"
              "a");
    // The cut-short sequence counts byte by byte, so its first byte is the second character.
    EXPECT_EQ(StringDBCSLeft("a\xE6\x97", 2), "a\xE6");
}

TEST(StringCharacters, InStrGivesCharacterPositions) {
    // Positions count characters from 1: the l comes after h and the two-byte é, so it is 3, not
    // the byte offset 4.
    EXPECT_EQ(StringInStr("h\xC3\xA9llo", "l"), 3);
    EXPECT_EQ(StringInStr("\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x9C\xAC"), 2);
    EXPECT_EQ(StringInStr("abc", "x"), 0);
    EXPECT_EQ(StringInStr("abc", "abcd"), 0);
    EXPECT_EQ(StringInStr("\xFFx", "x"), 2);
    // An empty needle is found at position 1; a missing needle, or one longer than the text, gives
    // 0.
    EXPECT_EQ(StringInStr("abc", ""), 1);
    // "\xA9" inside "é" is no character of its own; the lone byte later is.
    EXPECT_EQ(StringInStr("\xC3\xA9"
                          "a\xA9",
                          "\xA9"),
              3);
}

// StringDBCSChr encodes one code point as UTF-8 and gives "" for surrogates and for anything past
// U+10FFFF.
TEST(StringCharacters, ChrEncodesCodePoints) {
    EXPECT_EQ(StringDBCSChr(13), "\r");
    EXPECT_EQ(StringDBCSChr(0xE9), "\xC3\xA9");
    EXPECT_EQ(StringDBCSChr(0x65E5), "\xE6\x97\xA5");
    EXPECT_EQ(StringDBCSChr(0x1F600), "\xF0\x9F\x98\x80");
    EXPECT_EQ(StringDBCSChr(0x10FFFF), "\xF4\x8F\xBF\xBF");
    EXPECT_EQ(StringDBCSChr(0xD800), "");
    EXPECT_EQ(StringDBCSChr(0x110000), "");
    // 0x7FF is the last two-byte code point, 0x800 the first three-byte one and 0xFFFF the last
    // three-byte one, so each must come out as a single character.
    EXPECT_EQ(StringDBCSLen(StringDBCSChr(0x7FF) + StringDBCSChr(0x800) + StringDBCSChr(0xFFFF)), 3);
}

} // namespace
