#pragma once
// Row sorting of the grid: the quicksort over the display order, the sort keys
// of each column type and the choice of the remembered sort columns.
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tempix {

class ListGrid;

enum class SortKey { Text, Number, Date, Check, Custom };

// Column DataType -> key: 0 text, 1 number, 2 date, 3 check box, 5 custom; any other type sorts as text.
SortKey SortKeyForType(int dataType);

// Day number of a date written day/month/year ("/", "-" or "." between the parts, two-digit years
// 1930-2029); nothing when the text is not a valid date.
std::optional<qint64> DateDayNumber(QStringView text);

// (lo + hi) / 2 rounded to the nearest whole number, halves to the even one.
inline int SortMiddle(int lo, int hi) {
    const int sum = lo + hi;
    if (sum % 2 == 0)
        return sum / 2;
    const int down = (sum - 1) / 2; // sum is odd: the two candidates are down and down + 1
    return down % 2 == 0 ? down : down + 1;
}

// Quicksort of order[lo..hi]: the middle entry is the pivot, every entry for which
// before(slot, pivotSlot) holds is moved in front of it, then both sides are sorted, left first.
// The order of comparisons and exchanges is what decides where equal keys land, so it is kept
// exactly; an explicit stack instead of recursion keeps a long run of equal keys from
// overflowing the call stack.
template <typename Before> void QuickSortOrder(std::vector<int>& order, int lo, int hi, Before&& before) {
    std::vector<std::pair<int, int>> pending;
    pending.emplace_back(lo, hi);
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        if (to <= from)
            continue;
        std::swap(order[static_cast<size_t>(from)], order[static_cast<size_t>(SortMiddle(from, to))]);
        const int pivot = order[static_cast<size_t>(from)];
        int last = from;
        for (int i = from + 1; i <= to; ++i) {
            if (before(order[static_cast<size_t>(i)], pivot)) {
                ++last;
                std::swap(order[static_cast<size_t>(last)], order[static_cast<size_t>(i)]);
            }
        }
        std::swap(order[static_cast<size_t>(from)], order[static_cast<size_t>(last)]);
        pending.emplace_back(last + 1, to);
        pending.emplace_back(from, last - 1);
    }
}

// One sort column as the sorting routine sees it; slots index the row store.
struct SortColumn {
    SortKey key = SortKey::Text;
    bool ascending = true;
    std::function<const QString&(int slot)> text;
    std::function<bool(int slot)> checked;
    // Custom sort: asked with (ascending, text of the row being placed, text of the pivot row);
    // true (Swap) puts the row in front of the pivot.
    std::function<bool(bool ascending, const QString& value1, const QString& value2)> swap;
};

// Sorts display positions 0..count-1 of `order` by `primary`; then, with a secondary column, every
// run of two or more neighbouring rows whose primary texts are exactly equal is sorted by it.
void SortRowOrder(std::vector<int>& order, int count, const SortColumn& primary, const SortColumn* secondary);

// Sort type -1 flips a remembered direction (0 descending, any other value ascending); any other
// sort type is the new direction itself.
inline int NewSortDirection(int current, int sortType) {
    if (sortType == -1)
        return current != 0 ? 0 : -1;
    return sortType;
}

// The grid side of sorting (defined with the grid's members in ListGridSort.cpp).
class GridSort {
public:
    // col is a display position; control = Control held.
    static void HeaderClick(ListGrid& grid, int col, bool control);
};

} // namespace tempix
