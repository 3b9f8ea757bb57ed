// morvix-cli exports for other tools: exporte-etoile (a base's text as a starred-variable
// corpus), table (the lexical table of a partition, of forms or lemmas with segments and
// groups, as CSV, TSV or Matrix Market).
#include "CliCommand.h"
#include "CliLemmes.h"
#include "CliSegments.h"

#include "base/charg1.h"
#include "exportation/ExportEtoile.h"
#include "exportation/TableLexicale.h"
#include "groups/SelectionFormes.h"
#include "groups/Tgen.h"
#include "lemmes/Lemmes.h"
#include "segments/SegRep.h"

#include <filesystem>
#include <iostream>

namespace morvix::cli {

namespace {

// The non-empty items of a comma-separated argument, as given.
std::vector<std::string> liste(const std::string &valeur) {
    // For example, « a,,b, » gives {a, b}, and an empty value gives an empty list, since empty
    // items are dropped.
    std::vector<std::string> l;
    std::string v = valeur + ",";
    // The appended comma closes the last item, so it is extracted like those before it.
    for (size_t debut = 0, virgule; (virgule = v.find(',', debut)) != std::string::npos;
         debut = virgule + 1)
        if (virgule > debut)
            l.push_back(v.substr(debut, virgule - debut));
    return l;
}

int exporteEtoile(const std::vector<std::string> &argv) {
    CliArgs args;
    // Two positionals: the base and the output corpus. --utf8 is the only flag.
    if (!parseOrUsage("exporte-etoile", argv, {"--cles", "--theme"}, {"--utf8"}, 2, 2, args))
        return kExitUsage;
    OptionsExportEtoile options;
    if (auto c = args.value("--cles"))
        for (const std::string &cle : liste(*c))
            options.cles.push_back(inText(cle));
    // A missing --cles and one with no non-empty item, such as « , », are refused alike.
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

// The groups of --groupes: each list file (one form or segment a line, as the form selection
// writes them) is one group named after the file; words absent from the base are said on
// stderr. False with `rc` set after printing why.
bool groupesDesListes(const charg1 &base, const std::string &fichiers,
                      std::vector<std::unique_ptr<Tgen>> &groupes, int &rc) {
    // The first list that cannot be read stops everything, and the groups made so far are left to
    // the caller to discard.
    for (const std::string &chemin : liste(fichiers)) {
        const LectureListe l = LitListe(chemin, base);
        if (!l.ok) {
            rc = fail(kExitInput, l.message);
            return false;
        }
        ListeCodes codes;
        codes.Ajoute(l.codes);
        // Words absent from the base are counted by LitListe and only reported. The group is still
        // made from the codes that were found.
        if (l.nbIgnores > 0)
            std::cerr << "morvix-cli: " << chemin << " : " << l.nbIgnores
                      << " mot(s) absent(s) de la base, ignoré(s)\n";
        // The group is named after the file stem: « listes/verbes.lst » gives « verbes ».
        const std::string nom = inText(std::filesystem::path(chemin).stem().string());
        groupes.push_back(std::make_unique<Tgen>(&base, codes.Codes(), nom.c_str()));
    }
    return true;
}

int table(const std::vector<std::string> &argv) {
    CliArgs args;
    // The lemma options from kOptionsLemmes are accepted here, though they are only allowed
    // together with the --lemmes flag.
    std::set<std::string> valeurs{"--frqmin",      "--format",     "--sortie",
                                  kOptionSegments, "--categories", "--groupes"};
    valeurs.insert(kOptionsLemmes.begin(), kOptionsLemmes.end());
    if (!parseOrUsage("table", argv, valeurs, {"--lemmes"}, 2, 2, args))
        return kExitUsage;
    std::string error;
    int64_t frqMin = 1;
    // The minimum frequency defaults to 1 and may not be lower.
    if (!args.intValue("--frqmin", 1, frqMin, error, 1))
        return fail(kExitUsage, error);
    const std::string format = args.value("--format").value_or("csv");
    if (format != "csv" && format != "tsv" && format != "mtx")
        return fail(kExitUsage, "--format attend csv, tsv ou mtx");
    const auto sortie = args.value("--sortie");
    // Matrix Market writes three files from a prefix, so it cannot go to stdout.
    if (format == "mtx" && !sortie)
        return fail(kExitUsage, "--format mtx demande --sortie PREFIXE (PREFIXE.mtx, "
                                "PREFIXE.lignes.txt, PREFIXE.colonnes.txt)");
    OptionsTableLexicale options;
    options.frqMin = static_cast<int32_t>(frqMin);
    int rc = kExitOk;
    OptionsLemmes optionsL;
    const bool avecLemmes = args.has("--lemmes");
    // Categories, language and dictionary only affect lemmatisation, so without --lemmes they are
    // refused.
    if (!avecLemmes &&
        (args.has("--categories") || args.has("--langue") || args.has("--dictionnaire")))
        return fail(kExitUsage, "--categories, --langue et --dictionnaire vont avec --lemmes");
    // With --lemmes, the lemma options and the categories are read before the base is loaded, so a
    // usage error costs no loading.
    if (avecLemmes && (!optionsLemmes(args, optionsL, rc) ||
                       !categoriesDesArguments(args, options.categories, rc)))
        return rc;
    charg1 base;
    const std::string &chemin = args.positionals()[0];
    if (!chargeBase(base, chemin))
        return kExitInput;
    const std::unique_ptr<SegRep> segments = attacheSegments(base, args, rc);
    if (rc != kExitOk)
        return rc;
    // The table includes repeated segments only when --segments attached some.
    options.segments = segments != nullptr;
    const std::string &cle = args.positionals()[1];
    // The partition key is the second positional, looked up by name; a negative code means it is
    // not in the base.
    const int32_t code = Partition::CodeCle(base, inText(cle));
    if (code < 0)
        return fail(kExitInput, "la clé « " + cle + " » n'existe pas dans la base " + chemin);
    std::vector<std::unique_ptr<Tgen>> groupes;
    // `groupes` owns the groups, and options.groupes only holds raw pointers to them, which stay
    // valid until the function returns.
    if (auto g = args.value("--groupes"); g && !groupesDesListes(base, *g, groupes, rc))
        return rc;
    for (const auto &g : groupes)
        options.groupes.push_back(g.get());
    std::unique_ptr<Lemmatisation> lemmes;
    // Without --lemmes, `lemmes` stays null and options.lemmes is null.
    if (avecLemmes && !(lemmes = lemmatiseBase(base, optionsL, rc)))
        return rc;
    options.lemmes = lemmes.get();
    const Partition partition(base, code);
    const TableLexicale t = ConstruitTableLexicale(partition, options);
    // For mtx, the files are written and only the dimensions and non-zero count are printed.
    if (format == "mtx") {
        if (!EcritMatrixMarket(t, *sortie, error))
            return fail(kExitInput, error);
        std::cout << "lignes\t" << t.lignes.size() << "\ncolonnes\t" << t.colonnes.size()
                  << "\nnon nulles\t" << t.nbNonNulles << '\n';
        return kExitOk;
    }
    const std::string texte =
        TexteTableLexicale(t, format == "csv" ? FormatTableau::Csv : FormatTableau::Tsv);
    // Without --sortie, the CSV or TSV text goes to stdout; otherwise it is written to that file.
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
     "[--segments SF,SS] [--groupes LISTE.lst,...] [--lemmes [--categories nom,verbe,...] "
     "[--langue fr|en] [--dictionnaire FR.dic]]",
     "tableau lexical formes × parties des formes de fréquence au moins N (1 par défaut), puis "
     "les segments répétés avec --segments, puis un groupe par fichier de liste de --groupes "
     "(nommé d'après le fichier) ; avec --lemmes, les lemmes des occurrences au lieu des formes "
     "(les catégories de --categories seules), comme la table de la base lemmatisée ; en CSV "
     "ou TSV UTF-8 avec en-tête (sur la sortie standard sans --sortie), ou en Matrix Market : "
     "PREFIXE.mtx, PREFIXE.lignes.txt, PREFIXE.colonnes.txt (Matrix::readMM en R)",
     table});

const CommandRegistration kExporteEtoile(
    {"exporte-etoile", "exporte-etoile BASE.par OUT.txt --cles K1,K2... [--theme K] [--utf8]",
     "écrit le texte de la base en corpus à variables étoilées : une ligne « **** *K1_valeur "
     "*K2_valeur » à chaque balise des clés choisies, « -*valeur » pour la clé thématique, les "
     "autres balises omises (Windows-1252, ou UTF-8 avec --utf8)",
     exporteEtoile});

} // namespace

} // namespace morvix::cli
