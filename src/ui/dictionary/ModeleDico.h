// The rows of the dictionary window: forms and punctuation signs of the base with their
// frequencies, and once the lemmas are computed the lemma and category of each form's
// principal reading, in the order of the `Ordre` table. Rows are supplied on demand.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

namespace morvix {
class charg1;
class Lemmatisation;
} // namespace morvix

namespace morvix::ui {

class ModeleDico : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Colonne { ColForme, ColFrequence, ColLemme, ColCategorie, NbColonnes };
    enum class Tri { Lexicometrique, Alphabetique, Lemme, Categorie };
    // The article code of a row, for drags.
    static constexpr int RoleCode = Qt::UserRole + 1;

    explicit ModeleDico(const charg1 &base, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    int32_t NbLignesDic() const { return static_cast<int32_t>(m_ordre.size()); }
    int32_t Code(int32_t ligne) const { return m_ordre[static_cast<size_t>(ligne)]; }
    // The row showing `code`, or -1.
    int32_t Ligne(int32_t code) const;
    bool TriAlphabetique() const { return m_tri == Tri::Alphabetique; }
    Tri TriCourant() const { return m_tri; }
    // Lexicometric order (rows in code order) or lexicographic order (forms by their
    // alphabetical rank, punctuation after them).
    void SetTriAlphabetique(bool alpha);
    // Any order; by lemma or category only once the lemmas are given (forms, then the
    // punctuation signs in code order).
    void SetTri(Tri tri);
    // The lemmas of the base (kept by the caller), or null: the two columns stay empty.
    void SetLemmes(const Lemmatisation *lemmes);
    const Lemmatisation *Lemmes() const { return m_lemmes; }

    // What a drag of the selected rows carries: colour and source control.
    void SetCouleur(uint32_t couleur) { m_couleur = couleur; }
    uint32_t Couleur() const { return m_couleur; }
    void SetSource(QObject *source) { m_source = source; }

  private:
    const charg1 &m_base;
    std::vector<int32_t> m_ordre;
    std::vector<int32_t> m_ligneDe; // code -> row, in the lemma and category orders
    Tri m_tri = Tri::Lexicometrique;
    const Lemmatisation *m_lemmes = nullptr;
    uint32_t m_couleur = 0xFF0000;
    QObject *m_source = nullptr;
};

} // namespace morvix::ui
