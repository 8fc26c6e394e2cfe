/*
 * Implements ListGrid's data and layout side: persisted settings and themes, unit conversion,
 * columns, rows, cells with shared formats, the current cell and selection, scroll-bar and layout
 * upkeep and word-wrap row heights. Rows are stored in m_rows by slot in creation order while
 * m_rowOrder maps display positions to slots; columns live in m_cols with m_colOrder giving their
 * display order. Cell colours and font names are interned in the reference-counted m_formats table
 * that cells index. Mutators end in RefreshStep or Repaint, which act at once while m_redraw is on
 * and otherwise only mark layout and scroll bars pending for SetRedraw(true). Signals such as
 * RowColChanged and RowCountChanged run handlers that may change rows, so methods that go on
 * afterwards re-find their row by its id.
 */
#include "grid/ListGrid.h"

#include "grid/GridAccessible.h"
#include "grid/GridHook.h"
#include "grid/GridImageList.h"
#include "grid/GridRules.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

namespace tempix {

namespace {

using Field =
    std::variant<bool GridSettings::*, int GridSettings::*, uint32_t GridSettings::*, QString GridSettings::*>;

// Pairs a stored property key with a pointer to the GridSettings member it persists; the variant
// covers the four member types so std::visit can treat each one in its own way.
struct PropertyKey {
    const char* key;
    Field field;
};

// Stored keys of the persisted properties; the defaults are GridSettings' initial values.
const std::array<PropertyKey, 58>& PropertyTable() {
    // Stored keys do not always match member names (ShowColumnHeaders for ColumnHeaders, Editable
    // for AllowEdit), so these keys, not the members, define the saved format; SaveProperties,
    // LoadProperties and SettingChanged all walk this one table.
    static const std::array<PropertyKey, 58> table{{
        {"ApplySelectionToImages", &GridSettings::ApplySelectionToImages},
        {"BackColor", &GridSettings::BackColor},
        {"BackColorBkg", &GridSettings::BackColorBkg},
        {"BackColorEdit", &GridSettings::BackColorEdit},
        {"BackColorSel", &GridSettings::BackColorSel},
        {"ForeColor", &GridSettings::ForeColor},
        {"ForeColorEdit", &GridSettings::ForeColorEdit},
        {"ForeColorHdr", &GridSettings::ForeColorHdr},
        {"ForeColorSel", &GridSettings::ForeColorSel},
        {"ShowColumnHeaders", &GridSettings::ColumnHeaders},
        {"CenterRowImage", &GridSettings::CenterRowImage},
        {"ScrollBars", &GridSettings::ScrollBars},
        {"MinVerticalOffset", &GridSettings::MinVerticalOffset},
        {"BackColorEvenRows", &GridSettings::BackColorEvenRows},
        {"BackColorEvenRowsEnabled", &GridSettings::BackColorEvenRowsEnabled},
        {"GridColor", &GridSettings::GridColor},
        {"ProgressBarColor", &GridSettings::CellProgressBarColor},
        {"AlphaBlendSelection", &GridSettings::AlphaBlendSelection},
        {"BorderStyle", &GridSettings::BorderStyle},
        {"DisplayEllipsis", &GridSettings::DisplayEllipsis},
        {"FocusRectColor", &GridSettings::FocusRectColor},
        {"FocusRectMode", &GridSettings::FocusRectMode},
        {"FocusRectStyle", &GridSettings::FocusRectStyle},
        {"GridLines", &GridSettings::GridLines},
        {"GridLineWidth", &GridSettings::GridLineWidth},
        {"ThemeColor", &GridSettings::ThemeColor},
        {"ThemeStyle", &GridSettings::ThemeStyle},
        {"ColumnHeaderSmall", &GridSettings::ColumnHeaderSmall},
        {"CustomColorFrom", &GridSettings::ThemeCustomColorFrom},
        {"CustomColorTo", &GridSettings::ThemeCustomColorTo},
        {"ColumnHeaderLines", &GridSettings::ColumnHeaderLines},
        {"Caption", &GridSettings::Caption},
        {"CaptionAlignment", &GridSettings::CaptionAlignment},
        {"Appearance", &GridSettings::Appearance},
        {"AllowColumnResizing", &GridSettings::AllowColumnResizing},
        {"AllowWordWrap", &GridSettings::AllowWordWrap},
        {"Checkboxes", &GridSettings::RowCheckBoxes},
        {"ColumnDrag", &GridSettings::AllowColumnDrag},
        {"ColumnSwap", &GridSettings::AllowColumnSwap},
        {"ColumnSort", &GridSettings::AllowColumnSort},
        {"Editable", &GridSettings::AllowEdit},
        {"AllowDelete", &GridSettings::AllowDelete},
        {"AllowInsert", &GridSettings::AllowInsert},
        {"EditTrigger", &GridSettings::EditTrigger},
        {"FullRowSelect", &GridSettings::FocusRowHighlight},
        {"FocusRowHighlightStyle", &GridSettings::FocusRowHighlightStyle},
        {"HideSelection", &GridSettings::FocusRectHide},
        {"HotHeaderTracking", &GridSettings::AllowColumnHover},
        {"MultiSelect", &GridSettings::MultiSelect},
        {"ScrollTrack", &GridSettings::ScrollTrack},
        {"AutoToolTips", &GridSettings::AutoToolTips},
        {"Enabled", &GridSettings::Enabled},
        {"FreezeAtCol", &GridSettings::FreezeAtCol},
        {"CacheIncrement", &GridSettings::CacheIncrement},
        {"MaxLineCount", &GridSettings::MaxLineCount},
        {"ScaleUnits", &GridSettings::ScaleUnits},
        {"SearchColumn", &GridSettings::SearchColumn},
        {"MinRowHeight", &GridSettings::MinRowHeight},
    }};
    // Built once, on the first call, and shared by every grid.
    return table;
}

ListGrid::ErrorReporter& Reporter() {
    // A single function-local reporter serves every grid, so SetErrorReporter on any grid changes
    // it for all of them.
    static ListGrid::ErrorReporter reporter;
    return reporter;
}

} // namespace

ListGrid::ListGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    // StrongFocus lets the grid take focus both from Tab and from a click.
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking on both the viewport and the widget delivers move events with no button held,
    // which hover handling needs.
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    // The grid starts with one column slot that holds no real column yet; the first AddColumn
    // fills slot 0 instead of appending.
    m_cols.resize(1);
    m_colOrder = {0};
    m_colOrderWork = {0};
    // m_formats always keeps at least this first entry; Clear puts it back.
    m_formats.resize(1);

    // The in-place editor: a borderless box shown over the current cell.
    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName(QStringLiteral("txtEdit"));
    m_editor->setFrame(false);
    m_editor->hide();
    // The event filter lets the grid see the editor's key and focus events before the line edit
    // acts on them.
    m_editor->installEventFilter(this);

    // Qt::ToolTip makes the label a top-level tooltip window rather than a child drawn inside the
    // grid.
    m_toolTip = new QLabel(this, Qt::ToolTip);
    m_toolTip->setObjectName(QStringLiteral("picToolTip"));
    m_toolTip->setFrameShape(QFrame::Box);
    m_toolTip->setLineWidth(1);
    m_toolTip->setAutoFillBackground(true);
    m_toolTip->hide();

    // Both bars lead to onScrollBarMoved; UpdateScrollBars raises m_syncingBars so its own
    // setRange and setValue calls are ignored there.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScrollBarMoved(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScrollBarMoved(); });
    // The accessible name follows the object name each time it changes.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) { setAccessibleName(name); });

    // Screen readers hear of the current cell, the selection and the rows (nothing is sent while none listens).
    GridAccessible::Install();
    connect(this, &ListGrid::RowColChanged, this, [this] { GridAccessible::CurrentChanged(*this); });
    connect(this, &ListGrid::SelectionChanged, this, [this] { GridAccessible::SelectionChanged(*this); });
    // While redraw is off, row changes only set m_accessibleRowsPending, and SetRedraw(true) sends
    // a single RowsChanged for the whole batch.
    const auto rowsChanged = [this] {
        if (m_redraw)
            GridAccessible::RowsChanged(*this);
        else
            m_accessibleRowsPending = true;
    };
    connect(this, &ListGrid::RowCountChanged, this, rowsChanged);
    connect(this, &ListGrid::SortComplete, this, rowsChanged);

    // The theme is applied before SettingChanged so the bar policies, frame and refresh that
    // follow see its colours; it runs again on later ThemeColor changes.
    ApplyTheme();
    SettingChanged();
    // Focus, mouse hover and leave, wheel, scroll-bar and theme messages reach the grid through its hook.
    GridHook::AttachGrid(*this);
}

// Unhooked first: destroying the widget still sends it events (focus loss), and the hook's
// actions need the whole grid.
ListGrid::~ListGrid() {
    GridHook::DetachGrid(*this);
}

// ---------------------------------------------------------------- settings

