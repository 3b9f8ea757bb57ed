/*
 * Dialog that gathers files into a list, takes Word paragraph, import and key options, and writes
 * them out as one corpus text file. Add puts chosen paths into the model. Save checks the key and
 * markers, asks for an output path, and runs the writing in the background through the task
 * executor. The executor drives the gauge and stop button, and its busy signal disables Add and
 * Save. When writing succeeds, or when the only file is already plain text, the resulting path is
 * kept in m_fichierSauve and the dialog is accepted.
 */
#include "report/TFenCreerCorpus.h"

#include "ExecuteurTaches.h"
#include "ExportTableau.h"
#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "report/ConversionTexte.h"
#include "report/CreationCorpus.h"
#include "report/ModeleFichiersCorpus.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace morvix::ui {

namespace {

QString titre() { return Tr("Création de Corpus"); }

} // namespace

TFenCreerCorpus::TFenCreerCorpus(QWidget *parent)
    : QDialog(parent), m_taches(std::make_unique<ExecuteurTaches>()),
      m_modele(new ModeleFichiersCorpus(this)), m_liste(new QTableView),
      m_ajouter(new QPushButton(Tr("&Ajouter"))), m_grpWord(new QGroupBox(Tr(" Options Word "))),
      m_trait(new QCheckBox(Tr("Traitement des paragraphes :"))),
      m_rbCar(new QRadioButton(Tr("Caractère spécial :"))),
      m_edCar(new QLineEdit(QStringLiteral("\u00B6"))), m_rbCle(new QRadioButton(Tr("Clé :"))),
      m_edCle(new QLineEdit(QStringLiteral("parag"))),
      m_nomCle(new QLineEdit(QString::fromLatin1(kCleCorpusDefaut))),
      m_grpImport(new QGroupBox(Tr(" Options d'import "))),
      m_teiFront(new QCheckBox(Tr("TEI : <front>"))), m_teiBody(new QCheckBox(Tr("TEI : <body>"))),
      m_teiBack(new QCheckBox(Tr("TEI : <back>"))),
      m_teiNotes(new QCheckBox(Tr("TEI : notes et titres courants"))),
      m_pdfEntetes(new QCheckBox(Tr("PDF : sans en-têtes ni pieds de page"))),
      m_colonne(new QLineEdit), m_sauver(new QPushButton(Tr("&Sauvegarder"))),
      m_annuler(new QPushButton(Tr("&Annuler"))), m_gauge(new QProgressBar),
      m_arreter(new QPushButton(Tr("Arrêter"))) {
    setObjectName(QStringLiteral("FenCreerCorpus"));
    setWindowTitle(titre());

    m_liste->setObjectName(QStringLiteral("LVFiles"));
    m_liste->setModel(m_modele);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setShowGrid(true);
    m_liste->verticalHeader()->hide();
    m_liste->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 4 pixels.
    m_liste->verticalHeader()->setDefaultSectionSize(m_liste->fontMetrics().height() + 4);
    m_liste->setColumnWidth(ModeleFichiersCorpus::ColNom, 100);
    m_liste->setColumnWidth(ModeleFichiersCorpus::ColChemin, 200);
    m_liste->setColumnWidth(ModeleFichiersCorpus::ColType, 75);
    m_liste->setColumnWidth(ModeleFichiersCorpus::ColTaille, 75);
    m_liste->horizontalHeader()->setStretchLastSection(true);
    InstalleExportTableau(m_liste, QStringLiteral("fichiers-corpus.tsv"));

    m_ajouter->setObjectName(QStringLiteral("BtnAdd"));
    m_grpWord->setObjectName(QStringLiteral("GrpWord"));
    m_trait->setObjectName(QStringLiteral("ChkTrait"));
    m_rbCar->setObjectName(QStringLiteral("RBCar"));
    m_rbCar->setChecked(true);
    m_edCar->setObjectName(QStringLiteral("EdCar"));
    m_rbCle->setObjectName(QStringLiteral("RBCle"));
    m_edCle->setObjectName(QStringLiteral("EdCle"));
    m_nomCle->setObjectName(QStringLiteral("EdNomCle"));
    m_grpImport->setObjectName(QStringLiteral("GrpImport"));
    m_teiFront->setObjectName(QStringLiteral("ChkTeiFront"));
    m_teiBody->setObjectName(QStringLiteral("ChkTeiBody"));
    m_teiBody->setChecked(true);
    m_teiBack->setObjectName(QStringLiteral("ChkTeiBack"));
    m_teiNotes->setObjectName(QStringLiteral("ChkTeiNotes"));
    m_pdfEntetes->setObjectName(QStringLiteral("ChkPdfEntetes"));
    m_colonne->setObjectName(QStringLiteral("EdColonne"));
    m_colonne->setPlaceholderText(QStringLiteral("texte"));
    m_colonne->setAccessibleName(Tr("Colonne du texte (tableaux) :"));
    m_sauver->setObjectName(QStringLiteral("BtnSave"));
    m_sauver->setDefault(true);
    m_annuler->setObjectName(QStringLiteral("BtnAnnuler"));
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setRange(0, 200);
    m_gauge->setTextVisible(false);
    m_arreter->setObjectName(QStringLiteral("BtnArreter"));
    // The executor is given the gauge and the stop button so it can update and cancel the running
    // task through them.
    m_taches->AttribGauge(m_gauge);
    m_taches->AttribBoutonAnnuler(m_arreter);
    // Called once by hand because the checkbox starts unticked and no toggled signal fires, so the
    // marker widgets start disabled.
    ChkTraitClick();

    auto *grilleWord = new QGridLayout(m_grpWord);
    grilleWord->addWidget(m_trait, 0, 0, 1, 2);
    grilleWord->addWidget(m_rbCar, 1, 0);
    grilleWord->addWidget(m_edCar, 1, 1);
    grilleWord->addWidget(m_rbCle, 2, 0);
    grilleWord->addWidget(m_edCle, 2, 1);
    auto *ligneCle = new QHBoxLayout;
    auto *label1 = new QLabel(Tr("Nom de la clé :"));
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setBuddy(m_nomCle);
    ligneCle->addWidget(label1);
    ligneCle->addWidget(m_nomCle, 1);
    auto *grilleImport = new QGridLayout(m_grpImport);
    grilleImport->addWidget(m_teiFront, 0, 0);
    grilleImport->addWidget(m_teiBody, 0, 1);
    grilleImport->addWidget(m_teiBack, 0, 2);
    grilleImport->addWidget(m_teiNotes, 1, 0, 1, 3);
    grilleImport->addWidget(m_pdfEntetes, 2, 0, 1, 3);
    auto *labelColonne = new QLabel(Tr("Colonne du texte (tableaux) :"));
    labelColonne->setBuddy(m_colonne);
    grilleImport->addWidget(labelColonne, 3, 0, 1, 2);
    grilleImport->addWidget(m_colonne, 3, 2);
    auto *droite = new QVBoxLayout;
    droite->addWidget(m_ajouter);
    droite->addWidget(m_grpWord);
    droite->addWidget(m_grpImport);
    droite->addLayout(ligneCle);
    droite->addStretch(1);
    droite->addWidget(m_sauver);
    droite->addWidget(m_annuler);
    auto *haut = new QHBoxLayout;
    haut->addWidget(m_liste, 1);
    haut->addLayout(droite);
    auto *bas = new QHBoxLayout;
    bas->addWidget(m_gauge, 1);
    bas->addWidget(m_arreter);
    auto *colonne = new QVBoxLayout(this);
    colonne->addLayout(haut, 1);
    colonne->addLayout(bas);
    resize(760, 440);

    connect(m_ajouter, &QPushButton::clicked, this, &TFenCreerCorpus::BtnAddClick);
    connect(m_trait, &QCheckBox::toggled, this, &TFenCreerCorpus::ChkTraitClick);
    connect(m_sauver, &QPushButton::clicked, this, &TFenCreerCorpus::BtnSaveClick);
    connect(m_annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_taches.get(), &ExecuteurTaches::OccupeChange, this, &TFenCreerCorpus::Occupe);
}

