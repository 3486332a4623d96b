#pragma once
#include "ui/Form.h"
#include <QPointer>
#include <memory>

class QMenu;
class QAction;
class QPrinter;
class QPrintPreviewWidget;
class QProgressBar;
class QLabel;
class QStatusBar;
class QToolButton;
class Report;

// The common print preview: pages through a rendered report, zooms, sets up the printer
// and prints. One window per preview request, opened maximised and modal; closing it
// frees it.
class PrintPreviewWindow : public Form {
    Q_OBJECT
public:
    explicit PrintPreviewWindow(Report *report, QWidget *parent = nullptr);
    ~PrintPreviewWindow() override;

    // The preview hook of the report layouts: a new window on the report, shown modally
    // (through Modal::run) and freed when it closes.
    static void showReport(Report &report);

    int currentPage() const { return m_page; }
    int pageCount() const { return m_pages; }
    // " 第 p 页 共 n 页"
    QString pageText() const;
    QPrinter *printer() const { return m_printer.get(); }

    QWidget *toolPanel = nullptr;
    QToolButton *firstPageButton = nullptr;
    QToolButton *previousPageButton = nullptr;
    QToolButton *nextPageButton = nullptr;
    QToolButton *lastPageButton = nullptr;
    QToolButton *zoomButton = nullptr;
    QToolButton *setupButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *closeButton = nullptr;
    QPrintPreviewWidget *preview = nullptr;
    QStatusBar *statusBar = nullptr;
    QProgressBar *progressBar = nullptr;
    QMenu *zoomMenu = nullptr;
    QAction *zoomWholePageItem = nullptr;
    QAction *zoomPageWidthItem = nullptr;
    QAction *zoomActualItem = nullptr;
    QAction *zoomHalfItem = nullptr;
    QMenu *pageMenu = nullptr;
    QAction *printItem = nullptr;
    QAction *setupItem = nullptr;
    QAction *closeItem = nullptr;

private:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void SB5MouseUp();
    void setup();
    void print();
    void closePreview();
    void goToPage(int page);
    void refreshPageText();
    void QRPreview1PageAvailable(int page);
    void QRPreview1ProgressUpdate(int percent);

    QPointer<Report> m_report;
    std::unique_ptr<QPrinter> m_printer;
    QLabel *m_panel0 = nullptr;
    QLabel *m_panel1 = nullptr;
    int m_page = 1;
    int m_pages = 0;
    bool m_navigating = false;
};