void ListGrid::SettingChanged(const void* field) {
    // Normalisation: a negative cache increment becomes 1, and negative GridLines or MultiSelect
    // values lose their sign, e.g. -2 becomes 2.
    if (m_p.CacheIncrement < 0)
        m_p.CacheIncrement = 1;
    m_p.GridLines = std::abs(m_p.GridLines);
    m_p.MultiSelect = std::abs(m_p.MultiSelect);
    m_fitDirty = true; // headings are measured with the header font and the sort triangle's room
    // ScrollBars is a bit set: 1 allows the horizontal bar and 2 the vertical one, so 3 allows
    // both and 0 neither.
    setVerticalScrollBarPolicy((m_p.ScrollBars & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((m_p.ScrollBars & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // BorderStyle 0 gives no frame; otherwise Appearance 0 gives a flat box and any other value a
    // styled panel.
    setFrameShape(m_p.BorderStyle == 0 ? QFrame::NoFrame : (m_p.Appearance == 0 ? QFrame::Box : QFrame::StyledPanel));
    verticalScrollBar()->setTracking(m_p.ScrollTrack);
    horizontalScrollBar()->setTracking(m_p.ScrollTrack);
    RefreshStep();
    // Without a field nothing is announced: calls after bulk changes such as loading only re-apply
    // the settings.
    if (!field)
        return;
    // The field is matched by address against every table entry, so &m_p.GridLines announces
    // "GridLines"; a field with no entry announces nothing.
    for (const PropertyKey& entry : PropertyTable()) {
        const bool same =
            std::visit([&](auto member) { return static_cast<const void*>(&(m_p.*member)) == field; }, entry.field);
        if (same) {
            emit PropertyChanged(QString::fromLatin1(entry.key));
            return;
        }
    }
}

void ListGrid::SetGridLines(int value) {
    // The same sign normalisation as SettingChanged, applied before the value is stored.
    SetSetting(&GridSettings::GridLines, std::abs(value));
}
void ListGrid::SetMultiSelect(int value) {
    SetSetting(&GridSettings::MultiSelect, std::abs(value));
}
void ListGrid::SetCacheIncrement(int value) {
    // Negative increments become 1; zero is stored as given.
    SetSetting(&GridSettings::CacheIncrement, value < 0 ? 1 : value);
}
void ListGrid::SetScrollTrack(bool value) {
    SetSetting(&GridSettings::ScrollTrack, value);
}

void ListGrid::SetFreezeAtCol(int value) {
    // -1 means no frozen columns and anything lower becomes -1; the first scrolled position is
    // kept after the frozen ones, so FreezeAtCol 2 puts it at position 3 or later.
    m_p.FreezeAtCol = std::max(-1, value);
    if (m_firstCol < m_p.FreezeAtCol + 1)
        m_firstCol = m_p.FreezeAtCol + 1;
    SettingChanged(&m_p.FreezeAtCol);
}

void ListGrid::SetThemeColor(int value) {
    m_p.ThemeColor = value;
    // The palette is applied before the change is announced, so PropertyChanged handlers read the
    // themed colours.
    ApplyTheme();
    SettingChanged(&m_p.ThemeColor);
}

void ListGrid::SetEnabled(bool value) {
    m_p.Enabled = value;
    // The widget's own enabled state follows the stored setting.
    setEnabled(value);
    SettingChanged(&m_p.Enabled);
}

// The font is not a table entry, so its PropertyChanged is raised here by name.
void ListGrid::SetFont(const QFont& value) {
    setFont(value);
    SettingChanged();
    emit PropertyChanged(QStringLiteral("Font"));
}

void ListGrid::ApplyTheme() {
    // Following the system (6) leaves the colours as they are: the defaults are system colours, which
    // the widget palette resolves, so a dark or high-contrast desktop theme reaches the grid, and colours
    // a host set itself stay.
    const auto palette = gridrules::Palette(m_p.ThemeColor);
    // Theme numbers without a palette, 6 included, leave every colour as it is.
    if (!palette)
        return;
    m_p.ThemeCustomColorFrom = palette->from;
    m_p.ThemeCustomColorTo = palette->to;
    m_p.BackColorBkg = palette->backColorBkg;
    m_p.BackColorSel = palette->backColorSel;
    // A non-zero highlight style keeps selected text at system colour 8, which ToColor resolves to
    // the palette's text colour; otherwise the theme's own selected text colour is used.
    m_p.ForeColorSel = m_p.FocusRowHighlightStyle != 0 ? 0x80000008 : palette->foreColorSel;
    m_p.FocusRectColor = palette->focusRectColor;
    // Back and fore colours return to system colours 5 and 8, the palette's base and text, so only
    // the theme's accent colours are fixed values.
    m_p.BackColor = 0x80000005;
    m_p.ForeColor = 0x80000008;
    // Grid lines take the gradient's end colour lightened by 25 per channel, clamped at 255.
    m_p.GridColor = gridrules::AddToChannels(palette->to, 25);
}

QVariantMap ListGrid::SaveProperties() const {
    // Only values that differ from a default-constructed GridSettings are written, so an untouched
    // grid saves an empty map and loading it restores the defaults.
    QVariantMap out;
    const GridSettings defaults;
    for (const PropertyKey& entry : PropertyTable()) {
        std::visit(
            [&](auto member) {
                // The comparison and the stored QVariant keep each member's own type, so colours
                // are saved as uint32_t values.
                if (m_p.*member != defaults.*member)
                    out.insert(QString::fromLatin1(entry.key), QVariant::fromValue(m_p.*member));
            },
            entry.field);
    }
    // The font is saved only when it differs from the parent's font, or the application font for a
    // grid without a parent.
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    if (font() != ambient)
        out.insert(QStringLiteral("Font"), font().toString());
    return out;
}

void ListGrid::LoadProperties(const QVariantMap& stored) {
    // Keys are matched without regard to case; if two stored keys differ only in case, the one
    // later in the map's key order wins.
    QVariantMap lower;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        lower.insert(it.key().toLower(), it.value());
    const GridSettings defaults;
    for (const PropertyKey& entry : PropertyTable()) {
        // A missing key gives an invalid QVariant, which resets that property to its default
        // rather than keeping the current value.
        const QVariant v = lower.value(QString::fromLatin1(entry.key).toLower());
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(m_p.*member)>;
                if (!v.isValid())
                    m_p.*member = defaults.*member;
                else if constexpr (std::is_same_v<T, bool>)
                    m_p.*member = v.toBool();
                else if constexpr (std::is_same_v<T, int>)
                    m_p.*member = v.toInt();
                else if constexpr (std::is_same_v<T, uint32_t>)
                    m_p.*member = static_cast<uint32_t>(v.toLongLong());
                else
                    m_p.*member = v.toString();
            },
            entry.field);
    }
    const QVariant storedFont = lower.value(QStringLiteral("font"));
    if (storedFont.isValid()) {
        QFont f;
        // A font text that QFont cannot parse leaves the current font unchanged.
        if (f.fromString(storedFont.toString()))
            setFont(f);
    }
    // The widget's enabled state and the first scrolled column are brought into line with the
    // loaded values, as SetEnabled and SetFreezeAtCol do.
    setEnabled(m_p.Enabled);
    if (m_firstCol < m_p.FreezeAtCol + 1)
        m_firstCol = m_p.FreezeAtCol + 1;
    // The stored colours win over the palette of a named theme, as the theme
    // step runs at creation, before the form data is read.
    SettingChanged();
}

void ListGrid::ResetToNewGridDefaults() {
    // An empty map resets every property to its default; the palette of the default theme then
    // replaces the colours, and column resizing is switched on.
    LoadProperties({});
    ApplyTheme();
    m_p.AllowColumnResizing = true;
    SettingChanged();
}

QColor ListGrid::ToColor(uint32_t colorRef) const {
    // System colour references carry an index in the low byte that is mapped to a role of the
    // widget palette, so they follow the desktop theme.
    if (gridrules::IsSystemColor(colorRef)) {
        const QPalette& pal = palette();
        switch (colorRef & 0xFF) {
        case 0:
            return pal.color(QPalette::Mid); // scroll bar
        case 1:
            return pal.color(QPalette::Dark); // desktop
        case 4:
            return pal.color(QPalette::Window); // menu
        case 5:
            return pal.color(QPalette::Base); // window
        case 6:
            return pal.color(QPalette::Shadow); // window frame
        case 7:
            return pal.color(QPalette::WindowText); // menu text
        case 8:
            return pal.color(QPalette::Text); // window text
        case 12:
            return pal.color(QPalette::Mid); // application workspace
        case 13:
            return pal.color(QPalette::Highlight); // highlight
        case 14:
            return pal.color(QPalette::HighlightedText); // highlighted text
        case 15:
            return pal.color(QPalette::Button); // button face
        case 16:
            return pal.color(QPalette::Dark); // button shadow
        case 17:
            return pal.color(QPalette::PlaceholderText); // grey text
        case 18:
            return pal.color(QPalette::ButtonText); // button text
        case 20:
            return pal.color(QPalette::Light); // button highlight
        case 21:
            return pal.color(QPalette::Shadow); // dark shadow
        case 22:
            return pal.color(QPalette::Midlight); // light
        case 23:
            return pal.color(QPalette::ToolTipText); // info text
        case 24:
            return pal.color(QPalette::ToolTipBase); // info background
        case 25:
            return pal.color(QPalette::AlternateBase); // this grid's alternate rows (unused by Windows)
        // Indexes not listed, such as 2, 3 or 9 to 11, fall back to the window colour.
        default:
            return pal.color(QPalette::Window);
        }
    }
    // Plain references are 0x00BBGGRR: 0x0000FF gives pure red and 0xFF0000 pure blue.
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                  static_cast<int>((colorRef >> 16) & 0xFF));
}

void ListGrid::SetErrorReporter(ErrorReporter reporter) {
    Reporter() = std::move(reporter);
}

void ListGrid::ReportError(const QString& text, const QString& title) {
    // With no reporter set, errors are dropped without any message.
    if (Reporter())
        Reporter()(text, title);
}

// ---------------------------------------------------------------- units

int ListGrid::ToPixels(float value, bool horizontal) const {
    // Each axis uses its own logical DPI, so widths and heights convert separately.
    const double dpi = horizontal ? logicalDpiX() : logicalDpiY();
    double px = value;
    switch (m_p.ScaleUnits) {
    case 1:
        // Twips are 1/1440 inch: at 96 DPI, 1440 twips give 96 pixels.
        px = value * dpi / 1440.0;
        break; // twips
    case 2:
        px = value * dpi / 72.0;
        break; // points
    case 5:
        px = value * dpi;
        break; // inches
    case 6:
        px = value * dpi / 25.4;
        break; // millimetres
    case 7:
        px = value * dpi / 2.54;
        break; // centimetres
    default:
        break; // pixels
    }
    // The cast truncates toward zero: 14 twips at 96 DPI are 0.93 pixels and become 0.
    return static_cast<int>(px);
}

// The inverse of ToPixels for the same ScaleUnits; unlisted unit codes are taken as pixels, with
// no conversion.
float ListGrid::FromPixels(int pixels, bool horizontal) const {
    const double dpi = horizontal ? logicalDpiX() : logicalDpiY();
    double v = pixels;
    switch (m_p.ScaleUnits) {
    case 1:
        v = pixels * 1440.0 / dpi;
        break;
    case 2:
        v = pixels * 72.0 / dpi;
        break;
    case 5:
        v = pixels / dpi;
        break;
    case 6:
        v = pixels * 25.4 / dpi;
        break;
    case 7:
        v = pixels * 2.54 / dpi;
        break;
    default:
        break;
    }
    return static_cast<float>(v);
}

// ---------------------------------------------------------------- columns

void ListGrid::AddColumn(const QString& Caption, float Width, int Alignment, int DataType, const QString& Format,
                         const QString& InputFilter, int ImageAlignment, bool WordWrap, int Index, bool bVisible,
                         bool bLocked) {
    // The first AddColumn fills slot 0, which the constructor created, instead of adding a slot.
    int slot = 0;
    if (m_firstColumnUsed) {
        // A new column always gets the next slot at the end of m_cols; m_colOrderWork grows with
        // it.
        slot = Cols();
        m_cols.emplace_back();
        m_colOrderWork.push_back(0);
        // Existing rows get a cell for the new column.
        for (int r = 0; r <= m_lastRow; ++r) {
            RowRecord& row = m_rows[static_cast<size_t>(r)];
            CellRecord cell;
            cell.alignment = static_cast<int16_t>(Alignment);
            cell.flags = WordWrap ? 128 : 0;
            row.cells.push_back(cell);
        }
        // Index 1 up to one below the new slot inserts it at that display position; 0 or any
        // out-of-range index appends it: with three columns, Index 1 shows the new slot 3 second.
        if (Index > 0 && Index < slot)
            m_colOrder.insert(m_colOrder.begin() + Index, slot);
        else
            m_colOrder.push_back(slot);
    }
    m_firstColumnUsed = true;
    // Counts structural changes to rows and columns; each add or removal increments it.
    ++m_structureChanges;

    ColumnRecord& c = m_cols[static_cast<size_t>(slot)];
    c.width = Width;
    // The width is kept in ScaleUnits and in pixels; basePx is the set width that auto-fit and the
    // stretch column later widen into widthPx.
    c.widthPx = c.basePx = ToPixels(Width, true);
    c.fitPx = c.extraPx = 0;
    c.userSized = false;
    m_fitDirty = true;
    c.alignment = Alignment;
    c.imageAlignment = ImageAlignment;
    c.sortDirection = 0;
    c.dataType = static_cast<int16_t>(DataType);
    c.heading = Caption;
    c.format = Format;
    c.inputFilter = InputFilter;
    // Number (1) and date (2) columns with no filter of their own accept only digits and their
    // separators.
    if (InputFilter.isEmpty() && DataType == 1)
        c.inputFilter = QStringLiteral("1234567890.-");
    else if (InputFilter.isEmpty() && DataType == 2)
        c.inputFilter = QStringLiteral("1234567890./-");
    // Flag 128 marks word wrap; AddItem copies the column flags into each new cell.
    c.flags = WordWrap ? 128 : 0;
    c.visible = bVisible;
    c.locked = bLocked;
    RefreshStep();
}

namespace {
bool ValidCol(int index, int cols) {
    return index >= 0 && index < cols;
}
} // namespace

// Getters give Type{} (0 or false) for an index outside the columns; setters ignore it and
// otherwise refresh the layout.
#define TEMPIX_COL_FIELD(Getter, Setter, Type, expr, assign)                                                           \
    Type ListGrid::Getter(int Index) const {                                                                           \
        if (!ValidCol(Index, Cols()))                                                                                  \
            return Type{};                                                                                             \
        const ColumnRecord& c = m_cols[static_cast<size_t>(Index)];                                                    \
        return expr;                                                                                                   \
    }                                                                                                                  \
    void ListGrid::Setter(int Index, Type value) {                                                                     \
        if (!ValidCol(Index, Cols()))                                                                                  \
            return;                                                                                                    \
        ColumnRecord& c = m_cols[static_cast<size_t>(Index)];                                                          \
        assign;                                                                                                        \
        RefreshStep();                                                                                                 \
    }

TEMPIX_COL_FIELD(ColAlignment, SetColAlignment, int, c.alignment, c.alignment = value)
TEMPIX_COL_FIELD(ColImageAlignment, SetColImageAlignment, int, c.imageAlignment, c.imageAlignment = value)
TEMPIX_COL_FIELD(ColType, SetColType, int, c.dataType, c.dataType = static_cast<int16_t>(value))
TEMPIX_COL_FIELD(ColVisible, SetColVisible, bool, c.visible, c.visible = value)
TEMPIX_COL_FIELD(ColLocked, SetColLocked, bool, c.locked, c.locked = value)
TEMPIX_COL_FIELD(ColWordWrap, SetColWordWrap, bool, (c.flags & 128) != 0,
                 c.flags = static_cast<uint16_t>(value ? (c.flags | 128) : (c.flags & ~128)))
#undef TEMPIX_COL_FIELD

float ListGrid::ColWidth(int Index) const {
    // Width in ScaleUnits as set, not the pixel width after fit or stretch; 0 for an invalid
    // index.
    return ValidCol(Index, Cols()) ? m_cols[size_t(Index)].width : 0.0f;
}

void ListGrid::SetColWidth(int Index, float value) {
    if (!ValidCol(Index, Cols()))
        return;
    m_cols[size_t(Index)].width = value;
    // A new explicit width also drops any stretch extra; ApplyColumnWidths recomputes both on the
    // refresh.
    m_cols[size_t(Index)].widthPx = m_cols[size_t(Index)].basePx = ToPixels(value, true);
    m_cols[size_t(Index)].extraPx = 0;
    RefreshStep();
}

void ListGrid::SetAutoFitColumns(bool value) {
    m_autoFit = value;
    m_fitDirty = true;
    RefreshStep();
}

void ListGrid::SetStretchColumn(int Index) {
    // An invalid index turns the stretch column off.
    m_stretchCol = ValidCol(Index, Cols()) ? Index : -1;
    RefreshStep();
}

int ListGrid::ColPixelWidth(int Index) const {
    return ValidCol(Index, Cols()) ? m_cols[size_t(Index)].widthPx : 0;
}

// Visible widths without the stretch column's extra, the width the columns would take unstretched.
int ListGrid::NaturalWidth() const {
    int w = 0;
    for (const ColumnRecord& c : m_cols)
        if (c.visible)
            w += c.widthPx - c.extraPx;
    return w;
}

// Measured with the font the header paints in, which is smaller when ColumnHeaderSmall is set.
int ListGrid::HeadingFitWidth(const ColumnRecord& c) const {
    const QFontMetrics fm(m_p.ColumnHeaderSmall ? SmallHeaderFont() : font());
    // The heading is drawn 4 pixels in from both edges of its cell; a sorted column's triangle sits in the
    // last 12 pixels, so a grid that sorts keeps that room free.
    return fm.horizontalAdvance(c.heading) + 9 + (m_p.AllowColumnSort ? 14 : 0);
}

// Measures the width one cell needs unclipped, using the same indents as the painted row.
int ListGrid::CellFitWidth(const RowRecord& row, int col, const QFontMetrics& gridMetrics) const {
    const ColumnRecord& c = m_cols[size_t(col)];
    const CellRecord& cell = row.cells[size_t(col)];
    // The indents PaintRow gives the text.
    int indent = 3;
    // Column 0 holds the row check box, and the row image after it when any row has an image.
    if (col == 0 && m_p.RowCheckBoxes)
        indent = m_checkBoxSize + 4;
    if (col == 0 && m_images && m_anyRowImage)
        indent += m_images->ImageWidth() + 2;
    // Check-box cells need only the box beside the indent, whatever their text.
    if (c.dataType == 3)
        return indent + m_checkBoxSize + 3;
    // Only a left-aligned image (imageAlignment low bits 0) that is not a progress value (flag 4)
    // pushes the text right.
    if (cell.image > 0 && m_images && !(cell.flags & 4) && (c.imageAlignment & 3) == 0)
        indent += m_images->ImageWidth() + 2;
    // An empty cell needs only its indent and 3 pixels.
    if (cell.text.isEmpty())
        return indent + 3;
    // Cells in another font family or with bold, italic or underline are measured in their own
    // font; all others share the grid's metrics, which saves building a QFontMetrics per cell.
    const bool special = (cell.format >= 0 && m_formats[size_t(cell.format)].fontName != font().family()) ||
                         (cell.flags & (16 | 32 | 64));
    const int advance =
        special ? QFontMetrics(CellFont(cell)).horizontalAdvance(cell.text) : gridMetrics.horizontalAdvance(cell.text);
    // E.g. indent 3, text advance 40, plus 4 gives 47 pixels.
    return indent + advance + 4;
}

int ListGrid::ColFitWidth(int Index) const {
    if (!ValidCol(Index, Cols()))
        return 0;
    const ColumnRecord& c = m_cols[size_t(Index)];
    int fit = HeadingFitWidth(c);
    // Word-wrapped cells take the width they are given: only their heading counts.
    if (c.flags & 128)
        return fit;
    const QFontMetrics fm(font());
    // Every row is measured, so a full fit costs rows times columns measurements; GrowFit avoids
    // this for single cells.
    for (int s = 0; s <= m_lastRow; ++s)
        fit = std::max(fit, CellFitWidth(m_rows[size_t(s)], Index, fm));
    return fit;
}

bool ListGrid::GrowFit(const RowRecord& row, int col) {
    if (!m_autoFit || m_fitDirty)
        return false; // the next layout measures everything anyway
    const QFontMetrics fm(font());
    bool grown = false;
    // A negative col checks every column of the row; otherwise only that one.
    for (int c = col < 0 ? 0 : col; c < (col < 0 ? Cols() : col + 1); ++c) {
        // Wrapped columns are skipped, as is a row with fewer cells than the column index.
        if ((m_cols[size_t(c)].flags & 128) || size_t(c) >= row.cells.size())
            continue;
        const int need = CellFitWidth(row, c, fm);
        // Fit widths only grow here; they shrink only when a later layout measures everything
        // because m_fitDirty is set.
        if (need > m_cols[size_t(c)].fitPx) {
            m_cols[size_t(c)].fitPx = need;
            grown = true;
        }
    }
    return grown;
}

void ListGrid::ApplyColumnWidths() {
    if (!m_firstColumnUsed)
        return;
    // A full remeasure runs only when something marked the fit stale, such as a removed row or a
    // changed heading or font.
    if (m_autoFit && m_fitDirty) {
        for (int c = 0; c < Cols(); ++c)
            m_cols[size_t(c)].fitPx = ColFitWidth(c);
        m_fitDirty = false;
    }
    int total = 0;
    for (ColumnRecord& c : m_cols) {
        c.extraPx = 0;
        // Auto-fit only widens: base 60 and fit 85 give 85, base 90 and fit 85 give 90; user-sized
        // columns keep their base width.
        c.widthPx = m_autoFit && !c.userSized ? std::max(c.basePx, c.fitPx) : c.basePx;
        if (c.visible)
            total += c.widthPx;
    }
    // The stretch column takes whatever viewport width the visible columns leave; when they
    // already overflow it gets nothing extra.
    if (m_stretchCol >= 0 && m_stretchCol < Cols() && m_cols[size_t(m_stretchCol)].visible) {
        ColumnRecord& c = m_cols[size_t(m_stretchCol)];
        c.extraPx = std::max(0, viewport()->width() - total);
        c.widthPx += c.extraPx;
    }
}

// Setters also mark the fit stale, since a heading changes the column's fit width.
#define TEMPIX_COL_TEXT(Getter, Setter, member)                                                                        \
    QString ListGrid::Getter(int Index) const {                                                                        \
        return ValidCol(Index, Cols()) ? m_cols[size_t(Index)].member : QString();                                     \
    }                                                                                                                  \
    void ListGrid::Setter(int Index, const QString& value) {                                                           \
        if (!ValidCol(Index, Cols()))                                                                                  \
            return;                                                                                                    \
        m_cols[size_t(Index)].member = value;                                                                          \
        m_fitDirty = true;                                                                                             \
        RefreshStep();                                                                                                 \
    }
TEMPIX_COL_TEXT(ColHeading, SetColHeading, heading)
TEMPIX_COL_TEXT(ColFormat, SetColFormat, format)
TEMPIX_COL_TEXT(ColInputFilter, SetColInputFilter, inputFilter)
TEMPIX_COL_TEXT(ColTag, SetColTag, tag)
#undef TEMPIX_COL_TEXT

void ListGrid::SetColOrder(const std::vector<int>& order) {
    // The order must be a permutation of 0..n-1 of the same size: {2,0,1} is accepted, {0,0,2} or
    // a shorter list is ignored.
    if (order.size() != m_colOrder.size())
        return;
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i))
            return;
    m_colOrder = order;
    RefreshStep();
}

