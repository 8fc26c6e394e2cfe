#include "grid/GridSort.h"

#include "grid/GridRules.h"

#include <QDate>
#include <algorithm>
#include <string>

namespace tempix {

SortKey SortKeyForType(int dataType) {
    switch (dataType) {
    case 1:
        return SortKey::Number;
    case 2:
        return SortKey::Date;
    case 3:
        return SortKey::Check;
    case 5:
        return SortKey::Custom;
    default:
        return SortKey::Text;
    }
}

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<qint64> DateDayNumber(QStringView text) {
    const QStringView trimmed = text.trimmed();
    int parts[3] = {0, 0, 0};
    int widths[3] = {0, 0, 0};
    int part = 0;
    QChar separator;
    for (const QChar c : trimmed) {
        if (IsDigit(c)) {
            if (++widths[part] > 4)
                return std::nullopt;
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
        } else if ((c == u'/' || c == u'-' || c == u'.') && part < 2 && widths[part] > 0 &&
                   (separator.isNull() || c == separator)) {
            separator = c;
            ++part;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || widths[2] == 0 || widths[0] > 2 || widths[1] > 2)
        return std::nullopt;
    int year = parts[2];
    if (widths[2] <= 2)
        year += year < 30 ? 2000 : 1900;
    const QDate date(year, parts[1], parts[0]);
    if (!date.isValid())
        return std::nullopt;
    return date.toJulianDay();
}

namespace {

// Keys are read once per row before sorting; the comparisons then only look at these tables.
template <typename Key> std::vector<Key> ReadKeys(const std::vector<int>& order, int lo, int hi, auto&& read) {
    int maxSlot = 0;
    for (int p = lo; p <= hi; ++p)
        maxSlot = std::max(maxSlot, order[static_cast<size_t>(p)]);
    std::vector<Key> keys(static_cast<size_t>(maxSlot) + 1);
    for (int p = lo; p <= hi; ++p) {
        const int slot = order[static_cast<size_t>(p)];
        keys[static_cast<size_t>(slot)] = read(slot);
    }
    return keys;
}

template <typename Key, typename Less>
void SortByKeys(std::vector<int>& order, int lo, int hi, bool ascending, const std::vector<Key>& keys, Less less) {
    if (ascending)
        QuickSortOrder(order, lo, hi, [&](int slot, int pivot) {
            return less(keys[static_cast<size_t>(slot)], keys[static_cast<size_t>(pivot)]);
        });
    else
        QuickSortOrder(order, lo, hi, [&](int slot, int pivot) {
            return less(keys[static_cast<size_t>(pivot)], keys[static_cast<size_t>(slot)]);
        });
}

struct DateKey {
    bool isDate = false;
    qint64 day = 0;
    const QString* text = nullptr;
};

void SortRange(std::vector<int>& order, int lo, int hi, const SortColumn& column) {
    if (hi <= lo)
        return;
    switch (column.key) {
    case SortKey::Number: {
        const auto keys = ReadKeys<double>(
            order, lo, hi, [&](int slot) { return gridrules::LeadingNumber(column.text(slot)).value_or(0.0); });
        SortByKeys(order, lo, hi, column.ascending, keys, [](double a, double b) { return a < b; });
        break;
    }
    case SortKey::Date: {
        // A date comparison needs two dates. Texts that are not dates (empty cells included) are
        // placed after every real date in ascending order, and ordered among themselves by their
        // characters, so the order stays consistent whatever the column holds.
        const auto keys = ReadKeys<DateKey>(order, lo, hi, [&](int slot) {
            const QString& text = column.text(slot);
            const auto day = DateDayNumber(text);
            return DateKey{day.has_value(), day.value_or(0), &text};
        });
        SortByKeys(order, lo, hi, column.ascending, keys, [](const DateKey& a, const DateKey& b) {
            if (a.isDate != b.isDate)
                return a.isDate;
            if (a.isDate)
                return a.day < b.day;
            return QString::compare(*a.text, *b.text, Qt::CaseSensitive) < 0;
        });
        break;
    }
    case SortKey::Check: {
        const auto keys = ReadKeys<char>(order, lo, hi, [&](int slot) { return column.checked(slot) ? 1 : 0; });
        SortByKeys(order, lo, hi, column.ascending, keys, [](char a, char b) { return a < b; });
        break;
    }
    case SortKey::Custom:
        QuickSortOrder(order, lo, hi, [&](int slot, int pivot) {
            return column.swap(column.ascending, column.text(slot), column.text(pivot));
        });
        break;
    case SortKey::Text: {
        const auto keys = ReadKeys<const QString*>(order, lo, hi, [&](int slot) { return &column.text(slot); });
        // QString compares UTF-16 code units: character codes, case-sensitive, no locale.
        SortByKeys(order, lo, hi, column.ascending, keys,
                   [](const QString* a, const QString* b) { return QString::compare(*a, *b, Qt::CaseSensitive) < 0; });
        break;
    }
    }
}

} // namespace

void SortRowOrder(std::vector<int>& order, int count, const SortColumn& primary, const SortColumn* secondary) {
    if (count < 2)
        return;
    SortRange(order, 0, count - 1, primary);
    if (!secondary)
        return;
    int start = 0;
    while (start < count) {
        const QString& first = primary.text(order[static_cast<size_t>(start)]);
        int end = start;
        while (end + 1 < count && primary.text(order[static_cast<size_t>(end + 1)]) == first)
            ++end;
        if (end > start)
            SortRange(order, start, end, *secondary);
        start = end + 1;
    }
}

} // namespace tempix
