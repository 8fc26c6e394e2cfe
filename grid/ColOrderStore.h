#pragma once
// The user's column order of a grid, remembered between runs in the per-user settings store:
// one group per grid, one key per display position ("0", "1" ...) holding the column number.
#include <QString>
#include <memory>
#include <vector>

class QSettings;

namespace tempix {

void WriteColOrder(QSettings& settings, const QString& gridName, const std::vector<int>& order);

// The order stored for a grid of `count` columns. A missing key gives the position itself. A value
// that is not a column number, or names a column already placed, is ignored, and the positions
// left open get the unplaced columns in increasing order: whatever the store holds, the result is
// a complete order of the columns.
std::vector<int> ReadColOrder(QSettings& settings, const QString& gridName, int count);

// The settings store of this program (application "Tempix timbratura"), where the grids keep
// their column order.
std::unique_ptr<QSettings> OpenColOrderStore();

} // namespace tempix
