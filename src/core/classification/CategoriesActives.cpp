/*
 * Decides which forms of a base may be active in a classification restricted to some categories,
 * as a 0/1 flag per form code. A plain base is lemmatised with the given options, and each form is
 * judged by the category of its principal reading. A base with an origin record beside it is
 * judged through its origin: the record is read, the origin base is loaded and checked to be
 * current, and its lemmatisation is summed per lemma by category. Each form of the lemmatised base
 * then takes its lemma's majority category. Failures come back with ok false and a message;
 * cancellation comes back with only annule set.
 */
#include "classification/CategoriesActives.h"

#include "base/charg1.h"
#include "lemmes/BaseLemmatisee.h"
#include "util/BinaryIO.h"
#include "util/SafeFiles.h"

#include <algorithm>
#include <array>

namespace morvix {

namespace {

using Decomptes = std::array<int64_t, kNbCategories>;

bool Choisie(const std::vector<Categorie> &categories, Categorie c) {
    return std::find(categories.begin(), categories.end(), c) != categories.end();
}

// The category of most occurrences (the first category in list order on ties).
Categorie Majoritaire(const Decomptes &d) {
    // max_element returns the first largest entry, so ties go to the lowest category index. This
    // relies on Decomptes being indexed by the category's value. A lemma with no counted
    // occurrence gets the category of index 0.
    return static_cast<Categorie>(std::max_element(d.begin(), d.end()) - d.begin());
}

FormesActives Echec(std::string message) {
    FormesActives f;
    f.message = std::move(message);
    return f;
}

// The lemmatisation of the base a lemmatised base derives from, checked to be current.
ResultatLemmes LemmesOrigine(const charg1 &base, const OptionsLemmes &options,
                             std::string &message) {
    // Each early return below leaves r with this code and writes the cause into message. The
    // caller shows message in preference to r.message.
    ResultatLemmes r;
    r.code = CodeLemmes::DictionnaireAbsent;
    const std::string record = CheminOrigine(base.Dossier() + base.NomBase() + ".par");
    Origine o;
    std::string erreur;
    if (!LitOrigine(record, o, erreur)) {
        message = erreur;
        return r;
    }
    // A base name with any problem is refused, so the origin is only looked for inside the
    // lemmatised base's folder.
    if (!baseNameProblem(o.base).empty()) {
        message = "Le fichier " + record + " nomme une base hors de son dossier : " + o.base + ".";
        return r;
    }
    charg1 origine;
    origine.SetTracePath(base.Dossier() + "atrace.txt");
    origine.AttribAnnulation(options.annulation);
    const std::string par = base.Dossier() + o.base;
    if (origine.ChargeBase(par) != kChargeOk) {
        message = "La base " + par +
                  " dont la base lemmatisée dérive ne peut être ouverte : " + origine.Erreur();
        return r;
    }
    OptionsLemmes lo = options;
    // Any language code other than "en" is read as French.
    lo.langue = o.langue == "en" ? Langue::Anglais : Langue::Francais;
    lo.dictionnaire = o.dictionnaire;
    std::vector<Categorie> gardees;
    ParseCategories(o.categories, gardees, erreur);
    // The categories kept by the record are part of the staleness check. Anything but AJour
    // refuses the base.
    if (EtatBaseLemmatisee(origine, lo, gardees, erreur) != EtatLemmatisee::AJour) {
        message = "La base lemmatisée " + base.NomBase() + " est périmée : " + erreur +
                  ". Lemmatisez à nouveau la base " + o.base + ".";
        return r;
    }
    r = Lemmatise(origine, lo);
    if (!r.ok())
        message = r.message;
    return r;
}

} // namespace

FormesActives FormesDesCategories(const charg1 &base, const std::vector<Categorie> &categories,
                                  const OptionsLemmes &options) {
    // A base counts as lemmatised exactly when its origin record file exists; fileSize is negative
    // otherwise.
    const bool lemmatisee = fileSize(CheminOrigine(base.Dossier() + base.NomBase() + ".par")) >= 0;
    std::string message;
    ResultatLemmes r =
        lemmatisee ? LemmesOrigine(base, options, message) : Lemmatise(base, options);
    // Cancellation is checked before failure, so a cancelled run carries no message.
    if (r.code == CodeLemmes::Annule) {
        FormesActives f;
        f.annule = true;
        return f;
    }
    if (!r.ok())
        return Echec(message.empty() ? r.message : message);
    const Lemmatisation &l = *r.lemmes;
    if (!l.AvecCategories())
        return Echec("Les lemmes de cette langue n'ont pas de catégories : --categories ne "
                     "peut choisir les formes actives.");

    FormesActives f;
    f.ok = true;
    f.baseLemmatisee = lemmatisee;
    // Every flag starts at 0, so a form whose graphy has no lemma stays supplementary.
    f.eligibles.assign(static_cast<size_t>(base.Nbform()), 0);
    if (!lemmatisee) {
        for (int32_t forme = 0; forme < base.Nbform(); ++forme)
            f.eligibles[static_cast<size_t>(forme)] =
                Choisie(categories, l.LecturePrincipale(forme).categorie) ? 1 : 0;
        return f;
    }
    // The occurrences decided for each lemma, by category, over every form of the origin.
    std::vector<Decomptes> parLemme(static_cast<size_t>(l.NbLemmes()), Decomptes{});
    // Counts run over the origin's forms, not the lemmatised base's. Lectures and Decomptes are
    // parallel spans, and readings without a category add nothing.
    for (int32_t forme = 0; forme < l.NbFormes(); ++forme) {
        const std::span<const Lecture> lectures = l.Lectures(forme);
        const std::span<const int32_t> decomptes = l.Decomptes(forme);
        for (size_t i = 0; i < lectures.size(); ++i)
            if (lectures[i].categorie != Categorie::Aucune)
                parLemme[static_cast<size_t>(lectures[i].lemme)]
                        [static_cast<size_t>(lectures[i].categorie)] += decomptes[i];
    }
    for (int32_t forme = 0; forme < base.Nbform(); ++forme) {
        const int32_t lemme = l.LemmeDeGraphie(base.RetourneGraphie(forme, true));
        if (lemme >= 0)
            f.eligibles[static_cast<size_t>(forme)] =
                Choisie(categories, Majoritaire(parLemme[static_cast<size_t>(lemme)])) ? 1 : 0;
    }
    return f;
}

} // namespace morvix
