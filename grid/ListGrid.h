#pragma once
// ListGrid: the owner-drawn list grid every view shows its rows in, and from
// which the reports read them back.
//
// Notes for the sorting/search/export/column-order/hook code (grid/GridSort.*,
// GridFind.*, GridExport.*, ColOrderStore.*, GridHook.* and ListGridSort.cpp):
// - Sort, FindItem, ExportGrid and ColOrderSave/Load/Restore are declared here
//   but defined there; nothing in ListGrid.cpp calls them, so the library links
//   without them.
// - A header click with AllowColumnSort on goes to onHeaderClicked(), which only
//   emits HeaderSortRequested(col, control). Connect that signal (or call the
//   header-click rule from onHeaderClicked) when integrating.
// - Sorting permutes m_rowOrder (display position -> storage slot) only; the
//   remembered sort columns are m_sortPrimary / m_sortSecondary (column numbers),
//   each column's direction is ColumnRecord::sortDirection. Paint draws the
//   triangles from those. After a sort call RefreshAfterSort(slotOfCurrentRow).
// - CommitEdit(true) closes the in-place editor storing its value (false when
//   AfterEdit refused it); ScrollAction() performs one scroll-bar action.
#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

class QLineEdit;
class QLabel;
class QPainter;

namespace tempix {

class GridImageList;

// One column. The unnamed work words of the original layout are replaced by
// the cached pixel width and left edge.
struct ColumnRecord {
    QPointer<QWidget> boundControl;
    float width = 0.0f;
    int widthPx = 0;        // the laid-out width: basePx, or the fit when wider, plus extraPx
    int basePx = 0;         // `width` in pixels, as it was when set
    int fitPx = 0;          // what the heading and the cells need at the current font (AutoFitColumns)
    int extraPx = 0;        // the spare width the stretch column takes
    bool userSized = false; // resized with the mouse: its own width wins over the fit
    int left = 0;
    int alignment = 4;
    int imageAlignment = 4;
    int sortDirection = 0; // 0 descending, any other value ascending
    int16_t dataType = 0;
    uint16_t flags = 0; // 128 = word wrap
    uint16_t bindFlags = 0;
    bool visible = true;
    QString heading;
    QString format;
    QString inputFilter;
    QString tag;
    bool locked = false;
};

// One cell: kept small because a full grid holds a million of them.
struct CellRecord {
    QString text;
    int16_t alignment = 4;
    int16_t format = -1; // index into the shared format table, -1 = grid colours
    uint16_t flags = 0;  // 2 checked, 8 changed, 16 bold, 32 italic, 64 underline, 128 word wrap
    int16_t image = 0;   // image index or progress value
    // The value a number or date column sorts this cell by, set by whoever filled the cell from a number;
    // NaN when the column's type reads the key from the text. A new text clears it.
    double sortValue = std::numeric_limits<double>::quiet_NaN();
};

struct RowRecord {
    int height = 0;
    int image = 0;
    int rowData = 0;
    uint16_t flags = 0; // 2 checked, 4 selected, 8 changed, 256 added, 512 locked
    // Names the row for as long as it lives: positions and slots move when rows come and go, so an
    // action interrupted by an event handler finds its row again by this number.
    uint32_t id = 0;
    QString tag;
    std::vector<CellRecord> cells;
};

struct CellFormatRecord {
    uint32_t backColor = 0;
    uint32_t foreColor = 0;
    QString fontName;
    int refCount = 0; // 0 = free slot
};

// The persisted appearance and behaviour properties (keys and defaults live in
// ListGrid.cpp's property table). Colours are 0x00BBGGRR, top bit = system colour.
struct GridSettings {
    bool ApplySelectionToImages = false;
    uint32_t BackColor = 0x80000005;
    uint32_t BackColorBkg = 0x8000000C;
    uint32_t BackColorEdit = 0x80000018;
    uint32_t BackColorSel = 0x8000000D;
    uint32_t ForeColor = 0x80000008;
    uint32_t ForeColorEdit = 0x80000017;
    uint32_t ForeColorHdr = 0x80000008;
    uint32_t ForeColorSel = 0x8000000E;
    bool ColumnHeaders = true;
    bool CenterRowImage = true;
    int ScrollBars = 2;
    int MinVerticalOffset = 2;
    uint32_t BackColorEvenRows = 0x80000019; // the palette's alternate base (gridrules::kAlternateBase)
    bool BackColorEvenRowsEnabled = true;
    uint32_t GridColor = 0xC0C0C0;
    uint32_t CellProgressBarColor = 0x8080FF;
    bool AlphaBlendSelection = false;
    int BorderStyle = 1;
    bool DisplayEllipsis = true;
    uint32_t FocusRectColor = 0x00FFFF;
    int FocusRectMode = 0;
    int FocusRectStyle = 1;
    int GridLines = 1;
    int GridLineWidth = 1;
    int ThemeColor = 6;
    int ThemeStyle = 2;
    bool ColumnHeaderSmall = false;
    uint32_t ThemeCustomColorFrom = 0x404080;
    uint32_t ThemeCustomColorTo = 0xC0E0FF;
    int ColumnHeaderLines = 1;
    QString Caption;
    int CaptionAlignment = 5;
    int Appearance = 1;
    bool AllowColumnResizing = false;
    bool AllowWordWrap = false;
    bool RowCheckBoxes = false;
    bool AllowColumnDrag = false;
    bool AllowColumnSwap = false;
    bool AllowColumnSort = false;
    bool AllowEdit = false;
    bool AllowDelete = false;
    bool AllowInsert = false;
    int EditTrigger = 52;
    bool FocusRowHighlight = true;
    int FocusRowHighlightStyle = 0;
    bool FocusRectHide = false;
    bool AllowColumnHover = true;
    int MultiSelect = 0;
    bool ScrollTrack = true;
    bool AutoToolTips = true;
    bool Enabled = true;
    int FreezeAtCol = -1;
    int CacheIncrement = 10;
    int MaxLineCount = 0;
    int ScaleUnits = 1;
    int SearchColumn = 0;
    int MinRowHeight = 0;
};

// Getter and setter of a simple property; the setter tells the host and lays the grid out again.
#define TEMPIX_GRID_PROPERTY(Type, Name)                                                                               \
    Type Name() const {                                                                                                \
        return m_p.Name;                                                                                               \
    }                                                                                                                  \
    void Set##Name(Type value) {                                                                                       \
        SetSetting(&GridSettings::Name, value);                                                                        \
    }

