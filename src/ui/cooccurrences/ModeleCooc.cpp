/*
 * Serves a co-occurrence result to Qt views as a table, mapping each displayed line through
 * m_ordre to a row of the result, so sorting never touches the shared result itself. SetResultat
 * resets that order to the result's own, and Trie replaces it with the order OrdreCooccurrents
 * computes for a column and direction. data and mimeData both read rows through Ligne, so they
 * follow whatever order is current. Each role gets its own answer: formatted text, raw numbers,
 * the form's code, a colour or an alignment. A drag packs the codes of the selected lines as a
 * group that carries the model's colour and source.
 */
#include "cooccurrences/ModeleCooc.h"

#include "ExportTableau.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "mainwindow/DragObjects.h"
#include "partitions/TextesPartition.h"

#include <QColor>

#include <numeric>

namespace morvix::ui {

ModeleCooc::ModeleCooc(const charg1 &base, QObject *parent)
    : QAbstractTableModel(parent), m_base(base), m_couleur(kSansCouleur) {}

void ModeleCooc::SetResultat(std::shared_ptr<const ResultatCooccurrences> resultat) {
    beginResetModel();
    m_resultat = std::move(resultat);
    // One order entry per result row, or none when the result is null, so rowCount gives 0 and
    // data returns nothing for an empty model.
    m_ordre.assign(m_resultat ? m_resultat->lignes.size() : 0, 0);
    // The identity order 0, 1, 2, … keeps the core's own order (positive block, then negative);
    // m_colonneTri at -1 marks it.
    std::iota(m_ordre.begin(), m_ordre.end(), 0);
    m_colonneTri = -1;
    m_descendant = true;
    endResetModel();
}

// Precondition: a result is set and ligne lies in [0, rowCount); nothing is checked here.
const Cooccurrent &ModeleCooc::Ligne(int32_t ligne) const {
    return m_resultat->lignes[static_cast<size_t>(m_ordre[static_cast<size_t>(ligne)])];
}

void ModeleCooc::Trie(int colonne) {
    if (!m_resultat || colonne < 0 || colonne >= NbColonnes) {
        return;
    }
    // Clicking Coeff gives descending order, and clicking it again gives ascending. Clicking Forme
    // after another column starts ascending, because only the form column compares false to
    // ColForme.
    m_descendant = colonne == m_colonneTri ? !m_descendant : colonne != ColForme;
    m_colonneTri = colonne;
    // The whole order is replaced, so the views are reset rather than told of moved rows.
    beginResetModel();
    m_ordre =
        OrdreCooccurrents(m_base, *m_resultat, static_cast<ColonneCooc>(colonne), m_descendant);
    endResetModel();
}

int ModeleCooc::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_ordre.size());
}

int ModeleCooc::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : NbColonnes;
}

QVariant ModeleCooc::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Cooccurrent &r = Ligne(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColForme:
            return DeCp1252(m_base.RetourneGraphie(r.code, false));
        case ColF:
            return QString::number(r.F);
        case Colf:
            return QString::number(r.f);
        case Coln:
            return QString::number(r.n);
        case ColDistance:
            return QString::fromStdString(TexteDistance(r.distance));
        case ColCoeff:
            return QString::fromStdString(TexteCoeffListe(r.coeff));
        default:
            return {};
        }
    case RoleBrut:
        // Distance and coefficient are shown as formatted text; RoleBrut gives their unformatted
        // numbers, and nothing for the other columns.
        return index.column() == ColDistance ? QVariant(r.distance)
               : index.column() == ColCoeff  ? QVariant(r.coeff)
                                             : QVariant();
    case RoleCode:
        return r.code;
    case Qt::ForegroundRole:
        // Over-use in red, under-use in blue, as every specificity display.
        if (index.column() == ColCoeff && r.coeff != 0) {
            return QColor(r.coeff > 0 ? Qt::red : Qt::blue);
        }
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == ColForme ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                          : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModeleCooc::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    // RoleBrut header titles name the raw distance and coefficient values apart from their
    // displayed columns.
    if (role == RoleBrut) {
        return section == ColDistance ? QVariant(Tr("Distance (valeur)"))
               : section == ColCoeff  ? QVariant(Tr("Coeff. (valeur)"))
                                      : QVariant();
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case ColF:
            return Tr("Fréquence dans la base");
        case Colf:
            return Tr("Cofréquence : occurrences dans le voisinage du pôle");
        case Coln:
            return Tr("Occurrences du pôle dont le voisinage contient la forme");
        case ColDistance:
            return Tr("Distance moyenne au pôle, en formes");
        case ColCoeff:
            return Tr("Coefficient de spécificité dans le voisinage");
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case ColForme:
        return Tr("Forme");
    case ColF:
        return QStringLiteral("F");
    case Colf:
        return QStringLiteral("f");
    case Coln:
        return QStringLiteral("n");
    case ColDistance:
        return Tr("Distance");
    case ColCoeff:
        return Tr("Coeff.");
    default:
        return {};
    }
}

Qt::ItemFlags ModeleCooc::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                           : Qt::NoItemFlags;
}

QStringList ModeleCooc::mimeTypes() const { return {QString::fromLatin1(kFormatMorvix)}; }

QMimeData *ModeleCooc::mimeData(const QModelIndexList &indexes) const {
    // Codes are read through Ligne, so each selected view line maps to the form actually shown on
    // it whatever the sort.
    return GroupeDesLignes(indexes, m_source, std::string(), m_couleur,
                           [this](int ligne) { return Ligne(ligne).code; });
}

} // namespace morvix::ui
