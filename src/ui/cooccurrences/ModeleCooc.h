// The rows of the co-occurrence list: the core's result, in its own order (the positive
// block, then the negative one) or in the order of the last column clicked, supplied on
// demand. A drag of the selected rows carries their forms as a group.
#pragma once

#include "cooccurrences/Cooccurrences.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <memory>
#include <vector>

namespace morvix {
class charg1;
}

namespace morvix::ui {

class ModeleCooc : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Colonne { ColForme, ColF, Colf, Coln, ColDistance, ColCoeff, NbColonnes };
    static constexpr int RoleCode = Qt::UserRole + 1;

    explicit ModeleCooc(const charg1 &base, QObject *parent = nullptr);

    // Shows a result (kept alive by the model) in its own order.
    void SetResultat(std::shared_ptr<const ResultatCooccurrences> resultat);
    const ResultatCooccurrences *Resultat() const { return m_resultat.get(); }
    // The row of the result shown on a line.
    const Cooccurrent &Ligne(int32_t ligne) const;
    // The lines' rows of the result, in display order.
    const std::vector<int32_t> &Ordre() const { return m_ordre; }
    // Sorts on a column: a second click on the same column reverses the order. Numbers
    // start descending, forms alphabetically.
    void Trie(int colonne);
    int ColonneTri() const { return m_colonneTri; }
    bool Descendant() const { return m_descendant; }

    // What a drag carries besides the codes.
    void SetCouleur(uint32_t couleur) { m_couleur = couleur; }
    uint32_t Couleur() const { return m_couleur; }
    void SetSource(QObject *source) { m_source = source; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

  private:
    const charg1 &m_base;
    std::shared_ptr<const ResultatCooccurrences> m_resultat;
    std::vector<int32_t> m_ordre;
    int m_colonneTri = -1; // -1: the result's own order
    bool m_descendant = true;
    uint32_t m_couleur;
    QObject *m_source = nullptr;
};

} // namespace morvix::ui
