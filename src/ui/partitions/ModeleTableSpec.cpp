/*
 * Exposes a TableSpec as a read-only grid. Column 0 holds each row's form, and columns 1 onwards
 * hold that form's frequency in each part. The coefficients are available through extra roles. The
 * table is only pointed to, and while it is null the model is empty. SetTable swaps the table and
 * Actualise rereads the same one, both through a full reset, so views need no finer notifications.
 */
#include "partitions/ModeleTableSpec.h"

#include "ExportTableau.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "partitions/Partition.h"
#include "partitions/TableSpec.h"
#include "partitions/TextesPartition.h"

#include <QBrush>
#include <QColor>

namespace morvix::ui {

ModeleTableSpec::ModeleTableSpec(QObject *parent) : QAbstractTableModel(parent) {}

void ModeleTableSpec::SetTable(const TableSpec *table) {
    beginResetModel();
    m_table = table;
    endResetModel();
}

void ModeleTableSpec::Actualise() {
    beginResetModel();
    endResetModel();
}

int ModeleTableSpec::rowCount(const QModelIndex &parent) const {
    return parent.isValid() || m_table == nullptr ? 0 : m_table->NbLignes();
}

int ModeleTableSpec::columnCount(const QModelIndex &parent) const {
    // One more column than the table, for the form column.
    return parent.isValid() || m_table == nullptr ? 0 : m_table->NbColonnes() + 1;
}

QVariant ModeleTableSpec::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || m_table == nullptr) {
        return {};
    }
    const int32_t ligne = index.row();
    // Model column 3 reads table column 2; -1 marks the form column.
    const int32_t colonne = index.column() - 1;
    switch (role) {
    case Qt::DisplayRole:
        if (colonne < 0) {
            return DeCp1252(
                m_table->LaPartition().Base().RetourneGraphie(m_table->Code(ligne), false));
        }
        return m_table->Frequence(ligne, colonne);
    case RoleCode:
        return m_table->Code(ligne);
    case RoleCoeff:
    case RoleBrut:
        return colonne < 0 ? QVariant() : QVariant(m_table->Coeff(ligne, colonne));
    case Qt::AccessibleTextRole: {
        // What the cell shows, its drawn coefficient included, for screen readers.
        if (colonne < 0) {
            return data(index, Qt::DisplayRole);
        }
        const QString coeff =
            QString::fromStdString(TexteCoeffTableau(m_table->Coeff(ligne, colonne)));
        const QString frequence = QString::number(m_table->Frequence(ligne, colonne));
        // A cell of frequency 12 reads 12, a space and the coefficient text, or 12 alone when that
        // text is empty.
        return coeff.isEmpty() ? frequence : frequence + QLatin1Char(' ') + coeff;
    }
    case RoleTexteCoeff:
        return colonne < 0 ? QVariant()
                           : QVariant(QString::fromStdString(
                                 TexteCoeffTableau(m_table->Coeff(ligne, colonne))));
    case Qt::BackgroundRole:
        // Odd rows of the grid (its header is row 0) on green.
        if (colonne < 0) {
            return {};
        }
        return QBrush(ligne % 2 == 0 ? QColor(0xC0, 0xDC, 0xC0) : QColor(Qt::white));
    case Qt::ForegroundRole:
        return colonne < 0 ? QVariant() : QVariant(QBrush(Qt::black));
    default:
        return {};
    }
}

QVariant ModeleTableSpec::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || m_table == nullptr) {
        return {};
    }
    // Section 2 is labelled by the part of table column 1. The label is computed for every role
    // before the role is checked.
    const QString libelle =
        section == 0 ? Tr("Formes/SR")
                     : DeCp1252(m_table->LaPartition().Libelle(m_table->Partie(section - 1)));
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        return libelle;
    }
    // RoleBrut names a coefficient column, and only for part columns.
    if (role == RoleBrut && section > 0) {
        return libelle + Tr(" (spécificité)");
    }
    return {};
}

// Unlike the specificity list, these cells cannot be dragged.
Qt::ItemFlags ModeleTableSpec::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace morvix::ui
