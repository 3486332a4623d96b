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

PrintPreviewWindow::PrintPreviewWindow(Report *report, QWidget *parent)
    : Form(parent, u"TFdyPreview1"_s), m_report(report), m_printer(Printers::create())
{
    setWindowTitle(u"打印预览"_s);
    resize(688, 453);
    setWindowState(Qt::WindowMaximized);
    setSizeGripEnabled(true);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    auto *bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    auto button = [this, bar](const QString &name, const QString &text) {
        auto *b = new QToolButton(Panel1);
        b->setObjectName(name);
        b->setText(text);
        b->setAutoRaise(true);
        b->setMinimumWidth(56);
        bar->addWidget(b);
        return b;
    };
    SB1 = button(u"SB1"_s, u"首页"_s);
    SB2 = button(u"SB2"_s, u"上页"_s);
    SB3 = button(u"SB3"_s, u"下页"_s);
    SB4 = button(u"SB4"_s, u"尾页"_s);
    SB5 = button(u"SB5"_s, u"缩放"_s);
    SB6 = button(u"SB6"_s, u"设置"_s);
    SB7 = button(u"SB7"_s, u"打印"_s);
    SB8 = button(u"SB8"_s, u"关闭"_s);
    bar->addStretch(1);

    m_printer->setDocName(report ? report->title() : QString());
    QRPreview1 = new QPrintPreviewWidget(m_printer.get(), this);
    QRPreview1->setObjectName(u"QRPreview1"_s);
    QRPreview1->setViewMode(QPrintPreviewWidget::SinglePageView);
    QRPreview1->setContextMenuPolicy(Qt::CustomContextMenu);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setFixedWidth(201);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    m_panel1 = new QLabel(StatusBar1);
    m_panel1->setMinimumWidth(200);
    StatusBar1->addWidget(ProgressBar1);
    StatusBar1->addWidget(m_panel1);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(Panel1);
    lay->addWidget(QRPreview1, 1);
    lay->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    auto action = [](QMenu *menu, const QString &name, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    N1 = action(PopupMenu1, u"N1"_s, u"缩放—全屏"_s);
    N2 = action(PopupMenu1, u"N2"_s, u"缩放—页宽"_s);
    N3 = action(PopupMenu1, u"N3"_s, u"缩放—100%（实际打印效果）"_s);
    N4 = action(PopupMenu1, u"N4"_s, u"缩放—50%"_s);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);
    N21 = action(PopupMenu2, u"N21"_s, u"打印"_s);
    N22 = action(PopupMenu2, u"N22"_s, u"设置"_s);
    N23 = action(PopupMenu2, u"N23"_s, u"关闭"_s);

    connect(SB1, &QToolButton::clicked, this, [this] { guarded([this] { SB1Click(); }); });
    connect(SB2, &QToolButton::clicked, this, [this] { guarded([this] { SB2Click(); }); });
    connect(SB3, &QToolButton::clicked, this, [this] { guarded([this] { SB3Click(); }); });
    connect(SB4, &QToolButton::clicked, this, [this] { guarded([this] { SB4Click(); }); });
    connect(SB5, &QToolButton::released, this, [this] { SB5MouseUp(); });
    connect(SB6, &QToolButton::clicked, this, [this] { guarded([this] { SB6Click(); }); });
    connect(SB7, &QToolButton::clicked, this, [this] { guarded([this] { SB7Click(); }); });
    connect(SB8, &QToolButton::clicked, this, [this] { SB8Click(); });
    connect(N1, &QAction::triggered, this, [this] { QRPreview1->fitInView(); });
    connect(N2, &QAction::triggered, this, [this] { QRPreview1->fitToWidth(); });
    connect(N3, &QAction::triggered, this, [this] {
        QRPreview1->setZoomMode(QPrintPreviewWidget::CustomZoom);
        QRPreview1->setZoomFactor(1.0);
    });
    connect(N4, &QAction::triggered, this, [this] {
        QRPreview1->setZoomMode(QPrintPreviewWidget::CustomZoom);
        QRPreview1->setZoomFactor(0.5);
    });
    connect(N21, &QAction::triggered, SB7, &QToolButton::click);
    connect(N22, &QAction::triggered, SB6, &QToolButton::click);
    connect(N23, &QAction::triggered, SB8, &QToolButton::click);
    connect(QRPreview1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu2->popup(QRPreview1->mapToGlobal(pos)); });
    setEscapeButton(SB8);

    if (m_report) {
        connect(m_report, &Report::pageAvailable, this, &PrintPreviewWindow::QRPreview1PageAvailable);
        connect(m_report, &Report::progress, this, &PrintPreviewWindow::QRPreview1ProgressUpdate);
        connect(QRPreview1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *p) {
            if (m_report)
                m_report->render(p);
        });
    }
    // The surface reports the page the operator scrolled to.
    connect(QRPreview1, &QPrintPreviewWidget::previewChanged, this, [this] {
        if (m_navigating || QRPreview1->pageCount() == 0)
            return;
        int p = QRPreview1->currentPage();
        if (p >= 1 && p != m_page) {
            m_page = p;
            refreshPageText();
        }
    });

    N3->trigger();
    QRPreview1->updatePreview();
    goToPage(1);
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::showReport(Report &report)
{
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
    QRPreview1->setCurrentPage(m_page);
    m_navigating = false;
    refreshPageText();
}

void PrintPreviewWindow::QRPreview1PageAvailable(int page)
{
    m_pages = page;
    refreshPageText();
}

void PrintPreviewWindow::QRPreview1ProgressUpdate(int percent) { ProgressBar1->setValue(percent); }

void PrintPreviewWindow::SB1Click() { goToPage(1); }

void PrintPreviewWindow::SB2Click() { goToPage(std::max(1, m_page - 1)); }

void PrintPreviewWindow::SB3Click() { goToPage(std::max(1, std::min(m_page + 1, m_pages))); }

void PrintPreviewWindow::SB4Click() { goToPage(std::max(1, m_pages)); }

void PrintPreviewWindow::SB5MouseUp()
{
    PopupMenu1->popup(SB5->mapToGlobal(QPoint(0, SB5->height())));
}

void PrintPreviewWindow::SB6Click()
{
    if (!Printers::available()) {
        Msg::warning(u"找不到打印机，请安装打印机！"_s);
        return;
    }
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setObjectName(u"PrintDialog"_s);
    if (Modal::run(&dialog) == QDialog::Accepted)
        QRPreview1->updatePreview();
}

void PrintPreviewWindow::SB7Click()
{
    // Without a printer the job would vanish without a word.
    if (!Printers::available()) {
        Msg::warning(u"找不到打印机，请安装打印机！"_s);
        return;
    }
    QRPreview1->print();
}

void PrintPreviewWindow::SB8Click() { reject(); }
