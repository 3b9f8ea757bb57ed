// The rows of a class's typical segments: rank, score and text, best first.
#pragma once

#include "classification/Classification.h"

#include <QAbstractTableModel>

namespace morvix {
class charg1;
}

namespace morvix::ui {

class ModeleSegmentsTypes : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Colonne { ColRang, ColScore, ColSegment, ColTexte, NbColonnes };

    // `resultat` must outlive the model; no class shown at first.
    ModeleSegmentsTypes(const charg1 &base, const ResultatClassification &resultat,
                        QObject *parent = nullptr);

    void MontreClasse(int32_t k);
    int32_t Classe() const { return m_classe; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const charg1 &m_base;
    const ResultatClassification &m_resultat;
    int32_t m_classe = 0;
};

} // namespace morvix::ui
