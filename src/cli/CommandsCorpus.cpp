// morvix-cli commands on input texts: corpus (assembling text and word-processor files),
// and the preparation of the text that segment reads (--encoding-entree).
#include "CliCommand.h"

#include "report/CreationCorpus.h"
#include "report/PreparationTexte.h"

#include <iostream>

namespace morvix::cli {

// These value options are merged into the valued options that corpus accepts, alongside its own.
const std::set<std::string> kOptionsLectureValeur = {"--format-entree", "--encoding-entree",
                                                     "--tei-parties",   "--colonne",
                                                     "--separateur",    "--limite-entree"};
const std::set<std::string> kOptionsLectureDrapeau = {"--tei-notes", "--pdf-sans-entetes"};

// Returns kExitOk, or the usage status after printing why. Options that are absent leave `format`
// and `options` as they came in.
int optionsLecture(const CliArgs &args, std::optional<FormatImport> &format,
                   OptionsImport &options) {
    if (auto encodage = args.value("--encoding-entree")) {
        // Two spellings are accepted for each encoding. « auto » keeps the default encoding from
        // OptionsImport.
        if (*encodage == "utf8" || *encodage == "utf-8")
            options.encodage = EncodageEntree::Utf8;
        else if (*encodage == "cp1252" || *encodage == "windows-1252")
            options.encodage = EncodageEntree::Cp1252;
        else if (*encodage != "auto")
            return fail(kExitUsage,
                        "encodage d'entrée inconnu : " + *encodage + " (auto, utf8 ou cp1252)");
    }
    if (auto f = args.value("--format-entree")) {
        // An empty optional means the name is unknown and is refused. With no --format-entree at
        // all, `format` stays empty.
        format = FormatImportDeNom(*f);
        if (!format)
            return fail(kExitUsage, "format d'entrée inconnu : " + *f +
                                        " (texte, etoile, tei, pdf ou tableau)");
    }
    if (auto parties = args.value("--tei-parties")) {
        // Giving --tei-parties clears all three parts, so only the listed ones are read. «
        // front,back » sets front and back and leaves body false.
        options.teiFront = options.teiBody = options.teiBack = false;
        // The trailing comma terminates the last item like the others. An empty value, or a
        // doubled comma, yields an empty item, which is refused as an unknown part.
        std::string p = *parties + ",";
        for (size_t debut = 0, virgule; (virgule = p.find(',', debut)) != std::string::npos;
             debut = virgule + 1) {
            const std::string partie = p.substr(debut, virgule - debut);
            if (partie == "front")
                options.teiFront = true;
            else if (partie == "body")
                options.teiBody = true;
            else if (partie == "back")
                options.teiBack = true;
            else
                return fail(kExitUsage, "--tei-parties : partie inconnue « " + partie +
                                            " » (front, body, back)");
        }
    }
    options.teiNotes = args.has("--tei-notes");
    options.pdfSansEntetes = args.has("--pdf-sans-entetes");
    if (auto c = args.value("--colonne")) {
        // An explicit empty column name is refused rather than left for a default to replace.
        if (c->empty())
            return fail(kExitUsage, "--colonne attend un nom de colonne");
        options.colonneTexte = *c;
    }
    if (auto s = args.value("--separateur")) {
        // « tab » and a literal tab both give the tab separator. Otherwise only a single « , », «
        // ; » or « | » is accepted.
        if (*s == "tab" || *s == "\t" || *s == "	")
            options.separateur = '	';
        else if (s->size() == 1 && (*s == "," || *s == ";" || *s == "|"))
            options.separateur = (*s)[0];
        else
            return fail(kExitUsage, "--separateur : « , », « ; », « | » ou « tab »");
    }
    return kExitOk;
}

// On success `texte` receives r.chemin, the path of the text to read, which may be a converted
// file. Reading errors come back as kExitInput.
int prepareTexteEntree(const std::string &chemin, const CliArgs &args, std::string &texte) {
    std::optional<FormatImport> format;
    OptionsImport options;
    if (const int rc = optionsLecture(args, format, options); rc != kExitOk)
        return rc;
    const ResultatConversion r = PrepareTexte(chemin, format, options);
    if (!r.ok)
        return fail(kExitInput, r.message);
    texte = r.chemin;
    if (r.converti) {
        // The note names what was converted: an imported corpus with its format name, a document,
        // or UTF-8 text. Each kind ends as Windows-1252.
        std::string note = (r.importe ? std::string("corpus (") + r.importe +
                                            ") converti en texte balisé Windows-1252 : "
                            : r.document ? "document converti en texte Windows-1252 : "
                                         : "texte UTF-8 converti en Windows-1252 : ") +
                           r.chemin;
        // The summary of replaced characters and spaces is appended only when ResumeRemplacements
        // returns text.
        if (const std::string resume = ResumeRemplacements(r.nbRemplaces, r.nbEspaces);
            !resume.empty())
            note += " (" + resume + ")";
        std::cerr << "morvix-cli: " << note << '\n';
    }
    return kExitOk;
}

namespace {

int corpus(const std::vector<std::string> &argv) {
    CliArgs args;
    std::set<std::string> valued = {"--cle", "--marqueur", "--cle-paragraphe"};
    valued.insert(kOptionsLectureValeur.begin(), kOptionsLectureValeur.end());
    // At least two positionals, the output then one or more inputs, with no upper bound. The
    // reading flags come from kOptionsLectureDrapeau.
    if (!parseOrUsage("corpus", argv, valued, kOptionsLectureDrapeau, 2, SIZE_MAX, args))
        return kExitUsage;
    std::optional<FormatImport> format;
    OptionsImport options;
    if (const int rc = optionsLecture(args, format, options); rc != kExitOk)
        return rc;
    int64_t limite = 0;
    // limiteEntree reads --limite-entree into `limite`, returning a status other than kExitOk on a
    // bad value.
    if (int rc = limiteEntree(args, limite); rc != kExitOk)
        return rc;
    // Both options set the paragraph marker, so only one may be given.
    if (args.has("--marqueur") && args.has("--cle-paragraphe"))
        return fail(kExitUsage, "--marqueur et --cle-paragraphe s'excluent");
    // Without --cle, kCleCorpusDefaut is used. Either way the key is checked by VerifieCleCorpus,
    // whose non-empty answer is the reason for refusal.
    const std::string cle = inText(args.value("--cle").value_or(kCleCorpusDefaut));
    if (const std::string raison = VerifieCleCorpus(cle); !raison.empty())
        return fail(kExitUsage, "--cle : " + raison);
    std::string marqueur;
    if (auto m = args.value("--marqueur")) {
        marqueur = inText(*m);
        if (const std::string raison = VerifieMarqueur(marqueur); !raison.empty())
            return fail(kExitUsage, "--marqueur : " + raison);
    } else if (auto c = args.value("--cle-paragraphe")) {
        const std::string cleParagraphe = inText(*c);
        if (const std::string raison = VerifieCleCorpus(cleParagraphe); !raison.empty())
            return fail(kExitUsage, "--cle-paragraphe : " + raison);
        // With --cle-paragraphe the marker is built from that key instead of being given
        // literally.
        marqueur = MarqueurParagraphe(true, true, {}, cleParagraphe);
    }
    const std::string &sortie = args.positionals()[0];
    std::vector<Fic> fichiers;
    // Positionals from the second on are the inputs. Each gets the imposed format, when one was
    // given, and the same pipe limit.
    for (size_t i = 1; i < args.positionals().size(); ++i) {
        fichiers.emplace_back(args.positionals()[i]);
        if (format)
            fichiers.back().ImposeFormat(*format);
        fichiers.back().LimiteTube = limite;
    }
    // The reading options apply to every file. A failure is reported by its message under
    // kExitInput.
    const ResultatCorpus r = EcritCorpus(sortie, fichiers, cle, marqueur, nullptr, {}, options);
    if (!r.ok)
        return fail(kExitInput, r.message);
    // The summary is tab-separated name and value lines on stdout.
    std::cout << "corpus\t" << sortie << "\nfichiers\t" << r.nbFichiers << "\nconvertis\t"
              << r.nbConvertis << "\ncaracteres remplaces\t" << r.nbRemplaces
              << "\nespaces remplaces\t" << r.nbEspaces << '\n';
    return kExitOk;
}

const CommandRegistration kCorpus(
    {"corpus",
     "corpus OUT.txt FICHIER... [--cle NOM] [--marqueur TEXTE | --cle-paragraphe NOM] "
     "[--format-entree texte|etoile|tei|pdf|tableau] [--encoding-entree auto|utf8|cp1252] "
     "[--tei-parties front,body,back] [--tei-notes] [--pdf-sans-entetes] [--colonne NOM] "
     "[--separateur ,|;|tab] [--limite-entree TAILLE]",
     "rassemble des textes, des documents (.doc, .docx, .odt) et des corpus (étoilés, TEI .xml, "
     ".pdf, tableaux .csv/.tsv) en un corpus, chacun ouvert par <NOM=fichier> (NOM : titre "
     "par défaut) ; --tei-parties : parties de <text> lues (body par défaut), --tei-notes "
     "garde <note> et <fw>, --pdf-sans-entetes retire les lignes répétées en haut ou en bas "
     "des pages, --colonne : colonne du texte d'un tableau (texte ou text par défaut) ; « < » "
     "et « > » du texte d'un document y deviennent « ‹ » et « › » ; un tube est lu une fois, "
     "au plus TAILLE octets (2G par défaut)",
     corpus});

} // namespace

} // namespace morvix::cli
