// Painting of ListGrid: caption, headers, rows, cells, grid lines and focus.
#include "grid/GridImageList.h"
#include "grid/GridRules.h"
#include "grid/ListGrid.h"

#include <QLineEdit>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionHeader>
#include <qdrawutil.h>

#include <array>

namespace tempix {

namespace {

// Accepts any row position from 0 through last inclusive, so when last is -1 (no rows) every index
// is rejected.
bool ValidRow(int index, int last) {
    return index >= 0 && index <= last;
}

// The low two bits pick the horizontal side (1 centre, 2 right, 0 or 3 left). Bit 8 means bottom
// and wins over bit 4 (vertical centre); with neither set the text sits at the top. Example: code
// 6 gives 6&3 = 2, so right, and 6&4 is set, so AlignRight|AlignVCenter.
Qt::Alignment TextFlags(int code) {
    Qt::Alignment a;
    switch (code & 3) {
    case 1:
        a |= Qt::AlignHCenter;
        break;
    case 2:
        a |= Qt::AlignRight;
        break;
    default:
        a |= Qt::AlignLeft;
        break;
    }
    if (code & 8)
        a |= Qt::AlignBottom;
    else if (code & 4)
        a |= Qt::AlignVCenter;
    else
        a |= Qt::AlignTop;
    return a;
}

// One line of text placed by hand: much cheaper than a layout pass per cell.
void DrawLine(QPainter& p, const QFontMetrics& fm, const QRect& r, Qt::Alignment a, const QString& text, int advance) {
    // The caller supplies advance (the text's pixel width), so centring and right alignment need
    // no second measurement here.
    int x = r.left();
    if (a & Qt::AlignHCenter)
        x = r.left() + (r.width() - advance) / 2;
    else if (a & Qt::AlignRight)
        x = r.right() + 1 - advance;
    // y is a baseline, not a top edge. Example: top 10, height 20, font height 14, ascent 11 gives
    // centred baseline 10 + 3 + 11 = 24; bottom alignment puts the descent flush with the last row
    // of pixels.
    int y = r.top() + fm.ascent();
    if (a & Qt::AlignVCenter)
        y = r.top() + (r.height() - fm.height()) / 2 + fm.ascent();
    else if (a & Qt::AlignBottom)
        y = r.bottom() + 1 - fm.descent();
    p.drawText(QPoint(x, y), text);
}

// Widths of the printable ASCII characters of one font, so that the width of
// most cell texts is a sum instead of a shaping pass.
class AsciiWidths {
public:
    // Only codes 32 to 126 are filled; slots 0 to 31 and 127 stay zero but are never read, because
    // Advance leaves the table for those characters.
    explicit AsciiWidths(const QFontMetrics& fm) : m_fm(fm) {
        for (int c = 32; c < 127; ++c)
            m_width[size_t(c)] = static_cast<int16_t>(fm.horizontalAdvance(QChar(c)));
    }
    // Sums the cached per-character advances. As soon as any character lies outside 32..126, the
    // whole text is measured by the font metrics instead, so partial sums are discarded.
    int Advance(const QString& text) const {
        int w = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < 32 || u >= 127)
                return m_fm.horizontalAdvance(text);
            w += m_width[u];
        }
        return w;
    }

private:
    // Only a reference is held, so the metrics object passed in must outlive this table; PaintRow
    // keeps both as locals in the same scope.
    const QFontMetrics& m_fm;
    std::array<int16_t, 128> m_width{};
};

} // namespace

// Returns the text unchanged when ellipsis display is off or the whole text already fits;
// otherwise it cuts characters from the end only.
QString ListGrid::Elided(const QFontMetrics& fm, const QString& text, int width) const {
    if (!m_p.DisplayEllipsis || fm.horizontalAdvance(text) <= width)
        return text;
    // Longest start of the text that still fits with "..." after it.
    static const QString dots = QStringLiteral("...");
    // Invariant: a prefix of length lo plus "..." fits, and nothing longer than hi does. If not
    // even "..." alone fits, lo stays 0 and the result is just the dots.
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        // Rounding mid up keeps lo = mid from looping forever. Example: size 10 probes 5; if that
        // fits, it probes 8, and so on until lo == hi.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(QStringView(text).left(mid).toString() + dots) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // The search can settle on lo == text.size() only if the full text plus dots fits, which the
    // early return already excludes, so at least one character is always dropped.
    return text.left(lo) + dots;
}

