/*
 * Opens an existing text, Word, OpenDocument or corpus file through Qt's own file dialog, with a
 * strip added at the bottom that holds the program's name and an Options button. The button emits
 * OptionsDemandees, which is wired to CreationCorpus. CreationCorpus runs the corpus creation
 * dialog and, when that dialog saved a file, moves the file dialog to that file's folder and
 * selects it. On its first show, showEvent makes room for the strip and centres the dialog
 * vertically.
 */
#include "mainwindow/TOptionsOpenDialog.h"

#include "Interaction.h"
#include "Traduction.h"
#include "report/TFenCreerCorpus.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

namespace morvix::ui {

TOptionsOpenDialog::TOptionsOpenDialog(QWidget *parent)
    : QFileDialog(parent), m_options(new QPushButton) {
    setObjectName(QStringLiteral("OptionsOpenDialog"));
    // The strip can only be added to Qt's own dialog, which has a layout; a native dialog has
    // none.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowTitle(Tr("Ouvrir"));
    setNameFilters({Tr("Documents textes et word (*.txt *.doc *.docx *.odt)"),
                    Tr("Documents Word (*.doc *.docx)"), Tr("Documents OpenDocument (*.odt)"),
                    Tr("Fichiers Texte (*.txt)"),
                    Tr("Corpus TEI, PDF et tableaux (*.xml *.tei *.pdf *.csv *.tsv)")});

    // The added strip: the program's name and the advanced options button.
    auto *bande = new QWidget(this);
    bande->setObjectName(QStringLiteral("PanelOptions"));
    bande->setFixedHeight(32);
    auto *nom = new QLabel(QStringLiteral("Morvix 3"), bande);
    QFont police(QStringLiteral("Times New Roman"));
    police.setPointSize(14);
    nom->setFont(police);
    nom->setStyleSheet(QStringLiteral("color: blue;"));
    nom->setAlignment(Qt::AlignCenter);
    m_options->setParent(bande);
    m_options->setObjectName(QStringLiteral("BtnOptions"));
    m_options->setText(Tr("Options..."));
    m_options->setToolTip(Tr("Options avancées (Regroupement de textes, etc.)"));
    m_options->move(2, 2);
    auto *ligne = new QHBoxLayout(bande);
    ligne->setContentsMargins(2, 2, 2, 2);
    ligne->addWidget(m_options);
    ligne->addWidget(nom, 1);
    // In a grid layout, the strip takes a new bottom row spanning every column.
    if (auto *grille = qobject_cast<QGridLayout *>(layout())) {
        grille->addWidget(bande, grille->rowCount(), 0, 1, grille->columnCount());
    } else if (layout() != nullptr) {
        layout()->addWidget(bande);
    }
    // The button only emits OptionsDemandees, and that signal in turn opens the corpus creation,
    // so other listeners can also connect to it.
    connect(m_options, &QPushButton::clicked, this, &TOptionsOpenDialog::OptionsDemandees);
    connect(this, &TOptionsOpenDialog::OptionsDemandees, this, &TOptionsOpenDialog::CreationCorpus);
}

void TOptionsOpenDialog::CreationCorpus() {
    TFenCreerCorpus dialogue(this);
    // The saved file is preselected only when the corpus dialog was accepted and reported a file.
    if (ExecuteDialogue(dialogue) == QDialog::Accepted && !dialogue.FichierSauve().isEmpty()) {
        SelectionneFichier(dialogue.FichierSauve());
    }
}

void TOptionsOpenDialog::SelectionneFichier(const QString &fichier) {
    if (fichier.isEmpty()) {
        return;
    }
    const QFileInfo info(fichier);
    // The folder is set first, so that the bare file name is selected within it.
    setDirectory(info.absolutePath());
    selectFile(info.fileName());
}

void TOptionsOpenDialog::showEvent(QShowEvent *event) {
    QFileDialog::showEvent(event);
    // This runs on the first show only. The dialog grows by the strip's 32 pixels and is then
    // centred vertically on the primary screen, keeping its x. For example, with a 1080-pixel-high
    // screen at y 0 and a 632-pixel-high dialog, y = 540 - 316 = 224.
    if (!m_agrandi) {
        m_agrandi = true;
        resize(width(), height() + 32);
        if (QScreen *ecran = QGuiApplication::primaryScreen()) {
            move(x(), ecran->geometry().center().y() - height() / 2);
        }
    }
}

} // namespace morvix::ui
