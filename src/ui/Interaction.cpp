/*
 * `desktop` fills every member of an Interaction with a lambda that calls a Qt dialog,
 * QApplication or QDesktopServices. `Interactions` returns one function-local instance, built on
 * its first call. Tests can replace single members of that instance, and `InteractionsParDefaut`
 * assigns a whole fresh set again. The folder, base and text open dialogs go through `agrandit`;
 * the save and plain open dialogs use QFileDialog's static functions without it.
 */
#include "Interaction.h"

#include "Aide.h"
#include "Traduction.h"
#include "mainwindow/TFenChoixDelimForme.h"
#include "mainwindow/TOptionsOpenDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>

#include <QUrl>
#include <algorithm>

namespace morvix::ui {

namespace {

// Qt's file dialog opens too small for its columns: give it room and the names their width.
void agrandit(QFileDialog &dialogue) {
    // The non-native dialog is needed for the "treeView" and "listView" children to exist; the
    // size only grows, never shrinking a dialog already larger than 820×520.
    dialogue.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogue.resize(std::max(dialogue.width(), 820), std::max(dialogue.height(), 520));
    if (auto *arbre = dialogue.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *entete = arbre->header();
        entete->setStretchLastSection(false);
        // The name column takes the spare width and the other columns fit their contents; the last
        // section must stop stretching for this to hold.
        entete->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < entete->count(); ++c) {
            entete->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        }
    }
    if (auto *liste = dialogue.findChild<QListView *>(QStringLiteral("listView"))) {
        liste->setUniformItemSizes(false);
    }
}

QString ouvreUn(QWidget *parent, const QString &titre, const QString &filtre,
                QFileDialog::FileMode mode) {
    QFileDialog dialogue(parent, titre, QString(), filtre);
    dialogue.setFileMode(mode);
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    if (mode == QFileDialog::Directory) {
        dialogue.setOption(QFileDialog::ShowDirsOnly, true);
    }
    agrandit(dialogue);
    // Cancelling, or accepting with no selection, gives an empty text; only the first selected
    // path is returned.
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) {
        return {};
    }
    return dialogue.selectedFiles().front();
}

} // namespace

void PrepareDialogueFichier(QFileDialog &dialogue) { agrandit(dialogue); }

namespace {

Interaction desktop() {
    Interaction i;
    i.message = [](QWidget *parent, QMessageBox::Icon icone, const QString &titre,
                   const QString &texte, QMessageBox::StandardButtons boutons) {
        QMessageBox boite(icone, titre, texte, boutons, parent);
        // exec's result is the clicked standard button, cast back to its enum.
        return static_cast<QMessageBox::StandardButton>(boite.exec());
    };
    i.choisitDossier = [](QWidget *parent, const QString &titre) {
        return ouvreUn(parent, titre, QString(), QFileDialog::Directory);
    };
    i.bip = [] { QApplication::beep(); };
    i.choisitFichier = [](QWidget *parent, bool texte) -> QString {
        if (texte) {
            TOptionsOpenDialog dialogue(parent);
            agrandit(dialogue);
            if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) {
                return {};
            }
            return dialogue.selectedFiles().front();
        }
        return ouvreUn(parent, Tr("Ouverture d'une base Morvix"), Tr("Fichiers paramètres (*.par)"),
                       QFileDialog::ExistingFile);
    };
    // `delimiteurs` is written only when the dialog is accepted; the help request opens help over
    // the dialog, and the dialog is centred on `parent` when there is one.
    i.choisitDelimiteurs = [](QWidget *parent, std::string &delimiteurs) {
        TFenChoixDelimForme dialogue(delimiteurs, parent);
        QObject::connect(&dialogue, &TFenChoixDelimForme::AideDemandee, &dialogue,
                         [&dialogue] { OuvreAide(&dialogue); });
        if (parent != nullptr) {
            dialogue.move(parent->geometry().center() - dialogue.rect().center());
        }
        if (dialogue.exec() != QDialog::Accepted) {
            return false;
        }
        delimiteurs = dialogue.Delimiteurs();
        return true;
    };
    i.ouvreDocument = [](const QString &chemin) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
    };
    i.ouvreAdresse = [](const QUrl &adresse) { return QDesktopServices::openUrl(adresse); };
    // An invalid colour is QColorDialog's sign of cancelling.
    i.choisitCouleur = [](QWidget *parent, const QColor &initiale) -> std::optional<QColor> {
        // Titled in the interface's language whatever Qt's own catalogs hold.
        const QColor c = QColorDialog::getColor(initiale, parent, Tr("Choisir une couleur"));
        if (!c.isValid()) {
            return std::nullopt;
        }
        return c;
    };
    i.choisitFichierEnregistrement = [](QWidget *parent, const QString &titre,
                                        const QString &filtre, const QString &nom) {
        // `nom` is the proposed file name; there is no start folder of its own.
        return QFileDialog::getSaveFileName(parent, titre, nom, filtre);
    };
    i.choisitFichierOuverture = [](QWidget *parent, const QString &titre, const QString &filtre) {
        return QFileDialog::getOpenFileName(parent, titre, QString(), filtre);
    };
    i.choisitFichiersOuverture = [](QWidget *parent, const QString &titre, const QString &filtre) {
        return QFileDialog::getOpenFileNames(parent, titre, QString(), filtre);
    };
    i.executeDialogue = [](QDialog &dialogue) { return dialogue.exec(); };
    return i;
}

} // namespace

Interaction &Interactions() {
    // Built once, on the first call, and shared by every later call.
    static Interaction actuelles = desktop();
    return actuelles;
}

// Replaces every member at once, undoing any function a test put in.
void InteractionsParDefaut() { Interactions() = desktop(); }

} // namespace morvix::ui
