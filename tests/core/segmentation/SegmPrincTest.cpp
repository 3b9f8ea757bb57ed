/*
 * Tests SegmPrinc, which cuts a text file into items (forms, punctuation signs, tag parts and line
 * ends) and writes the base files .par, .dic and .num plus a trace, atrace.txt. Each test runs
 * inside a ScopedWorkDir, so the files one test writes never reach another. The helper segment()
 * rewrites t.txt before every run, so all results land in t.* files, and readDic() parses .dic
 * lines back into columns. The cases cover the counts, the dictionary layout and order, the
 * 59-character cut, no-break spaces, limits that must leave an earlier base untouched, and base
 * names taken from paths.
 */
#include "segmentation/SegmPrinc.h"
#include "segmentation/VerifCles.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

using namespace morvix;
using test::readFile;
using test::readInt32File;
using test::writeFile;

namespace {

// Item code that .num holds for a line end, as the expected sequences below show.
constexpr int32_t kEol = 4999742;
// Punctuation codes count down from 4999999 by the byte value read as unsigned, so bytes above
// 0x7F give distinct codes too; for example '.' (46) gives 4999954.
constexpr int32_t delim(char c) { return 4999999 - static_cast<unsigned char>(c); }

// One entry per dictionary line, kept in three parallel vectors: frequency, alphabetical rank and
// written form.
struct Dic {
    std::vector<int32_t> frq, rank;
    std::vector<std::string> graphy;
};

// Fixed columns matching " %-7d %7d  %s": frequency from column 1, rank from column 9, form from
// column 18. stoi skips the rank's leading blanks and stops at the frequency's trailing ones. Each
// line must end with CRLF.
Dic readDic(const std::string &path) {
    Dic d;
    std::string s = readFile(path);
    size_t i = 0;
    while (i < s.size()) {
        size_t eol = s.find("\r\n", i);
        std::string line = s.substr(i, eol - i);
        i = eol + 2;
        // " %-7d %7d  %s"
        d.frq.push_back(std::stoi(line.substr(1, 7)));
        d.rank.push_back(std::stoi(line.substr(9, 7)));
        d.graphy.push_back(line.substr(18));
    }
    return d;
}

// maxart reaches SegmPrinc through SegmOptions; the other options keep their defaults.
SegmResult segment(const std::string &text, const std::string &delims = kDelimiteursDefaut,
                   int32_t maxart = kMaxartDefaut) {
    writeFile("t.txt", text);
    SegmOptions o;
    o.maxart = maxart;
    return SegmPrinc("t.txt", delims, o);
}

} // namespace

