// The rows of a class's profile: element (form or key=value tag), kind, segments of the class
// holding it, all segments holding it, percentage, chi-square and p, in the core's order.
// Selected form rows drag out as a group of forms in the class's colour.
#pragma once

#include "classification/Classification.h"

#include <QAbstractTableModel>

namespace morvix {
class charg1;
}

namespace morvix::ui {

class ModeleProfil : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Colonne {
        ColElement,
        ColType,
        ColClasse,
        ColTotal,
        ColPourcent,
        ColChi2,
        ColP,
        NbColonnes
    };

    // `resultat` must outlive the model; no class shown at first.
    ModeleProfil(const charg1 &base, const ResultatClassification &resultat,
                 QObject *parent = nullptr);

    // Shows class k (1-based; 0: none).
    void MontreClasse(int32_t k);
    int32_t Classe() const { return m_classe; }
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
    const std::vector<LigneProfil> *lignes() const;

    const charg1 &m_base;
    const ResultatClassification &m_resultat;
    int32_t m_classe = 0;
    QObject *m_source = nullptr;
};

} // namespace morvix::ui
