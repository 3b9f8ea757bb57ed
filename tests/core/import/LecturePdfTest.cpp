/*
 * Tests the PDF reader on files built by pdfMinimal. Each page becomes a <page=n> tag, and a word
 * hyphenated at a line end is joined to the next line. The repeated head line and the closing page
 * number are dropped on request. Pages with no text, truncated files and files that are not PDF
 * are refused, the message names the file, and an existing output file is left unchanged.
 */
#include "import/LecturePdf.h"
#include "ImportSupport.h"
#include "PdfMinimal.h"

#include <gtest/gtest.h>

namespace morvix::test {
namespace {

// Three pages with a running head and a page number; words cut at line ends.
std::vector<std::vector<std::string>> livre() {
    // The hyphen after "assem-" joins the next line, while "Anti-" before a capitalised line stays
    // as it is on its own line. Each page's first line repeats and its last line is the page
    // number.
    return {{"Histoire de la R\xE9volution", "Les citoyens assem-", "bl\xE9s d\xE9lib\xE8rent.",
             "Non-Jur\xE9s et Anti-", "Jacobins.", "1"},
            {"Histoire de la R\xE9volution",
             "La s\xE9"
             "ance est ouverte.",
             "2"},
            {"Histoire de la R\xE9volution",
             "Fin du d\xE9"
             "bat.",
             "3"}};
}

TEST(LecturePdf, PagesJoinedWordsAndRunningHeads) {
    ScopedWorkDir dir;
    Lecture l = lis("livre.pdf", pdfMinimal(livre()), FormatImport::Pdf);
    ASSERT_TRUE(l.resultat.ok) << l.resultat.message;
    // Three pages give three units.
    EXPECT_EQ(l.resultat.nbUnites, 3);
    EXPECT_EQ(l.texte, "<page=1>\r\nHistoire de la R\xE9volution\r\n"
                       "Les citoyens assembl\xE9s d\xE9lib\xE8rent.\r\n"
                       "Non-Jur\xE9s et Anti-\r\nJacobins.\r\n1\r\n"
                       "<page=2>\r\nHistoire de la R\xE9volution\r\nLa s\xE9"
                       "ance est ouverte.\r\n2\r\n"
                       "<page=3>\r\nHistoire de la R\xE9volution\r\nFin du d\xE9"
                       "bat.\r\n3\r\n");
    OptionsImport o;
    // With pdfSansEntetes, the line repeated at the top of every page and the number closing each
    // page vanish, and the body lines stay.
    o.pdfSansEntetes = true;
    l = lis("livre.pdf", pdfMinimal(livre()), FormatImport::Pdf, o);
    ASSERT_TRUE(l.resultat.ok) << l.resultat.message;
    EXPECT_EQ(l.texte, "<page=1>\r\nLes citoyens assembl\xE9s d\xE9lib\xE8rent.\r\n"
                       "Non-Jur\xE9s et Anti-\r\nJacobins.\r\n"
                       "<page=2>\r\nLa s\xE9"
                       "ance est ouverte.\r\n"
                       "<page=3>\r\nFin du d\xE9"
                       "bat.\r\n");
}

TEST(LecturePdf, RefusesScansAndDamagedFiles) {
    ScopedWorkDir dir;
    struct Cas {
        std::string nom, contenu, cause;
    } cas[] = {
        {"scan.pdf", pdfMinimal({{}, {}}), "pas de texte"},
        {"tronque.pdf", pdfMinimal(livre()).substr(0, 40),
         "ne peut \xC3\xAA"
         "tre lu"},
        {"faux.pdf", "ceci n'est pas un PDF",
         "ne peut \xC3\xAA"
         "tre lu"},
    };
    // The truncated file keeps only the first 40 bytes. It gets the same "cannot be read" cause as
    // a file that is not a PDF at all.
    for (const Cas &c : cas) {
        writeFile(c.nom, c.contenu);
        // The old content left in sortie.txt shows that a failed import writes nothing over it.
        writeFile("sortie.txt", "ancienne");
        const ResultatImport r = ImporteVersFichier(c.nom, FormatImport::Pdf, {}, "sortie.txt");
        EXPECT_FALSE(r.ok) << c.nom;
        EXPECT_NE(r.message.find(c.nom), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.cause), std::string::npos) << r.message;
        EXPECT_EQ(readFile("sortie.txt"), "ancienne");
    }
}

} // namespace
} // namespace morvix::test