class ListGrid : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(int Rows READ Rows)
    Q_PROPERTY(int Cols READ Cols)
    Q_PROPERTY(int Row READ Row WRITE SetRow)
    Q_PROPERTY(int Col READ Col WRITE SetCol)

public:
    explicit ListGrid(QWidget* parent = nullptr);
    ~ListGrid() override;

    // ---- columns --------------------------------------------------------
    void AddColumn(const QString& Caption, float Width, int Alignment = 4, int DataType = 0,
                   const QString& Format = QString(), const QString& InputFilter = QString(), int ImageAlignment = 4,
                   bool WordWrap = false, int Index = 0, bool bVisible = true, bool bLocked = false);
    int Cols() const { return static_cast<int>(m_cols.size()); }
    bool HasColumns() const { return m_firstColumnUsed; } // Cols() is 1 before the first AddColumn too
    int ColAlignment(int Index) const;
    void SetColAlignment(int Index, int value);
    int ColImageAlignment(int Index) const;
    void SetColImageAlignment(int Index, int value);
    int ColType(int Index) const;
    void SetColType(int Index, int value);
    float ColWidth(int Index) const;
    void SetColWidth(int Index, float value);
    bool ColVisible(int Index) const;
    void SetColVisible(int Index, bool value);
    bool ColLocked(int Index) const;
    void SetColLocked(int Index, bool value);
    bool ColWordWrap(int Index) const;
    void SetColWordWrap(int Index, bool value);
    QString ColHeading(int Index) const;
    void SetColHeading(int Index, const QString& value);
    QString ColFormat(int Index) const;
    void SetColFormat(int Index, const QString& value);
    QString ColInputFilter(int Index) const;
    void SetColInputFilter(int Index, const QString& value);
    QString ColTag(int Index) const;
    void SetColTag(int Index, const QString& value);
    // Display position -> column number.
    const std::vector<int>& ColOrder() const { return m_colOrder; }
    void SetColOrder(const std::vector<int>& order); // ignored unless a permutation of the columns
    int VisibleWidth() const;
    void BindControl(int vCol, QWidget* Ctrl, int MoveControl = 15);
    // With AutoFitColumns on, every visible column is at least as wide as its heading and its widest
    // cell need at the grid's font, and never narrower than the width it was given; the fit follows new
    // rows, changed texts, headings and the font. A column the user resized keeps the user's width.
    bool AutoFitColumns() const { return m_autoFit; }
    void SetAutoFitColumns(bool value);
    // Pixels the column needs for its heading and every cell at the current font.
    int ColFitWidth(int Index) const;
    // The column (a column number) that takes the width the others leave when the grid is wider than
    // its columns; -1 (the default) for none.
    int StretchColumn() const { return m_stretchCol; }
    void SetStretchColumn(int Index);
    // The width the column is laid out with, in pixels: the fit and the spare width included.
    int ColPixelWidth(int Index) const;
    // The visible columns' widths without the spare width the stretch column takes: what the grid needs
    // to show every column whole (VisibleWidth includes the spare width).
    int NaturalWidth() const;

    // ---- rows -----------------------------------------------------------
    // Returns the new row's display position after RowCountChanged was raised (-1 when a handler of
    // that event removed it again).
    int AddItem(const QString& vstrItem = QString(), int vRow = -1, bool vbRowChecked = false, bool vbMarkAsNew = false,
                bool vbRowLocked = false);
    int Rows() const { return m_lastRow + 1; }
    int ItemCount() const { return m_lastRow + 1; }
    int Row() const { return m_row; }
    void SetRow(int value) { RowColSet(value, -1); }
    int Col() const { return m_col; }
    void SetCol(int value) { RowColSet(-1, value); }
    void Clear();
    void RemoveRow(int vRow = -1);
    void RemoveItem(int vRow = -1) { RemoveRow(vRow); }
    // Removes every selected row in one pass; SelectionChanged and RowCountChanged are raised once.
    void DeleteSelected();
    void RowColSet(int lNewRow = -1, int lNewCol = -1);
    void ForceCellEdit(int lNewRow = -1, int lNewCol = -1, bool bBlankCell = false);
    int SelectedCount() const;
    int CheckedCount() const;
    void SelectedClearAll();
    bool CellsChanged() const { return m_cellsChanged; }

    bool RowChecked(int Index) const;
    void SetRowChecked(int Index, bool value);
    bool RowLocked(int Index) const;
    void SetRowLocked(int Index, bool value);
    bool RowSelected(int Index) const;
    void SetRowSelected(int Index, bool value);
    int RowData(int Index) const;
    void SetRowData(int Index, int value);
    QString RowTag(int Index) const;
    void SetRowTag(int Index, const QString& value);
    float RowHeight(int Index) const;
    void SetRowHeight(int Index, float value);
    QVariant RowImage(int Index) const;
    void SetRowImage(int Index, const QVariant& value);
    void SetRowBackColor(int Index, uint32_t value);
    void SetRowForeColor(int Index, uint32_t value);
    void SetRowFontBold(int Index, bool value);
    // Flags of the row in storage slot vRow (creation order).
    bool RowAdded(int vRow) const;
    bool RowChanged(int vRow) const;

    // ---- cells ----------------------------------------------------------
    Q_INVOKABLE QString CellText(int vRow = -1, int vCol = -1) const;
    void SetCellText(int vRow, int vCol, const QString& text);
    // The sort key of a cell in a number (1) or date (2) column, for a text shown from a number the caller
    // already has (minutes shown as "h.mm", a date as dd/mm/yyyy); NaN when none was set.
    double CellSortValue(int vRow = -1, int vCol = -1) const;
    void SetCellSortValue(int vRow, int vCol, double value);
    QVariant CellValue(int vRow = -1, int vCol = -1) const;
    void SetCellValue(int vRow, int vCol, const QVariant& value);
    int CellAlignment(int vRow = -1, int vCol = -1) const;
    void SetCellAlignment(int vRow, int vCol, int value);
    uint32_t CellBackColor(int vRow = -1, int vCol = -1) const;
    void SetCellBackColor(int vRow, int vCol, uint32_t value);
    uint32_t CellForeColor(int vRow = -1, int vCol = -1) const;
    void SetCellForeColor(int vRow, int vCol, uint32_t value);
    QString CellFontName(int vRow = -1, int vCol = -1) const;
    void SetCellFontName(int vRow, int vCol, const QString& value);
    bool CellFontBold(int vRow = -1, int vCol = -1) const;
    void SetCellFontBold(int vRow, int vCol, bool value);
    bool CellFontItalic(int vRow = -1, int vCol = -1) const;
    void SetCellFontItalic(int vRow, int vCol, bool value);
    bool CellFontUnderline(int vRow = -1, int vCol = -1) const;
    void SetCellFontUnderline(int vRow, int vCol, bool value);
    bool CellChecked(int vRow = -1, int vCol = -1) const;
    void SetCellChecked(int vRow, int vCol, bool value);
    bool CellWordWrap(int vRow = -1, int vCol = -1) const;
    void SetCellWordWrap(int vRow, int vCol, bool value);
    QVariant CellImage(int vRow = -1, int vCol = -1) const;
    void SetCellImage(int vRow, int vCol, const QVariant& value);
    int16_t CellProgressValue(int vRow = -1, int vCol = -1) const;
    void SetCellProgressValue(int vRow, int vCol, int16_t value);
    bool CellChanged(int vRow, int vCol) const;
    void FormatCells(int RowFrom, int RowTo, int ColFrom, int ColTo, int Mode, const QVariant& vNewValue);

    // ---- drawing state ----------------------------------------------------
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool value);
    void Refresh();
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    bool SBVisible(int eBar) const;
    // The bound image list (row and cell images); not owned.
    void SetImageList(GridImageList* list);
    GridImageList* ImageList() const { return m_images; }
    int TopRow() const { return m_topRow; }
    int FirstScrolledCol() const { return m_firstCol; }

    // ---- appearance and behaviour properties --------------------------------
    TEMPIX_GRID_PROPERTY(bool, ApplySelectionToImages)
    TEMPIX_GRID_PROPERTY(uint32_t, BackColor)
    TEMPIX_GRID_PROPERTY(uint32_t, BackColorBkg)
    TEMPIX_GRID_PROPERTY(uint32_t, BackColorEdit)
    TEMPIX_GRID_PROPERTY(uint32_t, BackColorSel)
    TEMPIX_GRID_PROPERTY(uint32_t, ForeColor)
    TEMPIX_GRID_PROPERTY(uint32_t, ForeColorEdit)
    TEMPIX_GRID_PROPERTY(uint32_t, ForeColorHdr)
    TEMPIX_GRID_PROPERTY(uint32_t, ForeColorSel)
    TEMPIX_GRID_PROPERTY(bool, ColumnHeaders)
    TEMPIX_GRID_PROPERTY(bool, CenterRowImage)
    TEMPIX_GRID_PROPERTY(int, ScrollBars)
    TEMPIX_GRID_PROPERTY(int, MinVerticalOffset)
    TEMPIX_GRID_PROPERTY(uint32_t, BackColorEvenRows)
    TEMPIX_GRID_PROPERTY(bool, BackColorEvenRowsEnabled)
    TEMPIX_GRID_PROPERTY(uint32_t, GridColor)
    TEMPIX_GRID_PROPERTY(uint32_t, CellProgressBarColor)
    TEMPIX_GRID_PROPERTY(bool, AlphaBlendSelection)
    TEMPIX_GRID_PROPERTY(int, BorderStyle)
    TEMPIX_GRID_PROPERTY(bool, DisplayEllipsis)
    TEMPIX_GRID_PROPERTY(uint32_t, FocusRectColor)
    TEMPIX_GRID_PROPERTY(int, FocusRectMode)
    TEMPIX_GRID_PROPERTY(int, FocusRectStyle)
    TEMPIX_GRID_PROPERTY(int, GridLineWidth)
    TEMPIX_GRID_PROPERTY(int, ThemeStyle)
    TEMPIX_GRID_PROPERTY(bool, ColumnHeaderSmall)
    TEMPIX_GRID_PROPERTY(uint32_t, ThemeCustomColorFrom)
    TEMPIX_GRID_PROPERTY(uint32_t, ThemeCustomColorTo)
    TEMPIX_GRID_PROPERTY(int, ColumnHeaderLines)
    TEMPIX_GRID_PROPERTY(QString, Caption)
    TEMPIX_GRID_PROPERTY(int, CaptionAlignment)
    TEMPIX_GRID_PROPERTY(int, Appearance)
    TEMPIX_GRID_PROPERTY(bool, AllowColumnResizing)
    TEMPIX_GRID_PROPERTY(bool, AllowWordWrap)
    TEMPIX_GRID_PROPERTY(bool, RowCheckBoxes)
    TEMPIX_GRID_PROPERTY(bool, AllowColumnDrag)
    TEMPIX_GRID_PROPERTY(bool, AllowColumnSwap)
    TEMPIX_GRID_PROPERTY(bool, AllowColumnSort)
    TEMPIX_GRID_PROPERTY(bool, AllowEdit)
    TEMPIX_GRID_PROPERTY(bool, AllowDelete)
    TEMPIX_GRID_PROPERTY(bool, AllowInsert)
    TEMPIX_GRID_PROPERTY(int, EditTrigger)
    TEMPIX_GRID_PROPERTY(bool, FocusRowHighlight)
    TEMPIX_GRID_PROPERTY(int, FocusRowHighlightStyle)
    TEMPIX_GRID_PROPERTY(bool, FocusRectHide)
    TEMPIX_GRID_PROPERTY(bool, AllowColumnHover)
    TEMPIX_GRID_PROPERTY(bool, AutoToolTips)
    TEMPIX_GRID_PROPERTY(int, MaxLineCount)
    TEMPIX_GRID_PROPERTY(int, ScaleUnits)
    TEMPIX_GRID_PROPERTY(int, SearchColumn)
    TEMPIX_GRID_PROPERTY(int, MinRowHeight)
    // Properties whose setters do more than store the value.
    int GridLines() const { return m_p.GridLines; }
    void SetGridLines(int value); // absolute value kept
    int MultiSelect() const { return m_p.MultiSelect; }
    void SetMultiSelect(int value); // absolute value kept
    int CacheIncrement() const { return m_p.CacheIncrement; }
    void SetCacheIncrement(int value); // negative values become 1
    int FreezeAtCol() const { return m_p.FreezeAtCol; }
    void SetFreezeAtCol(int value);
    int ThemeColor() const { return m_p.ThemeColor; }
    void SetThemeColor(int value); // applies the palette of the theme
    bool ScrollTrack() const { return m_p.ScrollTrack; }
    void SetScrollTrack(bool value);
    bool Enabled() const { return m_p.Enabled; }
    void SetEnabled(bool value);
    QFont Font() const { return font(); }
    void SetFont(const QFont& value);
    const GridSettings& Settings() const { return m_p; }

    // The persisted set: only values that differ from the defaults are written;
    // absent keys read back as defaults. Keys are matched without regard to case.
    QVariantMap SaveProperties() const;
    void LoadProperties(const QVariantMap& stored);
    // Defaults of a grid newly placed on a form (column resizing on).
    void ResetToNewGridDefaults();

    // Colour reference -> colour; system colours go through the widget palette.
    QColor ToColor(uint32_t colorRef) const;

    // ---- error reporting (off unless the host sets a reporter) -----------------
    using ErrorReporter = std::function<void(const QString& text, const QString& title)>;
    static void SetErrorReporter(ErrorReporter reporter);
    static void ReportError(const QString& text, const QString& title);

    // ---- implemented with sorting, search, export and column-order memory -----
    void Sort(int vCol1 = -1, int vCol1SortType = -1, int vCol2 = -1, int vCol2SortType = -1);
    int FindItem(const QString& SearchText, int SearchColumn = -1, int SearchMode = 0, bool MatchCase = false,
                 int StartingRow = 0) const;
    void ExportGrid(const QString& strGridName, bool vbVisibleColOnly = true);
    void ColOrderSave(const QString& UniqueGridName);
    void ColOrderLoad(const QString& UniqueGridName);
    void ColOrderRestore(const QString& UniqueGridName);
    int PrimarySortColumn() const { return m_sortPrimary; }
    int SecondarySortColumn() const { return m_sortSecondary; }

    // ---- pieces the sort, hook, accessibility and tests reach -----------------
    // A number that names a row for as long as it lives, whatever sorts, additions and removals do to its
    // position (0 for a position outside the rows), and the row's display position again (-1 when it is
    // gone; `hint` is where it was last seen, checked first).
    uint32_t RowIdAt(int position) const { return position >= 0 && position <= m_lastRow ? RowAt(position).id : 0; }
    int PositionOfRow(uint32_t id, int hint) const;
    // Display position -> storage slot.
    const std::vector<int>& RowOrder() const { return m_rowOrder; }
    // Row slots the growth policy has reserved (the last slot index + 1).
    int AllocatedRows() const { return m_allocatedRows + 1; }
    const std::vector<CellFormatRecord>& FormatTable() const { return m_formats; }
    int FormatRef(int vRow, int vCol) const;
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    int HeaderHeight() const { return m_headerHeight; }
    int CaptionHeight() const { return m_captionHeight; }
    int RowPixelHeight(int position) const;
    // Pixel rectangle of a cell, and of a column's heading, in viewport coordinates (empty when not shown).
    QRect CellRect(int row, int col) const;
    QRect HeadingRect(int col) const;
    bool IsEditing() const;
    QLineEdit* Editor() const { return m_editor; }
    // Closes the in-place editor; with store, raises AfterEdit and keeps the
    // text unless cancelled. Returns false when AfterEdit refused the value.
    bool CommitEdit(bool store);
    enum class ScrollStep { LineBack, LineForward, PageBack, PageForward, First, Last };
    // One scroll-bar action on the vertical (or horizontal) bar; true when the position moved.
    bool ScrollAction(ScrollStep step, bool horizontal);
    // After a sort: the row in storage slot `slot` becomes current, then repaint.
    void RefreshAfterSort(int slot);

