/*
 * Chooses, for each occurrence of a form of the base, one of the readings the lemma table lists
 * for it, from a fixed per-form priority order and the context left by the words before and the
 * items right after. The constructor flags each form's graphy and finds the apostrophe, hyphen and
 * sentence-ending punctuation articles; calculePrior then sorts every form's readings once,
 * weighting lemmas and categories by the occurrences of unambiguous forms. Decide walks the
 * numeric text in order, carrying context bits from one word to the next, and asks choisit to
 * narrow the candidates by rule. It records the chosen lemma and category per position and how
 * often each reading was chosen.
 */
#include "lemmes/DecisionLemmes.h"

#include "base/charg1.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <tuple>

namespace morvix::lemmes {

namespace {

// What the words before (and the items after) an occurrence say.
enum Contexte : uint32_t {
    kApresDeterminant = 1 << 0, // a determiner, or a determiner then adjectives or numbers
    kApresPreposition = 1 << 1,
    kApresSujet = 1 << 2,      // a subject pronoun or "ne", then object pronouns
    kSujetPersonnel = 1 << 3,  // ... the subject being je, tu, nous or vous
    kApresAuxiliaire = 1 << 4, // a form of être or avoir, then adverbs
    // Set when the item right after the occurrence is the apostrophe article; choisit then turns
    // to the elided readings.
    kAvantApostrophe = 1 << 5,
    kAvantIl = 1 << 6,           // an apostrophe then il or ils
    kAvantSujetInverse = 1 << 7, // a hyphen then a subject pronoun ("dit-il")
    kNom = 1 << 8,               // capitalised inside a sentence, or a name of the corpus
    // With it, choisit prefers the adjective reading whenever a noun reading is still among the
    // candidates.
    kPresDuNom = 1 << 9,         // just after a noun, or just before one
};

// What a form is, for the rules.
enum Mot : uint8_t {
    kMotSujetInverse = 1 << 0, // il, elle, on, t... after a hyphen
    kMotIl = 1 << 1,           // il, ils: s' before them is si
    kMotSuperlatif = 1 << 2,   // plus, moins, mieux: adverbs after a determiner too
    kMotCapitalise = 1 << 3,
    kMotSansLettre = 1 << 4, // a dash or a guillemet written as a word
};

// The categories a word after a determiner may take; the determiner rule keeps only readings of
// these.
bool nominale(Categorie c) {
    return c == Categorie::Nom || c == Categorie::Adjectif || c == Categorie::Nombre ||
           c == Categorie::NomPropre;
}

// Exact, case-sensitive comparison; the constructor lower-cases graphies before using it, while
// punctuation graphies are compared as they are.
bool dans(std::string_view g, std::initializer_list<std::string_view> liste) {
    return std::find(liste.begin(), liste.end(), g) != liste.end();
}

// A verb reading that is neither infinitive nor participle, by absence of those traits; such
// readings are dropped after an auxiliary or a preposition.
bool fini(const Lecture &l) {
    return l.categorie == Categorie::Verbe &&
           (l.traits & (kInfinitif | kParticipePasse | kParticipePresent)) == 0;
}

// Codes of the apostrophe and hyphen articles, -1 when the base has none, and per punctuation
// article whether it ends a sentence.
struct Ponctuations {
    int32_t apostrophe = -1, trait = -1;
    std::vector<uint8_t> finPhrase; // per punctuation article
};

// Punctuation articles have codes nbform to nbform + Nbartponct - 1, so finPhrase is indexed by
// code minus nbform; if two articles shared a graphy the later code would be kept.
Ponctuations ponctuationsDe(const charg1 &base) {
    Ponctuations p;
    p.finPhrase.assign(static_cast<size_t>(base.Nbartponct()), 0);
    for (int32_t k = 0; k < base.Nbartponct(); ++k) {
        const std::string_view g = base.RetourneGraphie(base.Nbform() + k, true);
        if (g == "'")
            p.apostrophe = base.Nbform() + k;
        else if (g == "-")
            p.trait = base.Nbform() + k;
        // The double quote, colon and semicolon end a sentence here as well as the full stop and
        // the marks.
        p.finPhrase[static_cast<size_t>(k)] = dans(g, {".", "!", "?", ":", ";", "\""});
    }
    return p;
}

} // namespace

// Counts, per form, the occurrences that do not open a sentence. A sentence-ending punctuation
// article or any code outside the form and punctuation ranges starts a new sentence; other
// punctuation, such as a comma, neither counts nor resets. Example: in "Le chat. Le chien", each
// Le opens a sentence, so Le keeps 0 while chat and chien get 1.
std::vector<int32_t> OccurrencesEnPhrase(const charg1 &base) {
    const int32_t nbform = base.Nbform(), finPonct = nbform + base.Nbartponct();
    const Ponctuations ponct = ponctuationsDe(base);
    std::vector<uint8_t> sansLettre(static_cast<size_t>(nbform));
    for (int32_t f = 0; f < nbform; ++f)
        sansLettre[static_cast<size_t>(f)] = !ContientLettre(base.RetourneGraphie(f, true));
    std::vector<int32_t> n(static_cast<size_t>(nbform), 0);
    bool debut = true;
    for (int32_t c : base.TnumData()) {
        if (c >= 0 && c < nbform) {
            // Forms without a letter are neither counted nor allowed to end the sentence start, so
            // the word after an opening guillemet still opens the sentence.
            if (sansLettre[static_cast<size_t>(c)])
                continue;
            if (!debut)
                ++n[static_cast<size_t>(c)];
            debut = false;
        } else if (c >= finPonct || c < 0 || ponct.finPhrase[static_cast<size_t>(c - nbform)]) {
            debut = true;
        }
    }
    return n;
}

DecisionLemmes::DecisionLemmes(const charg1 &base, const TableLectures &table)
    : m_base(base), m_table(table) {
    const int32_t nbform = base.Nbform();
    m_mot.assign(static_cast<size_t>(nbform), 0);
    for (int32_t f = 0; f < nbform; ++f) {
        const std::string_view g = base.RetourneGraphie(f, true);
        const std::string m = Minuscules(g);
        uint8_t &mot = m_mot[static_cast<size_t>(f)];
        // The word lists are matched on the lower-cased graphy, while capitalisation is tested on
        // the graphy as written.
        if (dans(m, {"il", "ils", "elle", "elles", "on", "je", "tu", "nous", "vous", "t"}))
            mot |= kMotSujetInverse;
        if (dans(m, {"il", "ils"}))
            mot |= kMotIl;
        if (dans(m, {"plus", "moins", "mieux"}))
            mot |= kMotSuperlatif;
        if (Capitalisee(g))
            mot |= kMotCapitalise;
        if (!ContientLettre(g))
            mot |= kMotSansLettre;
    }
    Ponctuations p = ponctuationsDe(base);
    m_apostrophe = p.apostrophe;
    m_trait = p.trait;
    m_finPhrase = std::move(p.finPhrase);
    // m_ordre must be filled here, since choisit reads it for the form and Decide reads it for the
    // next form.
    calculePrior();
}

// Sorts each form's readings into the priority order stored in m_ordre, which choisit uses as its
// final choice among candidates and Decide uses to peek at the next form's likeliest category.
void DecisionLemmes::calculePrior() {
    const int32_t nbform = m_base.Nbform();
    // Occurrences of the forms with a single lemma (resp. a single category), letter names
    // and elided readings aside.
    std::vector<int64_t> parLemme(m_table.lemmes.size(), 0);
    std::array<int64_t, kNbCategories> parCategorie{};
    for (int32_t f = 0; f < nbform; ++f) {
        const int32_t debut = m_table.debuts[static_cast<size_t>(f)];
        const int32_t fin = m_table.debuts[static_cast<size_t>(f) + 1];
        int32_t lemme = -1, categorie = -1;
        bool unLemme = true, uneCategorie = true;
        // Letter-name and elided readings are skipped, so a form whose other readings share one
        // lemma still counts as unambiguous.
        for (int32_t i = debut; i < fin; ++i) {
            const Lecture &l = m_table.lectures[static_cast<size_t>(i)];
            if (l.traits & (kLettre | kElision))
                continue;
            unLemme = unLemme && (lemme < 0 || lemme == l.lemme);
            uneCategorie =
                uneCategorie && (categorie < 0 || categorie == static_cast<int32_t>(l.categorie));
            lemme = l.lemme;
            categorie = static_cast<int32_t>(l.categorie);
        }
        const int32_t frq = m_base.RetourneFrq(f);
        // Example: a form of frequency 12 whose counted readings all have lemma 7 adds 12 to
        // parLemme[7]; a form with readings of two lemmas adds nothing, nor does one with no
        // counted readings, which leaves lemme at -1.
        if (lemme >= 0 && unLemme)
            parLemme[static_cast<size_t>(lemme)] += frq;
        if (categorie >= 0 && uneCategorie && categorie < kNbCategories)
            parCategorie[static_cast<size_t>(categorie)] += frq;
    }

    m_ordre.resize(static_cast<size_t>(nbform));
    for (int32_t f = 0; f < nbform; ++f) {
        const int32_t debut = m_table.debuts[static_cast<size_t>(f)];
        const auto n = static_cast<size_t>(m_table.debuts[static_cast<size_t>(f) + 1] - debut);
        const Lecture *lectures = m_table.lectures.data() + debut;
        std::vector<uint8_t> &ordre = m_ordre[static_cast<size_t>(f)];
        // Indices are uint8_t, so only the first 255 readings are ranked; later readings are never
        // chosen.
        ordre.resize(std::min<size_t>(n, 255));
        std::iota(ordre.begin(), ordre.end(), uint8_t{0});
        if (ordre.size() == 1)
            continue;
        const std::string forme = Minuscules(m_base.RetourneGraphie(f, true));
        // Whether any reading is an adverb or preposition, and whether any is grammatical; both
        // qualify the per-lemma flags below.
        bool adverbeOuPreposition = false, grammaticale = false;
        for (uint8_t i : ordre) {
            adverbeOuPreposition = adverbeOuPreposition ||
                                   lectures[i].categorie == Categorie::Adverbe ||
                                   lectures[i].categorie == Categorie::Preposition;
            grammaticale = grammaticale || (lectures[i].traits & kGrammatical);
        }
        auto nomDuLemme = [&](int32_t lemme) {
            for (uint8_t i : ordre)
                if (lectures[i].lemme == lemme && lectures[i].categorie == Categorie::Nom)
                    return true;
            return false;
        };
        // What a lemma's readings say together.
        struct Rang {
            bool lettre = true, elision = true, identite = false, grammatical = false, rare = true;
        };
        std::vector<Rang> rangs(ordre.size());
        // Index of the first reading with the same lemma, so all readings of a lemma gather in one
        // Rang and the lemma sorts as one block.
        auto premier = [&](uint8_t i) {
            for (uint8_t j = 0; j < i; ++j)
                if (lectures[j].lemme == lectures[i].lemme)
                    return j;
            return i;
        };
        for (uint8_t i : ordre) {
            const Lecture &l = lectures[i];
            Rang &r = rangs[premier(i)];
            // lettre, elision and rare hold only when every reading of the lemma has them;
            // grammatical and identite when any one does.
            r.lettre = r.lettre && (l.traits & kLettre) != 0;
            r.elision = r.elision && (l.traits & kElision) != 0;
            r.grammatical = r.grammatical || (l.traits & kGrammatical) != 0;
            // An invariable noun that is its own lemma ("fils", "fois") before the plural of
            // another lemma ("fil", "foi").
            r.identite = r.identite || (!grammaticale && l.categorie == Categorie::Nom &&
                                        (l.traits & kInvariable) &&
                                        m_table.lemmes[static_cast<size_t>(l.lemme)] == forme);
            const bool participePresentSeul =
                l.categorie == Categorie::Verbe &&
                (l.traits & (kFini | kInfinitif | kParticipePasse)) == 0;
            // A present participle counts as rare when the form can also read as an adverb or
            // preposition.
            r.rare = r.rare && ((l.traits & kPersonnesRares) ||
                                (participePresentSeul && adverbeOuPreposition));
        }
        // Inside a lemma: a locution last, a closed-class reading first, a verb before its noun
        // (an infinitive: "le dire"), a preposition before a determiner ("de"), a noun before
        // an adjective, otherwise the dictionary's order.
        auto rangInterne = [&](uint8_t i) {
            const Lecture &l = lectures[i];
            const int categorie = l.categorie == Categorie::Verbe         ? 0
                                  : l.categorie == Categorie::Preposition ? 1
                                  : l.categorie == Categorie::Adjectif    ? 3
                                                                          : 2;
            // Adjectives and other categories share rank 2; an adjective goes after the others
            // only when its lemma also has a noun reading among this form's readings, while verbs
            // (0) come before prepositions (1).
            return std::make_tuple((l.traits & kLocution) != 0, (l.traits & kGrammatical) == 0,
                                   categorie == 3 || categorie == 2 ? 2 : categorie,
                                   categorie == 3 && nomDuLemme(l.lemme), i);
        };
        // False sorts before true, so lemmas made only of letter names, only of elisions or only
        // of rare readings go last, identity and grammatical lemmas first; then more unambiguous
        // occurrences of the lemma and of its first reading's category, the lemma's text, and the
        // first index p, which keeps a lemma's readings together before rangInterne orders them.
        auto cle = [&](uint8_t i) {
            const uint8_t p = premier(i);
            const Rang &r = rangs[p];
            const Lecture &l = lectures[p];
            return std::make_tuple(r.lettre, r.elision, r.rare, !r.identite, !r.grammatical,
                                   -parLemme[static_cast<size_t>(l.lemme)],
                                   -parCategorie[static_cast<size_t>(lectures[p].categorie)],
                                   m_table.lemmes[static_cast<size_t>(l.lemme)], p, rangInterne(i));
        };
        // Every tuple ends with a reading index, so no two keys tie and the order does not depend
        // on the sort.
        std::sort(ordre.begin(), ordre.end(),
                  [&](uint8_t a, uint8_t b) { return cle(a) < cle(b); });
    }
}

// Returns the index in m_table.lectures of the reading chosen for one occurrence of forme under
// the context bits; only the first 64 readings fit the bit sets.
int32_t DecisionLemmes::choisit(int32_t forme, uint32_t contexte) const {
    const int32_t debut = m_table.debuts[static_cast<size_t>(forme)];
    const Lecture *lectures = m_table.lectures.data() + debut;
    const std::vector<uint8_t> &ordre = m_ordre[static_cast<size_t>(forme)];
    const size_t n = std::min<size_t>(ordre.size(), 64);
    // Candidates as a bit set over the readings; each rule narrows them unless it would leave
    // none.
    uint64_t tous = 0, elisions = 0;
    // "lui", "plus": a closed-class pronoun or adverb, not the participle of another verb.
    bool pronomOuAdverbe = false;
    // Elided readings are kept apart: they are candidates only before an apostrophe or when the
    // form has nothing else.
    for (size_t i = 0; i < n; ++i) {
        if (lectures[i].traits & kElision)
            elisions |= uint64_t{1} << i;
        else
            tous |= uint64_t{1} << i;
        pronomOuAdverbe = pronomOuAdverbe || ((lectures[i].traits & kGrammatical) &&
                                              (lectures[i].categorie == Categorie::Pronom ||
                                               lectures[i].categorie == Categorie::Adverbe));
    }
    uint64_t candidats = tous;
    // Keeps the candidates that pass garde; a rule that would reject them all is ignored, so no
    // rule empties candidats.
    auto restreint = [&](auto &&garde) {
        uint64_t reste = 0;
        for (size_t i = 0; i < n; ++i)
            if ((candidats >> i & 1u) && garde(lectures[i]))
                reste |= uint64_t{1} << i;
        if (reste != 0)
            candidats = reste;
    };
    // Before an apostrophe the elided readings are taken: a conjunction one only before il or ils,
    // so s'il reads as si, and a clitic one only after a subject.
    if (elisions != 0 && (contexte & kAvantApostrophe)) {
        candidats = elisions;
        const bool si = contexte & kAvantIl;
        restreint([si](const Lecture &l) { return (l.categorie == Categorie::Conjonction) == si; });
        const bool objet = contexte & kApresSujet;
        restreint([objet](const Lecture &l) { return ((l.traits & kClitique) != 0) == objet; });
    } else if (candidats == 0) {
        candidats = elisions;
    } else {
        // After être or avoir, possibly through adverbs, past participles are preferred unless the
        // form has a grammatical pronoun or adverb reading; conjugated verbs are then dropped.
        if (contexte & kApresAuxiliaire) {
            if (!pronomOuAdverbe)
                restreint([](const Lecture &l) { return (l.traits & kParticipePasse) != 0; });
            restreint([](const Lecture &l) { return !fini(l); });
        }
        // Verbs stay unless their persons are rare and the subject is not je, tu, nous or vous;
        // other readings stay only after a preceding subject, not before an inverted one, and only
        // when clitic.
        if (contexte & (kApresSujet | kAvantSujetInverse)) {
            const bool personnel = contexte & kSujetPersonnel;
            const bool objet = contexte & kApresSujet;
            restreint([personnel, objet](const Lecture &l) {
                if (l.categorie == Categorie::Verbe)
                    return personnel || (l.traits & kPersonnesRares) == 0;
                return objet && (l.traits & kClitique) != 0;
            });
        }
        // plus, moins and mieux after a determiner stay free to read as adverbs.
        if ((contexte & kApresDeterminant) && !(m_mot[static_cast<size_t>(forme)] & kMotSuperlatif))
            restreint([](const Lecture &l) { return nominale(l.categorie); });
        if (contexte & kApresPreposition)
            restreint(
                [](const Lecture &l) { return !fini(l) && l.categorie != Categorie::Conjonction; });
        if (contexte & kNom)
            restreint([](const Lecture &l) { return l.categorie == Categorie::NomPropre; });
        if (contexte & kPresDuNom) {
            // A word both noun and adjective beside a noun is its adjective ("un petit chien",
            // "un homme sage").
            bool nom = false;
            for (size_t i = 0; i < n; ++i)
                nom = nom || ((candidats >> i & 1u) && lectures[i].categorie == Categorie::Nom);
            if (nom)
                restreint([](const Lecture &l) { return l.categorie == Categorie::Adjectif; });
        }
    }
    // The first candidate in priority order wins; the fallback to the top-ranked reading covers a
    // candidate set with no index below n.
    for (uint8_t i : ordre)
        if (i < n && (candidats >> i & 1u))
            return debut + i;
    return debut + ordre.front();
}

// Fills per-position lemma ids and categories, left at -1 and Aucune for non-forms, and
// per-reading choice counts; returns false when cancelled, with the vectors only partly filled.
bool DecisionLemmes::Decide(std::vector<int32_t> &lemmeOcc, std::vector<Categorie> &categorieOcc,
                            std::vector<int32_t> &decomptes, const Annulation *annulation) const {
    const int32_t nbitem = m_base.Nbitem(), nbform = m_base.Nbform();
    const int32_t finPonct = nbform + m_base.Nbartponct();
    const std::span<const int32_t> tnum = m_base.TnumData();
    lemmeOcc.assign(static_cast<size_t>(nbitem), -1);
    categorieOcc.assign(static_cast<size_t>(nbitem), Categorie::Aucune);
    decomptes.assign(m_table.lectures.size(), 0);

    uint32_t contexte = 0;
    bool debutPhrase = true;
    int32_t auxiliaire = -1; // position of a pending être or avoir
    auto codeA = [&](int32_t p) { return p < nbitem ? tnum[static_cast<size_t>(p)] : -1; };
    auto estForme = [&](int32_t c) { return c >= 0 && c < nbform; };
    for (int32_t p = 0; p < nbitem; ++p) {
        // Cancellation is checked every 1,048,576 items, position 0 included.
        if ((p & 0xFFFFF) == 0 && Annulee(annulation))
            return false;
        const int32_t c = tnum[static_cast<size_t>(p)];
        if (!estForme(c)) {
            if (c == m_apostrophe)
                continue; // "l'", "qu'": the elided word and the next one stay in context
            contexte = 0;
            auxiliaire = -1;
            // Any other non-form clears the context and a pending auxiliary; sentence-ending
            // punctuation and codes outside both ranges also make the next word a sentence start.
            if (c >= finPonct || c < 0 || m_finPhrase[static_cast<size_t>(c - nbform)])
                debutPhrase = true;
            continue;
        }
        const auto f = static_cast<size_t>(c);
        const int32_t debut = m_table.debuts[f];
        const int32_t n = m_table.debuts[f + 1] - debut;
        int32_t choix = debut;
        // A form with a single reading takes it without looking at context.
        if (n > 1) {
            uint32_t ctx = contexte;
            const int32_t suivant = codeA(p + 1);
            // codeA gives -1 past the end, so testing m_apostrophe keeps the end of text from
            // matching a base that has no apostrophe.
            if (suivant == m_apostrophe && m_apostrophe >= 0) {
                ctx |= kAvantApostrophe;
                const int32_t apres = codeA(p + 2);
                if (estForme(apres) && (m_mot[static_cast<size_t>(apres)] & kMotIl))
                    ctx |= kAvantIl;
            } else if (suivant == m_trait && m_trait >= 0) {
                const int32_t apres = codeA(p + 2);
                if (estForme(apres) && (m_mot[static_cast<size_t>(apres)] & kMotSujetInverse))
                    ctx |= kAvantSujetInverse;
            } else if (estForme(suivant)) {
                // The next form's top-priority reading stands in for its category, since its own
                // choice is not made yet.
                const Lecture &prior = m_table.lectures[static_cast<size_t>(
                    m_table.debuts[static_cast<size_t>(suivant)] +
                    m_ordre[static_cast<size_t>(suivant)].front())];
                if (prior.categorie == Categorie::Nom || prior.categorie == Categorie::NomPropre)
                    ctx |= kPresDuNom;
            }
            // A capitalised word inside a sentence is a name; so is it at the start of one
            // when the corpus also writes it so inside sentences.
            if ((m_mot[f] & kMotCapitalise) && (!debutPhrase || m_table.enPhrase[f] > 0))
                ctx |= kNom;
            choix = choisit(c, ctx);
        }
        const Lecture &l = m_table.lectures[static_cast<size_t>(choix)];
        ++decomptes[static_cast<size_t>(choix)];
        lemmeOcc[static_cast<size_t>(p)] = l.lemme;
        categorieOcc[static_cast<size_t>(p)] = l.categorie;
        // The context and debutPhrase stay as they were, so the next word is read as if this item
        // were absent.
        if (m_mot[f] & kMotSansLettre)
            continue; // a dash or a guillemet written as a word leaves the context as it is

        // The context of the next word.
        if (auxiliaire >= 0 && l.categorie == Categorie::Verbe && (l.traits & kParticipePasse))
            categorieOcc[static_cast<size_t>(auxiliaire)] = Categorie::Auxiliaire;
        // The rewrite above runs before auxiliaire moves on: in "a été", a is pending when the
        // past participle été comes, so a becomes Auxiliaire, and été becomes pending in turn if
        // its reading is flagged être or avoir; adverbs keep an auxiliary pending, as in "a bien
        // dit".
        if (l.traits & kEtreAvoir)
            auxiliaire = p;
        else if (l.categorie != Categorie::Adverbe)
            auxiliaire = -1;
        uint32_t suite = 0;
        const std::string_view lemme = m_table.lemmes[static_cast<size_t>(l.lemme)];
        // A subject, ne or a clitic pronoun opens the subject context; whether it is personal
        // comes from the lemma for a subject and is inherited through ne and clitics, as in "je ne
        // le".
        if ((l.traits & kSujet) || lemme == "ne" ||
            (l.categorie == Categorie::Pronom && (l.traits & kClitique))) {
            suite |= kApresSujet;
            if ((l.traits & kSujet) ? dans(lemme, {"je", "tu", "nous", "vous"})
                                    : (contexte & kSujetPersonnel) != 0)
                suite |= kSujetPersonnel;
        }
        // Determiners other than tout and toute, contracted prepositions, and adjectives or
        // numbers after a determiner pass the determiner context on, so in "les trois petits
        // chats" it still reaches chats.
        if ((l.categorie == Categorie::Determinant && lemme != "tout" && lemme != "toute") ||
            (l.categorie == Categorie::Preposition && (l.traits & kContraction)) ||
            ((contexte & kApresDeterminant) &&
             (l.categorie == Categorie::Adjectif || l.categorie == Categorie::Nombre)))
            suite |= kApresDeterminant;
        else if (l.categorie == Categorie::Preposition)
            suite |= kApresPreposition;
        // Still pending here means the current word is être, avoir, or an adverb after one.
        if (auxiliaire >= 0)
            suite |= kApresAuxiliaire;
        if (l.categorie == Categorie::Nom)
            suite |= kPresDuNom;
        // Each word replaces the context whole; only kSujetPersonnel and kApresDeterminant can
        // carry on through it.
        contexte = suite;
        debutPhrase = false;
    }
    return true;
}

} // namespace morvix::lemmes
