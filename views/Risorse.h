#pragma once
// What the program carries inside itself: its picture and the help page.
#include <QByteArray>
#include <QIcon>
#include <QPixmap>

namespace tempix {

// The program's picture as window icon, in every size it is drawn in.
QIcon IconaProgramma();
// The picture at one size, for the main window.
QPixmap ImmagineProgramma(int lato);
// The bytes of the help page "tempix.htm".
QByteArray PaginaGuida();

} // namespace tempix
