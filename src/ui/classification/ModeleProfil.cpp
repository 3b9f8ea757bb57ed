/*
 * Table model over one class's profile rows, read from ResultatClassification. MontreClasse resets
 * the model around a class change, and every method reads the rows through lignes(), which is null
 * while no class is shown, so the table is then empty. DisplayRole gives formatted text; RoleBrut
 * gives the raw numbers of the percentage, chi-square and p columns, with matching RoleBrut header
 * titles. Selected rows drag out as a group named after the class.
 */
#include "classification/ModeleProfil.h"

#include "ExportTableau.h"
#include "Texte.h"
#include "Traduction.h"
#include "classification/DispositionDendrogramme.h"
#include "classification/TablesClassification.h"
#include "mainwindow/DragObjects.h"

namespace morvix::ui {

ModeleProfil::ModeleProfil(const charg1 &base, const ResultatClassification &resultat,
                           QObject *parent)
    : QAbstractTableModel(parent), m_base(base), m_resultat(resultat) {}

void ModeleProfil::MontreClasse(int32_t k) {
    beginResetModel();
    // Any k outside 1..nbClasses, including 0, means no class. Between beginResetModel and
    // endResetModel the views drop every row and read them again.
    m_classe = k >= 1 && k <= m_resultat.nbClasses ? k : 0;
    endResetModel();
}

const std::vector<LigneProfil> *ModeleProfil::lignes() const {
    // Classes are 1-based, while profils is indexed from 0.
    return m_classe > 0 ? &m_resultat.profils[static_cast<size_t>(m_classe - 1)] : nullptr;
}

int ModeleProfil::rowCount(const QModelIndex &parent) const {
    return parent.isValid() || lignes() == nullptr ? 0 : static_cast<int>(lignes()->size());
}

int ModeleProfil::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : NbColonnes;
}

QVariant ModeleProfil::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || lignes() == nullptr) {
        return {};
    }
    const LigneProfil &l = (*lignes())[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColElement:
            // LibelleElement resolves the element id against the base and the result; its
            // Windows-1252 text is converted for display.
            return DeCp1252(LibelleElement(m_base, m_resultat, l.element));
        case ColType:
            return l.type == TypeElement::Active           ? Tr("active")
                   : l.type == TypeElement::Supplementaire ? Tr("supplémentaire")
                                                           : Tr("balise");
        case ColClasse:
            return l.effectifClasse;
        case ColTotal:
            return l.effectifTotal;
        case ColPourcent:
            return QString::fromStdString(FormatPourcentage(l.pourcentage));
        case ColChi2:
            return QString::fromStdString(FormatChi2(l.chi2));
        case ColP:
            return QString::fromStdString(FormatProba(l.p));
        default:
            return {};
        }
    // The unformatted number behind each of the three formatted statistics; the other columns have
    // none.
    case RoleBrut:
        switch (index.column()) {
        case ColPourcent:
            return l.pourcentage;
        case ColChi2:
            return l.chi2;
        case ColP:
            return l.p;
        default:
            return {};
        }
    case Qt::TextAlignmentRole:
        // The element and type columns are left-aligned; the counts and statistics are
        // right-aligned.
        return index.column() <= ColType ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                         : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModeleProfil::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    // Titles for the raw values, asked with the same RoleBrut as data; only the three statistics
    // have one.
    if (role == RoleBrut) {
        switch (section) {
        case ColPourcent:
            return Tr("% (valeur)");
        case ColChi2:
            return Tr("Chi2 (valeur)");
        case ColP:
            return Tr("p (valeur)");
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case ColElement:
        return Tr("Forme");
    case ColType:
        return Tr("Type");
    case ColClasse:
        return Tr("Seg. classe");
    case ColTotal:
        return Tr("Seg. total");
    case ColPourcent:
        return Tr("%");
    case ColChi2:
        return Tr("Chi2");
    case ColP:
        return Tr("p");
    default:
        return {};
    }
}

Qt::ItemFlags ModeleProfil::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                           : Qt::NoItemFlags;
}

QStringList ModeleProfil::mimeTypes() const { return {QString::fromLatin1(kFormatMorvix)}; }

QMimeData *ModeleProfil::mimeData(const QModelIndexList &indexes) const {
    // With no class shown, there is nothing to drag.
    if (lignes() == nullptr) {
        return nullptr;
    }
    const std::vector<LigneProfil> &l = *lignes();
    // Rows map to their element ids; the second callback admits only rows that are not tags, so
    // tags stay out of the group of forms. The group is named "Classe k", takes the class's colour
    // and has the window given through SetSource as its source.
    return GroupeDesLignes(
        indexes, m_source, "Classe " + std::to_string(m_classe), CouleurDeClasse(m_classe),
        [&l](int ligne) { return l[static_cast<size_t>(ligne)].element; },
        [&l](int ligne) { return l[static_cast<size_t>(ligne)].type != TypeElement::Balise; });
}

} // namespace morvix::ui