// Unlike NaturalWidth this includes the stretch column's extra pixels.
int ListGrid::VisibleWidth() const {
    int w = 0;
    for (const ColumnRecord& c : m_cols)
        if (c.visible)
            w += c.widthPx;
    return w;
}

void ListGrid::BindControl(int vCol, QWidget* Ctrl, int MoveControl) {
    if (!ValidCol(vCol, Cols()))
        return;
    // The control is stored with MoveControl as its bind flags.
    m_cols[size_t(vCol)].boundControl = Ctrl;
    m_cols[size_t(vCol)].bindFlags = static_cast<uint16_t>(MoveControl);
}

// ---------------------------------------------------------------- rows

int ListGrid::AddItem(const QString& vstrItem, int vRow, bool vbRowChecked, bool vbMarkAsNew, bool vbRowLocked) {
    // The new row always takes the next slot at the end of the store; m_lastRow stays the highest
    // slot, which equals the row count minus one.
    const int slot = m_lastRow + 1;
    m_lastRow = slot;
    // The allocation figure follows the growth policy; the vector itself grows geometrically.
    if (slot >= m_allocatedRows)
        m_allocatedRows = slot + m_p.CacheIncrement;
    int position = slot;
    // An insert position within the existing rows puts the slot there; any other position appends
    // it at the end of the display order.
    if (vRow >= 0 && vRow < slot) {
        m_rowOrder.insert(m_rowOrder.begin() + vRow, slot);
        position = vRow;
        // Positions at and after the insertion move down; keep the current and edited rows on their rows.
        if (m_row >= vRow)
            ++m_row;
        if (m_anchorRow >= vRow)
            ++m_anchorRow;
        if (m_editRow >= vRow)
            ++m_editRow;
    } else {
        m_rowOrder.push_back(slot);
    }
    ++m_structureChanges;

    // The record is appended, so its index in m_rows equals the slot computed above.
    RowRecord& row = m_rows.emplace_back();
    // Ids only increase and are never reused, which lets PositionOfRow find a row again after
    // handlers reorder or remove rows.
    row.id = ++m_nextRowId;
    const uint32_t id = row.id;
    row.height = m_defaultRowHeight;
    const int cols = Cols();
    row.cells.resize(static_cast<size_t>(cols));
    // Every new cell takes the grid's colours and font through the shared table.
    const int format = FindOrAddFormat(m_p.BackColor, m_p.ForeColor, font().family());
    m_formats[size_t(format)].refCount += cols;
    for (int c = 0; c < cols; ++c) {
        CellRecord& cell = row.cells[size_t(c)];
        cell.alignment = static_cast<int16_t>(m_cols[size_t(c)].alignment);
        cell.flags = m_cols[size_t(c)].flags;
        cell.format = static_cast<int16_t>(format);
    }

    // A one-column grid keeps the text whole, tabs included; otherwise it is split at tabs and
    // pieces beyond the last column are dropped: "a\tb\tc" in two columns gives "a" and "b".
    if (cols == 1) {
        row.cells[0].text = vstrItem;
    } else if (!vstrItem.isEmpty()) {
        int c = 0;
        // QStringTokenizer keeps empty parts, so "a\t\tc" fills the second cell with an empty
        // text.
        for (const QStringView piece : QStringTokenizer(vstrItem, u'\t')) {
            if (c >= cols)
                break;
            row.cells[size_t(c)].text = piece.toString();
            ++c;
        }
    }
    for (int c = 0; c < cols; ++c) {
        CellRecord& cell = row.cells[size_t(c)];
        // Check-box columns get cell flag 2 when their text reads as true, e.g. "True", "Vero" or
        // "1".
        if (m_cols[size_t(c)].dataType == 3 && !cell.text.isEmpty() && gridrules::TextToBool(cell.text).value_or(false))
            cell.flags |= 2;
    }
    // Row flags: 2 checked, 256 added as new, 512 locked.
    if (vbRowChecked)
        row.flags |= 2;
    if (vbMarkAsNew)
        row.flags |= 256;
    if (vbRowLocked)
        row.flags |= 512;
    if (m_p.AllowWordWrap)
        RecalcRowHeight(row);
    // Widens auto-fit columns for the new cells without a full remeasure.
    GrowFit(row);

    RefreshStep();
    emit RowCountChanged();
    // RowCountChanged handlers may move or remove the row, so its position is found again by id;
    // -1 when it is gone.
    return PositionOfRow(id, position);
}

