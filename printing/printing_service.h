#pragma once

#include "printing/page_setup_model.h"
#include "printing/print_job.h"

#include <QObject>
#include <QPointF>
#include <QSize>

#include <functional>
#include <memory>

class QPrinter;

namespace tervolo {

// The program's one printer, made on first use and kept, so that what the
// printer dialog and the page setup chose (printer, paper, orientation) holds
// for every later print and preview; and the margins in millimetres that the
// page setup last confirmed (the twips live with the main window).
class PrintingService : public QObject {
    Q_OBJECT
public:
    explicit PrintingService(QObject *parent = nullptr);
    ~PrintingService() override;

    QPrinter &printer();

    // The printer probe: a RuntimeError 482 carrying the no-printer text when
    // Qt offers no printer at all.
    void probe() const;
    // Replaces the question whether Qt offers a printer (tests).
    void setPrinterOffered(std::function<bool()> offered) { m_offered = std::move(offered); }

    // The whole paper in twips, in the printer's orientation now.
    QSize pageTwips();
    // Where the printable area starts on the paper, in twips (the printer's
    // hardware margins): printing counts the margins from there, so the
    // previews do too.
    QPointF printableOrigin();
    PageOrientation orientation();
    void setOrientation(PageOrientation orientation);

    // What print jobs write files with and ask the printer (tests replace them).
    PrintOutlets &outlets() { return m_outlets; }

    int PageTopMM = 10;
    int PageLeftMM = 10;

private:
    std::unique_ptr<QPrinter> m_printer;
    std::function<bool()> m_offered;
    PrintOutlets m_outlets = systemOutlets();
};

} // namespace tervolo