// col indexes m_cols directly, not the display order. The result is empty for rows above the
// scroll position, columns that are hidden or laid out off screen (left < 0), and rows whose top
// falls below the viewport.
QRect ListGrid::CellRect(int row, int col) const {
    if (!ValidRow(row, m_lastRow) || col < 0 || col >= Cols() || row < m_topRow)
        return {};
    const ColumnRecord& c = m_cols[size_t(col)];
    if (c.left < 0 || !c.visible)
        return {};
    int y = DataTop();
    // Walks the heights of the rows above the target one, because rows can differ in height. It
    // stops early once the running top passes the viewport bottom.
    for (int p = m_topRow; p < row; ++p) {
        y += RowAt(p).height;
        if (y > viewport()->height())
            return {};
    }
    return QRect(c.left, y, c.widthPx, RowAt(row).height);
}

// Uses the same column visibility rules as CellRect; the header band starts right under the
// caption bar.
QRect ListGrid::HeadingRect(int col) const {
    if (m_headerHeight == 0 || col < 0 || col >= Cols())
        return {};
    const ColumnRecord& c = m_cols[size_t(col)];
    if (c.left < 0 || !c.visible)
        return {};
    return QRect(c.left, m_captionHeight, c.widthPx, m_headerHeight);
}

// state: 1 normal, 2 hot, 3 pressed.
void ListGrid::PaintHeaderCell(QPainter& p, const QRect& r, int state, const QString& text, int alignment,
                               int rightReserve) {
    // Draws the background in the style chosen by ThemeStyle, then the heading text on top. The
    // caption bar and the empty filler header reuse this with an empty text.
    const QPalette& pal = palette();
    bool drawn = false;
    // 0 gives a Windows-style bevel, 1 a flat box, 2 the current QStyle header section, and 3 a
    // custom vertical gradient. Any other value falls through to the shaded panel below.
    switch (m_p.ThemeStyle) {
    case 0:
        qDrawWinButton(&p, r, pal, state == 3, &pal.brush(QPalette::Button));
        if (state == 2)
            p.fillRect(r.adjusted(2, 2, -2, -2), pal.color(QPalette::Midlight));
        drawn = true;
        break;
    case 1:
        p.fillRect(r, state == 2 ? pal.color(QPalette::Midlight) : pal.color(QPalette::Button));
        p.setPen(state == 3 ? pal.color(QPalette::Shadow) : pal.color(QPalette::Dark));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        drawn = true;
        break;
    case 2: {
        QStyleOptionHeader opt;
        opt.initFrom(this);
        opt.rect = r;
        opt.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
        if (state == 2)
            opt.state |= QStyle::State_MouseOver;
        if (state == 3)
            opt.state |= QStyle::State_Sunken;
        opt.position = QStyleOptionHeader::Middle;
        opt.orientation = Qt::Horizontal;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, &p, this);
        drawn = true;
        break;
    }
    case 3: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        QColor from = ToColor(m_p.ThemeCustomColorFrom);
        QColor to = ToColor(m_p.ThemeCustomColorTo);
        // Pressed reverses the gradient so the cell looks pushed in; hot only lifts the top colour
        // by 8 percent.
        if (state == 3)
            std::swap(from, to);
        else if (state == 2)
            from = from.lighter(108);
        g.setColorAt(0, from);
        g.setColorAt(1, to);
        p.fillRect(r, g);
        p.setPen(to.darker(130));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(from.lighter(115));
        p.drawLine(r.topLeft(), r.bottomLeft());
        drawn = true;
        break;
    }
    default:
        break;
    }
    // Reached only for ThemeStyle values outside 0 to 3.
    if (!drawn) // plain fallback
        qDrawShadePanel(&p, r, pal, state == 3, 1, &pal.brush(QPalette::Button));
    if (!text.isEmpty()) {
        p.setPen(ToColor(m_p.ForeColorHdr));
        // rightReserve keeps the text clear of the sort triangle painted afterwards by paintEvent.
        const QRect tr = r.adjusted(4, 1, -4 - rightReserve, -1);
        // Only the horizontal bits of the column alignment are kept, and vertical centring is
        // forced.
        const Qt::Alignment a = TextFlags((alignment & 3) | 4);
        if (m_p.ColumnHeaderLines > 1)
            p.drawText(tr, a | Qt::TextWordWrap, text);
        else
            p.drawText(tr, a, Elided(p.fontMetrics(), text, tr.width()));
    }
}

