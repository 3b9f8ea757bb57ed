/*
 * Builds the classification's parameter dialog and converts between its controls and an
 * OptionsClassification plus a list of active categories. The constructor makes four spin boxes
 * through one helper, a list of the base's keys and a checkable group holding one check box per
 * category. Options and MontreOptions read and write the spin boxes and the key list, while
 * Categories and MontreCategories handle the group. The dialog keeps no state besides its widgets,
 * so values read back after MontreOptions are the shown ones, clamped by each spin box to its
 * range.
 */
#include "classification/TFenParamClassification.h"

#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "lemmes/NomsCategories.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace morvix::ui {

namespace {

// The range is set before the value so that the value is clamped to [min, max]; set first, it
// would be clamped to QSpinBox's default range of 0 to 99. The tooltip also serves as the
// accessible name.
QSpinBox *champ(const QString &nom, int min, int max, int valeur, const QString &aide) {
    auto *s = new QSpinBox;
    s->setObjectName(nom);
    s->setRange(min, max);
    s->setValue(valeur);
    s->setToolTip(aide);
    s->setAccessibleName(aide);
    return s;
}

} // namespace

TFenParamClassification::TFenParamClassification(const charg1 &base, QWidget *parent)
    : QDialog(parent),
      m_longueur(champ(QStringLiteral("SpinLongueur"), 1, kLongueurSegmentMax,
                       kLongueurSegmentDefaut,
                       Tr("Formes qu'un segment compte avant de pouvoir se fermer"))),
      m_classes(champ(QStringLiteral("SpinClasses"), 1, kNbClassesMax, kNbClassesDefaut,
                      Tr("Nombre de classes terminales voulues"))),
      m_minSegments(champ(QStringLiteral("SpinMinSegments"), 1, std::numeric_limits<int>::max(),
                          kMinSegmentsDefaut,
                          Tr("Segments où une forme doit figurer pour être active"))),
      m_tailleMin(champ(QStringLiteral("SpinTailleMin"), 1, std::numeric_limits<int>::max(),
                        kTailleMinDefaut,
                        Tr("Segments au moins de part et d'autre d'une division"))),
      m_unite(new QComboBox),
      m_groupeCategories(new QGroupBox(Tr("Formes actives des catégories (lemmes)"))) {
    setObjectName(QStringLiteral("FenParamClassification"));
    setWindowTitle(Tr("Classification des segments de texte"));
    m_unite->setObjectName(QStringLiteral("ComboUnite"));
    m_unite->setToolTip(Tr("Clé dont les balises séparent toujours deux segments"));
    m_unite->setAccessibleName(m_unite->toolTip());
    // The item data -1 marks "no key": Options returns it as cleUnite, and MontreOptions finds
    // this item again by that data.
    m_unite->addItem(Tr("<Aucune>"), -1);
    // The base's key codes come right after Nbform() + Nbartponct() and run for Nbcle() codes. For
    // example, with Nbform() + Nbartponct() = 5012 and 3 keys, the items hold codes 5012, 5013 and
    // 5014 as their data.
    const int32_t debut = base.Nbform() + base.Nbartponct();
    for (int32_t code = debut; code < debut + base.Nbcle(); ++code)
        m_unite->addItem(DeCp1252(base.RetourneGraphie(code, false)), code);

    auto *formulaire = new QFormLayout;
    formulaire->addRow(Tr("Longueur des segments (formes) :"), m_longueur);
    formulaire->addRow(Tr("Nombre de classes :"), m_classes);
    formulaire->addRow(Tr("Segments minimum d'une forme active :"), m_minSegments);
    formulaire->addRow(Tr("Taille minimale d'une classe :"), m_tailleMin);
    formulaire->addRow(Tr("Unité de texte :"), m_unite);
    // Unticked: every form is active. Ticked: the forms of the ticked categories, nouns,
    // verbs, adjectives and adverbs at first.
    m_groupeCategories->setObjectName(QStringLiteral("GroupeCategories"));
    m_groupeCategories->setCheckable(true);
    m_groupeCategories->setChecked(false);
    m_groupeCategories->setToolTip(
        Tr("Les formes des autres catégories sont supplémentaires (dictionnaire français)"));
    m_groupeCategories->setAccessibleName(m_groupeCategories->title());
    // Three boxes per row: category c goes to row c / 3 and column c % 3, so c = 7 lands at row 2,
    // column 1.
    auto *grille = new QGridLayout(m_groupeCategories);
    for (int c = 0; c < kNbCategories; ++c) {
        const auto categorie = static_cast<Categorie>(c);
        auto *b = new QCheckBox(NomCategorieAffiche(categorie));
        b->setObjectName(QStringLiteral("ChkCategorie%1").arg(c));
        // CategorieLexicale picks the boxes that start ticked.
        b->setChecked(CategorieLexicale(categorie));
        // m_categories is indexed by category number, and Categories, MontreCategories and
        // CaseCategorie all rely on that.
        m_categories.push_back(b);
        grille->addWidget(b, c / 3, c % 3);
    }

    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *colonne = new QVBoxLayout(this);
    colonne->addLayout(formulaire);
    colonne->addWidget(m_groupeCategories);
    colonne->addWidget(boutons);
}

OptionsClassification TFenParamClassification::Options() const {
    OptionsClassification o;
    o.longueur = m_longueur->value();
    o.classes = m_classes->value();
    o.minSegments = m_minSegments->value();
    o.tailleMin = m_tailleMin->value();
    // For the "<Aucune>" item this is -1.
    o.cleUnite = m_unite->currentData().toInt();
    return o;
}

void TFenParamClassification::MontreOptions(const OptionsClassification &o) {
    m_longueur->setValue(o.longueur);
    m_classes->setValue(o.classes);
    m_minSegments->setValue(o.minSegments);
    m_tailleMin->setValue(o.tailleMin);
    // findData gives -1 for a key with no item, and std::max turns that into index 0, the
    // "<Aucune>" item.
    m_unite->setCurrentIndex(std::max(0, m_unite->findData(o.cleUnite)));
}

std::vector<Categorie> TFenParamClassification::Categories() const {
    std::vector<Categorie> categories;
    // While the group is unticked the list stays empty, whatever boxes are ticked, which means
    // that every form is active.
    if (m_groupeCategories->isChecked())
        for (int c = 0; c < kNbCategories; ++c)
            if (m_categories[static_cast<size_t>(c)]->isChecked())
                categories.push_back(static_cast<Categorie>(c));
    return categories;
}

void TFenParamClassification::MontreCategories(const std::vector<Categorie> &categories) {
    // An empty list unticks the group and also clears every box. A non-empty list ticks the group
    // and exactly the categories it names; duplicates in it change nothing.
    m_groupeCategories->setChecked(!categories.empty());
    for (int c = 0; c < kNbCategories; ++c)
        m_categories[static_cast<size_t>(c)]->setChecked(
            std::find(categories.begin(), categories.end(), static_cast<Categorie>(c)) !=
            categories.end());
}

} // namespace morvix::ui
