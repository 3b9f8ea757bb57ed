// Report page helpers: dates, the header table, safe file names, JPEG images.
#include "report/RapportOutils.h"
#include "report/TextesRapport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

using namespace morvix;

namespace {

// Uses timegm, which ignores TZ. tm_year counts from 1900 and tm_mon from 0, so utc(2026, 1, 5,
// 14, 30) sets tm_year 126 and tm_mon 0.
std::time_t utc(int annee, int mois, int jour, int h, int m) {
    std::tm tm{};
    tm.tm_year = annee - 1900;
    tm.tm_mon = mois - 1;
    tm.tm_mday = jour;
    tm.tm_hour = h;
    tm.tm_min = m;
    return ::timegm(&tm);
}

// Forces TZ to UTC so that local-time formatting shows the same clock as utc(). TearDown unsets TZ
// and calls tzset again so later tests see the default zone.
class EnUtc : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        ::unsetenv("TZ");
        ::tzset();
    }
};

} // namespace

TEST_F(EnUtc, DatesAreLongFrenchDatesWithTheTime) {
    struct Cas {
        std::time_t t;
        const char *attendu; // Windows-1252
    };
    // The first expected date is split into two literals because "\xE9c" would be read as a single
    // hex escape.
    const std::vector<Cas> cas = {
        {utc(2026, 12, 9, 8, 5), "mercredi 9 d\xE9"
                                 "cembre 2026 - 08:05"},
        {utc(2024, 2, 29, 23, 59), "jeudi 29 f\xE9vrier 2024 - 23:59"},
        {utc(2025, 8, 3, 0, 0), "dimanche 3 ao\xFBt 2025 - 00:00"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(DateRapport(c.t), c.attendu);
}

// With a null key, the Partition cell is left out. With a key, its cell comes last, before
// </TABLE>.
TEST_F(EnUtc, HeaderTableWithAndWithoutPartition) {
    std::time_t t = utc(2026, 1, 5, 14, 30);
    EXPECT_EQ(EnteteRapport("romans", nullptr, t),
              "<TABLE WIDTH=100% ALIGN=CENTER BORDER=1><TD>Corpus : romans</TD>\n"
              "<TD>Date : lundi 5 janvier 2026 - 14:30</TD>\n</TABLE>");
    std::string cle = "auteur";
    EXPECT_EQ(EnteteRapport("romans", &cle, t),
              "<TABLE WIDTH=100% ALIGN=CENTER BORDER=1><TD>Corpus : romans</TD>\n"
              "<TD>Date : lundi 5 janvier 2026 - 14:30</TD>\n<TD>Partition = auteur</TD>\n"
              "</TABLE>");
}

// Placeholders are filled from the model only: a value holding "%1" (a tag's graphy) is
// written as it is, a placeholder without a value is kept.
TEST(RemplitTexteRapport, FillsTheModelOnly) {
    struct Cas {
        const char *modele;
        std::vector<std::string> valeurs;
        const char *attendu;
    };
    // A value is not scanned again, so "%2" given for %1 stays as it is. Placeholders with no
    // value stay, and so does a lone '%'. %9 takes the ninth value, while %0 is left as written.
    const std::vector<Cas> cas = {
        {"%1, %3 %2, %4 - %5",
         {"Monday", "5", "January", "2026", "14:30"},
         "Monday, January 5, 2026 - 14:30"},
        {"%1 = %2", {"%2", "x"}, "%2 = x"},
        {"%1 %2 %", {"a"}, "a %2 %"},
        {"100 % %0 %9", {"1", "2", "3", "4", "5", "6", "7", "8", "neuf"}, "100 % %0 neuf"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(RemplitTexteRapport(c.modele, c.valeurs), c.attendu) << c.modele;
}

// An installed translator gives the pages their texts; removing it brings the French back.
TEST_F(EnUtc, TranslatorGivesTheDateAndHeader) {
    // Ids without a translation come back unchanged, so "Date :" stays French. The date model
    // reorders the fields, putting the month (%3) before the day (%2).
    DefinitTraducteurRapport([](const char *id) {
        const std::string s = id;
        return s == "%1 %2 %3 %4 - %5" ? std::string("%1, %3 %2, %4 - %5")
               : s == "lundi"          ? std::string("Monday")
               : s == "janvier"        ? std::string("January")
               : s == "Corpus :"       ? std::string("Corpus:")
                                       : s;
    });
    const std::time_t t = utc(2026, 1, 5, 14, 30);
    const std::string anglais = EnteteRapport("romans", nullptr, t);
    DefinitTraducteurRapport(nullptr);
    EXPECT_EQ(anglais, "<TABLE WIDTH=100% ALIGN=CENTER BORDER=1><TD>Corpus: romans</TD>\n"
                       "<TD>Date : Monday, January 5, 2026 - 14:30</TD>\n</TABLE>");
    EXPECT_EQ(DateRapport(t), "lundi 5 janvier 2026 - 14:30");
}

TEST(NomFichierRapport, NamesFromGraphiesStayInsideTheFolder) {
    struct Cas {
        std::string brut, attendu;
    };
    // Separators and reserved or control bytes become '_'. "", "." and ".." get a leading '_'.
    // Accented Windows-1252 letters lose their accents. The 300 x's are cut to 191, keeping the
    // prefix and the extension, which makes 4 + 191 + 5 = 200 characters.
    const std::vector<Cas> cas = {
        {"pclcauteur.html", "pclcauteur.html"},
        {"pclc../x.html", "pclc.._x.html"},
        {"img-section-/.jpg", "img-section-_.jpg"},
        {"..", "_.."},
        {".", "_."},
        {"", "_"},
        {"pclc\xC9t\xE9 \xE0 No\xEBl.html", "pclcEte_a_Noel.html"},
        {"a\\b:c*d?\"<>|\x01\x7F\x80\xA0.html", "a_b_c_d_________.html"},
        {"pclc" + std::string(300, 'x') + ".html", "pclc" + std::string(191, 'x') + ".html"},
    };
    for (const Cas &c : cas) {
        std::string nom = NomFichierRapport(c.brut);
        EXPECT_EQ(nom, c.attendu) << c.brut;
        EXPECT_EQ(nom.find('/'), std::string::npos);
        EXPECT_EQ(NomFichierRapport(nom), nom); // stable
    }
}

namespace {

// Width and height from the SOF0 marker of a baseline JPEG, or {0, 0}.
std::pair<int, int> tailleJpeg(const std::string &s) {
    // Starts past the FF D8 start marker. After FF C0 come the length (2 bytes) and the precision
    // (1), then the height at i+5 and i+6 and the width at i+7 and i+8, both big-endian. The bound
    // i + 9 < size keeps these reads in range.
    for (size_t i = 2; i + 9 < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) == 0xFF &&
            static_cast<unsigned char>(s[i + 1]) == 0xC0) {
            auto octet = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
            return {octet(i + 7) << 8 | octet(i + 8), octet(i + 5) << 8 | octet(i + 6)};
        }
    return {0, 0};
}

} // namespace

TEST(EcritJpeg, WritesABaselineImageOrNothing) {
    morvix::test::ScopedWorkDir dir;
    // Each row takes 3 * 40 + 2 = 122 bytes, so rows must be stepped by pas, not by 3 * w. Red
    // grows with x, green with y, and blue stays 0.
    const int w = 40, h = 30, pas = w * 3 + 2; // padded rows
    std::vector<unsigned char> rgb(static_cast<size_t>(pas * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rgb[static_cast<size_t>(y * pas + 3 * x)] = static_cast<unsigned char>(6 * x);
            rgb[static_cast<size_t>(y * pas + 3 * x + 1)] = static_cast<unsigned char>(8 * y);
        }
    ASSERT_TRUE(EcritJpeg("img.jpg", w, h, rgb.data(), pas, kQualiteJpegRapport));
    std::string s = morvix::test::readFile("img.jpg");
    ASSERT_GT(s.size(), 4u);
    EXPECT_EQ(s.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(s.substr(s.size() - 2), "\xFF\xD9");
    EXPECT_EQ(tailleJpeg(s), (std::pair<int, int>{w, h}));

    // A zero width, a stride of 10 below 3 * w = 120, and a missing folder must all fail. The
    // first two must leave no file behind.
    EXPECT_FALSE(EcritJpeg("vide.jpg", 0, 10, rgb.data(), pas, 30));
    EXPECT_FALSE(EcritJpeg("court.jpg", w, h, rgb.data(), 10, 30));
    EXPECT_FALSE(EcritJpeg("absent/img.jpg", w, h, rgb.data(), pas, 30));
    EXPECT_FALSE(morvix::test::fileExists("vide.jpg"));
    EXPECT_FALSE(morvix::test::fileExists("court.jpg"));
}

TEST(EcritPageRapport, WritesCrLfPagesAndReplacesWhole) {
    morvix::test::ScopedWorkDir dir;
    ASSERT_TRUE(EcritPageRapport("p.html", "<html>\n\xE9t\xE9\n</html>"));
    EXPECT_EQ(morvix::test::readFile("p.html"), "<html>\r\n\xE9t\xE9\r\n</html>");
    // The shorter second page must replace the file whole, with none of the first page's tail left
    // after it.
    ASSERT_TRUE(EcritPageRapport("p.html", "court"));
    EXPECT_EQ(morvix::test::readFile("p.html"), "court");
    EXPECT_FALSE(EcritPageRapport("absent/p.html", "x"));
}