void ListGrid::paintEvent(QPaintEvent* event) {
    // While redraw is off, nothing is painted; the pending flag makes the next allowed paint redo
    // the layout and scroll bars first.
    if (!m_redraw) {
        m_layoutPending = true;
        return;
    }
    if (m_layoutPending || m_scrollPending) {
        m_layoutPending = false;
        m_scrollPending = false;
        UpdateLayout();
        UpdateScrollBars();
    }
    // The first scrolled column may not sit at or left of the frozen columns, so it is pushed past
    // FreezeAtCol and the layout is redone before painting.
    if (m_firstCol < m_p.FreezeAtCol + 1) {
        m_firstCol = m_p.FreezeAtCol + 1;
        UpdateLayout();
    }
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    const QRect dirty = event->rect();
    // shown holds positions into m_colOrder, which maps them to column numbers; gridRight becomes
    // the right edge of the widest-reaching displayed column.
    const std::vector<int> shown = DisplayedColumns();
    int gridRight = 0;
    for (int pos : shown) {
        const ColumnRecord& c = m_cols[size_t(m_colOrder[size_t(pos)])];
        gridRight = std::max(gridRight, c.left + c.widthPx);
    }

    int y = 0;
    // Caption bar.
    if (m_captionHeight > 0) {
        const QRect r(0, 0, area.width(), m_captionHeight);
        PaintHeaderCell(p, r, 1, QString(), 0);
        p.setPen(ToColor(m_p.ForeColorHdr));
        const QRect tr = r.adjusted(15, m_captionHeight / 8, -15, 0);
        p.drawText(tr, TextFlags(m_p.CaptionAlignment), Elided(p.fontMetrics(), m_p.Caption, tr.width()));
        y += m_captionHeight;
    }
    // Column headers.
    if (m_headerHeight > 0) {
        const QFont normal = font();
        if (m_p.ColumnHeaderSmall)
            p.setFont(SmallHeaderFont());
        for (int pos : shown) {
            const int colNo = m_colOrder[size_t(pos)];
            const ColumnRecord& c = m_cols[size_t(colNo)];
            // Widened one pixel to the left so neighbouring header borders overlap instead of
            // doubling.
            const QRect r(c.left - 1, y, c.widthPx + 1, m_headerHeight);
            if (!r.intersects(dirty))
                continue;
            // Pressed takes priority over hot, and hot applies only when column hover is allowed.
            int state = 1;
            if (m_pressedHeader == pos)
                state = 3;
            else if (m_hotHeader == pos && m_p.AllowColumnHover)
                state = 2;
            // Sort triangles: 9x5 for the primary column, 6x3 for the secondary; the heading keeps clear of them.
            const bool primary = colNo == m_sortPrimary;
            const bool sorted = primary || colNo == m_sortSecondary;
            PaintHeaderCell(p, r, state, c.heading, c.alignment, sorted ? 10 : 0);
            if (sorted) {
                const int w = primary ? 9 : 6;
                const int h = primary ? 5 : 3;
                const int x0 = c.left + c.widthPx - 12;
                const int y0 = y + 6;
                p.setPen(ToColor(0x80000010));
                // A non-zero sortDirection puts the tip at the top. Example, primary (w 9, h 5):
                // half = fromTip * 4 / 4, so the lines are 1, 3, 5, 7 and 9 pixels wide from tip
                // to base.
                const bool up = c.sortDirection != 0;
                const int centre = x0 + w / 2;
                for (int i = 0; i < h; ++i) {
                    const int fromTip = up ? i : h - 1 - i;
                    const int half = fromTip * (w / 2) / std::max(1, h - 1);
                    p.drawLine(centre - half, y0 + i, centre + half - (w % 2 == 0 ? 1 : 0), y0 + i);
                }
            }
        }
        // Right of the last column the header row continues as an empty header.
        if (gridRight < area.width())
            PaintHeaderCell(p, QRect(gridRight, y, area.width() - gridRight, m_headerHeight), 1, QString(), 0);
        p.setFont(normal);
        y += m_headerHeight;
    }

    // Rows.
    const int dataTop = y;
    const SelectionLook look = HighlightColours();
    // last records the last row whose band was reached, painted or not, so the grid lines and
    // focus frame below cover exactly the rows that fit on screen.
    int last = m_topRow - 1;
    for (int pos = m_topRow; pos <= m_lastRow && y < area.height(); ++pos) {
        const int h = RowAt(pos).height;
        // Only rows whose band overlaps the dirty rectangle are repainted, but y still advances
        // past every row.
        if (y + h > dirty.top() && y < dirty.bottom() + 1)
            PaintRow(p, pos, y, gridRight, shown, look);
        y += h;
        last = pos;
    }
    const int rowsBottom = y;

    // Grid lines.
    if (m_p.GridLines != 0 && m_lastRow >= 0) {
        p.setPen(Qt::NoPen);
        const QColor lineColor = ToColor(m_p.GridColor);
        const int lw = std::max(1, m_p.GridLineWidth);
        // GridLines 1 draws both directions, 3 only horizontal lines and 2 only vertical lines.
        if (m_p.GridLines == 1 || m_p.GridLines == 3) {
            int yy = dataTop;
            for (int pos = m_topRow; pos <= last; ++pos) {
                yy += RowAt(pos).height;
                // Each horizontal line lies inside the bottom lw pixels of its row, so row heights
                // are unchanged.
                p.fillRect(QRect(0, yy - lw, gridRight, lw), lineColor);
            }
        }
        if (m_p.GridLines == 1 || m_p.GridLines == 2) {
            const int top = m_captionHeight + m_headerHeight;
            for (int pos : shown) {
                const ColumnRecord& c = m_cols[size_t(m_colOrder[size_t(pos)])];
                // The first scrolled column gets a line twice as thick, marking where the frozen
                // columns end.
                const int w = pos == m_firstCol ? 2 * lw : lw;
                p.fillRect(QRect(c.left - 1, top, w, rowsBottom - top), lineColor);
            }
            // Closes the grid on its right edge, inside the last column.
            p.fillRect(QRect(gridRight - lw, top, lw, rowsBottom - top), lineColor);
        }
    }

    // Focus rectangle.
    const bool focusShown = !m_p.FocusRectHide || hasFocus() || m_editor->hasFocus();
    // Requires a focus mode, a current row that is on screen, and focus style 0 or 2. With
    // FocusRectHide set, the frame shows only while the grid or its editor has focus.
    if (m_p.FocusRectMode != 0 && m_row >= m_topRow && m_row <= last && focusShown &&
        (m_p.FocusRectStyle == 0 || m_p.FocusRectStyle == 2)) {
        QRect fr;
        int yy = dataTop;
        for (int pos = m_topRow; pos < m_row; ++pos)
            yy += RowAt(pos).height;
        // Mode 1 frames the whole row up to gridRight; any other mode frames only the current
        // cell, which stays empty and is skipped when that column is hidden.
        if (m_p.FocusRectMode == 1) {
            fr = QRect(0, yy, gridRight, RowAt(m_row).height);
        } else {
            const QRect cr = CellRect(m_row, m_col);
            fr = cr;
        }
        if (!fr.isEmpty()) {
            // Without row highlighting, the frame colour is the selection back colour shifted by
            // -50 on each channel; a system colour is resolved to plain RGB first.
            const QColor frame = m_p.FocusRowHighlight
                                     ? ToColor(m_p.FocusRectColor)
                                     : ToColor(gridrules::AddToChannels(
                                           gridrules::IsSystemColor(m_p.BackColorSel)
                                               ? static_cast<uint32_t>(ToColor(m_p.BackColorSel).rgb() & 0xFFFFFF)
                                               : m_p.BackColorSel,
                                           -50));
            const QRect inner = fr.adjusted(0, 0, -1, -1);
            // Style 0 adds the platform focus primitive inset by one pixel; both styles draw the
            // solid frame.
            if (m_p.FocusRectStyle == 0) {
                QStyleOptionFocusRect opt;
                opt.initFrom(this);
                opt.rect = fr.adjusted(1, 1, -1, -1);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
            }
            p.setPen(frame);
            p.setBrush(Qt::NoBrush);
            p.drawRect(inner);
        }
    }

    // Outside the cells: the control's own background.
    const QColor bkg = ToColor(m_p.BackColorBkg);
    // Fills the area right of the columns below the headers, and the area under the last row, with
    // the control background.
    if (gridRight < area.width())
        p.fillRect(QRect(gridRight, dataTop, area.width() - gridRight, area.height() - dataTop), bkg);
    if (rowsBottom < area.height())
        p.fillRect(QRect(0, rowsBottom, gridRight, area.height() - rowsBottom), bkg);
}

