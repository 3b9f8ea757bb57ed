// Lemmas and categories: the dictionary's readings, the context rules, the prior, the edges
// (unknown forms, capitals, numbers, tags), determinism, and the accuracy on the hand-checked
// sample.
#include "LemmesTestSupport.h"

#include "lemmes/DictionnaireMorpho.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace morvix::test {

namespace {

// The (lemma, category) of the n-th occurrence of `forme` in the text (UTF-8).
Occurrence lecture(const std::vector<Occurrence> &occ, const std::string &forme, int n = 0) {
    // The post-decrement makes n == 0 pick the first match and n == 1 the second. When nothing
    // matches, the failure is recorded without stopping, and a default Occurrence is returned.
    for (const Occurrence &o : occ)
        if (o.forme == forme && n-- == 0)
            return o;
    ADD_FAILURE() << "pas d'occurrence de " << forme;
    return {};
}

// One expectation: in `texte`, the first occurrence of `forme` must get `lemme`, and also
// `categorie` when that is not empty.
struct Cas {
    const char *texte;
    const char *forme;
    const char *lemme;
    const char *categorie; // "" when any
};

// Each case builds its own base named t0, t1 and so on in the same work folder, so no case
// overwrites another's files. Each base is lemmatised from scratch.
void verifie(const std::vector<Cas> &cas) {
    ScopedWorkDir dir;
    int i = 0;
    for (const Cas &c : cas) {
        charg1 base;
        chargeTexte(base, "t" + std::to_string(i++), c.texte);
        auto l = lemmatiseTest(base);
        ASSERT_TRUE(l);
        const Occurrence o = lecture(occurrences(base, *l), c.forme);
        EXPECT_EQ(o.lemme, c.lemme) << c.texte << " : " << c.forme;
        // An empty category means any category is accepted, and only the lemma is checked.
        if (*c.categorie) {
            EXPECT_EQ(o.categorie, c.categorie) << c.texte << " : " << c.forme;
        }
    }
}

} // namespace

// The segmented form has no apostrophe, so "L" from "L'homme" must give the full word. "s" becomes
// "se" before "en" and "si" before "il", depending on what follows.
TEST(Lemmes, ElidedFormsTakeTheirFullWord) {
    verifie({
        {"L'homme arrive.", "L", "le", "déterminant"},
        {"Je l'ai vu.", "l", "le", "pronom"},
        {"Il dit qu'il part.", "qu", "que", "conjonction"},
        {"Un anneau d'or.", "d", "de", "préposition"},
        {"J'arrive.", "J", "je", "pronom"},
        {"Il n'est pas là.", "n", "ne", "adverbe"},
        {"Il s'en va.", "s", "se", "pronom"},
        {"Dis-moi s'il vient.", "s", "si", "conjonction"},
        {"C'est beau.", "C", "ce", "pronom"},
        {"Il m'a vu.", "m", "me", "pronom"},
        {"Il t'a vu.", "t", "te", "pronom"},
        {"Il court jusqu'au bout.", "jusqu", "jusque", "préposition"},
        {"Il rit lorsqu'on chante.", "lorsqu", "lorsque", "conjonction"},
        {"Il part puisqu'il pleut.", "puisqu", "puisque", "conjonction"},
        // Without its apostrophe a letter stays a letter.
        {"La lettre l manque.", "l", "l", "nom"},
    });
}

