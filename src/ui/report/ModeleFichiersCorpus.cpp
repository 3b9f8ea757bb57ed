/*
 * Table model of the files chosen for a corpus, with columns name, path, type and size. Rows come
 * only from Ajoute, which appends a file unless its path is already listed. Ajoute wraps the
 * append in Qt's insert notifications so attached views update.
 */
#include "report/ModeleFichiersCorpus.h"

#include "Texte.h"
#include "Traduction.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace morvix::ui {

ModeleFichiersCorpus::ModeleFichiersCorpus(QObject *parent) : QAbstractTableModel(parent) {}

int ModeleFichiersCorpus::rowCount(const QModelIndex &parent) const {
    // The model is flat: any valid parent has no children, and top-level rows are the files.
    return parent.isValid() ? 0 : static_cast<int>(m_fichiers.size());
}

int ModeleFichiersCorpus::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : NbColonnes;
}

QString ModeleFichiersCorpus::TexteType(int32_t type) {
    switch (type) {
    case kFicTexte:
        return Tr("Texte");
    case kFicWord:
    case kFicWordXml:
        return Tr("Doc. Word");
    case kFicOdt:
        return Tr("Doc. OpenDocument");
    case kFicEtoile:
        return Tr("Corpus étoilé");
    case kFicTei:
        return Tr("TEI");
    case kFicPdf:
        return Tr("PDF");
    case kFicTableau:
        return Tr("Tableau");
    default:
        return Tr("Inconnu");
    }
}

QVariant ModeleFichiersCorpus::data(const QModelIndex &index, int role) const {
    // An index past the end gives an empty variant instead of reading out of range.
    if (!index.isValid() || static_cast<size_t>(index.row()) >= m_fichiers.size()) {
        return {};
    }
    const Fic &f = m_fichiers[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColNom:
            return DeCp1252(f.Nom);
        case ColChemin:
            return DeCheminNatif(f.Chemin);
        case ColType:
            return TexteType(f.Type);
        // Any column other than name, path and type shows the size as a plain decimal.
        default:
            return QString::number(f.Taille);
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == ColTaille) {
        // Only the size column is right-aligned, so the digits of different rows line up.
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role == Qt::DecorationRole && index.column() == ColNom) {
        // A plain text file gets the file icon and a file with EstDocument true gets the
        // detailed-view icon. Any other file gets the question-mark icon.
        const QStyle::StandardPixmap image = f.Type == kFicTexte ? QStyle::SP_FileIcon
                                             : f.EstDocument()   ? QStyle::SP_FileDialogDetailedView
                                                                 : QStyle::SP_MessageBoxQuestion;
        return QApplication::style()->standardIcon(image);
    }
    return {};
}

QVariant ModeleFichiersCorpus::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case ColNom:
        return Tr("Nom");
    case ColChemin:
        return Tr("Chemin");
    case ColType:
        return Tr("Type");
    // As in data, every section past the first three is titled as the size column.
    default:
        return Tr("Taille");
    }
}

bool ModeleFichiersCorpus::Ajoute(const std::string &chemin) {
    // A path is a duplicate only on exact string equality with a listed path; then nothing changes
    // and false is returned.
    if (std::any_of(m_fichiers.begin(), m_fichiers.end(),
                    [&](const Fic &f) { return f.Chemin == chemin; })) {
        return false;
    }
    const int ligne = static_cast<int>(m_fichiers.size());
    // The new row index is the old size. For example, with 3 files the new row is 3, announced
    // before the append as Qt requires.
    beginInsertRows({}, ligne, ligne);
    m_fichiers.emplace_back(chemin);
    endInsertRows();
    return true;
}

} // namespace morvix::ui
