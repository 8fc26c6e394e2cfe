#include "grid/GridSort.h"

#include "grid/GridRules.h"

#include <QDate>
#include <algorithm>
#include <cmath>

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

// Each row's key is read once into the item sorted with it; the comparisons then only look at the items.
template <typename Key> struct Item {
    Key key;
    int slot;
};

// Sorts order[lo..hi] by the key `read` gives for a slot, ascending or descending by `less`.
template <typename Key, typename Read, typename Less>
void SortByKeys(std::vector<int>& order, int lo, int hi, bool ascending, Read&& read, Less&& less) {
    std::vector<Item<Key>> items;
    items.reserve(static_cast<size_t>(hi - lo + 1));
    for (int p = lo; p <= hi; ++p) {
        const int slot = order[static_cast<size_t>(p)];
        items.push_back(Item<Key>{read(slot), slot});
    }
    if (ascending)
        StableSortItems(items, [&](const Item<Key>& a, const Item<Key>& b) { return less(a.key, b.key); });
    else
        StableSortItems(items, [&](const Item<Key>& a, const Item<Key>& b) { return less(b.key, a.key); });
    for (int p = lo; p <= hi; ++p)
        order[static_cast<size_t>(p)] = items[static_cast<size_t>(p - lo)].slot;
}

// A text key: its first four UTF-16 code units packed high to low decide most comparisons with one
// integer compare; only texts that share them are compared in full.
struct TextKey {
    quint64 prefix = 0;
    const QString* text = nullptr;
};

TextKey MakeTextKey(const QString& text) {
    TextKey key{0, &text};
    const qsizetype n = std::min<qsizetype>(text.size(), 4);
    for (qsizetype i = 0; i < 4; ++i)
        key.prefix = (key.prefix << 16) | (i < n ? text[i].unicode() : 0u);
    return key;
}

bool TextLess(const TextKey& a, const TextKey& b) {
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    // QString compares UTF-16 code units: character codes, case-sensitive, no locale.
    return QString::compare(*a.text, *b.text, Qt::CaseSensitive) < 0;
}

struct DateKey {
    bool isDate = false;
    qint64 day = 0;
    const QString* text = nullptr;
};

// The value the filler set for the cell, or nothing.
std::optional<double> SetValue(const SortColumn& column, int slot) {
    if (!column.value)
        return std::nullopt;
    const double v = column.value(slot);
    if (std::isnan(v))
        return std::nullopt;
    return v;
}

bool SortRange(std::vector<int>& order, int lo, int hi, const SortColumn& column) {
    if (hi <= lo)
        return true;
    switch (column.key) {
    case SortKey::Number:
        SortByKeys<double>(
            order, lo, hi, column.ascending,
            [&](int slot) {
                if (const auto v = SetValue(column, slot))
                    return *v;
                return gridrules::LeadingNumber(column.text(slot)).value_or(0.0);
            },
            [](double a, double b) { return a < b; });
        return true;
    case SortKey::Date:
        // A date comparison needs two dates. Texts that are not dates (empty cells included) are
        // placed after every real date in ascending order, and ordered among themselves by their
        // characters, so the order stays consistent whatever the column holds.
        SortByKeys<DateKey>(
            order, lo, hi, column.ascending,
            [&](int slot) {
                const QString& text = column.text(slot);
                if (const auto v = SetValue(column, slot))
                    return DateKey{true, static_cast<qint64>(*v), &text};
                const auto day = DateDayNumber(text);
                return DateKey{day.has_value(), day.value_or(0), &text};
            },
            [](const DateKey& a, const DateKey& b) {
                if (a.isDate != b.isDate)
                    return a.isDate;
                if (a.isDate)
                    return a.day < b.day;
                return QString::compare(*a.text, *b.text, Qt::CaseSensitive) < 0;
            });
        return true;
    case SortKey::Check:
        SortByKeys<char>(
            order, lo, hi, column.ascending, [&](int slot) { return column.checked(slot) ? char{1} : char{0}; },
            [](char a, char b) { return a < b; });
        return true;
    case SortKey::Custom: {
        // The handler is asked once per comparison. If it changes the rows, the slots no longer name
        // them: stop asking and leave the order as it was.
        bool changed = false;
        std::vector<int> custom(order.begin() + lo, order.begin() + hi + 1);
        StableSortItems(custom, [&](int a, int b) {
            if (changed)
                return false;
            const std::optional<bool> swap = column.swap(column.ascending, a, b);
            changed = !swap.has_value();
            return swap.value_or(false);
        });
        if (changed)
            return false;
        std::copy(custom.begin(), custom.end(), order.begin() + lo);
        return true;
    }
    case SortKey::Text:
        SortByKeys<TextKey>(
            order, lo, hi, column.ascending, [&](int slot) { return MakeTextKey(column.text(slot)); }, TextLess);
        return true;
    }
    return true;
}

} // namespace

bool SortRowOrder(std::vector<int>& order, int count, const SortColumn& primary, const SortColumn* secondary) {
    if (count < 2)
        return true;
    // Worked on a copy, so that an abandoned sort leaves the display order untouched.
    std::vector<int> sorted(order.begin(), order.begin() + count);
    if (!SortRange(sorted, 0, count - 1, primary))
        return false;
    if (secondary) {
        int start = 0;
        while (start < count) {
            const QString& first = primary.text(sorted[static_cast<size_t>(start)]);
            int end = start;
            while (end + 1 < count && primary.text(sorted[static_cast<size_t>(end + 1)]) == first)
                ++end;
            if (end > start && !SortRange(sorted, start, end, *secondary))
                return false;
            start = end + 1;
        }
    }
    std::copy(sorted.begin(), sorted.end(), order.begin());
    return true;
}

} // namespace tempix