ListGrid::SelectionLook ListGrid::HighlightColours() const {
    SelectionLook look;
    look.text = ToColor(m_p.ForeColorSel);
    QColor sel = ToColor(m_p.BackColorSel);
    // Blends the selection colour at 120/255 over the back colour at 135/255. Example: selection
    // red 0 over back red 255 gives (0 + 135*255) / 255 = 135.
    if (m_p.AlphaBlendSelection) {
        const QColor b = ToColor(m_p.BackColor);
        sel = QColor((sel.red() * 120 + b.red() * 135) / 255, (sel.green() * 120 + b.green() * 135) / 255,
                     (sel.blue() * 120 + b.blue() * 135) / 255);
    }
    // Whatever the palette or the host chose, the highlighted row's text must read on every pixel of the
    // row: the selection colour is darkened or lightened as far as needed, and the gradient towards the
    // back colour stops where the text would start to fade into it.
    look.start = gridrules::WithContrast(sel, look.text, kMinimumContrast);
    const QColor gridBack = ToColor(m_p.BackColor);
    look.end = gridrules::Mix(look.start, gridBack,
                              gridrules::GradientReach(look.start, gridBack, look.text, kMinimumContrast));
    return look;
}

// Paints one row at top y: the background or highlight first, then each displayed cell's check
// box, images, progress bar and text.
void ListGrid::PaintRow(QPainter& p, int position, int y, int gridRight, const std::vector<int>& shown,
                        const SelectionLook& look) {
    const RowRecord& row = RowAt(position);
    const int h = row.height;
    const QRect rowRect(0, y, gridRight, h);
    // A row is highlighted when it is the current row or its flag bit 4 is set, but only if row
    // highlighting is enabled.
    const bool highlighted = m_p.FocusRowHighlight && (position == m_row || (row.flags & 4));
    // Position 1, 3, 5 and so on (the 2nd, 4th and 6th rows) take the alternate colour.
    const uint32_t backRef =
        (m_p.BackColorEvenRowsEnabled && (position % 2 == 1)) ? m_p.BackColorEvenRows : m_p.BackColor;
    const QColor back = ToColor(backRef);
    if (highlighted) {
        // Style 0 fades top to bottom, style 2 left to right, and any other style uses a solid
        // fill.
        if (m_p.FocusRowHighlightStyle == 0) {
            QLinearGradient g(rowRect.topLeft(), rowRect.bottomLeft());
            g.setColorAt(0, look.start);
            g.setColorAt(1, look.end);
            p.fillRect(rowRect, g);
        } else if (m_p.FocusRowHighlightStyle == 2) {
            QLinearGradient g(rowRect.topLeft(), rowRect.topRight());
            g.setColorAt(0, look.start);
            g.setColorAt(1, look.end);
            p.fillRect(rowRect, g);
        } else {
            p.fillRect(rowRect, look.start);
        }
    } else {
        p.fillRect(rowRect, back);
    }

    const QColor& selText = look.text;
    const QFont gridFont = font();
    const QFontMetrics gridMetrics(gridFont);
    const AsciiWidths gridWidths(gridMetrics);
    const QString gridFamily = gridFont.family();
    bool fontChanged = false;
    const bool anyRowImage = m_images && m_anyRowImage;
    for (int pos : shown) {
        const int colNo = m_colOrder[size_t(pos)];
        const ColumnRecord& c = m_cols[size_t(colNo)];
        // A row may hold fewer cells than there are columns; the missing cells are left blank.
        if (colNo >= static_cast<int>(row.cells.size()))
            continue;
        const CellRecord& cell = row.cells[size_t(colNo)];
        const QRect cr(c.left, y, c.widthPx, h);
        const CellFormatRecord* fmt = cell.format >= 0 ? &m_formats[size_t(cell.format)] : nullptr;
        // A formatted cell's own background is shown only on rows that are not highlighted, and
        // only when it differs from the grid's back colour.
        if (fmt && !highlighted && fmt->backColor != m_p.BackColor)
            p.fillRect(cr, ToColor(fmt->backColor));
        QColor textColor;
        if (highlighted)
            textColor = selText;
        else
            textColor = ToColor(fmt ? fmt->foreColor : m_p.ForeColor);

        // indent is the left offset of the cell text and grows as the check box and images are
        // placed before it.
        int indent = 3;
        // Row check box and row image in column 0.
        if (colNo == 0 && m_p.RowCheckBoxes) {
            QStyleOptionButton opt;
            opt.initFrom(this);
            opt.rect = QRect(c.left + 2, y + (h - m_checkBoxSize) / 2, m_checkBoxSize, m_checkBoxSize);
            opt.state = QStyle::State_Enabled | ((row.flags & 2) ? QStyle::State_On : QStyle::State_Off);
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
            indent = m_checkBoxSize + 4;
        }
        // Space for the row image is reserved even when this row has no image, so the texts in
        // column 0 stay aligned.
        if (colNo == 0 && anyRowImage) {
            if (const QPixmap* img = m_images->Image(row.image)) {
                const int iy = m_p.CenterRowImage ? y + (h - img->height()) / 2 : y + 1;
                p.drawPixmap(c.left + indent, iy, *img);
            }
            indent += m_images->ImageWidth() + 2;
        }
        // Check box columns draw only the box, placed by the cell's horizontal alignment, and skip
        // any text.
        if (c.dataType == 3) {
            QStyleOptionButton opt;
            opt.initFrom(this);
            int bx = c.left + indent;
            if ((cell.alignment & 3) == 1)
                bx = c.left + (c.widthPx - m_checkBoxSize) / 2;
            else if ((cell.alignment & 3) == 2)
                bx = c.left + c.widthPx - m_checkBoxSize - 3;
            opt.rect = QRect(bx, y + (h - m_checkBoxSize) / 2, m_checkBoxSize, m_checkBoxSize);
            opt.state = QStyle::State_Enabled | ((cell.flags & 2) ? QStyle::State_On : QStyle::State_Off);
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
            continue;
        }
        // For progress cells the image field holds the percentage. Example: a 100 px bar at value
        // 40 fills 40 px.
        if (cell.flags & 4) {
            // Progress value as a bar over the cell's share.
            const int value = std::clamp<int>(cell.image, 0, 100);
            const QRect bar = cr.adjusted(2, 2, -2, -2);
            p.fillRect(QRect(bar.left(), bar.top(), bar.width() * value / 100, bar.height()),
                       ToColor(m_p.CellProgressBarColor));
        } else if (cell.image > 0 && m_images) {
            // Only a left-aligned image pushes the text to the right; a centred or right-aligned
            // image may lie under the text.
            if (const QPixmap* img = m_images->Image(cell.image)) {
                int ix = c.left + indent;
                if ((c.imageAlignment & 3) == 1)
                    ix = c.left + (c.widthPx - img->width()) / 2;
                else if ((c.imageAlignment & 3) == 2)
                    ix = c.left + c.widthPx - img->width() - 2;
                p.drawPixmap(ix, y + (h - img->height()) / 2, *img);
                if ((c.imageAlignment & 3) == 0)
                    indent += img->width() + 2;
            }
        }
        if (cell.text.isEmpty())
            continue;

        // The painter font is switched only for cells that need another family or flag bits 16, 32
        // or 64, and is restored only when a plain cell follows. This avoids a font change on
        // every cell.
        const bool special = (fmt && fmt->fontName != gridFamily) || (cell.flags & (16 | 32 | 64));
        if (special) {
            p.setFont(CellFont(cell));
            fontChanged = true;
        } else if (fontChanged) {
            p.setFont(gridFont);
            fontChanged = false;
        }
        p.setPen(textColor);
        const QRect tr = cr.adjusted(indent, m_p.MinVerticalOffset, -3, -m_p.MinVerticalOffset);
        const Qt::Alignment align = TextFlags(cell.alignment);
        if (cell.flags & 128) {
            p.save();
            p.setClipRect(cr);
            p.drawText(tr, align | Qt::TextWordWrap, cell.text);
            p.restore();
        } else {
            // Plain cells use the cached grid metrics and the ASCII width table; special cells are
            // measured with the font just set.
            const QFontMetrics fm = special ? p.fontMetrics() : gridMetrics;
            const int advance = special ? fm.horizontalAdvance(cell.text) : gridWidths.Advance(cell.text);
            // Text that fits takes the fast single-line path; otherwise it is cut with dots, or
            // drawn clipped to the cell when ellipsis is off.
            if (advance <= tr.width()) {
                DrawLine(p, fm, tr, align, cell.text, advance);
            } else if (m_p.DisplayEllipsis) {
                const QString cut = Elided(fm, cell.text, tr.width());
                DrawLine(p, fm, tr, align, cut, fm.horizontalAdvance(cut));
            } else {
                p.save();
                p.setClipRect(cr);
                p.drawText(tr, align | Qt::TextSingleLine, cell.text);
                p.restore();
            }
        }
    }
    // Leaves the painter with the grid font, so later painting in paintEvent is not affected by
    // the last cell's font.
    if (fontChanged)
        p.setFont(gridFont);
}

} // namespace tempix
