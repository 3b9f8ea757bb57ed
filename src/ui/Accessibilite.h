// Names for screen readers. An application-wide filter names every control (button, field,
// spin box, list, table, slider) when it is shown: by its own caption or the label whose
// buddy it is, else by its hint or placeholder; a name that omits the visible caption gets
// it in front, and line breaks and mnemonics are taken out, so that no window leaves a
// control nameless or named otherwise than it reads.
#pragma once

class QWidget;

namespace morvix::ui {

// Installs the filter on the application (once).
void InstalleNomsAccessibles();

// Names now every control under `racine` by the same rules.
void NommeControles(QWidget *racine);

} // namespace morvix::ui
