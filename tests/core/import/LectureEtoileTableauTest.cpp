/*
 * Tests the starred and tabular readers through `lis`, which returns the tagged text each reader
 * emits. Starred header lines become <key=value> tags and "-*" lines become a theme tag, whether
 * the input is Windows-1252 or UTF-8. Each CSV or TSV row becomes one document whose body is the
 * text column and whose other cells become tags. Format detection, separator detection, the
 * quoted-row splitter and the wording of refusals are checked as well.
 */
#include "ImportSupport.h"
#include "import/LectureTableau.h"

#include <gtest/gtest.h>

namespace morvix::test {
namespace {

TEST(LectureEtoile, StarredAndThematicLinesBecomeTags) {
    ScopedWorkDir dir;
    struct Cas {
        const char *nom;
        std::string source, attendu;
    } cas[] = {
        {"cp1252.txt",
         "**** *annee_1791 *orateur_Danton\r\nCitoyens, l'\xE9l\xE8ve.\r\n\r\n-*guerre\n"
         "Il faut de l'audace.\n****  *annee_1792 *orateur_Jean_Paul *vote\nFin",
         "<annee=1791> <orateur=Danton>\r\nCitoyens, l'\xE9l\xE8ve.\r\n\r\n<theme=guerre>\r\n"
         "Il faut de l'audace.\r\n<annee=1792> <orateur=Jean_Paul> <vote=vote>\r\nFin"},
        {"utf8.txt", "**** *auteur_H\xC3\xA9l\xC3\xA8ne\n-*lieu_Paris suite\n\xC3\xA9t\xC3\xA9\n",
         "<auteur=H\xE9l\xE8ne>\r\n<lieu=Paris> suite\r\n\xE9t\xE9\r\n"},
    };
    // The first source mixes CR LF and bare LF and has a double blank after "****". Its expected
    // output has every line end as CR LF, and the bare key "*vote" takes its own name as value.
    for (const Cas &c : cas) {
        const Lecture l = lis(c.nom, c.source, FormatImport::Etoile);
        ASSERT_TRUE(l.resultat.ok) << l.resultat.message;
        EXPECT_EQ(l.texte, c.attendu) << c.nom;
    }
    // The first source has two "****" headers and one "-*" line, and the count is 2, so a theme
    // line adds no unit.
    EXPECT_EQ(lis("a.txt", cas[0].source, FormatImport::Etoile).resultat.nbUnites, 2);
}

TEST(LectureEtoile, DetectedByItsFirstLineAndBoundedOnHugeLines) {
    ScopedWorkDir dir;
    // Detection skips a leading empty line and the blanks before "****". A file whose first line
    // is a tag is plain text even if a starred line follows.
    writeFile("e.txt", "\n  **** *a_1\ntexte");
    writeFile("t.txt", "<a=1>\n**** *a_1\n");
    EXPECT_EQ(DetecteFormatImport("e.txt"), FormatImport::Etoile);
    EXPECT_EQ(DetecteFormatImport("t.txt"), FormatImport::Texte);
    // A text line of any length passes in pieces; a starred line of megabytes is refused.
    const std::string longue(3 << 20, 'a');
    Lecture l = lis("long.txt", "**** *a_1\n" + longue + "\n", FormatImport::Etoile);
    ASSERT_TRUE(l.resultat.ok);
    EXPECT_EQ(l.texte, "<a=1>\r\n" + longue + "\r\n");
    // The same 3 MiB run now sits inside a header line with no newline, so the read is refused and
    // the message names the file.
    l = lis("long.txt", "**** *a_" + longue, FormatImport::Etoile);
    EXPECT_FALSE(l.resultat.ok);
    EXPECT_NE(l.resultat.message.find("long.txt"), std::string::npos);
}

TEST(LectureTableau, RowsBecomeTaggedDocuments) {
    ScopedWorkDir dir;
    struct Cas {
        const char *nom;
        std::string source;
        const char *colonne;
        std::string attendu;
    } cas[] = {
        // Quoted separators, doubled quotes, a line break inside quotes, CR LF, an empty cell.
        {"a.csv",
         "id,auteur,texte,date\r\n1,\"Hugo, Victor\",\"Il dit \"\"non\"\".\nPuis <rien>.\",1862\r\n"
         "\r\n2,,Court,\r\n",
         "",
         "<id=1> <auteur=Hugo,_Victor> <date=1862>\r\nIl dit \"non\".\r\nPuis \x8Brien\x9B.\r\n"
         "<id=2> <auteur=_> <date=_>\r\nCourt\r\n"},
        {"b.csv", "Discours;Orateur\n\"a;b\";Jaur\xE8s\n", "discours",
         "<Orateur=Jaur\xE8s>\r\na;b\r\n"},
        {"c.tsv", "\xEF\xBB\xBFtext\tlieu de vie\n\xC3\xA9t\xC3\xA9\tAix en P.\n", "",
         "<lieu_de_vie=Aix_en_P.>\r\n\xE9t\xE9\r\n"},
        // A cell of a character the conversion drops, one with a wide blank.
        {"d.csv",
         "texte,a,b\nx,\xEF\xBB\xBF,1\xE2\x80\x83"
         "2\n",
         "", "<a=_> <b=1_2>\r\nx\r\n"},
    };
    // With colonneTexte empty, a column named "texte" or "text" becomes the body; the "discours"
    // case finds "Discours" whatever the case. Blanks in tag values become underscores, an empty
    // or dropped cell becomes "_", and the brackets of body text are replaced so the body holds no
    // tag.
    for (const Cas &c : cas) {
        OptionsImport o;
        o.colonneTexte = c.colonne;
        const Lecture l = lis(c.nom, c.source, FormatImport::Tableau, o);
        ASSERT_TRUE(l.resultat.ok) << c.nom << l.resultat.message;
        EXPECT_EQ(l.texte, c.attendu) << c.nom;
    }
    // Commas outnumber semicolons over the whole text (5 against 2), yet ';' is chosen, so the
    // count is not taken over all the text.
    EXPECT_EQ(DetecteSeparateur("a;b,c;d\n,,,,"), ';');
    // Semicolons inside quotes are not counted, so the one unquoted comma decides.
    EXPECT_EQ(DetecteSeparateur("\"a;b;c\",d"), ',');
    // A newline inside quotes stays in the cell, while unquoted newlines end rows.
    EXPECT_EQ(LignesTableau("a,\"b\nc\"\nd", ','),
              (std::vector<std::vector<std::string>>{{"a", "b\nc"}, {"d"}}));
}

TEST(LectureTableau, RefusesWithTheCause) {
    ScopedWorkDir dir;
    struct Cas {
        std::string source;
        const char *colonne;
        const char *cause;
    } cas[] = {
        {"a,b\n1,2\n", "", "colonnes : a, b"},
        {"a,texte\n1,\"jamais ferm\xC3\xA9\n", "", "jamais ferm"},
        {"a,b\n", "c", "\xC2\xAB c \xC2\xBB"},
        {"", "", "vide"},
    };
    // Each refusal names the file and its cause: no text column (the available columns are
    // listed), an unclosed quote, a requested column that is absent, and an empty file.
    for (const Cas &c : cas) {
        OptionsImport o;
        o.colonneTexte = c.colonne;
        const Lecture l = lis("t.csv", c.source, FormatImport::Tableau, o);
        EXPECT_FALSE(l.resultat.ok) << c.source;
        EXPECT_NE(l.resultat.message.find("t.csv"), std::string::npos);
        EXPECT_NE(l.resultat.message.find(c.cause), std::string::npos) << l.resultat.message;
    }
}

} // namespace
} // namespace morvix::test
