/*
 * Checks the mapping between Windows-1252 bytes and Unicode that text conversion relies on. It
 * also checks the French collator's order and the line-ending rules of the text writer and reader.
 * The conversion tests go both ways, whole strings through cp1252ToUtf8 and utf8ToCp1252 and
 * single characters through cp1252ToUnicode and unicodeToCp1252. The file tests work in a scoped
 * working directory and compare the raw bytes on disk.
 */
#include "util/Encoding.h"
#include "util/FrenchCollator.h"
#include "util/TextReader.h"
#include "util/TextWriter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace morvix;

TEST(Encoding, EveryByteSurvivesTheRoundTripThroughUtf8) {
    std::string all;
    // Starts at 1, leaving out byte 0. The range still holds 0x81, 0x8D, 0x8F, 0x90 and 0x9D,
    // which the next test maps to the same-numbered code points, so they too must come back
    // unchanged.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Encoding, HighControlRangeMapsToItsTypographicCharacters) {
    struct Case {
        unsigned char byte;
        char32_t cp;
    } cases[] = {{0x80, 0x20AC}, {0x91, 0x2018}, {0x92, 0x2019}, {0x9C, 0x0153},
                 {0x8C, 0x0152}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F},
                 {0x90, 0x0090}, {0x9D, 0x009D}, {0xE9, 0x00E9}, {0x41, 0x0041}};
    for (const Case &c : cases) {
        EXPECT_EQ(cp1252ToUnicode(c.byte), c.cp) << int(c.byte);
        // Checked in both directions: unicodeToCp1252 returns an int, so the byte is widened
        // before comparing; for example U+20AC must give back 0x80.
        EXPECT_EQ(unicodeToCp1252(c.cp), int(c.byte)) << int(c.byte);
    }
    EXPECT_EQ(cp1252ToUtf8("\x80"), "\u20AC");
    EXPECT_EQ(cp1252ToUtf8("\x9C"), "\u0153");
}

// Appended after what the buffer holds, runs of ASCII and single characters alike.
TEST(Encoding, AppendedConversionKeepsTheBufferAndEveryRun) {
    struct Cas {
        std::string avant, octets, attendu;
    } cas[] = {
        {"x", "abc\xE9\x80z", "xabc\u00E9\u20ACz"},
        {"", "\xE9\xE8", "\u00E9\u00E8"},
        {"d\xC3\xA9j\xC3\xA0 ", "", "d\xC3\xA9j\xC3\xA0 "},
        {"", "fin\x9C", "fin\u0153"},
    };
    for (const Cas &c : cas) {
        std::string out = c.avant;
        // The first case expects "x" kept in front, so the call appends and does not overwrite;
        // the third, with no input, must leave bytes already in UTF-8 untouched.
        appendCp1252AsUtf8(out, c.octets);
        EXPECT_EQ(out, c.attendu) << c.octets;
    }
}

TEST(Encoding, CharactersOutsideTheSetAndBrokenUtf8BecomeTheReplacement) {
    EXPECT_EQ(utf8ToCp1252("a\u4E2Db"), "a?b");
    EXPECT_EQ(utf8ToCp1252("\xC3"), "?");          // truncated sequence
    // The second argument sets the replacement: '_' takes the place of the lone lead byte 0xC3,
    // and the '(' that broke the sequence is kept as a character of its own.
    EXPECT_EQ(utf8ToCp1252("\xC3(x", '_'), "_(x"); // bad continuation byte
    // A valid four-byte sequence outside the set gives one replacement, not four.
    EXPECT_EQ(utf8ToCp1252("\xF0\x9F\x98\x80"), "?");
}

TEST(Collator, FrenchOrderIsTotalAndFallsBackOnTheBytes) {
    FrenchCollator c;
    ASSERT_TRUE(c.ok());
    EXPECT_LT(c.compare("chat", "chien"), 0);
    EXPECT_LT(c.compare("\xE7"
                        "a",
                        "chat"),
              0);                               // ça before chat
    EXPECT_LT(c.compare("et", "\xE9t\xE9"), 0); // et before été
    EXPECT_LT(c.compare("cote", "c\xF4t\xE9"), 0);
    EXPECT_EQ(c.compare("abc", "abc"), 0);
    // Strings ICU finds equal (an ignorable control) still get a fixed order.
    int ab = c.compare("a\x01"
                       "b",
                       "ab");
    // A nonzero result whose sign flips when the arguments swap shows that the fallback gives a
    // consistent order.
    EXPECT_NE(ab, 0);
    EXPECT_EQ(c.compare("ab", "a\x01"
                              "b"),
              -ab);
}

TEST(TextFiles, WriterEmitsCrLfAndConvertsTheLiteralOnly) {
    test::ScopedWorkDir dir;
    TextWriter w;
    ASSERT_TRUE(w.open("out.txt"));
    w.printf("Résultat %s\n", "\xE9t\xE9");
    w.write("a\nb");
    ASSERT_TRUE(w.close());
    // The %s argument 0xE9 is already Windows-1252 and passes unchanged, while the UTF-8 é of the
    // literal becomes 0xE9; each \n becomes CR LF, and the final b gets no line end.
    EXPECT_EQ(test::readFile("out.txt"), "R\xE9sultat \xE9t\xE9\r\na\r\nb");
}

TEST(TextFiles, ReaderFoldsCrLfButKeepsALoneCr) {
    test::ScopedWorkDir dir;
    // A CR LF pair straddling the reader's 1 MB buffer boundary must fold too.
    std::string big(1 << 20, 'x');
    big[(1 << 20) - 1] = '\r';
    // After "end" come two CRs with no LF after either, so both must stay.
    big += "\nend\r\rz";
    test::writeFile("in.txt", big);
    TextReader r;
    ASSERT_TRUE(r.open("in.txt"));
    std::string got;
    for (int c = r.get(); c != TextReader::kEof; c = r.get())
        got.push_back(static_cast<char>(c));
    std::string expected(1 << 20, 'x');
    expected[(1 << 20) - 1] = '\n';
    expected += "end\r\rz";
    EXPECT_EQ(got, expected);
}
