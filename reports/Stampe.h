#pragma once
// The printed reports of the month, year and multi-year views. Each reads the
// cells of the view's grid `ListGrid1` and the captions of its labels at the
// moment of printing, writes the PDF into the private temporary folder and
// opens it with the desktop's PDF viewer.
class QWidget;

namespace tempix {

// `mese` is the month view (reads MeseSelezionato / AnnoSelezionato).
// Each returns true when the report file was written (whether or not a viewer
// could be started); false when it was refused (file in use) or failed, after
// telling the user why.
bool StampaMese(QWidget* mese);
// `anno` is the year view (reads AnnoSelezionato).
bool StampaAnno(QWidget* anno);
// `anni` is the multi-year view (reads the first and last entries of ElencoAnni).
bool StampaAnni(QWidget* anni);

} // namespace tempix