// The same form gets different readings from its neighbours: "est" after "Il" is a verb, and after
// "l'" it is a noun. "a" before a participle is an auxiliary. In "Il porte la porte" only the
// first occurrence, the verb, is checked.
TEST(Lemmes, AmbiguousFormsAreDecidedByTheirContext) {
    verifie({
        {"Il était là. Je suis content.", "suis", "être", ""},
        {"Il est là.", "est", "être", "verbe"},
        {"Le vent vient de l'est.", "est", "est", "nom"},
        {"Il a été malade.", "été", "être", "verbe"},
        {"Il a été malade.", "a", "avoir", "auxiliaire"},
        {"Pendant l'été il part.", "été", "été", "nom"},
        {"Les élèves chantent.", "élèves", "élève", "nom"},
        {"Tu élèves des chèvres.", "élèves", "élever", "verbe"},
        {"Il marche dans la rue.", "rue", "rue", "nom"},
        {"Le cheval rue.", "rue", "rue", ""}, // no subject pronoun: the prior's noun
        {"Une chose étrange.", "chose", "chose", "nom"},
        {"Un nombre pair.", "nombre", "nombre", "nom"},
        {"Il porte la porte.", "porte", "porter", "verbe"},
        {"Oui, dit-il.", "dit", "dire", "verbe"},
        {"Il dort sous la table.", "sous", "sous", "préposition"},
        {"Son fils arrive.", "fils", "fils", "nom"},
        {"Le plus beau.", "plus", "plus", "adverbe"},
        {"Il faut dire.", "dire", "dire", "verbe"},
        {"Un petit chien.", "petit", "petit", "adjectif"},
    });
}

// "a" in "Il y a" is expected as a verb, not the auxiliary that "a été" gets in the previous test.
TEST(Lemmes, PriorWithoutContext) {
    // No determiner, no pronoun: the readings' lemmas gather no unambiguous occurrence, so the
    // commoner category decides (noun before a verb) and never the letter's name.
    verifie({
        {"Rue, chose, nombre.", "chose", "chose", "nom"},
        {"Rue, chose, nombre.", "nombre", "nombre", "nom"},
        {"Il y va.", "y", "y", "pronom"},
        {"Il y a un chat.", "a", "avoir", "verbe"},
    });
}

TEST(Lemmes, UnknownFormsCapitalsNumbersAndTagsAreNotLemmatised) {
    ScopedWorkDir dir;
    charg1 base;
    // One line mixes a tag, a capitalised unknown word, a lowercase unknown word, a number, known
    // proper names, and a word inside guillemets.
    chargeTexte(base, "t",
                "<auteur=Zorglub> Zorglub voit xyzzy en 1747. Pierre mange avec Paris.\n"
                "«Mensonge», dit Pierre.");
    auto l = lemmatiseTest(base);
    ASSERT_TRUE(l);
    const auto occ = occurrences(base, *l);
    // An unknown capitalised word is only guessed as a proper noun, marked by "?", while a known
    // one ("Pierre") gets "nom propre". An unknown lowercase word is "inconnu" and digits are
    // "nombre", both keeping their form as lemma. The guillemets are dropped and the capital is
    // lowered.
    EXPECT_EQ(lecture(occ, "Zorglub"), (Occurrence{"Zorglub", "Zorglub", "nom propre?"}));
    EXPECT_EQ(lecture(occ, "xyzzy"), (Occurrence{"xyzzy", "xyzzy", "inconnu"}));
    EXPECT_EQ(lecture(occ, "1747"), (Occurrence{"1747", "1747", "nombre"}));
    EXPECT_EQ(lecture(occ, "Pierre", 0).categorie, "nom propre");
    EXPECT_EQ(lecture(occ, "Paris").lemme, "Paris");
    EXPECT_EQ(lecture(occ, "«Mensonge»").lemme, "mensonge");
    // Tags, punctuation and ends of line have no lemma.
    for (int32_t p = 0; p < base.Nbitem(); ++p) {
        const int32_t c = base.Tnum(p);
        EXPECT_EQ(l->LemmeOcc(p) >= 0, c < base.Nbform()) << p;
        if (c >= base.Nbform()) {
            EXPECT_EQ(l->CategorieOcc(p), Categorie::Aucune) << p;
        }
    }
}

