// The user guide: which chapter tells about each window, where the guide is in the
// interface's language, and opening it from the Help command, F1 and the help buttons.
#pragma once

#include <QString>
#include <QUrl>

#include <span>

class QWidget;

namespace morvix::ui {

// One window class and the guide's page and anchor that describe it.
struct ChapitreAide {
    const char *classe; // class name without its namespace ("TFenConcor")
    const char *page;   // file of the guide ("concordance.html"), the same in every language
    const char *ancre;  // id of the chapter's heading in that page
};

// Every window and dialog class with its chapter.
std::span<const ChapitreAide> ChapitresAide();

// The chapter of the nearest window, from `fenetre` up through its parents, that the table
// knows; null when none does.
const ChapitreAide *ChapitreDe(const QWidget *fenetre);

// Where the guide is: `dossierAide` ("aide" of the fixed folders when empty). Call once at
// start-up; the guide is found there without it.
void InitAide(const QString &dossierAide = {});

// The guide's folder in the interface's language: "<aide>/en/" in English, "<aide>/fr/"
// otherwise (and for a language whose guide is missing).
QString DossierGuide();

// The address of a page of the guide at an anchor (none when `ancre` is empty).
QUrl AdresseAide(const QString &page, const QString &ancre = {});

// Opens the chapter of `fenetre` (the contents page when it has none) with the desktop's
// browser; says so when the page is missing or no browser could be started.
void OuvreAide(QWidget *fenetre);

// Opens the guide's contents page (the Help command).
void OuvreSommaireAide(QWidget *parent);

// Makes F1 open the chapter of the window that has the focus, in every window of the
// program, modal dialogs included. Call once the application object exists.
void InstalleAideContextuelle();

} // namespace morvix::ui