int ListGrid::PositionOfRow(uint32_t id, int hint) const {
    // The hint is checked first, so the common case needs no scan; otherwise every position is
    // searched.
    if (hint >= 0 && hint <= m_lastRow && RowAt(hint).id == id)
        return hint;
    for (int p = 0; p <= m_lastRow; ++p)
        if (RowAt(p).id == id)
            return p;
    return -1;
}

void ListGrid::RemoveRow(int vRow) {
    if (m_lastRow < 0)
        return;
    // A negative row means the current row; with no current row nothing is removed.
    int position = vRow < 0 ? m_row : vRow;
    if (position < 0)
        return;
    // A position past the end removes the last row.
    position = std::min(position, m_lastRow);
    if (m_editRow >= 0)
        CommitEdit(false);
    ++m_structureChanges;
    m_fitDirty = true;
    const int slot = m_rowOrder[size_t(position)];
    // Selection is read before the record is gone, to decide whether SelectionChanged must be
    // sent.
    const bool wasSelected = (m_rows[size_t(slot)].flags & 4) != 0;
    // The row's cells give up their format references so the slots can be reused.
    ReleaseRowFormats(m_rows[size_t(slot)]);
    m_rows.erase(m_rows.begin() + slot);
    m_rowOrder.erase(m_rowOrder.begin() + position);
    // Erasing the slot shifts every later slot down by one, so display entries pointing past it
    // are renumbered.
    for (int& s : m_rowOrder)
        if (s > slot)
            --s;
    --m_lastRow;
    // A current row below the removed one moves up with it; removing the current row itself leaves
    // the next row current, or the new last row when the last was removed.
    if (m_row > position || m_row > m_lastRow)
        --m_row;
    if (m_anchorRow > m_lastRow)
        m_anchorRow = m_lastRow;
    if (m_lastRow < 0) {
        m_row = -1;
        m_anchorRow = -1;
    }
    // The top row is clamped into the remaining rows, 0 when none are left.
    m_topRow = std::clamp(m_topRow, 0, std::max(0, m_lastRow));
    if (wasSelected)
        emit SelectionChanged();
    RefreshStep();
    emit RowCountChanged();
}

