#pragma once
// Finding a row by the text of one of its cells.
#include <QString>
#include <functional>

namespace tempix {

// Whether a cell text matches the search text in a FindItem mode: 0 equal, 1 at or after it in
// character-code order, 2 contains it, 4 same first character and at or after it, 5 begins with
// it; mode 3 and unknown modes never match. Both texts are compared as given.
bool FindMatches(const QString& cellText, const QString& searchText, int searchMode);

// First display position from startingRow on whose cell (cellText(position)) matches, or -1.
// Without matchCase both texts are compared in upper case. A startingRow outside the rows is 0.
int FindRow(int rowCount, const std::function<QString(int position)>& cellText, const QString& searchText,
            int searchMode, bool matchCase, int startingRow);

} // namespace tempix