TEST(Lemmes, CountsAndPrincipalReadingsAddUp) {
    ScopedWorkDir dir;
    charg1 base;
    chargeTexte(base, "t", "Il était là. Il est là. Le vent de l'est. Il a été là. L'été est là.");
    auto l = lemmatiseTest(base);
    ASSERT_TRUE(l);
    // Decomptes(f) holds one count per reading of form f, and the counts must sum to the form's
    // frequency. The principal reading's index is found by pointer difference, so
    // LecturePrincipale must return an element of Lectures(f), and that element must hold a
    // maximal count.
    for (int32_t f = 0; f < base.Nbform(); ++f) {
        const auto d = l->Decomptes(f);
        int32_t total = 0;
        for (int32_t n : d)
            total += n;
        EXPECT_EQ(total, base.RetourneFrq(f)) << base.RetourneGraphie(f, true);
        EXPECT_EQ(d[static_cast<size_t>(&l->LecturePrincipale(f) - l->Lectures(f).data())],
                  *std::max_element(d.begin(), d.end()));
    }
    // "est" occurs three times: twice as a verb and once as the noun in "de l'est". So its
    // principal reading is the verb.
    const int32_t est = base.LocFormDic("est", true);
    EXPECT_EQ(l->Lemme(l->LecturePrincipale(est).lemme), "\xEAtre");
    EXPECT_EQ(l->FormesDuLemme(l->LemmeDeGraphie("\xEAtre")).size(), 3u); // était, est, été
}

// Three runs are compared: no cache with one thread, a cold cache with two threads, and the same
// cache warm. Categories must be equal occurrence by occurrence, and lemmas are compared by their
// strings at each position.
TEST(Lemmes, TheSameResultWhateverTheThreadsAndTheCache) {
    ScopedWorkDir dir;
    charg1 base;
    ASSERT_EQ(buildBase("s", readFile(MORVIX_SAMPLE)), "s.par");
    ASSERT_EQ(base.ChargeBase("s.par"), kChargeOk);
    OptionsLemmes sansCache = optionsTest();
    sansCache.cache = "-";
    sansCache.threads = 1;
    auto a = lemmatiseTest(base, sansCache);
    OptionsLemmes froid = optionsTest();
    froid.cache = dir.path() + "/cache";
    froid.threads = 2;
    auto b = lemmatiseTest(base, froid);
    auto c = lemmatiseTest(base, froid); // warm
    ASSERT_TRUE(a && b && c);
    for (const Lemmatisation *x : {b.get(), c.get()}) {
        EXPECT_TRUE(std::ranges::equal(a->CategoriesOccurrences(), x->CategoriesOccurrences()));
        ASSERT_EQ(a->NbLemmes(), x->NbLemmes());
        for (int32_t p = 0; p < base.Nbitem(); ++p) {
            if (a->LemmeOcc(p) >= 0) {
                ASSERT_EQ(a->Lemme(a->LemmeOcc(p)), x->Lemme(x->LemmeOcc(p))) << p;
            }
        }
    }
}

