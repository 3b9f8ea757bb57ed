/*
 * Maps each category to its translated display name, and maps a typed name back to a category,
 * first through the translated names and then through the core's French names.
 */
#include "lemmes/NomsCategories.h"

#include "Traduction.h"

namespace morvix::ui {

QString NomCategorieAffiche(Categorie c) {
    switch (c) {
    case Categorie::Nom:
        return Tr("nom");
    case Categorie::NomPropre:
        return Tr("nom propre");
    case Categorie::Verbe:
        return Tr("verbe");
    case Categorie::Auxiliaire:
        return Tr("auxiliaire");
    case Categorie::Adjectif:
        return Tr("adjectif");
    case Categorie::Adverbe:
        return Tr("adverbe");
    case Categorie::Pronom:
        return Tr("pronom");
    case Categorie::Determinant:
        return Tr("déterminant");
    case Categorie::Preposition:
        return Tr("préposition");
    case Categorie::Conjonction:
        return Tr("conjonction");
    case Categorie::Interjection:
        return Tr("interjection");
    case Categorie::Nombre:
        return Tr("nombre");
    case Categorie::Inconnu:
        return Tr("inconnu");
    case Categorie::NomPropreIncertain:
        return Tr("nom propre?");
    // Aucune has no display name and falls through to the empty string.
    case Categorie::Aucune:
        break;
    }
    return {};
}

std::optional<Categorie> CategorieSaisie(const QString &nom) {
    const QString cherche = nom.trimmed();
    // Compares the trimmed text with each translated name from 0 to kNbCategories-1, ignoring
    // case. On no match, the lowercased text goes to CategorieNommee, which may also find nothing.
    for (int i = 0; i < kNbCategories; ++i) {
        const auto c = static_cast<Categorie>(i);
        if (cherche.compare(NomCategorieAffiche(c), Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    return CategorieNommee(cherche.toLower().toStdString());
}

} // namespace morvix::ui
