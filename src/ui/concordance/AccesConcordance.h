// What a screen reader gets from the concordance view: a read-only multi-line text made of
// the lines on screen (the view draws only those; a concordance may hold a million), its
// value the current line — the first one shown, which the arrow keys move. Offsets count
// from the start of the first line shown, lines joined by "\n". The caret is the view's
// selection end when it is on screen, else the start of the current line; setting the
// caret or the selection sets the view's.
#pragma once

#include "concordance/VueConcordance.h"

#include <QAccessibleWidget>

namespace morvix::ui {

class AccesConcordance : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit AccesConcordance(VueConcordance *vue);

    // Makes screen readers get this interface for every concordance view (once).
    static void Installe();
    // Tells screen readers that the lines on screen or the caret changed.
    static void Annonce(VueConcordance *vue);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    void selection(int index, int *debut, int *fin) const override;
    int selectionCount() const override;
    void addSelection(int debut, int fin) override;
    void removeSelection(int index) override;
    void setSelection(int index, int debut, int fin) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int debut, int fin) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int debut, int fin) override;
    QString attributes(int offset, int *debut, int *fin) const override;

  private:
    VueConcordance *vue() const;
    // The lines on screen joined by "\n".
    QString texteVisible() const;
    // Offset of a character of the view, clamped to the lines on screen.
    int decalage(VueConcordance::Curseur c) const;
    VueConcordance::Curseur curseur(int offset) const;
};

} // namespace morvix::ui
