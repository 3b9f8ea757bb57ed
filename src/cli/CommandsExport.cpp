// morvix-cli exports for other tools: exporte-etoile (a base's text as a starred-variable
// corpus), table (the lexical table of a partition as CSV, TSV or Matrix Market).
#include "CliCommand.h"
#include "CliSegments.h"

#include "base/charg1.h"
#include "exportation/ExportEtoile.h"
#include "exportation/TableLexicale.h"
#include "segments/SegRep.h"

#include <iostream>

namespace morvix::cli {

namespace {

std::vector<std::string> liste(const std::string &valeur) {
    std::vector<std::string> l;
    std::string v = valeur + ",";
    for (size_t debut = 0, virgule; (virgule = v.find(',', debut)) != std::string::npos;
         debut = virgule + 1)
        if (virgule > debut)
            l.push_back(inText(v.substr(debut, virgule - debut)));
    return l;
}

int exporteEtoile(const std::vector<std::string> &argv) {
    CliArgs args;
    if (!parseOrUsage("exporte-etoile", argv, {"--cles", "--theme"}, {"--utf8"}, 2, 2, args))
        return kExitUsage;
    OptionsExportEtoile options;
    if (auto c = args.value("--cles"))
        options.cles = liste(*c);
    if (options.cles.empty())
        return fail(kExitUsage, "--cles K1,K2... : les clés qui deviennent des variables étoilées");
    if (auto t = args.value("--theme"))
        options.cleTheme = inText(*t);
    options.utf8 = args.has("--utf8");
    charg1 base;
    if (!chargeBase(base, args.positionals()[0]))
        return kExitInput;
    const std::string &sortie = args.positionals()[1];
    const ResultatExportEtoile r = ExporteEtoile(base, sortie, options);
    if (!r.ok)
        return fail(kExitInput, r.message);
    std::cout << "corpus\t" << sortie << "\ntextes\t" << r.nbTextes << '\n';
    return kExitOk;
}

int table(const std::vector<std::string> &argv) {
    CliArgs args;
    if (!parseOrUsage("table", argv, {"--frqmin", "--format", "--sortie", kOptionSegments}, {}, 2,
                      2, args))
        return kExitUsage;
    std::string error;
    int64_t frqMin = 1;
    if (!args.intValue("--frqmin", 1, frqMin, error, 1))
        return fail(kExitUsage, error);
    const std::string format = args.value("--format").value_or("csv");
    if (format != "csv" && format != "tsv" && format != "mtx")
        return fail(kExitUsage, "--format attend csv, tsv ou mtx");
    const auto sortie = args.value("--sortie");
    if (format == "mtx" && !sortie)
        return fail(kExitUsage, "--format mtx demande --sortie PREFIXE (PREFIXE.mtx, "
                                "PREFIXE.lignes.txt, PREFIXE.colonnes.txt)");
    charg1 base;
    const std::string &chemin = args.positionals()[0];
    if (!chargeBase(base, chemin))
        return kExitInput;
    int rc = kExitOk;
    const std::unique_ptr<SegRep> segments = attacheSegments(base, args, rc);
    if (rc != kExitOk)
        return rc;
    const std::string &cle = args.positionals()[1];
    const int32_t code = Partition::CodeCle(base, inText(cle));
    if (code < 0)
        return fail(kExitInput, "la clé « " + cle + " » n'existe pas dans la base " + chemin);
    const Partition partition(base, code);
    const TableLexicale t =
        ConstruitTableLexicale(partition, static_cast<int32_t>(frqMin), segments != nullptr);
    if (format == "mtx") {
        if (!EcritMatrixMarket(t, *sortie, error))
            return fail(kExitInput, error);
        std::cout << "lignes\t" << t.lignes.size() << "\ncolonnes\t" << t.colonnes.size()
                  << "\nnon nulles\t" << t.nbNonNulles << '\n';
        return kExitOk;
    }
    const std::string texte =
        TexteTableLexicale(t, format == "csv" ? FormatTableau::Csv : FormatTableau::Tsv);
    if (!sortie) {
        std::cout << texte;
        return kExitOk;
    }
    if (!EcritFichierTexte(*sortie, texte, error))
        return fail(kExitInput, error);
    return kExitOk;
}

const CommandRegistration kTable(
    {"table",
     "table BASE.par KEY [--frqmin N] [--format csv|tsv|mtx] [--sortie FICHIER|PREFIXE] "
     "[--segments SF,SS]",
     "tableau lexical formes × parties (puis segments répétés avec --segments) des formes de "
     "fréquence au moins N (1 par défaut), en CSV ou TSV UTF-8 avec en-tête (sur la sortie "
     "standard sans --sortie), ou en Matrix Market : PREFIXE.mtx, PREFIXE.lignes.txt, "
     "PREFIXE.colonnes.txt (Matrix::readMM en R)",
     table});

const CommandRegistration kExporteEtoile(
    {"exporte-etoile", "exporte-etoile BASE.par OUT.txt --cles K1,K2... [--theme K] [--utf8]",
     "écrit le texte de la base en corpus à variables étoilées : une ligne « **** *K1_valeur "
     "*K2_valeur » à chaque balise des clés choisies, « -*valeur » pour la clé thématique, les "
     "autres balises omises (Windows-1252, ou UTF-8 avec --utf8)",
     exporteEtoile});

} // namespace

} // namespace morvix::cli