TFenCreerCorpus::~TFenCreerCorpus() = default;

const std::vector<Fic> &TFenCreerCorpus::Fichiers() const { return m_modele->Fichiers(); }

void TFenCreerCorpus::ChkTraitClick() {
    const bool actif = m_trait->isChecked();
    // The radio buttons and their fields matter only while paragraph processing is ticked.
    for (QWidget *w : std::initializer_list<QWidget *>{m_rbCar, m_edCar, m_rbCle, m_edCle}) {
        w->setEnabled(actif);
    }
}

void TFenCreerCorpus::Occupe(bool occupe) {
    m_ajouter->setEnabled(!occupe);
    m_sauver->setEnabled(!occupe);
    if (!occupe) {
        // When a task ends, the gauge goes back to empty for the next run.
        m_gauge->setValue(0);
    }
}

void TFenCreerCorpus::AjouteFichiers(const QStringList &chemins) {
    for (const QString &c : chemins) {
        // Paths are made absolute before conversion so Ajoute compares one form. Duplicates are
        // dropped silently since its result is ignored, and an empty list from a cancelled chooser
        // adds nothing.
        m_modele->Ajoute(CheminNatif(QFileInfo(c).absoluteFilePath()));
    }
}

void TFenCreerCorpus::BtnAddClick() {
    AjouteFichiers(Interactions().choisitFichiersOuverture(
        this, Tr("Ajouter un ou des fichiers"),
        Tr("Textes, documents et corpus (*.txt *.doc *.docx *.odt *.xml *.tei *.pdf *.csv "
           "*.tsv);;Documents Word (*.doc *.docx);;Documents OpenDocument (*.odt);;Fichiers "
           "Texte (*.txt);;TEI (*.xml *.tei);;PDF (*.pdf);;Tableaux (*.csv *.tsv)")));
}

