// The dialog of the partition window's "Tableau...": which rows the lexical table holds
// besides the forms (repeated segments, groups of the queue), or the lemmas instead of the
// forms, of some categories.
#pragma once

#include "lemmes/Lemmes.h"

#include <QDialog>

#include <cstddef>
#include <vector>

class QCheckBox;
class QListWidget;

namespace morvix {
class TgenQueue;
}

namespace morvix::ui {

class TFenTableLexicale : public QDialog {
    Q_OBJECT
  public:
    // Segments are offered when `segments`, the queue's groups (the current one ticked) when
    // there are some, the lemmas when `avecLemmes`: `lemmes` when computed already (their
    // categories offered when they have some), null when they will be.
    TFenTableLexicale(const TgenQueue &queue, bool segments, bool avecLemmes,
                      const Lemmatisation *lemmes, QWidget *parent = nullptr);

    QCheckBox *ChkSegments() const { return m_segments; }
    QListWidget *ListGroupes() const { return m_groupes; }
    QCheckBox *ChkLemmes() const { return m_lemmes; }
    QListWidget *ListCategories() const { return m_categories; }

    bool Segments() const;
    // Indexes in the queue of the groups ticked.
    std::vector<size_t> Groupes() const;
    bool Lemmes() const;
    // The categories ticked (every category when none is).
    std::vector<Categorie> Categories() const;

  private:
    QCheckBox *m_segments;
    QListWidget *m_groupes;
    QCheckBox *m_lemmes;
    QListWidget *m_categories;
};

} // namespace morvix::ui
