/*
 * Gives controls an accessible name from what the user sees. nomme starts from the existing
 * accessible name, then tries the visible text (a button's own text or its buddy label), the
 * tooltip and the placeholder, each cleaned by propre. It puts the visible words first when the
 * name lacks them. InstalleNomsAccessibles names every widget as it is shown, through one filter
 * on the application; NommeControles names a widget tree at once.
 */
#include "Accessibilite.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace morvix::ui {

namespace {

// A caption as a screen reader should say it: no mnemonic '&', no line break, no blanks
// around, no trailing colon.
QString propre(QString t) {
    t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    t.replace(QStringLiteral("&&"), QStringLiteral("&"));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t = t.simplified();
    // Loops so that stacked colons and blanks all go: "Nom : :" gives "Nom".
    while (t.endsWith(QLatin1Char(':'))) {
        t.chop(1);
        t = t.trimmed();
    }
    return t;
}

// Only these kinds of widgets are named; labels and containers are left alone.
bool controle(const QWidget *w) {
    return qobject_cast<const QAbstractButton *>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox *>(w) != nullptr ||
           qobject_cast<const QComboBox *>(w) != nullptr ||
           qobject_cast<const QLineEdit *>(w) != nullptr ||
           qobject_cast<const QAbstractItemView *>(w) != nullptr ||
           qobject_cast<const QAbstractSlider *>(w) != nullptr ||
           qobject_cast<const QTextEdit *>(w) != nullptr ||
           qobject_cast<const QPlainTextEdit *>(w) != nullptr;
}

// The text of the label that names `w` (its buddy), if any.
QString libelleDe(const QWidget *w) {
    const QWidget *fenetre = w->window();
    // Takes the first label in the whole window whose buddy is w.
    for (const QLabel *l : fenetre->findChildren<QLabel *>()) {
        if (l->buddy() == w) {
            return propre(l->text());
        }
    }
    return {};
}

void nomme(QWidget *w) {
    if (!controle(w)) {
        return;
    }
    QString nom = propre(w->accessibleName());
    const auto *bouton = qobject_cast<QAbstractButton *>(w);
    const QString visible = bouton != nullptr ? propre(bouton->text()) : libelleDe(w);
    if (nom.isEmpty()) {
        nom = visible;
    }
    if (nom.isEmpty()) {
        nom = propre(w->toolTip());
    }
    if (nom.isEmpty()) {
        if (const auto *ligne = qobject_cast<QLineEdit *>(w)) {
            nom = propre(ligne->placeholderText());
        }
    }
    // What the user reads is what a screen reader says first (a glyph is not read).
    const bool mots =
        std::any_of(visible.begin(), visible.end(), [](QChar c) { return c.isLetter(); });
    // Visible "Chercher" and a name "Zone de recherche" give "Chercher : Zone de recherche". The
    // case-insensitive test keeps the visible text from being repeated.
    if (mots && !nom.contains(visible, Qt::CaseInsensitive)) {
        nom = visible + QStringLiteral(" : ") + nom;
    }
    // The cleaned name is written back only when it differs, so a name that only needed cleaning
    // is also updated.
    if (nom != w->accessibleName()) {
        w->setAccessibleName(nom);
    }
}

class FiltreNoms : public QObject {
  protected:
    bool eventFilter(QObject *objet, QEvent *event) override {
        if (event->type() == QEvent::Show && objet->isWidgetType()) {
            nomme(static_cast<QWidget *>(objet));
        }
        // Returns false, so the Show event still reaches the widget.
        return false;
    }
};

} // namespace

void InstalleNomsAccessibles() {
    // The static pointer installs the filter only once, with qApp as its parent. Without an
    // application nothing is installed, and a later call can still install it.
    static FiltreNoms *filtre = nullptr;
    if (filtre == nullptr && qApp != nullptr) {
        filtre = new FiltreNoms;
        filtre->setParent(qApp);
        qApp->installEventFilter(filtre);
    }
}

void NommeControles(QWidget *racine) {
    if (racine == nullptr) {
        return;
    }
    nomme(racine);
    // findChildren searches at any depth, so every descendant is named as well.
    for (QWidget *w : racine->findChildren<QWidget *>()) {
        nomme(w);
    }
}

} // namespace morvix::ui