void ListGrid::DeleteSelected() {
    // Without multi-select only the current row is deleted.
    if (m_p.MultiSelect == 0) {
        RemoveRow(-1);
        return;
    }
    if (m_editRow >= 0)
        CommitEdit(false);
    // One pass over the store: kept rows move down over the removed ones, in creation order, and every
    // slot learns its new number; a second pass renumbers the display order.
    const int count = m_lastRow + 1;
    std::vector<int> newSlot(static_cast<size_t>(count), -1);
    int kept = 0;
    for (int s = 0; s < count; ++s) {
        RowRecord& row = m_rows[size_t(s)];
        if (row.flags & 4) {
            ReleaseRowFormats(row);
            continue;
        }
        // Kept rows are moved down in creation order, so slots stay dense and in the order rows
        // were added.
        if (kept != s)
            m_rows[size_t(kept)] = std::move(row);
        // Removed rows keep -1, which drops them from the display order in the second pass.
        newSlot[size_t(s)] = kept++;
    }
    const bool removed = kept < count;
    if (removed) {
        ++m_structureChanges;
        m_fitDirty = true;
        m_rows.resize(size_t(kept));
        size_t out = 0;
        // The display order is walked in its own order, so kept rows keep their relative display
        // positions.
        for (int p = 0; p < count; ++p)
            if (const int slot = newSlot[size_t(m_rowOrder[size_t(p)])]; slot >= 0)
                m_rowOrder[out++] = slot;
        m_rowOrder.resize(out);
        m_lastRow = kept - 1;
        // The anchor goes to the first row, or to none when every row was removed.
        m_anchorRow = m_lastRow >= 0 ? 0 : -1;
        m_topRow = std::clamp(m_topRow, 0, std::max(0, m_lastRow));
    }
    // Row 0 becomes current; the state is whole before any handler runs.
    const int oldRow = m_row;
    const int oldCol = m_col;
    if (m_lastRow >= 0) {
        m_row = 0;
        // The current column is kept, or column 0 when there was none.
        m_col = m_col < 0 ? 0 : m_col;
    } else {
        m_row = -1;
    }
    RefreshStep();
    if (removed) {
        emit SelectionChanged();
        emit RowCountChanged();
    }
    // RowColChanged is sent only when the position actually moved.
    if (m_row != oldRow || m_col != oldCol)
        emit RowColChanged();
}

void ListGrid::Clear() {
    // An open edit is committed before the rows it refers to are dropped.
    CommitEdit(false);
    HideToolTip();
    ++m_structureChanges;
    m_fitDirty = true;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_rowOrder.clear();
    m_rowOrder.shrink_to_fit();
    m_allocatedRows = 0;
    // Resetting the format table drops every cell's reference at once.
    m_formats.assign(1, CellFormatRecord{});
    m_row = -1;
    m_col = -1;
    m_topRow = 0;
    m_anchorRow = -1;
    m_mouseRow = -1;
    m_mouseCol = -1;
    m_lastRow = -1;
    m_cellsChanged = false;
    m_anyRowImage = false;
    // Clear leaves redraw off with layout, scroll bars and the accessibility notice pending;
    // SetRedraw(true) brings the display back.
    m_redraw = false;
    m_layoutPending = true;
    m_scrollPending = true;
    m_accessibleRowsPending = true;
    viewport()->update();
}

void ListGrid::ReleaseRowFormats(const RowRecord& row) {
    // Format indexes outside the table and the -1 of a cell without a format are skipped.
    for (const CellRecord& cell : row.cells)
        if (cell.format >= 0 && cell.format < static_cast<int>(m_formats.size()))
            --m_formats[size_t(cell.format)].refCount;
}

int ListGrid::SelectedCount() const {
    // Scans every slot for flag 4, so the cost grows with the row count.
    int n = 0;
    for (int s = 0; s <= m_lastRow; ++s)
        if (m_rows[size_t(s)].flags & 4)
            ++n;
    return n;
}

int ListGrid::CheckedCount() const {
    int n = 0;
    for (int s = 0; s <= m_lastRow; ++s)
        if (m_rows[size_t(s)].flags & 2)
            ++n;
    return n;
}

void ListGrid::SelectedClearAll() {
    for (int s = 0; s <= m_lastRow; ++s)
        m_rows[size_t(s)].flags &= static_cast<uint16_t>(~4);
    // Only repaints; no SelectionChanged is sent.
    Repaint();
}

namespace {
bool ValidRow(int index, int last) {
    return index >= 0 && index <= last;
}
} // namespace

// Row flag accessors by display position; an invalid position reads false and is ignored by the
// setters.
#define TEMPIX_ROW_FLAG(Getter, Setter, bit)                                                                           \
    bool ListGrid::Getter(int Index) const {                                                                           \
        return ValidRow(Index, m_lastRow) && (RowAt(Index).flags & bit);                                               \
    }                                                                                                                  \
    void ListGrid::Setter(int Index, bool value) {                                                                     \
        if (!ValidRow(Index, m_lastRow))                                                                               \
            return;                                                                                                    \
        uint16_t& f = RowAt(Index).flags;                                                                              \
        f = static_cast<uint16_t>(value ? (f | bit) : (f & ~bit));                                                     \
        Repaint();                                                                                                     \
    }
// Flag 2 is the row check box, 512 the row lock and 4 the selection.
TEMPIX_ROW_FLAG(RowChecked, SetRowChecked, 2)
TEMPIX_ROW_FLAG(RowLocked, SetRowLocked, 512)
TEMPIX_ROW_FLAG(RowSelected, SetRowSelected, 4)
#undef TEMPIX_ROW_FLAG

int ListGrid::RowData(int Index) const {
    return ValidRow(Index, m_lastRow) ? RowAt(Index).rowData : 0;
}
void ListGrid::SetRowData(int Index, int value) {
    if (ValidRow(Index, m_lastRow))
        RowAt(Index).rowData = value;
}
QString ListGrid::RowTag(int Index) const {
    return ValidRow(Index, m_lastRow) ? RowAt(Index).tag : QString();
}
void ListGrid::SetRowTag(int Index, const QString& value) {
    if (ValidRow(Index, m_lastRow))
        RowAt(Index).tag = value;
}
float ListGrid::RowHeight(int Index) const {
    // Heights are stored in pixels and returned in ScaleUnits; 0 for an invalid position.
    return ValidRow(Index, m_lastRow) ? FromPixels(RowAt(Index).height, false) : 0.0f;
}
void ListGrid::SetRowHeight(int Index, float value) {
    if (!ValidRow(Index, m_lastRow))
        return;
    // A height converting below one pixel is kept at 1.
    RowAt(Index).height = std::max(1, ToPixels(value, false));
    RefreshStep();
}
QVariant ListGrid::RowImage(int Index) const {
    return ValidRow(Index, m_lastRow) ? RowAt(Index).image : 0;
}
void ListGrid::SetRowImage(int Index, const QVariant& value) {
    if (!ValidRow(Index, m_lastRow))
        return;
    RowAt(Index).image = value.toInt();
    // m_anyRowImage is only ever set here, never cleared by a later 0; fitting then keeps room for
    // the image in column 0.
    if (RowAt(Index).image > 0)
        m_anyRowImage = true;
    RefreshStep();
}

// Row colours and boldness go through FormatCells over all columns of the row (modes 1, 2 and 4).
void ListGrid::SetRowBackColor(int Index, uint32_t value) {
    if (ValidRow(Index, m_lastRow))
        FormatCells(Index, Index, 0, Cols() - 1, 1, QVariant::fromValue(value));
}
void ListGrid::SetRowForeColor(int Index, uint32_t value) {
    if (ValidRow(Index, m_lastRow))
        FormatCells(Index, Index, 0, Cols() - 1, 2, QVariant::fromValue(value));
}
void ListGrid::SetRowFontBold(int Index, bool value) {
    if (ValidRow(Index, m_lastRow))
        FormatCells(Index, Index, 0, Cols() - 1, 4, value);
}

bool ListGrid::RowAdded(int vRow) const {
    // Flag 256 is set by AddItem's vbMarkAsNew; flag 8 below is set when StoreCellText marks a
    // change.
    return ValidRow(vRow, m_lastRow) && (m_rows[size_t(vRow)].flags & 256);
}
bool ListGrid::RowChanged(int vRow) const {
    return ValidRow(vRow, m_lastRow) && (m_rows[size_t(vRow)].flags & 8);
}

// ---------------------------------------------------------------- cells

bool ListGrid::FixRef(int& row, int& col) const {
    // Fills in references: a negative row or column means the current one, or 0 when there is
    // none, and values past the end become the last; false only when the grid has no rows.
    if (m_lastRow < 0)
        return false;
    // E.g. row -1 with current row 5 gives 5; column 99 in a four-column grid gives 3.
    if (row < 0)
        row = m_row < 0 ? 0 : m_row;
    if (row > m_lastRow)
        row = m_lastRow;
    if (col < 0)
        col = m_col < 0 ? 0 : m_col;
    if (col > Cols() - 1)
        col = Cols() - 1;
    return true;
}

// The pointer stays valid only until rows are added or removed, since both can move the records.
CellRecord* ListGrid::CellAt(int vRow, int vCol) {
    if (!FixRef(vRow, vCol))
        return nullptr;
    return &RowAt(vRow).cells[size_t(vCol)];
}

const CellRecord* ListGrid::CellAt(int vRow, int vCol) const {
    if (!FixRef(vRow, vCol))
        return nullptr;
    return &RowAt(vRow).cells[size_t(vCol)];
}

QString ListGrid::CellText(int vRow, int vCol) const {
    const CellRecord* cell = CellAt(vRow, vCol);
    return cell ? cell->text : QString();
}

