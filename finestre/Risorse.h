#pragma once
// What the program carries inside itself: its picture and the help page.
#include <QByteArray>
#include <QIcon>
#include <QPixmap>

namespace tempix {

// The program's picture as window icon, in the sizes a window icon is shown at.
QIcon IconaProgramma();
// The picture at one size (logical pixels) for a screen of the given scale.
QPixmap ImmagineProgramma(int lato, qreal scala = 1.0);
// The bytes of the help page "tempix.htm".
QByteArray PaginaGuida();

} // namespace tempix