OptionsImport TFenCreerCorpus::Options() const {
    OptionsImport o;
    o.teiFront = m_teiFront->isChecked();
    o.teiBody = m_teiBody->isChecked();
    o.teiBack = m_teiBack->isChecked();
    o.teiNotes = m_teiNotes->isChecked();
    o.pdfSansEntetes = m_pdfEntetes->isChecked();
    // The column name is trimmed; left blank it stays empty, because the placeholder is only a
    // hint.
    o.colonneTexte = m_colonne->text().trimmed().toStdString();
    return o;
}

void TFenCreerCorpus::BtnSaveClick() {
    const std::vector<Fic> &fichiers = Fichiers();
    // Nothing happens with no files or while a task runs. The Save button is also disabled while
    // busy.
    if (fichiers.empty() || m_taches->Occupe()) {
        return;
    }
    // A single plain text file is not rewritten; its own path becomes the result.
    if (fichiers.size() == 1 && fichiers.front().Type == kFicTexte) {
        m_fichierSauve = DeCheminNatif(fichiers.front().Chemin);
        accept();
        return;
    }
    // The tags must pass the key verification: the key and the markers are checked here.
    const std::string cle = VersCp1252(m_nomCle->text().trimmed());
    const bool formeCle = m_rbCle->isChecked();
    const std::string cleParagraphe = VersCp1252(m_edCle->text().trimmed());
    // The marker character is not trimmed, so spaces typed in it are kept.
    const std::string caractere = VersCp1252(m_edCar->text());
    std::string raison = VerifieCleCorpus(cle);
    if (raison.empty() && m_trait->isChecked()) {
        raison = formeCle ? VerifieCleCorpus(cleParagraphe) : VerifieMarqueur(caractere);
    }
    if (!raison.empty()) {
        Message(this, QMessageBox::Warning, titre(), QString::fromStdString(raison),
                QMessageBox::Ok);
        return;
    }
    const std::string marqueur =
        MarqueurParagraphe(m_trait->isChecked(), formeCle, caractere, cleParagraphe);

    QString chemin = Interactions().choisitFichierEnregistrement(
        this, Tr("Sauvegarder le corpus sous..."), Tr("Fichiers texte (*.txt)"), QString());
    if (chemin.isEmpty()) {
        return;
    }
    // A name with no suffix gets ".txt", for example "corpus" becomes "corpus.txt"; "corpus.v2" is
    // kept as it is.
    if (QFileInfo(chemin).suffix().isEmpty()) {
        chemin += QStringLiteral(".txt");
    }
    const std::string sortie = CheminNatif(chemin);
    // The worker gets its own copy of the file list and captures everything else by value, so it
    // does not read the model or widgets while it runs.
    auto copie = std::make_shared<std::vector<Fic>>(fichiers);
    const OptionsImport options = Options();
    m_taches->Lance<ResultatCorpus>(
        this,
        [sortie, copie, cle, marqueur, options](const Progression &p) {
            // The progress object's cancel flag and step callback let the stop button and the
            // gauge reach the writing loop.
            return EcritCorpus(sortie, *copie, cle, marqueur, p.annulation, p.StepIt, options);
        },
        [this, chemin](ResultatCorpus r) {
            // A cancelled run shows nothing and leaves the dialog open.
            if (r.annule) {
                return;
            }
            if (!r.ok) {
                Message(this, QMessageBox::Warning, titre(), QString::fromStdString(r.message),
                        QMessageBox::Ok);
                return;
            }
            // A summary of replacements, when there is one, is shown with the saved file name.
            // With no summary the dialog closes without a message.
            if (const QString resume = TexteRemplacements(r.nbRemplaces, r.nbEspaces);
                !resume.isEmpty()) {
                Message(this, QMessageBox::Information, titre(),
                        Tr("Corpus enregistré : %1").arg(QFileInfo(chemin).fileName()) +
                            QStringLiteral("\n") + resume,
                        QMessageBox::Ok);
            }
            // The stored path includes any ".txt" added above.
            m_fichierSauve = chemin;
            accept();
        });
}

} // namespace morvix::ui