void ListGrid::SetCellText(int vRow, int vCol, const QString& text) {
    if (!FixRef(vRow, vCol))
        return;
    // Text set through the interface always marks the cell and its row changed.
    StoreCellText(vRow, vCol, text, true);
}

double ListGrid::CellSortValue(int vRow, int vCol) const {
    const CellRecord* cell = CellAt(vRow, vCol);
    // NaN means no sort value; sorting then reads the text.
    return cell ? cell->sortValue : std::numeric_limits<double>::quiet_NaN();
}

void ListGrid::SetCellSortValue(int vRow, int vCol, double value) {
    if (CellRecord* cell = CellAt(vRow, vCol))
        cell->sortValue = value;
}

void ListGrid::StoreCellText(int position, int col, const QString& text, bool markChanged) {
    RowRecord& row = RowAt(position);
    CellRecord& cell = row.cells[size_t(col)];
    cell.text = text;
    // A value set for the old text would sort the new one wrongly.
    cell.sortValue = std::numeric_limits<double>::quiet_NaN();
    // Check-box cells keep flag 2 in step with the text, so "False" or "abc" clears it.
    if (m_cols[size_t(col)].dataType == 3) {
        if (gridrules::TextToBool(text).value_or(false))
            cell.flags |= 2;
        else
            cell.flags &= static_cast<uint16_t>(~2);
    }
    if (markChanged) {
        cell.flags |= 8;
        row.flags |= 8;
    }
    // A wider fit or a wrapped row changes the layout and needs a full refresh; otherwise
    // repainting is enough.
    const bool wider = GrowFit(row, col);
    if (m_p.AllowWordWrap || wider) {
        if (m_p.AllowWordWrap)
            RecalcRowHeight(row);
        RefreshStep();
    } else {
        Repaint();
    }
}

QVariant ListGrid::CellValue(int vRow, int vCol) const {
    if (!FixRef(vRow, vCol))
        return QVariant();
    const QString& text = RowAt(vRow).cells[size_t(vCol)].text;
    // Check-box cells give a bool; other empty cells give false; any other text gives its leading
    // number or 0.0: "12 kg" gives 12.0 and "abc" gives 0.0.
    if (m_cols[size_t(vCol)].dataType == 3)
        return gridrules::TextToBool(text).value_or(false);
    if (text.isEmpty())
        return false;
    return gridrules::LeadingNumber(text).value_or(0.0);
}

void ListGrid::SetCellValue(int vRow, int vCol, const QVariant& value) {
    if (!FixRef(vRow, vCol))
        return;
    if (m_cols[size_t(vCol)].dataType == 3) {
        bool on = false;
        // A bool variant is taken as it is; anything else is read as text, so "Vero" checks the
        // cell and "maybe" unchecks it.
        if (value.typeId() == QMetaType::Bool)
            on = value.toBool();
        else
            on = gridrules::TextToBool(value.toString()).value_or(false);
        StoreCellText(vRow, vCol, on ? QStringLiteral("True") : QStringLiteral("False"), true);
        return;
    }
    // Other cells store their number in canonical form: "  3.50 ore" becomes "3.5" and "abc"
    // becomes "0".
    const double number = gridrules::LeadingNumber(value.toString()).value_or(0.0);
    StoreCellText(vRow, vCol, gridrules::NumberText(number), true);
}

int ListGrid::CellAlignment(int vRow, int vCol) const {
    const CellRecord* cell = CellAt(vRow, vCol);
    return cell ? cell->alignment : 0;
}

void ListGrid::SetCellAlignment(int vRow, int vCol, int value) {
    if (CellRecord* cell = CellAt(vRow, vCol)) {
        cell->alignment = static_cast<int16_t>(value);
        Repaint();
    }
}

uint32_t ListGrid::CellBackColor(int vRow, int vCol) const {
    const CellRecord* cell = CellAt(vRow, vCol);
    if (!cell)
        return 0;
    // A cell without a format (-1) shows the grid's colours.
    return cell->format >= 0 ? m_formats[size_t(cell->format)].backColor : m_p.BackColor;
}

uint32_t ListGrid::CellForeColor(int vRow, int vCol) const {
    const CellRecord* cell = CellAt(vRow, vCol);
    if (!cell)
        return 0;
    return cell->format >= 0 ? m_formats[size_t(cell->format)].foreColor : m_p.ForeColor;
}

QString ListGrid::CellFontName(int vRow, int vCol) const {
    const CellRecord* cell = CellAt(vRow, vCol);
    if (!cell)
        return QString();
    return cell->format >= 0 ? m_formats[size_t(cell->format)].fontName : font().family();
}

void ListGrid::SetCellBackColor(int vRow, int vCol, uint32_t value) {
    if (CellRecord* cell = CellAt(vRow, vCol)) {
        ApplyCellFormat(*cell, 1, QVariant::fromValue(value));
        Repaint();
    }
}

void ListGrid::SetCellForeColor(int vRow, int vCol, uint32_t value) {
    if (CellRecord* cell = CellAt(vRow, vCol)) {
        ApplyCellFormat(*cell, 2, QVariant::fromValue(value));
        Repaint();
    }
}

void ListGrid::SetCellFontName(int vRow, int vCol, const QString& value) {
    if (CellRecord* cell = CellAt(vRow, vCol)) {
        ApplyCellFormat(*cell, 3, value);
        Repaint();
    }
}

int ListGrid::FormatRef(int vRow, int vCol) const {
    const CellRecord* cell = CellAt(vRow, vCol);
    return cell ? cell->format : -1;
}

// Reuses a live format with the same three attributes; otherwise takes the first free entry (count
// 0 or less), or grows the table; the entry is returned with count 0, so the caller must add its
// references.
int ListGrid::FindOrAddFormat(uint32_t back, uint32_t fore, const QString& fontName) {
    int freeSlot = -1;
    for (size_t i = 0; i < m_formats.size(); ++i) {
        const CellFormatRecord& f = m_formats[i];
        if (f.refCount > 0 && f.backColor == back && f.foreColor == fore && f.fontName == fontName)
            return static_cast<int>(i);
        if (f.refCount <= 0 && freeSlot < 0)
            freeSlot = static_cast<int>(i);
    }
    if (freeSlot < 0) {
        freeSlot = static_cast<int>(m_formats.size());
        // The table grows by ten entries at a time; the new entries are free.
        m_formats.resize(m_formats.size() + 10);
    }
    CellFormatRecord& f = m_formats[size_t(freeSlot)];
    f.backColor = back;
    f.foreColor = fore;
    f.fontName = fontName;
    f.refCount = 0;
    return freeSlot;
}

void ListGrid::ApplyCellFormat(CellRecord& cell, int mode, const QVariant& value) {
    // The cell's current attributes, or the grid's when it has no format, are the starting point,
    // so only the attribute named by the mode changes.
    uint32_t back = m_p.BackColor;
    uint32_t fore = m_p.ForeColor;
    QString name = font().family();
    if (cell.format >= 0) {
        const CellFormatRecord& old = m_formats[size_t(cell.format)];
        back = old.backColor;
        fore = old.foreColor;
        name = old.fontName;
    }
    switch (mode) {
    case 1:
        back = static_cast<uint32_t>(value.toLongLong());
        break;
    case 2:
        fore = static_cast<uint32_t>(value.toLongLong());
        break;
    case 3:
        name = value.toString();
        break;
    default:
        // Modes other than 1 to 3 leave the cell's format as it is.
        return;
    }
    const int chosen = FindOrAddFormat(back, fore, name);
    // The new format is counted before the old one is released; a cell already on the matching
    // format changes no counts.
    if (chosen != cell.format) {
        ++m_formats[size_t(chosen)].refCount;
        if (cell.format >= 0)
            --m_formats[size_t(cell.format)].refCount;
        cell.format = static_cast<int16_t>(chosen);
    }
}

// Cell flag accessors; only the word-wrap flag recomputes the row height when word wrap is
// allowed.
#define TEMPIX_CELL_FLAG(Getter, Setter, bit, relayout)                                                                \
    bool ListGrid::Getter(int vRow, int vCol) const {                                                                  \
        const CellRecord* cell = CellAt(vRow, vCol);                                                                   \
        return cell && (cell->flags & bit);                                                                            \
    }                                                                                                                  \
    void ListGrid::Setter(int vRow, int vCol, bool value) {                                                            \
        if (!FixRef(vRow, vCol))                                                                                       \
            return;                                                                                                    \
        CellRecord& cell = RowAt(vRow).cells[size_t(vCol)];                                                            \
        cell.flags = static_cast<uint16_t>(value ? (cell.flags | bit) : (cell.flags & ~bit));                          \
        if (relayout && m_p.AllowWordWrap)                                                                             \
            RecalcRowHeight(RowAt(vRow));                                                                              \
        RefreshStep();                                                                                                 \
    }
// Flags: 2 checked, 16 bold, 32 italic, 64 underline, 128 word wrap.
TEMPIX_CELL_FLAG(CellChecked, SetCellChecked, 2, false)
TEMPIX_CELL_FLAG(CellFontBold, SetCellFontBold, 16, false)
TEMPIX_CELL_FLAG(CellFontItalic, SetCellFontItalic, 32, false)
TEMPIX_CELL_FLAG(CellFontUnderline, SetCellFontUnderline, 64, false)
TEMPIX_CELL_FLAG(CellWordWrap, SetCellWordWrap, 128, true)
#undef TEMPIX_CELL_FLAG

bool ListGrid::CellChanged(int vRow, int vCol) const {
    const CellRecord* cell = CellAt(vRow, vCol);
    return cell && (cell->flags & 8);
}

// Cell flag 4 tells that the shared image/progress field holds a progress value.
QVariant ListGrid::CellImage(int vRow, int vCol) const {
    const CellRecord* cell = CellAt(vRow, vCol);
    return cell && !(cell->flags & 4) ? cell->image : 0;
}

