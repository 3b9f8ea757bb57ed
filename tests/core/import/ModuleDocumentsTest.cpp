/*
 * Tests the document module, a shared library that the PDF and .doc readers load. It covers where
 * the module is looked for, that its interface version matches, and how a missing or broken module
 * is reported. CheminModule forces a module path for one scope and restores the normal search on
 * leaving it, so later tests find the real module again.
 */
#include "import/ModuleDocuments.h"
#include "ImportSupport.h"
#include "PdfMinimal.h"
#include "report/ConvertisseurDoc.h"
#include "util/Programme.h"
#include "util/Versions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace morvix::test {
namespace {

// The module's file replaced for one test, the search restored after it.
struct CheminModule {
    // An empty path restores the normal search. The destructor resets it even when an ASSERT
    // leaves the test early.
    explicit CheminModule(const std::string &chemin) { ModuleDocuments::DefinitChemin(chemin); }
    ~CheminModule() { ModuleDocuments::DefinitChemin(""); }
};

bool contient(const std::string &texte, const std::string &partie) {
    return texte.find(partie) != std::string::npos;
}

TEST(ModuleDocuments, FoundBesideTheProgramOrInTheBuild) {
    std::string erreur;
    const MorvixDocuments *d = ModuleDocuments::Charge(erreur);
    ASSERT_NE(d, nullptr) << erreur;
    EXPECT_EQ(d->version, MORVIX_DOCUMENTS_INTERFACE);
    bool present = false;
    // Only one candidate path for the program's folder needs to be readable.
    for (const std::string &c : ModuleDocuments::Candidats(DossierProgramme()))
        present = present || ::access(c.c_str(), R_OK) == 0;
    EXPECT_TRUE(present);
    // Installed, or anywhere outside this build, only the module beside the program.
    for (const char *ailleurs : {"/usr/bin/", "/tmp/", "/"}) {
        const std::vector<std::string> c = ModuleDocuments::Candidats(ailleurs);
        ASSERT_EQ(c.size(), 1u) << ailleurs;
        EXPECT_TRUE(contient(c[0], "libmorvix_documents.so")) << c[0];
    }
    // The version list shows the poppler version that the loaded module itself reports, on its own
    // line.
    EXPECT_TRUE(contient(VersionsBibliotheques(""), "\npoppler " + std::string(d->versionPoppler)));
}

// Without a usable module the PDF and .doc readers say which file failed and why, write
// nothing, and the rest goes on; the module found again, they read.
TEST(ModuleDocuments, MissingOrBrokenModuleIsToldAndHarmless) {
    ScopedWorkDir dir;
    writeFile("casse.so", "ceci n'est pas un module");
    writeFile("livre.pdf", pdfMinimal({{"Une page."}}));
    const std::string casse = (std::filesystem::current_path() / "casse.so").string();
    struct Cas {
        std::string module, cause;
    } cas[] = {{"/nulle/part/libmorvix_documents.so", "No such file"}, {casse, "casse.so"}};
    for (const Cas &c : cas) {
        const CheminModule module(c.module);
        const std::string attendu =
            "le module " + c.module + " ne peut \xC3\xAAtre charg\xC3\xA9 : ";
        writeFile("sortie.txt", "ancienne");
        const ResultatImport r =
            ImporteVersFichier("livre.pdf", FormatImport::Pdf, {}, "sortie.txt");
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(contient(r.message, "livre.pdf") && contient(r.message, attendu) &&
                    contient(r.message, c.cause))
            << r.message;
        EXPECT_EQ(readFile("sortie.txt"), "ancienne");

        // The .doc conversion fails with the same module prefix, and CaracteresTextePrincipal
        // reports -1.
        const TexteDoc doc =
            ConvertitDoc(dataPath("documents/pied.doc"), {{"catdoc", "-d", "utf-8", "-w", "--"}});
        EXPECT_FALSE(doc.ok);
        EXPECT_TRUE(contient(doc.message, "pied.doc") && contient(doc.message, attendu))
            << doc.message;
        EXPECT_EQ(CaracteresTextePrincipal(dataPath("documents/pied.doc")), -1);
        EXPECT_TRUE(contient(VersionsBibliotheques(""), attendu));
    }
    // Both CheminModule objects are gone here, so the real module loads and the same import
    // succeeds: an earlier failed load is not kept.
    writeFile("sortie.txt", "ancienne");
    const ResultatImport r = ImporteVersFichier("livre.pdf", FormatImport::Pdf, {}, "sortie.txt");
    EXPECT_TRUE(r.ok) << r.message;
}

} // namespace
} // namespace morvix::test
