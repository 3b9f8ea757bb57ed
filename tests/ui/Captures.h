// The picture programs of scripts/screenshot.sh: saving a window's picture, and the pictures
// of the user guide.
#pragma once

#include <QString>

class QWidget;

namespace morvix::ui {
class TFenPrinc;
}

// Shows a window, lets it lay itself out, saves its picture as NOM.png (in the program's
// folder of pictures unless NOM is absolute) and closes it.
void capture(QWidget &w, const QString &nom);

// Our own dialogs are confirmed as they open; the partition choice builds the partition of
// the key `cle`.
void confirmeDialogues(const QString &cle);

// The pictures the user guide shows, on the bundled sample opened in a new main window, into
// the folder `guide`: every window as the guide's tutorial leaves it.
void capturesGuide(const QString &base, const QString &guide);
