/*
 * Maps each table row to an article code through m_ordre, a permutation of all codes with forms
 * first and punctuation signs after them. data fetches each cell on demand, reading the base and
 * the lemmatisation by the row's code. SetTri rebuilds m_ordre inside a model reset. Ligne inverts
 * it: directly in lexicometric order, through Lexg in alphabetical order, and through m_ligneDe in
 * the lemma and category orders. mimeData passes the codes of the dragged rows, the colour and the
 * source to GroupeDesLignes.
 */
#include "dictionary/ModeleDico.h"

#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "lemmes/Lemmes.h"
#include "lemmes/NomsCategories.h"
#include "mainwindow/DragObjects.h"

#include <algorithm>
#include <numeric>

namespace morvix::ui {

ModeleDico::ModeleDico(const charg1 &base, QObject *parent)
    : QAbstractTableModel(parent), m_base(base),
      m_ordre(static_cast<size_t>(base.Nbform() + base.Nbartponct())) {
    // The model starts in lexicometric order, where row r shows code r.
    std::iota(m_ordre.begin(), m_ordre.end(), 0);
}

int ModeleDico::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : NbLignesDic();
}

int ModeleDico::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : NbColonnes;
}

QVariant ModeleDico::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= NbLignesDic()) {
        return {};
    }
    const int32_t code = Code(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        const Lexm lexm = m_base.RetourneLexm(code);
        switch (index.column()) {
        case ColForme:
            return DeCp1252(lexm.graphie != nullptr ? lexm.graphie : "");
        case ColFrequence:
            return QString::number(lexm.frq);
        default:
            break;
        }
        // Without lemmas, or for codes past the lemmatised forms such as punctuation signs, the
        // lemma and category cells stay empty.
        if (m_lemmes == nullptr || code >= m_lemmes->NbFormes()) {
            return QString();
        }
        // Only the principal reading appears, even when a form has several.
        const Lecture &l = m_lemmes->LecturePrincipale(code);
        if (index.column() == ColLemme) {
            return DeCp1252(std::string(m_lemmes->Lemme(l.lemme)));
        }
        return NomCategorieAffiche(l.categorie);
    }
    case Qt::TextAlignmentRole:
        if (index.column() == ColFrequence) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    case RoleCode:
        return code;
    default:
        return {};
    }
}

QVariant ModeleDico::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case ColForme:
        return TriAlphabetique() ? Tr("Formes (ordre lexicographique)")
                                 : Tr("Formes (ordre lexicométrique)");
    case ColFrequence:
        return Tr("Fréquence");
    case ColLemme:
        return Tr("Lemme");
    default:
        return Tr("Catégorie");
    }
}

Qt::ItemFlags ModeleDico::flags(const QModelIndex &index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

int32_t ModeleDico::Ligne(int32_t code) const {
    if (m_tri == Tri::Lemme || m_tri == Tri::Categorie) {
        // m_ligneDe is filled only by a lemma or category sort, which is why it is consulted only
        // in those orders.
        return code >= 0 && code < NbLignesDic() ? m_ligneDe[static_cast<size_t>(code)] : -1;
    }
    if (m_tri == Tri::Lexicometrique) {
        return code >= 0 && code < NbLignesDic() ? code : -1;
    }
    // In alphabetical order a form's row is its rank Lexg, the same value SetTri placed it by: if
    // form 7 has rank 2, row 2 shows code 7 and Ligne(7) is 2. Punctuation signs keep their code
    // as their row.
    if (code >= 0 && code < m_base.Nbform()) {
        return m_base.Lexg(code);
    }
    return code >= m_base.Nbform() && code < NbLignesDic() ? code : -1;
}

void ModeleDico::SetTriAlphabetique(bool alpha) {
    SetTri(alpha ? Tri::Alphabetique : Tri::Lexicometrique);
}

void ModeleDico::SetLemmes(const Lemmatisation *lemmes) {
    beginResetModel();
    m_lemmes = lemmes;
    endResetModel();
    // A lemma or category order cannot outlive the lemmas, so the model falls back to lexicometric
    // order, which causes a second reset.
    if (m_lemmes == nullptr && (m_tri == Tri::Lemme || m_tri == Tri::Categorie)) {
        SetTri(Tri::Lexicometrique);
    }
}

void ModeleDico::SetTri(Tri tri) {
    // The call is refused silently when the lemmas are missing or cover a different number of
    // forms than the base; the current order then stays.
    if ((tri == Tri::Lemme || tri == Tri::Categorie) &&
        (m_lemmes == nullptr || m_lemmes->NbFormes() != m_base.Nbform())) {
        return;
    }
    beginResetModel();
    m_tri = tri;
    // Every order starts from the identity, so rows that no sort rewrites, such as the punctuation
    // after the forms, stay in code order.
    std::iota(m_ordre.begin(), m_ordre.end(), 0);
    if (tri == Tri::Lemme || tri == Tri::Categorie) {
        const std::vector<int32_t> formes = m_lemmes->FormesTriees(tri == Tri::Categorie);
        std::copy(formes.begin(), formes.end(), m_ordre.begin());
        // m_ligneDe is the inverse of m_ordre, giving Ligne a direct lookup; a code that no row
        // shows stays at -1.
        m_ligneDe.assign(m_ordre.size(), -1);
        for (size_t ligne = 0; ligne < m_ordre.size(); ++ligne) {
            m_ligneDe[static_cast<size_t>(m_ordre[ligne])] = static_cast<int32_t>(ligne);
        }
    } else if (tri == Tri::Alphabetique) {
        // Each form goes to its alphabetical rank; out-of-range ranks are skipped, which leaves
        // the identity entry in that row.
        for (int32_t k = 0; k < m_base.Nbform(); ++k) {
            const int32_t rang = m_base.Lexg(k);
            if (rang >= 0 && rang < m_base.Nbform()) {
                m_ordre[static_cast<size_t>(rang)] = k;
            }
        }
    }
    endResetModel();
    // The Formes caption names the current order, so the header is refreshed after every sort.
    Q_EMIT headerDataChanged(Qt::Horizontal, ColForme, ColForme);
}

QStringList ModeleDico::mimeTypes() const { return {QString::fromLatin1(kFormatMorvix)}; }

QMimeData *ModeleDico::mimeData(const QModelIndexList &indexes) const {
    return GroupeDesLignes(indexes, m_source, std::string(), m_couleur,
                           [this](int ligne) { return Code(ligne); });
}

} // namespace morvix::ui
