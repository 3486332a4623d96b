/*
 * Shows a Report in a modal, maximised window: a toolbar of page, zoom, setup, print and close
 * buttons above a QPrintPreviewWidget, and a status bar with a progress bar and a page counter.
 * The preview widget asks for pages through paintRequested, which renders the report onto the
 * window's own printer. The report's pageAvailable and progress signals then update the page count
 * and the progress bar. Every page move goes through goToPage so the counter text follows m_page
 * and m_pages.
 */
#include "PrintPreviewWindow.h"
#include "Printers.h"
#include "Report.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The printer comes from Printers::create(), so with no printer installed the preview still draws,
// onto a PDF device.
PrintPreviewWindow::PrintPreviewWindow(Report *report, QWidget *parent)
    : Form(parent, u"TFdyPreview1"_s), m_report(report), m_printer(Printers::create())
{
    setWindowTitle(u"打印预览"_s);
    resize(688, 453);
    setWindowState(Qt::WindowMaximized);
    setSizeGripEnabled(true);

    toolPanel = new QWidget(this);
    toolPanel->setObjectName(u"Panel1"_s);
    auto *bar = new QHBoxLayout(toolPanel);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    // Each button gets its object name, text and a 56-pixel minimum width and is appended to the
    // toolbar, so the order of the calls below is the left-to-right order.
    auto button = [this, bar](const QString &name, const QString &text) {
        auto *b = new QToolButton(toolPanel);
        b->setObjectName(name);
        b->setText(text);
        b->setAutoRaise(true);
        b->setMinimumWidth(56);
        bar->addWidget(b);
        return b;
    };
    firstPageButton = button(u"SB1"_s, u"首页"_s);
    previousPageButton = button(u"SB2"_s, u"上页"_s);
    nextPageButton = button(u"SB3"_s, u"下页"_s);
    lastPageButton = button(u"SB4"_s, u"尾页"_s);
    zoomButton = button(u"SB5"_s, u"缩放"_s);
    setupButton = button(u"SB6"_s, u"设置"_s);
    printButton = button(u"SB7"_s, u"打印"_s);
    closeButton = button(u"SB8"_s, u"关闭"_s);
    bar->addStretch(1);

    m_printer->setDocName(report ? report->title() : QString());
    preview = new QPrintPreviewWidget(m_printer.get(), this);
    preview->setObjectName(u"QRPreview1"_s);
    preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview->setContextMenuPolicy(Qt::CustomContextMenu);

    statusBar = new QStatusBar(this);
    statusBar->setObjectName(u"StatusBar1"_s);
    statusBar->setSizeGripEnabled(false);
    progressBar = new QProgressBar(statusBar);
    progressBar->setObjectName(u"ProgressBar1"_s);
    progressBar->setFixedWidth(201);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    m_panel1 = new QLabel(statusBar);
    m_panel1->setMinimumWidth(200);
    statusBar->addWidget(progressBar);
    statusBar->addWidget(m_panel1);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(toolPanel);
    lay->addWidget(preview, 1);
    lay->addWidget(statusBar);

    zoomMenu = new QMenu(this);
    zoomMenu->setObjectName(u"PopupMenu1"_s);
    auto action = [](QMenu *menu, const QString &name, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    zoomWholePageItem = action(zoomMenu, u"N1"_s, u"缩放—全屏"_s);
    zoomPageWidthItem = action(zoomMenu, u"N2"_s, u"缩放—页宽"_s);
    zoomActualItem = action(zoomMenu, u"N3"_s, u"缩放—100%（实际打印效果）"_s);
    zoomHalfItem = action(zoomMenu, u"N4"_s, u"缩放—50%"_s);
    pageMenu = new QMenu(this);
    pageMenu->setObjectName(u"PopupMenu2"_s);
    printItem = action(pageMenu, u"N21"_s, u"打印"_s);
    setupItem = action(pageMenu, u"N22"_s, u"设置"_s);
    closeItem = action(pageMenu, u"N23"_s, u"关闭"_s);

    connect(firstPageButton, &QToolButton::clicked, this, [this] { guarded([this] { firstPage(); }); });
    connect(previousPageButton, &QToolButton::clicked, this, [this] { guarded([this] { previousPage(); }); });
    connect(nextPageButton, &QToolButton::clicked, this, [this] { guarded([this] { nextPage(); }); });
    connect(lastPageButton, &QToolButton::clicked, this, [this] { guarded([this] { lastPage(); }); });
    connect(zoomButton, &QToolButton::released, this, [this] { SB5MouseUp(); });
    connect(setupButton, &QToolButton::clicked, this, [this] { guarded([this] { setup(); }); });
    connect(printButton, &QToolButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(closeButton, &QToolButton::clicked, this, [this] { closePreview(); });
    connect(zoomWholePageItem, &QAction::triggered, this, [this] { preview->fitInView(); });
    connect(zoomPageWidthItem, &QAction::triggered, this, [this] { preview->fitToWidth(); });
    connect(zoomActualItem, &QAction::triggered, this, [this] {
        preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview->setZoomFactor(1.0);
    });
    connect(zoomHalfItem, &QAction::triggered, this, [this] {
        preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview->setZoomFactor(0.5);
    });
    // The context menu items click the toolbar buttons, so they take exactly the same path as the
    // buttons, checks included.
    connect(printItem, &QAction::triggered, printButton, &QToolButton::click);
    connect(setupItem, &QAction::triggered, setupButton, &QToolButton::click);
    connect(closeItem, &QAction::triggered, closeButton, &QToolButton::click);
    connect(preview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pageMenu->popup(preview->mapToGlobal(pos)); });
    setEscapeButton(closeButton);

    // Without a report no signals are wired and the preview stays blank. paintRequested checks
    // m_report again because it is a QPointer that turns null if the report is destroyed while the
    // window is open.
    if (m_report) {
        connect(m_report, &Report::pageAvailable, this, &PrintPreviewWindow::QRPreview1PageAvailable);
        connect(m_report, &Report::progress, this, &PrintPreviewWindow::QRPreview1ProgressUpdate);
        connect(preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *p) {
            if (m_report)
                m_report->render(p);
        });
    }
    // The surface reports the page the operator scrolled to.
    connect(preview, &QPrintPreviewWidget::previewChanged, this, [this] {
        // m_navigating is true only inside goToPage, so a change raised by the window's own page
        // move is not taken for a scroll. With no pages there is nothing to record.
        if (m_navigating || preview->pageCount() == 0)
            return;
        int p = preview->currentPage();
        // Only a real change updates the counter: scrolling from page 2 to 3 sets m_page to 3 and
        // the text to " 第 3 页 共 n 页".
        if (p >= 1 && p != m_page) {
            m_page = p;
            refreshPageText();
        }
    });

    // Order matters. The 100% zoom is set first, then updatePreview asks for the pages, which
    // renders the report and sets m_pages through pageAvailable. Only then is page 1 selected and
    // the counter written.
    zoomActualItem->trigger();
    preview->updatePreview();
    goToPage(1);
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::showReport(Report &report)
{
    // The window has no parent and is deleted as soon as Modal::run returns, so each preview gets
    // a fresh window and printer.
    auto *w = new PrintPreviewWindow(&report);
    Modal::run(w);
    delete w;
}

QString PrintPreviewWindow::pageText() const { return u" 第 %1 页 共 %2 页"_s.arg(m_page).arg(m_pages); }

void PrintPreviewWindow::refreshPageText() { m_panel1->setText(pageText()); }

void PrintPreviewWindow::goToPage(int page)
{
    m_page = page;
    m_navigating = true;
    preview->setCurrentPage(m_page);
    m_navigating = false;
    refreshPageText();
}

// Pages arrive in ascending order, so the last number received is the page count; a three-page
// render leaves m_pages at 3.
void PrintPreviewWindow::QRPreview1PageAvailable(int page)
{
    m_pages = page;
    refreshPageText();
}

void PrintPreviewWindow::QRPreview1ProgressUpdate(int percent) { progressBar->setValue(percent); }

void PrintPreviewWindow::firstPage() { goToPage(1); }

void PrintPreviewWindow::previousPage() { goToPage(std::max(1, m_page - 1)); }

// Clamped to the last page, and to 1 when nothing is rendered: with m_page 3 and m_pages 3 it
// stays on 3, and with m_pages 0 it goes to 1.
void PrintPreviewWindow::nextPage() { goToPage(std::max(1, std::min(m_page + 1, m_pages))); }

// With no pages rendered m_pages is 0, and the max keeps the target at page 1.
void PrintPreviewWindow::lastPage() { goToPage(std::max(1, m_pages)); }

void PrintPreviewWindow::SB5MouseUp()
{
    zoomMenu->popup(zoomButton->mapToGlobal(QPoint(0, zoomButton->height())));
}

void PrintPreviewWindow::setup()
{
    if (!Printers::available()) {
        Msg::warning(u"找不到打印机，请安装打印机！"_s);
        return;
    }
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setObjectName(u"PrintDialog"_s);
    // Only an accepted dialog redraws the preview, so the pages follow the new printer settings; a
    // cancelled dialog leaves them as they were.
    if (Modal::run(&dialog) == QDialog::Accepted)
        preview->updatePreview();
}

void PrintPreviewWindow::print()
{
    // Without a printer the job would vanish without a word.
    if (!Printers::available()) {
        Msg::warning(u"找不到打印机，请安装打印机！"_s);
        return;
    }
    // Prints to the widget's printer, m_printer, by asking for the pages again through
    // paintRequested, which means another render of the report.
    preview->print();
}

// Rejecting ends the modal run in showReport, which then deletes the window.
void PrintPreviewWindow::closePreview() { reject(); }
