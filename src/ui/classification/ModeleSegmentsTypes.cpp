/*
 * Table model over one class's typical segments, kept in the order the result stores them.
 * MontreClasse resets the model to a 1-based class, or to none (0) for any value out of range;
 * rows then index typiques[k−1]. The text column is built from the base on each request, and only
 * the score has a raw value under RoleBrut.
 */
#include "classification/ModeleSegmentsTypes.h"

#include "ExportTableau.h"
#include "Texte.h"
#include "Traduction.h"
#include "classification/TablesClassification.h"

namespace morvix::ui {

ModeleSegmentsTypes::ModeleSegmentsTypes(const charg1 &base, const ResultatClassification &resultat,
                                         QObject *parent)
    : QAbstractTableModel(parent), m_base(base), m_resultat(resultat) {}

void ModeleSegmentsTypes::MontreClasse(int32_t k) {
    beginResetModel();
    // Any k outside 1..nbClasses shows no class, which leaves the table empty.
    m_classe = k >= 1 && k <= m_resultat.nbClasses ? k : 0;
    endResetModel();
}

int ModeleSegmentsTypes::rowCount(const QModelIndex &parent) const {
    if (parent.isValid() || m_classe == 0) {
        return 0;
    }
    return static_cast<int>(m_resultat.typiques[static_cast<size_t>(m_classe - 1)].size());
}

int ModeleSegmentsTypes::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : NbColonnes;
}

QVariant ModeleSegmentsTypes::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || m_classe == 0) {
        return {};
    }
    const SegmentType &s =
        m_resultat.typiques[static_cast<size_t>(m_classe - 1)][static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColRang:
            // Rank and segment number are shown 1-based; s.segment indexes decoupage.segments from
            // 0.
            return index.row() + 1;
        case ColScore:
            return QString::fromStdString(FormatChi2(s.score));
        case ColSegment:
            return s.segment + 1;
        case ColTexte:
            // Made when shown: only the visible rows' texts are ever built.
            return DeCp1252(TexteSegment(
                m_base, m_resultat.decoupage.segments[static_cast<size_t>(s.segment)]));
        default:
            return {};
        }
    case RoleBrut:
        // Only the score has a raw number, matching the single RoleBrut header title.
        return index.column() == ColScore ? QVariant(s.score) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == ColTexte ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                          : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModeleSegmentsTypes::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == RoleBrut) {
        return section == ColScore ? QVariant(Tr("Score (valeur)")) : QVariant();
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case ColRang:
        return Tr("Rang");
    case ColScore:
        return Tr("Score");
    case ColSegment:
        return Tr("Segment");
    case ColTexte:
        return Tr("Texte");
    default:
        return {};
    }
}

} // namespace morvix::ui