signals:
    void Click();
    void DblClick();
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseDown(int Button, int Shift, int x, int y);
    void MouseMove(int Button, int Shift, int x, int y);
    void MouseUp(int Button, int Shift, int x, int y);
    void CellImageClick(int Row, int Col);
    void ColumnClick(int Col);
    void ColumnSizeChanged(int Col, int MoveControl);
    void CustomSort(bool Ascending, int Col, const QString& Value1, const QString& Value2, bool& Swap);
    void RowCheckChanged(int Row);
    void RowCountChanged();
    void MouseEnter();
    void MouseLeave();
    void RowColChanged();
    void Scroll();
    void SelectionChanged();
    void SortComplete();
    void ThemeChanged();
    void EditKeyPress(int Col, int KeyAscii);
    void BeforeEdit(int Row, int Col, bool& Cancel);
    void AfterEdit(int Row, int Col, const QString& vNewValue, bool& Cancel);
    void BeforeDelete(int Row, bool& Cancel);
    void AfterDelete();
    void BeforeInsert(int Row, bool& Cancel);
    void AfterInsert(int Row);
    // Host notification that a persisted property changed (its key).
    void PropertyChanged(const QString& key);
    // A header was clicked with AllowColumnSort on (col = display position).
    void HeaderSortRequested(int col, bool control);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class GridSort;
    friend class GridFind;
    friend class GridExport;
    friend class ColOrderStore;
    friend class GridHook;
    friend class ListGridPainter;

    template <typename T, typename V> void SetSetting(T GridSettings::*field, V value) {
        m_p.*field = static_cast<T>(value);
        SettingChanged(&(m_p.*field));
    }
    // Applies a changed property; `field` (inside m_p) names it to the host.
    void SettingChanged(const void* field = nullptr);

    // Resolves (row, col) as the cell-addressing rule says; false when there are no rows.
    bool FixRef(int& row, int& col) const;
    RowRecord& RowAt(int position) { return m_rows[static_cast<size_t>(m_rowOrder[static_cast<size_t>(position)])]; }
    const RowRecord& RowAt(int position) const {
        return m_rows[static_cast<size_t>(m_rowOrder[static_cast<size_t>(position)])];
    }
    CellRecord* CellAt(int vRow, int vCol);
    const CellRecord* CellAt(int vRow, int vCol) const;
    int FindOrAddFormat(uint32_t back, uint32_t fore, const QString& fontName);
    void ApplyCellFormat(CellRecord& cell, int mode, const QVariant& value);
    void ReleaseRowFormats(const RowRecord& row);
    void StoreCellText(int position, int col, const QString& text, bool markChanged);
    void RecalcRowHeight(RowRecord& row);
    int ToPixels(float value, bool horizontal) const;
    float FromPixels(int pixels, bool horizontal) const;
    void UpdateLayout();
    // Sets every column's laid-out width from its own width, its fit and the spare width.
    void ApplyColumnWidths();
    int HeadingFitWidth(const ColumnRecord& c) const;
    int CellFitWidth(const RowRecord& row, int col, const QFontMetrics& gridMetrics) const;
    // Widens the fits for one row's cells (all columns, or only `col`); true when one grew.
    bool GrowFit(const RowRecord& row, int col = -1);
    void UpdateScrollBars();
    void RefreshStep();
    void Repaint();
    void ApplyTheme();
    int VisibleRowsFrom(int top) const;
    int MaxTopRow() const;
    int MaxFirstCol() const;
    int DataTop() const;
    QFont SmallHeaderFont() const;
    QFont CellFont(const CellRecord& cell) const;
    // rightReserve: pixels at the right end kept free of text (a sort triangle's place).
    void PaintHeaderCell(QPainter& p, const QRect& r, int state, const QString& text, int alignment,
                         int rightReserve = 0);
    // The colours of a highlighted row: its background runs from `start` to `end` (the same colour
    // without a gradient) and its text is `text`, readable on both.
    struct SelectionLook {
        QColor start;
        QColor end;
        QColor text;
    };
    // Painted contrast a little above the 4.5:1 of WCAG AA, so whole-number channels stay above it.
    static constexpr double kMinimumContrast = 4.6;
    SelectionLook HighlightColours() const;
    void PaintRow(QPainter& p, int position, int y, int gridRight, const std::vector<int>& shown,
                  const SelectionLook& look);
    QString Elided(const QFontMetrics& fm, const QString& text, int width) const;
    void EnsureRowVisible(int position);
    void SetCurrent(int row, int col);
    void ClearSelection();
    void SelectRange(int from, int to);
    void MoveCurrentRow(int newRow, bool extend);
    void MoveCurrentCol(int direction);
    bool OpenEditor(int position, int col, const QString& initial, bool selectAll);
    void PlaceEditor();
    bool DeleteKey();
    bool InsertKey();
    // Toggles the row's check box and raises RowCheckChanged; false when a handler removed the row.
    bool ToggleRowCheck(int position);
    // What a left-button press does on the header and on check boxes; a double click repeats them.
    bool InHeader(const QPoint& at) const;
    void PressHeader(const QPoint& at);
    bool PressCheckBox(int row, int col, const QPoint& at); // false when a handler removed the row
    int HitRow(int y) const;
    int HitColPosition(int x) const;
    int ResizeEdgeAt(int x, int y) const;
    void ShowToolTip(int row, int col, const QPoint& at);
    void HideToolTip();
    void onHeaderClicked(int col, Qt::KeyboardModifiers modifiers);
    void onScrollBarMoved();
    int ShiftMask(Qt::KeyboardModifiers modifiers) const;
    std::vector<int> DisplayedColumns() const; // display positions shown, frozen first

    GridSettings m_p;
    std::vector<ColumnRecord> m_cols;
    std::vector<int> m_colOrder;
    std::vector<int> m_colOrderWork; // kept beside ColOrder, resized with it
    bool m_firstColumnUsed = false;
    std::vector<RowRecord> m_rows;
    std::vector<int> m_rowOrder;
    uint32_t m_nextRowId = 0;
    // Counts the changes that move rows between slots or positions (add, remove, clear, sort, new column):
    // work that raised an event compares it to see whether its slots still hold.
    quint64 m_structureChanges = 0;
    int m_allocatedRows = 0; // highest reserved slot index
    int m_lastRow = -1;
    std::vector<CellFormatRecord> m_formats;

    int m_row = -1;
    int m_col = -1;
    int m_topRow = 0;
    int m_firstCol = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_anchorRow = -1;
    bool m_redraw = true;
    bool m_layoutPending = false;
    bool m_scrollPending = false;
    bool m_cellsChanged = false;
    bool m_hasFocus = false;
    bool m_mouseInside = false;
    bool m_syncingBars = false;
    bool m_anyRowImage = false; // some row has had a row image: column 0 text is indented for all
    int m_sortPrimary = -1;
    int m_sortSecondary = -1;
    bool m_accessibleRowsPending = false; // rows changed while redraw was off: screen readers hear it after
    bool m_autoFit = false;
    bool m_fitDirty = true; // every fit must be measured again (rows removed, headings or font changed)
    int m_stretchCol = -1;

    int m_defaultRowHeight = 0;
    int m_checkBoxSize = 0;
    int m_textHeight = 0;
    int m_captionHeight = 0;
    int m_headerHeight = 0;
    GridImageList* m_images = nullptr;

    // Mouse state.
    int m_hotHeader = -1;
    int m_pressedHeader = -1;
    int m_resizeCol = -1;
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    int m_dragHeader = -1;
    bool m_selectDrag = false;

    QLineEdit* m_editor = nullptr;
    int m_editRow = -1;
    uint32_t m_editRowId = 0;
    int m_editCol = -1;
    QLabel* m_toolTip = nullptr;
};

#undef TEMPIX_GRID_PROPERTY

} // namespace tempix