void ListGrid::SetCellImage(int vRow, int vCol, const QVariant& value) {
    if (CellRecord* cell = CellAt(vRow, vCol)) {
        cell->image = static_cast<int16_t>(value.toInt());
        cell->flags &= static_cast<uint16_t>(~4);
        Repaint();
    }
}

int16_t ListGrid::CellProgressValue(int vRow, int vCol) const {
    const CellRecord* cell = CellAt(vRow, vCol);
    // Reads 0 unless the shared field holds a progress value.
    return cell && (cell->flags & 4) ? cell->image : int16_t{0};
}

void ListGrid::SetCellProgressValue(int vRow, int vCol, int16_t value) {
    if (CellRecord* cell = CellAt(vRow, vCol)) {
        cell->image = value;
        cell->flags |= 4;
        Repaint();
    }
}

void ListGrid::FormatCells(int RowFrom, int RowTo, int ColFrom, int ColTo, int Mode, const QVariant& vNewValue) {
    // Modes 1 to 3 change back colour, fore colour and font name through the format table; 4 to 6
    // set or clear the bold, italic and underline flags.
    if (m_lastRow < 0 || Mode < 1 || Mode > 6)
        return;
    int r0 = RowFrom, c0 = ColFrom, r1 = RowTo, c1 = ColTo;
    // Both corners go through FixRef, so negative values take the current cell and ranges past the
    // end are cut to the grid.
    FixRef(r0, c0);
    FixRef(r1, c1);
    // Reversed corners are accepted: rows 7 to 3 format rows 3 to 7.
    if (r0 > r1)
        std::swap(r0, r1);
    if (c0 > c1)
        std::swap(c0, c1);
    static constexpr uint16_t fontBits[] = {16, 32, 64};
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            CellRecord& cell = RowAt(r).cells[size_t(c)];
            if (Mode <= 3) {
                ApplyCellFormat(cell, Mode, vNewValue);
            } else {
                // Mode 4 gives flag 16, 5 gives 32 and 6 gives 64.
                const uint16_t bit = fontBits[Mode - 4];
                cell.flags = static_cast<uint16_t>(vNewValue.toBool() ? (cell.flags | bit) : (cell.flags & ~bit));
            }
        }
    }
    Repaint();
}

// ---------------------------------------------------------------- current cell and selection

void ListGrid::RowColSet(int lNewRow, int lNewCol) {
    if (!FixRef(lNewRow, lNewCol))
        return;
    if (lNewRow < 0 || lNewRow > m_lastRow)
        return;
    bool changed = false;
    // Moving to another row clears every selection first; staying on the row keeps a
    // multi-selection and only adds this row.
    if (lNewRow != m_row) {
        for (int s = 0; s <= m_lastRow; ++s) {
            if (m_rows[size_t(s)].flags & 4) {
                m_rows[size_t(s)].flags &= static_cast<uint16_t>(~4);
                changed = true;
            }
        }
    }
    RowRecord& row = RowAt(lNewRow);
    if (!(row.flags & 4)) {
        row.flags |= 4;
        changed = true;
    }
    // The anchor is the start of later range selections.
    m_anchorRow = lNewRow;
    const uint32_t id = row.id;
    // Sends RowColChanged only when row or column differ from the current ones.
    SetCurrent(lNewRow, lNewCol);
    // A RowColChanged handler may have moved or removed the row.
    lNewRow = PositionOfRow(id, lNewRow);
    if (lNewRow < 0) {
        if (changed)
            emit SelectionChanged();
        Repaint();
        return;
    }
    EnsureRowVisible(lNewRow);
    // Bring the column into view when it sits in the scrolled part.
    const auto pos = std::find(m_colOrder.begin(), m_colOrder.end(), lNewCol) - m_colOrder.begin();
    // Frozen columns are always in view, and nothing is scrolled while redraw is off.
    if (pos > m_p.FreezeAtCol && m_redraw) {
        const QRect r = CellRect(lNewRow, lNewCol);
        // Setting the bar's value moves the first column through onScrollBarMoved, which relays
        // the columns.
        if (pos < m_firstCol || r.isEmpty() || r.right() > viewport()->width())
            horizontalScrollBar()->setValue(static_cast<int>(pos));
    }
    if (changed)
        emit SelectionChanged();
    Repaint();
}

void ListGrid::SetCurrent(int row, int col) {
    // Unchanged positions send no signal.
    if (row == m_row && col == m_col)
        return;
    m_row = row;
    m_col = col;
    emit RowColChanged();
}

void ListGrid::ClearSelection() {
    // Clears flags only; the caller repaints and sends any signal.
    for (int s = 0; s <= m_lastRow; ++s)
        m_rows[size_t(s)].flags &= static_cast<uint16_t>(~4);
}

void ListGrid::SelectRange(int from, int to) {
    // Works on display positions and adds to the selection without clearing it; (7, 3) selects 3
    // to 7 and negative starts begin at 0.
    if (from > to)
        std::swap(from, to);
    from = std::max(from, 0);
    to = std::min(to, m_lastRow);
    for (int p = from; p <= to; ++p)
        RowAt(p).flags |= 4;
}

// ---------------------------------------------------------------- redraw, layout and scrolling

void ListGrid::SetRedraw(bool value) {
    // Turning redraw off forgets older pending work; work requested while it is off sets the flags
    // again through RefreshStep or Repaint.
    m_redraw = value;
    if (!value) {
        m_layoutPending = false;
        m_scrollPending = false;
        return;
    }
    const bool layout = m_layoutPending;
    const bool bars = m_scrollPending;
    m_layoutPending = false;
    m_scrollPending = false;
    // Layout runs first because the scroll ranges use the widths it computes; a layout change
    // always updates the bars too.
    if (layout)
        UpdateLayout();
    if (bars || layout)
        UpdateScrollBars();
    viewport()->update();
    // The row notice deferred while redraw was off is sent once now.
    if (m_accessibleRowsPending) {
        m_accessibleRowsPending = false;
        GridAccessible::RowsChanged(*this);
    }
}

// Full refresh in order: widths and edges, then bar ranges, then a repaint.
void ListGrid::Refresh() {
    UpdateLayout();
    UpdateScrollBars();
    viewport()->update();
}

void ListGrid::RefreshStep() {
    // While redraw is off, both layout and scroll bars are marked pending for SetRedraw(true).
    if (m_redraw) {
        Refresh();
    } else {
        m_layoutPending = true;
        m_scrollPending = true;
    }
}

// While redraw is off a repaint request marks layout pending, so SetRedraw(true) does a full
// refresh.
void ListGrid::Repaint() {
    if (m_redraw)
        viewport()->update();
    else
        m_layoutPending = true;
}

void ListGrid::UpdateLayout() {
    const QFontMetrics fm(font());
    // The text height covers both the capitals sample and the font's line height, whichever is
    // taller.
    m_textHeight = fm.boundingRect(QStringLiteral("ABCDWXYZ")).height();
    m_textHeight = std::max(m_textHeight, fm.height());
    // The check box follows the row height of the previous pass.
    m_checkBoxSize = std::min(std::max(m_defaultRowHeight - 4, 0), 16);
    // E.g. text height 16, MinRowHeight 0 and offset 2 give 16 + 4 + 2 = 22 pixels.
    m_defaultRowHeight =
        std::max(ToPixels(static_cast<float>(m_p.MinRowHeight), false), m_textHeight) + 2 * m_p.MinVerticalOffset + 2;
    // On the first pass the previous height is 0, so the box size is taken from the height just
    // computed: 22 gives min(18, 16) = 16.
    if (m_checkBoxSize == 0)
        m_checkBoxSize = std::min(m_defaultRowHeight - 4, 16);
    // A caption takes one and a half text lines; none when the caption is empty.
    m_captionHeight = m_p.Caption.isEmpty() ? 0 : static_cast<int>(1.5 * m_textHeight);
    if (m_p.ColumnHeaders) {
        const int lines = std::max(1, m_p.ColumnHeaderLines);
        const int lineHeight = m_p.ColumnHeaderSmall ? QFontMetrics(SmallHeaderFont()).height() : fm.height();
        // E.g. two header lines of 16 pixels with offset 2 give 32 + 4 + 4 = 40.
        m_headerHeight = lines * lineHeight + 2 * m_p.MinVerticalOffset + 4;
    } else {
        m_headerHeight = 0;
    }
    // Widths are settled before column edges are placed from them.
    ApplyColumnWidths();
    if (m_firstCol < m_p.FreezeAtCol + 1)
        m_firstCol = m_p.FreezeAtCol + 1;
    // Columns that are hidden or scrolled out keep left -1; displayed ones are laid side by side
    // from 0.
    int x = 0;
    for (ColumnRecord& c : m_cols)
        c.left = -1;
    for (int pos : DisplayedColumns()) {
        ColumnRecord& c = m_cols[size_t(m_colOrder[size_t(pos)])];
        c.left = x;
        x += c.widthPx;
    }
    // An open editor is moved to follow its cell's new rectangle.
    if (m_editRow >= 0)
        PlaceEditor();
}

QFont ListGrid::SmallHeaderFont() const {
    QFont f = font();
    // Point-sized fonts shrink by 1.5 points and pixel-sized ones by 2 pixels, never below 1.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(std::max(1.0, f.pointSizeF() - 1.5));
    else
        f.setPixelSize(std::max(1, f.pixelSize() - 2));
    return f;
}

