#pragma once
// A framed block of statistics: one caption and one value label per line,
// the value labels named so the reports and the tests find them.
#include <QHash>
#include <QString>
#include <initializer_list>
#include <utility>

class QGroupBox;
class QLabel;
class QWidget;

namespace tempix {

// Each pair is (caption, objectName of the value label); the value labels
// are also stored in `valori` under their names.
QGroupBox* PannelloStatistiche(QWidget* parent, const QString& titolo,
                               std::initializer_list<std::pair<const char*, const char*>> righe,
                               QHash<QString, QLabel*>& valori);

} // namespace tempix