TEST(Lemmes, AMissingDictionaryNamesThePackage) {
    ScopedWorkDir dir;
    charg1 base;
    chargeTexte(base, "t", "Le chat dort.");
    OptionsLemmes o = optionsTest();
    // The dictionary path ends in .dic, and the message names the .aff file of the same stem as
    // well as the package to install.
    o.dictionnaire = dir.path() + "/absent.dic";
    ResultatLemmes r = Lemmatise(base, o);
    EXPECT_EQ(r.code, CodeLemmes::DictionnaireAbsent);
    EXPECT_NE(r.message.find("hunspell-fr-classical"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("absent.aff"), std::string::npos) << r.message;
    // A file that is no dictionary.
    writeFile("faux.aff", "SET UTF-8\n");
    writeFile("faux.dic", "1\nchat\n");
    o.dictionnaire = "faux.dic";
    o.cache = "-";
    r = Lemmatise(base, o);
    EXPECT_EQ(r.code, CodeLemmes::DictionnaireInvalide) << r.message;
}

// A FIFO or a device under the name of the cache file or of an exception list is never
// waited for nor read: the cache is made again, a list is refused by its name.
TEST(Lemmes, FifosAndDevicesAreNotRead) {
    ScopedWorkDir dir;
    charg1 base;
    chargeTexte(base, "t", "The children were running after the mice.");
    OptionsLemmes o = optionsTest();
    o.langue = Langue::Anglais;
    o.cache = dir.path() + "/cache";
    std::filesystem::create_directory(o.cache);
    std::string erreur;
    // The cache file name is built from the dictionary's fingerprint. A FIFO put under that name
    // must neither block the run nor survive it: a regular file replaces it.
    const std::string cache = o.cache + "/analyses-" + EmpreinteDictionnaire(o, erreur) + ".bin";
    ASSERT_EQ(::mkfifo(cache.c_str(), 0600), 0) << erreur;
    ASSERT_TRUE(lemmatiseTest(base, o));
    EXPECT_TRUE(std::filesystem::is_regular_file(cache));

    // verb.exc and noun.exc are copied from the system WordNet files, so the folder holds good
    // lists next to the one being tested.
    for (const char *nom : {"verb.exc", "noun.exc"})
        std::filesystem::copy_file("/usr/share/wordnet/" + std::string(nom),
                                   dir.path() + "/" + nom);
    o.exceptions = dir.path();
    o.cache = "-";
    for (const char *nom : {"adj.exc", "adv.exc"}) {
        SCOPED_TRACE(nom);
        const std::string chemin = dir.path() + "/" + nom;
        // adj.exc becomes a FIFO and adv.exc a link to /dev/zero. Each is refused as
        // DictionnaireAbsent, and the message names the path and says it is not a regular file.
        // The file is removed before the next case.
        if (std::string(nom) == "adj.exc")
            ASSERT_EQ(::mkfifo(chemin.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", chemin);
        const ResultatLemmes r = Lemmatise(base, o);
        EXPECT_EQ(r.code, CodeLemmes::DictionnaireAbsent);
        EXPECT_NE(r.message.find(chemin), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("fichier ordinaire"), std::string::npos) << r.message;
        std::filesystem::remove(chemin);
    }
}

TEST(Lemmes, EnglishStemsAndIrregularForms) {
    ScopedWorkDir dir;
    charg1 base;
    chargeTexte(base, "t", "The children were running after the mice and walked home.");
    OptionsLemmes o = optionsTest();
    o.langue = Langue::Anglais;
    auto l = lemmatiseTest(base, o);
    ASSERT_TRUE(l);
    // With English there are no categories. Every occurrence, "walked" included, reads "inconnu".
    EXPECT_FALSE(l->AvecCategories());
    const auto occ = occurrences(base, *l);
    // These pairs mix irregular forms (children, were, mice), regular inflections (running,
    // walked) and a capitalised word, which is lowered.
    for (auto [forme, lemme] : {std::pair{"children", "child"},
                                {"were", "be"},
                                {"running", "run"},
                                {"mice", "mouse"},
                                {"walked", "walk"},
                                {"The", "the"}})
        EXPECT_EQ(lecture(occ, forme).lemme, lemme) << forme;
    EXPECT_EQ(lecture(occ, "walked").categorie, "inconnu");
}

// Each case is one line of the French dictionary's analysis fields. st: gives the lemma, and the
// po: and is: fields give the category and the trait bits. A line without st:, or whose only po:
// is pfx, is refused. In the "au" case po:prep comes before po:det and decides the category.
// po:err on "qu" does not refuse the line.
TEST(Lemmes, AnalysisFieldsOfTheFrenchDictionary) {
    struct Champs {
        const char *champs;
        const char *lemme; // "" when refused
        Categorie categorie;
        uint16_t traits;
    };
    using namespace lemmes;
    for (const Champs &c : {
             Champs{" st:manger po:v1_it_x__a po:ipre po:1pl", "manger", Categorie::Verbe,
                    kFini | kPersonnesRares},
             {" st:être po:v0ei_____a po:ipre po:3sg", "\xEAtre", Categorie::Verbe,
              kFini | kEtreAvoir},
             {" po:mg po:prep po:det is:epi is:pl st:au", "au", Categorie::Preposition,
              kGrammatical | kContraction},
             {" st:fils po:nom is:mas is:inv", "fils", Categorie::Nom, kInvariable},
             {" st:Paris po:npr is:epi is:inv", "Paris", Categorie::NomPropre, kInvariable},
             {" st:qu po:mg po:cjsub po:err", "qu", Categorie::Conjonction, kGrammatical},
             {" st:x po:pfx", "", Categorie::Inconnu, 0},
             {" po:nom", "", Categorie::Inconnu, 0},
         }) {
        AnalyseBrute a;
        const bool lu = LectureDeChampsFrancais(c.champs, a);
        // An empty expected lemma marks a case that must be refused; every other case must be
        // read.
        EXPECT_EQ(lu, *c.lemme != '\0') << c.champs;
        if (!lu)
            continue;
        EXPECT_EQ(a.lemme, c.lemme) << c.champs;
        EXPECT_EQ(a.categorie, c.categorie) << c.champs;
        EXPECT_EQ(a.traits, c.traits) << c.champs;
    }
}

// The accuracy on the content words (nouns, verbs, adjectives, adverbs) of the hand-checked
// sample must not fall below the figure measured when it was built.
TEST(Lemmes, AccuracyOnTheHandCheckedSample) {
    // 180/183 is 0.98360…, so one more wrong word (179/183 = 0.9781) fails the test if the sample
    // keeps 183 lexical words.
    constexpr double kExactitudeMesuree = 0.983; // 180 of 183
    ScopedWorkDir dir;
    charg1 base;
    ASSERT_EQ(buildBase("s", readFile(MORVIX_SAMPLE)), "s.par");
    ASSERT_EQ(base.ChargeBase("s.par"), kChargeOk);
    auto l = lemmatiseTest(base);
    ASSERT_TRUE(l);
    std::ifstream in(dataPath("lemmes/echantillon-or.tsv"));
    ASSERT_TRUE(in);
    std::string ligne;
    int lus = 0, lexicaux = 0, justes = 0;
    std::ostringstream erreurs;
    while (std::getline(in, ligne)) {
        // Blank lines, '#' comments and the header line starting with "position" are skipped.
        if (ligne.empty() || ligne[0] == '#' || ligne.starts_with("position"))
            continue;
        std::istringstream champs(ligne);
        std::string position, forme, lemmes, categorie;
        // The columns are position, form in UTF-8, the accepted lemmas separated by '|', and the
        // category, which runs to the end of the line.
        std::getline(champs, position, '\t');
        std::getline(champs, forme, '\t');
        std::getline(champs, lemmes, '\t');
        std::getline(champs, categorie);
        const int32_t p = std::stoi(position);
        // The form must equal the base's graphy at that position, so a segmentation that shifts
        // positions stops the test here instead of scoring the wrong words.
        ASSERT_EQ(cp1252ToUtf8(base.RetourneGraphieAtPos(p, true)), forme) << "position " << p;
        ++lus;
        const auto c = CategorieNommee(categorie);
        ASSERT_TRUE(c) << categorie;
        // Only lexical categories count toward the accuracy; other rows are only counted in `lus`.
        if (!CategorieLexicale(*c))
            continue;
        ++lexicaux;
        const std::string obtenu = cp1252ToUtf8(l->Lemme(l->LemmeOcc(p)));
        std::istringstream choix(lemmes);
        std::string attendu;
        bool juste = false;
        // The answer is right if it matches any one of the accepted lemmas.
        while (std::getline(choix, attendu, '|'))
            juste = juste || attendu == obtenu;
        justes += juste;
        if (!juste)
            erreurs << forme << " -> " << obtenu << " (" << lemmes << ")\n";
    }
    EXPECT_GE(lus, 400);
    EXPECT_GE(lexicaux, 180);
    const double exactitude = static_cast<double>(justes) / lexicaux;
    EXPECT_GE(exactitude, kExactitudeMesuree) << justes << "/" << lexicaux << "\n" << erreurs.str();
    // The measured accuracy is stored as a property in the test report.
    RecordProperty("exactitude", std::to_string(exactitude));
}

} // namespace morvix::test
