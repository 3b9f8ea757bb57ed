/*
 * Writes a classified base back as text with class tags and segments that text into a new base.
 * TexteAvecClasses rebuilds the text from the numeric codes through AssembleurTexte.
 * EcritBaseClasses writes it through FichierRemplace and hands it to SegmPrinc, with the
 * delimiters that DelimiteursDeBase reads from the base's punctuation articles.
 */
#include "classification/BaseClasses.h"

#include "base/charg1.h"
#include "classification/AssembleurTexte.h"
#include "segmentation/SegmPrinc.h"
#include "util/FichierRemplace.h"

#include <algorithm>

namespace morvix {

std::string DelimiteursDeBase(const charg1 &base) {
    std::string d;
    for (int32_t k = 0; k < base.Nbartponct(); ++k) {
        // Punctuation articles are the codes Nbform to Nbform+Nbartponct-1, and the first byte of
        // each graphy is taken as a delimiter.
        const char *g = base.RetourneGraphie(base.Nbform() + k, false);
        if (g[0] != '\0' && g[0] != '>')
            d += g[0];
    }
    return d;
}

std::string TexteAvecClasses(const charg1 &base, const ResultatClassification &r) {
    const int32_t nbform = base.Nbform();
    const int32_t debutCles = nbform + base.Nbartponct();
    const int32_t debutContenus = debutCles + base.Nbcle();
    const int32_t nbitem = base.Nbitem();
    const std::vector<SegmentTexte> &segments = r.decoupage.segments;
    AssembleurTexte texte;
    texte.Texte().reserve(static_cast<size_t>(nbitem) * 6);
    size_t s = 0;
    for (int32_t pos = 0; pos < nbitem; ++pos) {
        const int32_t code = base.Tnum(pos);
        // Any code outside the articles is written as an end of line.
        if (code < 0 || code >= base.Nbart()) {
            texte.FinLigne();
            continue;
        }
        // A segment's tag goes after the ends of line it begins with, at the head of a line.
        for (; s < segments.size() && segments[s].debut <= pos; ++s)
            texte.Balise(kCleClasse, std::to_string(r.classes[s]));
        if (code < nbform) {
            texte.Forme(base.RetourneGraphie(code, false));
        } else if (code < debutCles) {
            texte.Ponctuation(base.RetourneGraphie(code, false)[0]);
        } else if (code < debutContenus && pos + 1 < nbitem) {
            const std::string_view cle = base.RetourneGraphie(code, false);
            texte.Balise(cle == kCleClasse ? kCleClasseOrigine : cle,
                         base.RetourneGraphie(base.Tnum(pos + 1), false));
            ++pos;
        }
    }
    return std::move(texte.Texte());
}

ResultatBaseClasses EcritBaseClasses(const charg1 &base, const ResultatClassification &r,
                                     const Annulation *annulation,
                                     const std::function<void(int32_t)> &gauge) {
    ResultatBaseClasses res;
    const std::string nom = base.NomBase() + ".classes";
    res.texte = base.Dossier() + nom + ".txt";
    res.cheminPar = base.Dossier() + nom + ".par";
    // Checked before the file is opened, so a run cancelled this early writes nothing.
    if (Annulee(annulation)) {
        res.annule = true;
        return res;
    }
    FichierRemplace fichier;
    if (!fichier.Ouvre(res.texte)) {
        res.message = fichier.Erreur();
        return res;
    }
    fichier.Ecrit(TexteAvecClasses(base, r));
    if (!fichier.Valide()) {
        res.message = fichier.Erreur();
        return res;
    }
    SegmOptions options;
    options.nomBase = nom;
    options.dossier = base.Dossier();
    options.tracePath = base.Dossier() + "atrace.txt";
    // At least the base's articles plus one per class plus 8, and never below kMaxartDefaut: 5000
    // articles and 12 classes give 5020 unless the default is larger.
    options.maxart = std::max(kMaxartDefaut, base.Nbart() + r.nbClasses + 8);
    options.annulation = annulation;
    options.gauge = gauge;
    const SegmResult seg = SegmPrinc(res.texte, DelimiteursDeBase(base), options);
    res.annule = seg.code == SegmCode::Annule;
    res.ok = seg.ok();
    if (!res.ok)
        res.message = seg.message;
    return res;
}

} // namespace morvix
