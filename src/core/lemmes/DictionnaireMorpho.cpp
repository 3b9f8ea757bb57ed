/*
 * Turns Windows-1252 word forms into readings (lemma, coarse category, traits) through one
 * Hunspell dictionary. Analyse strips edge punctuation, gives digit strings and letterless forms
 * their own reading, then tries the form and its lower-case form on the language's path. The
 * French path parses each analysis string with LectureDeChampsFrancais, merges duplicates with
 * ajoute and replaces elided stems from kElisions. The English path looks up WordNet's irregular
 * forms, which LitExceptions loads beforehand, and otherwise picks a Hunspell stem. A process-wide
 * mutex ensures that Hunspell instances are only built and destroyed one at a time.
 */
#include "lemmes/DictionnaireMorpho.h"

#include "util/Encoding.h"
#include "util/SafeFiles.h"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <sstream>
#include <sys/stat.h>

namespace morvix::lemmes {

// Byte-wise lower-casing of a Windows-1252 string. ASCII capitals and the 0xC0–0xDE block except
// 0xD7 move up by 0x20, so 'A' (0x41) becomes 'a' (0x61); three other capitals move up by 0x10,
// and 0x9F maps to 0xFF.
std::string Minuscules(std::string_view cp1252) {
    std::string out(cp1252);
    for (char &ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            ch = static_cast<char>(c + 0x20);
        else if (c == 0x8A || c == 0x8C || c == 0x8E)
            ch = static_cast<char>(c + 0x10);
        else if (c == 0x9F)
            ch = static_cast<char>(0xFF);
    }
    return out;
}

// Checks the first byte against the same capital set that Minuscules lowers; an empty form has no
// capital.
bool CommenceParMajuscule(std::string_view cp1252) {
    if (cp1252.empty())
        return false;
    const auto c = static_cast<unsigned char>(cp1252[0]);
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A ||
           c == 0x8C || c == 0x8E || c == 0x9F;
}

namespace {

// Letters are ASCII, every byte from 0xC0 except 0xD7 and 0xF7, and the listed bytes between 0x8A
// and 0x9F; digits and other punctuation bytes are not letters.
bool estLettre(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x8A || c == 0x8C || c == 0x8E ||
           c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

} // namespace

// Only the first two bytes are tested: "Paris" and "A" are capitalised, while "PAris" and "PARIS"
// are not.
bool Capitalisee(std::string_view cp1252) {
    return CommenceParMajuscule(cp1252) &&
           (cp1252.size() == 1 || !CommenceParMajuscule(cp1252.substr(1)));
}

bool ContientLettre(std::string_view cp1252) {
    for (char c : cp1252)
        if (estLettre(static_cast<unsigned char>(c)))
            return true;
    return false;
}

namespace {

// What the segmentation leaves of an elided word once it cuts the apostrophe off, and the
// full words it stands for (the first is the usual reading).
struct Elision {
    std::string_view forme;
    // The first pair is the usual reading; a pair whose lemma is empty is skipped when readings
    // are added.
    std::array<std::pair<std::string_view, Categorie>, 2> lectures;
    // Traits for each reading, in the same order as lectures; Analyse adds kElision to them.
    std::array<uint16_t, 2> traits;
};
// Keys are lower-case, because elisionDe is given the lower-cased form, so "L" matches the "l"
// entry as well.
constexpr Elision kElisions[] = {
    {"l", {{{"le", Categorie::Determinant}, {"le", Categorie::Pronom}}}, {0, kClitique}},
    {"d", {{{"de", Categorie::Preposition}, {}}}, {0, 0}},
    {"j", {{{"je", Categorie::Pronom}, {}}}, {kSujet, 0}},
    {"n", {{{"ne", Categorie::Adverbe}, {}}}, {kGrammatical, 0}},
    {"s", {{{"se", Categorie::Pronom}, {"si", Categorie::Conjonction}}}, {kClitique, 0}},
    {"c", {{{"ce", Categorie::Pronom}, {}}}, {0, 0}},
    {"m", {{{"me", Categorie::Pronom}, {}}}, {kClitique, 0}},
    {"t", {{{"te", Categorie::Pronom}, {}}}, {kClitique, 0}},
    {"qu", {{{"que", Categorie::Conjonction}, {}}}, {0, 0}},
    {"jusqu", {{{"jusque", Categorie::Preposition}, {}}}, {0, 0}},
    {"lorsqu", {{{"lorsque", Categorie::Conjonction}, {}}}, {0, 0}},
    {"puisqu", {{{"puisque", Categorie::Conjonction}, {}}}, {0, 0}},
    {"quoiqu", {{{"quoique", Categorie::Conjonction}, {}}}, {0, 0}},
};

// Linear search over the thirteen entries; null means the form is not an elided stem.
const Elision *elisionDe(std::string_view minuscule) {
    for (const Elision &e : kElisions)
        if (e.forme == minuscule)
            return &e;
    return nullptr;
}

struct CategoriePo {
    std::string_view po;
    Categorie categorie;
    uint16_t traits;
};
// The po: values that name a category; the first one met in an analysis decides.
constexpr CategoriePo kCategoriesPo[] = {
    {"nom", Categorie::Nom, 0},
    {"loc.nom", Categorie::Nom, 0},
    {"titr", Categorie::Nom, 0},
    {"npr", Categorie::NomPropre, 0},
    {"prn", Categorie::NomPropre, 0},
    {"patr", Categorie::NomPropre, 0},
    {"loc.patr", Categorie::NomPropre, 0},
    {"adj", Categorie::Adjectif, 0},
    {"loc.adj", Categorie::Adjectif, 0},
    {"adv", Categorie::Adverbe, 0},
    {"loc.adv", Categorie::Adverbe, 0},
    {"negadv", Categorie::Adverbe, 0},
    {"advint", Categorie::Adverbe, 0},
    {"propersuj", Categorie::Pronom, kSujet},
    {"properobj", Categorie::Pronom, kClitique},
    {"prodem", Categorie::Pronom, 0},
    {"proind", Categorie::Pronom, 0},
    {"prorel", Categorie::Pronom, 0},
    {"proint", Categorie::Pronom, 0},
    {"proneg", Categorie::Pronom, 0},
    {"proadv", Categorie::Pronom, 0},
    {"1pe", Categorie::Pronom, 0},
    {"2pe", Categorie::Pronom, 0},
    {"3pe", Categorie::Pronom, 0},
    {"det", Categorie::Determinant, 0},
    {"detpos", Categorie::Determinant, 0},
    {"detdem", Categorie::Determinant, 0},
    {"detind", Categorie::Determinant, 0},
    {"detneg", Categorie::Determinant, 0},
    {"detex", Categorie::Determinant, 0},
    {"prep", Categorie::Preposition, 0},
    {"loc.prep", Categorie::Preposition, 0},
    {"prepv", Categorie::Preposition, 0},
    {"loc.prepv", Categorie::Preposition, 0},
    {"cjco", Categorie::Conjonction, 0},
    {"cjsub", Categorie::Conjonction, 0},
    {"cj", Categorie::Conjonction, 0},
    {"loc.cj", Categorie::Conjonction, 0},
    {"loc.cjsub", Categorie::Conjonction, 0},
    {"interj", Categorie::Interjection, 0},
    {"loc.interj", Categorie::Interjection, 0},
    {"nb", Categorie::Nombre, 0},
    {"nbro", Categorie::Nombre, 0},
    {"loc.verb", Categorie::Verbe, 0},
};

// Verb fields: tenses and persons.
uint16_t traitsVerbe(std::string_view po, bool &troisieme, bool &personne) {
    if (po == "infi")
        return kInfinitif;
    if (po == "ppas")
        return kParticipePasse;
    if (po == "ppre")
        return kParticipePresent;
    if (po == "ipre" || po == "iimp" || po == "ipsi" || po == "ifut" || po == "cond" ||
        po == "spre" || po == "simp" || po == "impe")
        return kFini;
    // Person fields such as "3sg" or "1pl" only set flags through the references; they add no
    // trait here, which is why the function then returns 0.
    if (po.size() >= 3 && (po[0] == '1' || po[0] == '2' || po[0] == '3') &&
        (po.substr(1, 2) == "sg" || po.substr(1, 2) == "pl" || po.substr(1, 3) == "jsg" ||
         po.substr(1, 3) == "isg")) {
        personne = true;
        // Stays true once any person field was third person, so "1sg 3sg" still counts as third
        // person.
        troisieme = troisieme || po[0] == '3';
    }
    return 0;
}

// Windows-1252 lemma of a dictionary stem, or "" when it holds a character outside the set,
// a blank or a control character (the graphy of a base holds none).
std::string lemmeCp1252(std::string_view utf8) {
    std::string out = utf8ToCp1252(utf8, '\0');
    // Rejects spaces, control bytes and byte 0 anywhere in the converted lemma.
    for (char c : out)
        if (static_cast<unsigned char>(c) <= 32)
            return {};
    return out;
}

// Two readings with the same lemma and category become one, with the union of their traits.
// kPersonnesRares survives only if the incoming reading carries it and the union has no infinitive
// or participle trait. For example, merging a "3sg" analysis into a reading that had
// kPersonnesRares clears it.
void ajoute(Analyses &out, AnalyseBrute a) {
    for (AnalyseBrute &b : out)
        if (b.lemme == a.lemme && b.categorie == a.categorie) {
            b.traits |= a.traits;
            if ((a.traits & kPersonnesRares) == 0 ||
                (b.traits & (kInfinitif | kParticipePasse | kParticipePresent)) != 0)
                b.traits &= static_cast<uint16_t>(~kPersonnesRares);
            return;
        }
    out.push_back(std::move(a));
}

// A form's own reading when the dictionary has none.
AnalyseBrute inconnue(std::string_view forme) {
    // The lemma is the form as written. Only a capitalised form gets a category and trait here;
    // any other form keeps AnalyseBrute's default category.
    AnalyseBrute a;
    a.lemme = std::string(forme);
    if (CommenceParMajuscule(forme)) {
        a.categorie = Categorie::NomPropreIncertain;
        a.traits = kMajusculeInconnue;
    }
    return a;
}

// Requires an existing regular file; on failure Ouvre reports errno as the cause.
bool lisible(const std::string &chemin) {
    struct stat st {};
    return ::stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

// Walks fields separated by spaces. The first "st:" gives the stem, and the first "po:" naming a
// category decides it; later "po:" values only add traits. Trace " st:manger po:v1_it_x__a po:ipre
// po:1pl": the stem is "manger" and the category is Verbe with no kEtreAvoir (v1). "ipre" adds
// kFini, and "1pl" marks a person that is not third, so kPersonnesRares is added at the end.
bool LectureDeChampsFrancais(std::string_view champs, AnalyseBrute &out) {
    std::string_view stem;
    bool categorie = false, verbe = false, troisieme = false, personne = false;
    uint16_t traits = 0;
    size_t i = 0;
    while (i < champs.size()) {
        while (i < champs.size() && champs[i] == ' ')
            ++i;
        size_t j = i;
        while (j < champs.size() && champs[j] != ' ')
            ++j;
        std::string_view champ = champs.substr(i, j - i);
        i = j;
        // A field needs a two-letter key and a colon at index 2; anything else is ignored.
        if (champ.size() < 3 || champ[2] != ':')
            continue;
        std::string_view cle = champ.substr(0, 2), valeur = champ.substr(3);
        if (cle == "st") {
            if (stem.empty())
                stem = valeur;
            continue;
        }
        if (cle == "is" && valeur == "inv") {
            traits |= kInvariable;
            continue;
        }
        if (cle != "po")
            continue;
        // Trailing '!' marks are dropped, so "nom!" matches "nom".
        while (!valeur.empty() && valeur.back() == '!')
            valeur.remove_suffix(1);
        if (valeur == "mg") {
            traits |= kGrammatical;
        } else if (valeur == "preverb") {
            traits |= kClitique;
        } else if (valeur.size() > 2 && valeur[0] == 'v' && valeur[1] >= '0' && valeur[1] <= '3') {
            if (!categorie) {
                categorie = verbe = true;
                out.categorie = Categorie::Verbe;
                if (valeur[1] == '0')
                    traits |= kEtreAvoir;
            }
        } else if (verbe) {
            traits |= traitsVerbe(valeur, troisieme, personne);
        } else if (!categorie) {
            // Category, traits and kLocution come from the first matching table entry. A "po:"
            // value that is not in the table leaves the category open for a later field.
            for (const CategoriePo &c : kCategoriesPo)
                if (c.po == valeur) {
                    categorie = true;
                    out.categorie = c.categorie;
                    traits |= c.traits;
                    if (valeur.starts_with("loc."))
                        traits |= kLocution;
                    break;
                }
        } else if (valeur == "det" && out.categorie == Categorie::Preposition) {
            // A determinant field after a preposition marks a contracted form; it does not change
            // the category.
            traits |= kContraction;
        } else {
            for (const CategoriePo &c : kCategoriesPo)
                if (c.po == valeur)
                    traits |= c.traits;
        }
    }
    if (!categorie || stem.empty())
        return false;
    // kPersonnesRares marks a finite verb whose person fields are all first or second person; any
    // "3…" field or any non-finite field prevents it.
    if (verbe && personne && !troisieme &&
        (traits & (kInfinitif | kParticipePasse | kParticipePresent)) == 0)
        traits |= kPersonnesRares;
    // The reading fails when the stem cannot become a Windows-1252 lemma without blanks.
    out.lemme = lemmeCp1252(stem);
    out.traits = traits;
    return !out.lemme.empty();
}

namespace {

// WordNet's lists take a few hundred kilobytes; a list past this is not one.
constexpr int64_t kMaxOctetsExceptions = int64_t{64} << 20;

} // namespace

// Each of the four lists is optional, but at least one must be read. Every line maps its first
// word to the second, and emplace keeps the first base for a form that repeats.
bool LitExceptions(const std::string &dossier, Exceptions &out, std::string &erreur) {
    bool lu = false;
    for (const char *nom : {"verb.exc", "noun.exc", "adj.exc", "adv.exc"}) {
        const std::string chemin = dossier + "/" + nom;
        // A device or a FIFO under the name is refused unread; a list that is absent is not.
        std::string texte;
        if (!readRegularFile(chemin, kMaxOctetsExceptions, texte)) {
            // An absent list is skipped; any other failure stops the whole load with the cause.
            if (errno == ENOENT)
                continue;
            erreur =
                "La liste d'exceptions " + chemin + " ne peut être lue (" + causeOf(errno) + ").";
            return false;
        }
        lu = true;
        std::istringstream in(texte);
        std::string ligne;
        while (std::getline(in, ligne)) {
            // A line without a space, or one starting with a space, has no form and is passed
            // over.
            const size_t blanc = ligne.find(' ');
            if (blanc == std::string::npos || blanc == 0)
                continue;
            // The base ends at the next space or carriage return, so CRLF lines lose their '\r'.
            size_t fin = ligne.find_first_of(" \r", blanc + 1);
            std::string base =
                ligne.substr(blanc + 1, fin == std::string::npos ? fin : fin - blanc - 1);
            std::string forme = utf8ToCp1252(ligne.substr(0, blanc));
            // Underscores become spaces before lemmeCp1252, whose blank test then rejects the
            // base, so bases of several words are not stored.
            std::replace(base.begin(), base.end(), '_', ' ');
            base = lemmeCp1252(base);
            if (!base.empty())
                out.emplace(std::move(forme), std::move(base));
        }
    }
    // Reached with lu false only when every list was absent.
    if (!lu)
        erreur = "Les listes d'exceptions de WordNet (verb.exc, noun.exc...) sont introuvables "
                 "dans " +
                 dossier + " : installez le paquet wordnet-base.";
    return lu;
}

namespace {

// Hunspell instances share process-wide tables that each one fills on construction and frees
// with the last one, without a lock: two dictionaries opened at once on two threads gave one
// of them half-built case tables, and a few forms wrong analyses. Instances are made and
// destroyed one at a time; their analyses run in parallel.
std::mutex &verrouInstances() {
    // A function-local static is built once, in a thread-safe way, on first use.
    static std::mutex m;
    return m;
}

} // namespace

DictionnaireMorpho::DictionnaireMorpho() = default;

DictionnaireMorpho::~DictionnaireMorpho() { ferme(); }

// Used by the destructor and by a failed Ouvre, so the Hunspell instance is destroyed under the
// same lock that guards its construction.
void DictionnaireMorpho::ferme() {
    const std::lock_guard verrou(verrouInstances());
    m_hunspell.reset();
}

bool DictionnaireMorpho::Ouvre(Langue langue, const std::string &dic, const Exceptions *exceptions,
                               std::string &erreur) {
    // "fr.dic" gives "fr.aff"; a name without ".dic", such as "fr", gives "fr.aff" too.
    std::string aff = dic;
    if (aff.size() > 4 && aff.compare(aff.size() - 4, 4, ".dic") == 0)
        aff.replace(aff.size() - 4, 4, ".aff");
    else
        aff += ".aff";
    const char *paquet = langue == Langue::Francais ? "hunspell-fr-classical" : "hunspell-en-us";
    // Both files are checked before Hunspell is built, so a missing file is reported by name with
    // errno's cause.
    for (const std::string &f : {dic, aff})
        if (!lisible(f)) {
            erreur = "Le dictionnaire " + f + " ne peut être lu (" + causeOf(errno) +
                     ") : installez le paquet " + paquet +
                     " ou nommez une paire .dic/.aff existante.";
            return false;
        }
    {
        const std::lock_guard verrou(verrouInstances());
        m_hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    }
    // Language and exceptions are set before the check word, which is chosen by the language just
    // opened.
    m_langue = langue;
    m_exceptions = exceptions;
    // Hunspell says nothing when a file is not a dictionary; a word that every dictionary of
    // the language holds tells.
    if (!m_hunspell->spell(std::string(langue == Langue::Francais ? "et" : "the"))) {
        erreur = "Le fichier " + dic + " n'est pas un dictionnaire Hunspell de cette langue.";
        ferme();
        return false;
    }
    return true;
}

Analyses DictionnaireMorpho::Analyse(std::string_view forme) {
    Analyses out;
    // Without this test the all-digits loop below would accept an empty form as a number with an
    // empty lemma.
    if (forme.empty())
        return out;
    // Guillemets and dashes are word characters for the default delimiters: «Mensonge is
    // analysed as Mensonge.
    constexpr std::string_view kBords = "\xAB\xBB\x93\x94\x96\x97\x85";
    // A form made only of edge bytes gives npos and falls through; it has no letter, so it gets an
    // Inconnu reading.
    const size_t debut = forme.find_first_not_of(kBords);
    if (debut != std::string_view::npos &&
        (debut > 0 || forme.find_last_not_of(kBords) + 1 < forme.size())) {
        const std::string_view coeur =
            forme.substr(debut, forme.find_last_not_of(kBords) + 1 - debut);
        // The stripped core is analysed only if it holds a letter; otherwise the whole form, edges
        // included, goes on below.
        if (ContientLettre(coeur))
            return Analyse(coeur);
    }
    bool lettre = false, chiffres = true;
    for (char ch : forme) {
        const auto c = static_cast<unsigned char>(ch);
        lettre = lettre || estLettre(c);
        chiffres = chiffres && c >= '0' && c <= '9';
    }
    // "2024" becomes a Nombre reading and "--" an Inconnu one; "12a" has a letter and goes to the
    // dictionary.
    if (chiffres || !lettre) {
        AnalyseBrute a;
        a.lemme = std::string(forme);
        a.categorie = chiffres ? Categorie::Nombre : Categorie::Inconnu;
        out.push_back(std::move(a));
        return out;
    }
    const std::string minuscule = Minuscules(forme);
    // The lower-case retry runs only when the form as written gave nothing and lowering changed
    // it.
    if (m_langue == Langue::Anglais) {
        out = analyseAnglais(forme, cp1252ToUtf8(forme));
        if (out.empty() && minuscule != forme)
            out = analyseAnglais(minuscule, cp1252ToUtf8(minuscule));
    } else {
        // Looked up on the lower-case form before analysis so that "Qu" and "qu" are treated
        // alike.
        const Elision *elision = elisionDe(minuscule);
        out = analyseFrancais(cp1252ToUtf8(forme));
        if (out.empty() && minuscule != forme)
            out = analyseFrancais(cp1252ToUtf8(minuscule));
        if (elision) {
            // The dictionary's own entries for the elided stem ("qu", "jusqu") give way to the
            // full word; the letter's name stays for the form without an apostrophe.
            std::erase_if(out, [](const AnalyseBrute &a) { return (a.traits & kLettre) == 0; });
            // For "l" the letter-name reading is kept, and "le" is added as a determinant and as a
            // clitic pronoun, both marked kElision; "d" adds only "de", since its second pair is
            // empty.
            for (size_t k = 0; k < 2; ++k)
                if (!elision->lectures[k].first.empty())
                    ajoute(out,
                           {std::string(elision->lectures[k].first), elision->lectures[k].second,
                            static_cast<uint16_t>(elision->traits[k] | kElision)});
        }
    }
    // Reached when neither dictionary path gave a reading, so every call returns at least one
    // reading.
    if (out.empty())
        out.push_back(inconnue(forme));
    return out;
}

Analyses DictionnaireMorpho::analyseFrancais(const std::string &utf8) {
    Analyses out;
    for (const std::string &champs : m_hunspell->analyze(utf8)) {
        AnalyseBrute a;
        if (!LectureDeChampsFrancais(champs, a))
            continue;
        // A one-byte noun whose lemma is one byte is taken as a letter's name; Analyse keeps such
        // readings even for elided stems.
        if (a.categorie == Categorie::Nom && utf8.size() == 1 && a.lemme.size() == 1)
            a.traits |= kLettre;
        // One entry for a noun that is also an adjective ("po:nom po:adj"): two readings.
        const bool aussiAdjectif =
            a.categorie == Categorie::Nom && champs.find(" po:adj") != std::string::npos;
        // The copy is made before `a` is moved; it is added only when the analysis also lists an
        // adjective field.
        AnalyseBrute adjectif = a;
        adjectif.categorie = Categorie::Adjectif;
        ajoute(out, std::move(a));
        if (aussiAdjectif)
            ajoute(out, std::move(adjectif));
    }
    return out;
}

Analyses DictionnaireMorpho::analyseAnglais(std::string_view forme, const std::string &utf8) {
    Analyses out;
    const std::string minuscule = Minuscules(forme);
    // The lookup key is the lower-cased form, and a match returns its base alone, without asking
    // Hunspell.
    if (m_exceptions) {
        auto it = m_exceptions->find(minuscule);
        if (it != m_exceptions->end()) {
            out.push_back({it->second, Categorie::Inconnu, 0});
            return out;
        }
    }
    std::vector<std::string> stems = m_hunspell->stem(utf8);
    std::string choisi;
    // Stems that cannot be converted are skipped. The first stem equal to the form apart from case
    // wins; otherwise the first usable stem is taken. With stems {"run", "running"} for "Running",
    // "running" is chosen.
    for (const std::string &s : stems) {
        std::string l = lemmeCp1252(s);
        if (l.empty())
            continue;
        // Lowering both sides means "Running" and the stem "running" count as equal.
        if (Minuscules(l) == minuscule) {
            choisi = l; // a word that is its own stem stays as it is
            break;
        }
        if (choisi.empty())
            choisi = l;
    }
    if (choisi.empty())
        return out;
    out.push_back({choisi, Categorie::Inconnu, 0});
    return out;
}

} // namespace morvix::lemmes
