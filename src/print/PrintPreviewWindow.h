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

    QWidget *Panel1 = nullptr;
    QToolButton *SB1 = nullptr;
    QToolButton *SB2 = nullptr;
    QToolButton *SB3 = nullptr;
    QToolButton *SB4 = nullptr;
    QToolButton *SB5 = nullptr;
    QToolButton *SB6 = nullptr;
    QToolButton *SB7 = nullptr;
    QToolButton *SB8 = nullptr;
    QPrintPreviewWidget *QRPreview1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *N21 = nullptr;
    QAction *N22 = nullptr;
    QAction *N23 = nullptr;

private:
    void SB1Click();
    void SB2Click();
    void SB3Click();
    void SB4Click();
    void SB5MouseUp();
    void SB6Click();
    void SB7Click();
    void SB8Click();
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