// In the first case, "Le" and "le" are distinct forms, so there are 4 forms, 2 signs (',' and '.')
// and 7 items: 4 words, 2 signs and the line end.
TEST(SegmPrinc, CountsAndFilesOfSmallTexts) {
    test::ScopedWorkDir dir;
    struct Case {
        const char *text;
        int32_t nbf, nbocc, nhap, fmax, nbponct, nbcle, nbctnu, nbitem;
    } cases[] = {
        {"Le chat, le chien.\n", 4, 4, 4, 1, 2, 0, 0, 7},
        {"aujourd'hui porte-monnaie", 4, 4, 4, 1, 2, 0, 0, 6},
        {"<auteur = Anonyme>", 0, 0, 0, 0, 0, 1, 1, 2},
        {"<a=x><b=x>", 0, 0, 0, 0, 0, 2, 1, 4},
        {" \t\r \t", 0, 0, 0, 0, 0, 0, 0, 1}, // no line feed: the CR ends a line
        {" \t\r\n \t", 0, 0, 0, 0, 0, 0, 0, 1},
        {"a > b", 2, 2, 2, 1, 1, 0, 0, 3},
        {"de la de la de la x x x x", 3, 10, 0, 4, 0, 0, 0, 10},
        {"", 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SegmResult r = segment(c.text);
        ASSERT_TRUE(r.ok()) << c.text << r.message;
        EXPECT_EQ(r.nbf, c.nbf) << c.text;
        EXPECT_EQ(r.nbocc, c.nbocc) << c.text;
        EXPECT_EQ(r.nhap, c.nhap) << c.text;
        EXPECT_EQ(r.fmax, c.fmax) << c.text;
        EXPECT_EQ(r.nbartponct, c.nbponct) << c.text;
        EXPECT_EQ(r.nbcle, c.nbcle) << c.text;
        EXPECT_EQ(r.nbctnu, c.nbctnu) << c.text;
        EXPECT_EQ(r.nbitem, c.nbitem) << c.text;
        // .num holds one int32 per item, so its length equals nbitem.
        EXPECT_EQ(static_cast<int64_t>(readInt32File("t.num").size()), c.nbitem) << c.text;
        EXPECT_FALSE(test::fileExists("xxxx.txn"));
    }
}

TEST(SegmPrinc, LeChatBaseFiles) {
    test::ScopedWorkDir dir;
    ASSERT_TRUE(segment("Le chat.\n").ok());
    // The first .par line is the base name; only the start of the counts line is compared.
    EXPECT_EQ(readFile("t.par").substr(0, 36), "t\r\n4 4 2 2 2 1 2 5000000 1 0 0 0 0\r\n");
    EXPECT_EQ(readFile("t.dic"), " 1             0  Le\r\n 1             1  chat\r\n"
                                 " 1             2  .\r\n");
    // Forms take their dictionary index as code: Le=0 and chat=1.
    EXPECT_EQ(readInt32File("t.num"), (std::vector<int32_t>{0, 1, delim('.'), kEol}));
}

// A dictionary of many blocks: every form once, with its count, on a line of its own.
TEST(SegmPrinc, LongDictionaryKeepsEveryLine) {
    test::ScopedWorkDir dir;
    std::map<std::string, int32_t> expected;
    std::string text;
    // 30000 distinct forms of 1 to 59 bytes, each written 1 + i%3 times, about 60000 occurrences
    // in all. Every seventh form ends a line.
    for (int32_t i = 0; i < 30000; ++i) {
        std::string form(static_cast<size_t>(1 + i % 58), 'q');
        for (int32_t v = i, k = 0; v > 0; v /= 26, ++k)
            form[static_cast<size_t>(k) % form.size()] = static_cast<char>('a' + v % 26);
        form += 'z' + std::to_string(i); // distinct whatever the cut
        form.resize(std::min<size_t>(form.size(), 59));
        for (int32_t n = 0; n <= i % 3; ++n)
            text += form + (i % 7 == 0 ? "\n" : " ");
        expected[form] += 1 + i % 3;
    }
    // maxart of 100000 leaves room for every occurrence plus the line ends.
    ASSERT_TRUE(segment(text, kDelimiteursDefaut, 100000).ok());
    const std::string raw = readFile("t.dic");
    // 3<<18 is 786432 bytes, so the dictionary is written in many blocks.
    ASSERT_GT(raw.size(), size_t{3} << 18);
    const Dic d = readDic("t.dic");
    std::map<std::string, int32_t> got;
    std::string again;
    for (size_t i = 0; i < d.graphy.size(); ++i) {
        got[d.graphy[i]] += d.frq[i];
        char head[48];
        // Reformatting every parsed line with the same layout must give back the file byte for
        // byte, which checks that no line was split or dropped.
        std::snprintf(head, sizeof head, " %-7d %7d  ", d.frq[i], d.rank[i]);
        again += head + d.graphy[i] + "\r\n";
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(again, raw);
}

TEST(SegmPrinc, FormsAreCutAt59Characters) {
    test::ScopedWorkDir dir;
    // 70 'a' bytes are cut into a 59-byte form and an 11-byte form. The shorter one ranks first
    // and gets code 0, so the text reads as {1, 0}, with no line end because there is no newline.
    ASSERT_TRUE(segment(std::string(70, 'a')).ok());
    Dic d = readDic("t.dic");
    ASSERT_EQ(d.graphy.size(), 2u);
    EXPECT_EQ(d.graphy[0], std::string(11, 'a'));
    EXPECT_EQ(d.graphy[1], std::string(59, 'a'));
    EXPECT_EQ(readInt32File("t.num"), (std::vector<int32_t>{1, 0}));
}

TEST(SegmPrinc, AlphabeticalAndLexicometricOrder) {
    test::ScopedWorkDir dir;
    // Digits, then capitals, then lower case (accented initials folded); «État» (0xC9) last.
    ASSERT_TRUE(segment("z \xC9tat \xE9t\xE9 Zoo 12 et abc \xE7"
                        "a chat\n")
                    .ok());
    Dic d = readDic("t.dic");
    // Inverts the rank column; this assumes the ranks are exactly 0 to n-1.
    std::vector<std::string> byRank(d.graphy.size());
    for (size_t i = 0; i < d.graphy.size(); ++i)
        byRank[static_cast<size_t>(d.rank[i])] = d.graphy[i];
    std::vector<std::string> expected = {"12",
                                         "Zoo",
                                         "abc",
                                         "\xE7"
                                         "a",
                                         "chat",
                                         "et",
                                         "\xE9t\xE9",
                                         "z",
                                         "\xC9tat"};
    EXPECT_EQ(byRank, expected);

    // Equal frequencies follow the alphabetical rank; higher frequencies come first.
    ASSERT_TRUE(segment("la de la de la de x x x x").ok());
    d = readDic("t.dic");
    // x has frequency 4 and comes first; de and la both have 3, so their alphabetical ranks
    // decide.
    EXPECT_EQ(d.graphy, (std::vector<std::string>{"x", "de", "la"}));
}

TEST(SegmPrinc, TextWithoutPunctuationAndCustomDelimiters) {
    test::ScopedWorkDir dir;
    // With an empty delimiter set the codes are un=0 and deux=1, then the line end.
    ASSERT_TRUE(segment("un deux un\n", "").ok());
    EXPECT_EQ(readInt32File("t.num"), (std::vector<int32_t>{0, 1, 0, kEol}));
    // Without delimiters the apostrophe is part of the form; with '#' a delimiter it is not.
    SegmResult r = segment("l'homme#x", "#");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.nbf, 2);
    // Signs are listed after the forms in the dictionary.
    EXPECT_EQ(readDic("t.dic").graphy, (std::vector<std::string>{"l'homme", "x", "#"}));
}

// petit: every kind of article; insecable: no-break spaces before punctuation, inside
// guillemets, between digits and inside a tag value.
TEST(SegmPrinc, GoldenFiles) {
    // Each base gets a fresh directory, and VerifCles must accept the text before it is segmented.
    // The trace file keeps its fixed name, atrace.txt, whatever the base.
    for (const std::string base : {"petit", "insecable"}) {
        test::ScopedWorkDir dir;
        std::filesystem::copy_file(test::dataPath("golden/" + base + ".txt"), base + ".txt");
        ASSERT_EQ(VerifCles(base + ".txt"), 0) << base;
        SegmResult r = SegmPrinc(base + ".txt", kDelimiteursDefaut);
        ASSERT_TRUE(r.ok()) << r.message;
        for (const char *ext : {".par", ".dic", ".num", ".atrace.txt"}) {
            const std::string written =
                ext == std::string(".atrace.txt") ? "atrace.txt" : base + ext;
            EXPECT_EQ(readFile(written), readFile(test::dataPath("golden/" + base + ext)))
                << base << ext;
        }
    }
}

TEST(SegmPrinc, NoBreakSpaceSeparatesFormsUnlessItIsADelimiter) {
    test::ScopedWorkDir dir;
    // A separator like a blank: no item, and the form is the one written without it.
    SegmResult r = segment("Ah\xA0! ah \xA0"
                           "Ah\xA0\xA0"
                           "ah\n");
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(readDic("t.dic").graphy, (std::vector<std::string>{"Ah", "ah", "!"}));
    // The six items are Ah, !, ah, Ah, ah and the line end; the no-break spaces add none.
    EXPECT_EQ(r.nbitem, 6);
    // Named among the delimiters, it is a punctuation sign.
    r = segment("Ah\xA0!", std::string(kDelimiteursDefaut) + "\xA0");
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(readDic("t.dic").graphy, (std::vector<std::string>{"Ah", "!", "\xA0"}));
    // Other bytes above 0x7F stay word characters.
    r = segment("a\xA1"
                "b c\xFF"
                "d");
    ASSERT_TRUE(r.ok()) << r.message;
    // a\xA1b and c\xFFd each stay one form.
    EXPECT_EQ(r.nbf, 2);
}

TEST(SegmPrinc, LimitsAreReportedAndKeepTheOldBase) {
    test::ScopedWorkDir dir;
    // An earlier successful base, so that each failure can be checked against its files.
    ASSERT_TRUE(segment("ancienne base\n").ok());
    const std::string oldPar = readFile("t.par"), oldDic = readFile("t.dic");

    struct Case {
        std::string text;
        int32_t maxart;
        SegmCode code;
        const char *trace;
    } cases[] = {
        {"a b c d e", 4, SegmCode::TropDArticles, "MAXART = 4"},
        {"a b c, d", 4, SegmCode::TropDArticles, "MAXART = 4"}, // punctuation counts too
        {std::string(59, 'a') + " " + std::string(59, 'b'), 3, SegmCode::ZonePleine,
         "Zone des graphies pleine (120 octets)"},
        {"<" + std::string(127, 'k') + "=v>", 100, SegmCode::BaliseTropLongue,
         "L    1 Partie de balise de plus de 126"},
        // Whichever comes first in the text stops the scan, forms being looked up late.
        {"a b c d e\n<" + std::string(127, 'k') + "=v>", 4, SegmCode::TropDArticles, "MAXART = 4"},
        {"a b c\n<" + std::string(127, 'k') + "=v> d e", 4, SegmCode::BaliseTropLongue,
         "L    2 Partie de balise de plus de 126"},
        {std::string(59, 'a') + " " + std::string(59, 'b') + " <" + std::string(127, 'k') + "=v>",
         3, SegmCode::ZonePleine, "Zone des graphies pleine (120 octets)"},
    };
    // Every failing case must leave .par and .dic byte-identical and no temporary file behind.
    for (const Case &c : cases) {
        SegmResult r = segment(c.text, kDelimiteursDefaut, c.maxart);
        EXPECT_EQ(r.code, c.code) << c.text;
        EXPECT_FALSE(r.message.empty());
        EXPECT_NE(readFile("atrace.txt").find(c.trace), std::string::npos) << c.text;
        EXPECT_EQ(readFile("t.par"), oldPar);
        EXPECT_EQ(readFile("t.dic"), oldDic);
        EXPECT_FALSE(test::fileExists("xxxx.txn"));
        EXPECT_FALSE(test::fileExists("t.dic.tmp"));
    }
    // 126 characters fit.
    EXPECT_TRUE(segment("<" + std::string(126, 'k') + "=v>").ok());
}

TEST(SegmPrinc, MissingTextIsReported) {
    test::ScopedWorkDir dir;
    // A text that cannot be opened gives TexteNonOuvert and a line in the trace.
    SegmResult r = SegmPrinc("absent.txt", kDelimiteursDefaut);
    EXPECT_EQ(r.code, SegmCode::TexteNonOuvert);
    EXPECT_NE(readFile("atrace.txt").find("\r\nFichier absent.txt pas ouvert !"),
              std::string::npos);
}

TEST(SegmPrinc, BaseNameOfPaths) {
    // TraitPath drops everything up to the last '/' and then the part from the last dot.
    // "dossier.x/fichier" shows that a dot inside a folder name is not taken as the extension.
    EXPECT_EQ(TraitPath("/a/b/texte.txt"), "texte");
    EXPECT_EQ(TraitPath("/corpus/mon texte.v2.txt"), "mon texte.v2");
    // A backslash is a character of a file name here, not a folder separator.
    EXPECT_EQ(TraitPath("back\\slash.txt"), "back\\slash");
    EXPECT_EQ(TraitPath("sans_extension"), "sans_extension");
    EXPECT_EQ(TraitPath("dossier.x/fichier"), "fichier");
}

TEST(SegmPrinc, BaseNameWithBlanksIsWrittenWhole) {
    test::ScopedWorkDir dir;
    writeFile("mon texte.txt", "un mot\n");
    ASSERT_TRUE(SegmPrinc("mon texte.txt", kDelimiteursDefaut).ok());
    // A base name containing a blank is written whole as the first line of .par.
    EXPECT_EQ(readFile("mon texte.par").substr(0, 11), "mon texte\r\n");
}
