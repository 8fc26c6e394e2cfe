/*
 * FindRow scans display positions from startingRow to the last row, without wrapping back to the
 * start. It fetches each cell through the callback and stops at the first position that
 * FindMatches accepts.
 */
#include "grid/GridFind.h"

namespace tempix {

bool FindMatches(const QString& cellText, const QString& searchText, int searchMode) {
    switch (searchMode) {
    case 0:
        return cellText == searchText;
    case 1:
        return QString::compare(cellText, searchText, Qt::CaseSensitive) >= 0;
    case 2:
        return cellText.contains(searchText, Qt::CaseSensitive);
    case 4:
        // Mode 4 example: cell "Bob" and search "Bat" share 'B', and "Bob" sorts at or after
        // "Bat", so the cell matches; the cell "Cat" does not.
        return !cellText.isEmpty() && !searchText.isEmpty() && cellText.front() == searchText.front() &&
               QString::compare(cellText, searchText, Qt::CaseSensitive) >= 0;
    case 5:
        return cellText.startsWith(searchText, Qt::CaseSensitive);
    default:
        return false;
    }
}

int FindRow(int rowCount, const std::function<QString(int position)>& cellText, const QString& searchText,
            int searchMode, bool matchCase, int startingRow) {
    if (rowCount <= 0 || searchText.isEmpty())
        return -1;
    if (startingRow < 0 || startingRow >= rowCount)
        startingRow = 0;
    // The search text is uppercased once, and each cell as it is read, so the comparison ignores
    // case.
    const QString wanted = matchCase ? searchText : searchText.toUpper();
    for (int position = startingRow; position < rowCount; ++position) {
        const QString text = cellText(position);
        if (FindMatches(matchCase ? text : text.toUpper(), wanted, searchMode))
            return position;
    }
    return -1;
}

} // namespace tempix