// Returns display positions, not slots: the frozen positions 0..FreezeAtCol, then those from the
// first scrolled one on, hidden columns left out.
std::vector<int> ListGrid::DisplayedColumns() const {
    std::vector<int> shown;
    const int n = static_cast<int>(m_colOrder.size());
    if (!m_firstColumnUsed)
        return shown;
    for (int pos = 0; pos < n && pos <= m_p.FreezeAtCol; ++pos)
        if (m_cols[size_t(m_colOrder[size_t(pos)])].visible)
            shown.push_back(pos);
    for (int pos = std::max(m_firstCol, m_p.FreezeAtCol + 1); pos < n; ++pos)
        if (m_cols[size_t(m_colOrder[size_t(pos)])].visible)
            shown.push_back(pos);
    return shown;
}

int ListGrid::DataTop() const {
    return m_captionHeight + m_headerHeight;
}

// Height in pixels by display position; 0 outside the rows.
int ListGrid::RowPixelHeight(int position) const {
    return ValidRow(position, m_lastRow) ? RowAt(position).height : 0;
}

int ListGrid::VisibleRowsFrom(int top) const {
    // Counts rows that fit whole from `top`; at least 1, even when the first row is taller than
    // the space.
    const int avail = viewport()->height() - DataTop();
    int used = 0;
    int n = 0;
    for (int p = std::max(top, 0); p <= m_lastRow; ++p) {
        used += RowAt(p).height;
        if (used > avail)
            break;
        ++n;
    }
    return std::max(n, 1);
}

// Walks up from the last row while rows fit: 100 pixels and ten rows of 22 fit rows 6 to 9, so the
// highest top row is 6.
int ListGrid::MaxTopRow() const {
    const int avail = viewport()->height() - DataTop();
    int used = 0;
    int p = m_lastRow;
    while (p >= 0) {
        used += RowAt(p).height;
        if (used > avail)
            break;
        --p;
    }
    return std::max(0, std::min(p + 1, m_lastRow));
}

// The same walk for columns after the frozen ones, in the width the frozen columns leave; the
// result is at least the first unfrozen position and at most the last position.
int ListGrid::MaxFirstCol() const {
    const int minPos = m_p.FreezeAtCol + 1;
    const int n = static_cast<int>(m_colOrder.size());
    int frozen = 0;
    for (int pos = 0; pos < n && pos < minPos; ++pos)
        if (m_cols[size_t(m_colOrder[size_t(pos)])].visible)
            frozen += m_cols[size_t(m_colOrder[size_t(pos)])].widthPx;
    const int avail = viewport()->width() - frozen;
    int used = 0;
    int pos = n - 1;
    while (pos >= minPos) {
        const ColumnRecord& c = m_cols[size_t(m_colOrder[size_t(pos)])];
        if (c.visible) {
            used += c.widthPx;
            if (used > avail)
                break;
        }
        --pos;
    }
    return std::max(minPos, std::min(pos + 1, n - 1));
}

void ListGrid::UpdateScrollBars() {
    // Raised while ranges and values are set, so onScrollBarMoved ignores the valueChanged signals
    // this causes.
    m_syncingBars = true;
    QScrollBar* v = verticalScrollBar();
    const int maxTop = m_lastRow < 0 ? 0 : MaxTopRow();
    v->setRange(0, maxTop);
    // The page step is the number of whole rows visible from the top row.
    v->setPageStep(m_lastRow < 0 ? 1 : VisibleRowsFrom(m_topRow));
    v->setSingleStep(1);
    // A top row past the new range, after rows were removed for instance, is pulled back into it.
    m_topRow = std::clamp(m_topRow, 0, maxTop);
    v->setValue(m_topRow);
    QScrollBar* h = horizontalScrollBar();
    // The horizontal bar counts display positions and starts after the frozen columns.
    const int minCol = std::max(0, m_p.FreezeAtCol + 1);
    const int maxCol = std::max(minCol, MaxFirstCol());
    h->setRange(minCol, maxCol);
    h->setPageStep(1);
    m_firstCol = std::clamp(m_firstCol, minCol, maxCol);
    h->setValue(m_firstCol);
    m_syncingBars = false;
    // Column edges depend on the first scrolled column.
    int x = 0;
    for (ColumnRecord& c : m_cols)
        c.left = -1;
    for (int pos : DisplayedColumns()) {
        ColumnRecord& c = m_cols[size_t(m_colOrder[size_t(pos)])];
        c.left = x;
        x += c.widthPx;
    }
}

// eBar 0 is the horizontal bar and any other value the vertical one; a bar counts as visible when
// ScrollBars allows it and it has a range to scroll.
bool ListGrid::SBVisible(int eBar) const {
    const QScrollBar* bar = eBar == 0 ? horizontalScrollBar() : verticalScrollBar();
    const bool allowed = eBar == 0 ? (m_p.ScrollBars & 1) : (m_p.ScrollBars & 2);
    return allowed && bar->maximum() > bar->minimum();
}

void ListGrid::EnsureRowVisible(int position) {
    if (!ValidRow(position, m_lastRow))
        return;
    int top = m_topRow;
    // A row above the view becomes the top row; a row below it is placed at the bottom.
    if (position < top) {
        top = position;
    } else {
        const int visible = VisibleRowsFrom(top);
        if (position > top + visible - 1) {
            // Bring the row to the bottom: walk up while the rows still fit.
            const int avail = viewport()->height() - DataTop();
            int used = RowAt(position).height;
            top = position;
            // E.g. 100 pixels of rows 22 high put row 20 at the bottom with top row 17.
            while (top > 0 && used + RowAt(top - 1).height <= avail) {
                --top;
                used += RowAt(top).height;
            }
        }
    }
    if (top == m_topRow)
        return;
    // With layout current the bar is moved and onScrollBarMoved sends Scroll; otherwise the top
    // row is set directly, bars are marked pending and Scroll is sent here.
    if (m_redraw && !m_scrollPending) {
        verticalScrollBar()->setValue(top); // raises Scroll through onScrollBarMoved
    } else {
        m_topRow = top;
        m_scrollPending = true;
        emit Scroll();
    }
}

void ListGrid::onScrollBarMoved() {
    // Changes made by UpdateScrollBars itself are not user scrolling.
    if (m_syncingBars)
        return;
    const int top = verticalScrollBar()->value();
    // A horizontal value inside the frozen columns is lifted to the first unfrozen position.
    const int first = std::max(horizontalScrollBar()->value(), m_p.FreezeAtCol + 1);
    if (top == m_topRow && first == m_firstCol)
        return;
    // An open edit is committed before its cell moves.
    if (m_editRow >= 0)
        CommitEdit(true);
    HideToolTip();
    m_topRow = top;
    if (first != m_firstCol) {
        // A new first column needs new column edges, so the layout runs again.
        m_firstCol = first;
        UpdateLayout();
    }
    Repaint();
    emit Scroll();
}

void ListGrid::scrollContentsBy(int, int) {
    // Scrolling is by whole rows and columns: the paint works from m_topRow.
}

// Returns false when the clamped value would not change, e.g. LineBack on the top row or Last when
// already at the end.
bool ListGrid::ScrollAction(ScrollStep step, bool horizontal) {
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    int value = bar->value();
    switch (step) {
    case ScrollStep::LineBack:
        --value;
        break;
    case ScrollStep::LineForward:
        ++value;
        break;
    case ScrollStep::PageBack:
        value -= bar->pageStep();
        break;
    case ScrollStep::PageForward:
        value += bar->pageStep();
        break;
    case ScrollStep::First:
        value = bar->minimum();
        break;
    case ScrollStep::Last:
        value = bar->maximum();
        break;
    }
    value = std::clamp(value, bar->minimum(), bar->maximum());
    if (value == bar->value())
        return false;
    // Setting the value scrolls through onScrollBarMoved.
    bar->setValue(value);
    return true;
}

// After a sort the current row follows its slot to the new display position; a slot not found
// leaves the current position as it was.
void ListGrid::RefreshAfterSort(int slot) {
    const auto it = std::find(m_rowOrder.begin(), m_rowOrder.end(), slot);
    if (it != m_rowOrder.end() && m_row >= 0)
        m_row = static_cast<int>(it - m_rowOrder.begin());
    Repaint();
}

// The list is stored as given; fit widths and painting read image sizes from it.
void ListGrid::SetImageList(GridImageList* list) {
    m_images = list;
    RefreshStep();
}

// ---------------------------------------------------------------- word wrap

void ListGrid::RecalcRowHeight(RowRecord& row) {
    // Row height is derived from the default row height, so the layout is computed first when it
    // has not run yet.
    if (m_defaultRowHeight == 0)
        UpdateLayout();
    int tallest = 0;
    // Only wrapped cells with text count, and only for columns that exist in both the row and the
    // grid.
    for (size_t c = 0; c < row.cells.size() && c < m_cols.size(); ++c) {
        const CellRecord& cell = row.cells[c];
        if (!(cell.flags & 128) || cell.text.isEmpty())
            continue;
        // The wrap width is the column's pixel width less 6, at least 1.
        const int width = std::max(1, m_cols[c].widthPx - 6);
        const QFontMetrics fm(CellFont(cell));
        // A rectangle 2^20 pixels tall leaves the height unbounded, so the measured height is the
        // wrapped text's full height.
        const QRect r = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, cell.text);
        tallest = std::max(tallest, r.height());
    }
    // The tallest wrapped text is clamped to between one and MaxLineCount lines, plus the vertical
    // offsets.
    row.height = gridrules::WrapRowHeight(tallest, m_defaultRowHeight, m_p.MinVerticalOffset, m_p.MaxLineCount);
}

// Starts from the grid font and applies the cell's format family and its bold, italic and
// underline flags.
QFont ListGrid::CellFont(const CellRecord& cell) const {
    QFont f = font();
    if (cell.format >= 0) {
        const QString& name = m_formats[size_t(cell.format)].fontName;
        if (!name.isEmpty() && name != f.family())
            f.setFamily(name);
    }
    if (cell.flags & 16)
        f.setBold(true);
    if (cell.flags & 32)
        f.setItalic(true);
    if (cell.flags & 64)
        f.setUnderline(true);
    return f;
}

} // namespace tempix
