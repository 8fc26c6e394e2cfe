#pragma once
// Row sorting of the grid: a stable merge sort over the display order, the sort keys of each column
// type and the choice of the remembered sort columns.
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace tempix {

class ListGrid;

enum class SortKey { Text, Number, Date, Check, Custom };

// Column DataType -> key: 0 text, 1 number, 2 date, 3 check box, 5 custom; any other type sorts as text.
SortKey SortKeyForType(int dataType);

// Day number of a date written day/month/year ("/", "-" or "." between the parts, two-digit years
// 1930-2029); nothing when the text is not a valid date.
std::optional<qint64> DateDayNumber(QStringView text);

// Stable sort of `items` by `less`: items that compare equal keep their order, so sorting by a second
// column after a first one keeps the first order inside each group. At most about n log n comparisons on
// any input; an input that is already in order, or strictly in reverse order, costs one pass. Every index
// stays inside the range whatever `less` answers, so a comparison asked of an event handler cannot make
// it read outside the rows.
template <typename T, typename Less> void StableSortItems(std::vector<T>& items, Less&& less) {
    const std::size_t n = items.size();
    if (n < 2)
        return;
    bool ordered = true;
    bool reversed = true;
    // Equal neighbours must keep their order, so only a strict descent is reversed.
    for (std::size_t i = 1; i < n && (ordered || reversed); ++i) {
        if (less(items[i], items[i - 1]))
            ordered = false;
        else
            reversed = false;
    }
    if (ordered)
        return;
    if (reversed) {
        std::reverse(items.begin(), items.end());
        return;
    }
    // Short runs by binary insertion (each item placed after the equal ones before it), then runs of
    // doubling width merged back and forth between two buffers.
    constexpr std::size_t kRun = 16;
    for (std::size_t lo = 0; lo < n; lo += kRun) {
        const std::size_t hi = std::min(n, lo + kRun);
        for (std::size_t i = lo + 1; i < hi; ++i) {
            std::size_t first = lo, last = i;
            while (first < last) {
                const std::size_t middle = first + (last - first) / 2;
                if (less(items[i], items[middle]))
                    last = middle;
                else
                    first = middle + 1;
            }
            if (first < i)
                std::rotate(items.begin() + static_cast<std::ptrdiff_t>(first),
                            items.begin() + static_cast<std::ptrdiff_t>(i),
                            items.begin() + static_cast<std::ptrdiff_t>(i + 1));
        }
    }
    std::vector<T> other(n);
    std::vector<T>* from = &items;
    std::vector<T>* to = &other;
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(n, lo + width);
            const std::size_t hi = std::min(n, lo + 2 * width);
            T* src = from->data();
            T* dst = to->data();
            std::size_t a = lo, b = mid, out = lo;
            // Two runs already in order need no merge.
            if (mid < hi && less(src[mid], src[mid - 1])) {
                while (a < mid && b < hi)
                    dst[out++] = less(src[b], src[a]) ? std::move(src[b++]) : std::move(src[a++]);
            }
            std::move(src + a, src + mid, dst + out);
            out += mid - a;
            std::move(src + b, src + hi, dst + out);
        }
        std::swap(from, to);
    }
    if (from != &items)
        items = std::move(*from);
}

// One sort column as the sorting routine sees it; slots index the row store.
struct SortColumn {
    SortKey key = SortKey::Text;
    bool ascending = true;
    std::function<const QString&(int slot)> text;
    std::function<bool(int slot)> checked;
    // The cell's own sort value (NaN when none): a number column sorts by it, a date column takes it as
    // the day number QDate::toJulianDay gives; the text is read only for cells without one.
    std::function<double(int slot)> value;
    // Custom sort: whether row `slot` goes in front of row `other` (the handler's Swap). Returns nothing
    // when the rows changed under the sort (a handler added or removed rows): the sort is then abandoned.
    std::function<std::optional<bool>(bool ascending, int slot, int other)> swap;
};

// Sorts display positions 0..count-1 of `order` by `primary`, keeping the present order of rows with
// equal keys; then, with a secondary column, every run of two or more neighbouring rows whose primary
// texts are exactly equal is sorted by it. False, with `order` left as it was, when a custom comparison
// found the rows changed.
bool SortRowOrder(std::vector<int>& order, int count, const SortColumn& primary, const SortColumn* secondary);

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
