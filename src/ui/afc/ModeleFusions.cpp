/*
 * Shows the merges of a clustering result as a read-only table, one row per merge. The result is
 * held by reference, so it must outlive the model. Children are named through `nom`: ids below
 * NbPoints are parts and larger ids are internal nodes. Only the index column has a raw numeric
 * twin for sorting and export.
 */
#include "afc/ModeleFusions.h"

#include "ExportTableau.h"
#include "Traduction.h"

namespace morvix::ui {

ModeleFusions::ModeleFusions(const ResultatCah &cah, std::vector<QString> noms, QObject *parent)
    : QAbstractTableModel(parent), m_cah(cah), m_noms(std::move(noms)) {}

int ModeleFusions::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_cah.Fusions.size());
}

int ModeleFusions::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : NbColonnes;
}

QString ModeleFusions::nom(int32_t id) const {
    // With NbPoints 10, id 12 shows as "Nœud 12". Id 3 shows as the fourth name, or as "3" when
    // `noms` has fewer than four entries.
    if (id >= m_cah.NbPoints) {
        return Tr("Nœud %1").arg(id);
    }
    const auto u = static_cast<size_t>(id);
    return u < m_noms.size() ? m_noms[u] : QString::number(id);
}

QVariant ModeleFusions::data(const QModelIndex &index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    // Rows index Fusions directly; valid indexes come from rowCount, which is its size.
    const FusionCah &f = m_cah.Fusions[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Noeud:
            return QString::number(f.Noeud);
        case Aine:
            return nom(f.Aine);
        case Cadet:
            return nom(f.Cadet);
        case Effectif:
            return QString::number(f.Effectif);
        // The only column past Effectif is Indice, shown as text from TexteIndice.
        default:
            return QString::fromStdString(TexteIndice(f.Indice));
        }
    }
    // Only the index has a raw value; every other column returns nothing for RoleBrut.
    if (role == RoleBrut && index.column() == Indice) {
        return f.Indice;
    }
    if (role == Qt::TextAlignmentRole) {
        const bool texte = index.column() == Aine || index.column() == Cadet;
        return texte ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                     : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant ModeleFusions::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == RoleBrut && section == Indice) {
        return Tr("Indice") + Tr(" (valeur)");
    }
    if (role == RoleJumeau) {
        return section == Indice;
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case Noeud:
        return Tr("Nœud");
    case Aine:
        return Tr("Aîné");
    case Cadet:
        return Tr("Cadet");
    case Effectif:
        return Tr("Effectif");
    default:
        return Tr("Indice");
    }
}

} // namespace morvix::ui
