/*
 * Import dialog. Step one shows a template path that the desktop can open; step two picks an Excel
 * source file. importFile closes the target table's dataset, runs DataImport::run on DM1 under a
 * cancellable progress, reopens the dataset and calls afterImport. openFor sets up one instance
 * per list and runs it modally.
 */
#include "ImportDialog.h"
#include "ui/Glyphs.h"
#include "AdminUi.h"
#include "admin/logic/DataImport.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/ListWindow.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/LongWork.h"
#include "ui/Shell.h"
#include "util/AppPaths.h"
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ImportDialog::ImportDialog(QWidget *parent) : Form(parent, u"TFdr1"_s)
{
    templateStepLabel = Build::label(this, u"Label1"_s, u"步骤一、参考此文件模版制作导入源文件"_s);
    templateEdit = Build::edit(this, u"Edit1"_s, 360);
    templateEdit->setReadOnly(true);
    openTemplateButton = new QToolButton(this);
    openTemplateButton->setObjectName(u"SpeedButton1"_s);
    openTemplateButton->setIcon(Glyphs::forCaption(u"打开模版"_s));
    openTemplateButton->setToolTip(u"打开模版"_s);
    openTemplateButton->setFocusPolicy(Qt::NoFocus);
    sourceStepLabel = Build::label(this, u"Label2"_s, u"步骤二、选择正确的源文件进行导入操作"_s);
    sourceEdit = Build::edit(this, u"Edit2"_s, 360);
    chooseFileButton = new QToolButton(this);
    chooseFileButton->setObjectName(u"SpeedButton2"_s);
    chooseFileButton->setIcon(Glyphs::forCaption(u"选择文件"_s));
    chooseFileButton->setToolTip(u"选择文件"_s);
    chooseFileButton->setFocusPolicy(Qt::NoFocus);
    importButton = AdminUi::button(this, u"BitBtn1"_s, u"导入"_s);
    cancelButton = AdminUi::button(this, u"BitBtn2"_s, u"取消"_s);
    // Holds the target table name; hidden, set by openFor and read by importFile.
    ST = new QLabel(this);
    ST->setObjectName(u"ST"_s);
    ST->hide();

    openDialog = new QFileDialog(this, u"选择正确的源文件"_s);
    openDialog->setObjectName(u"OpenDialog1"_s);
    openDialog->setOption(QFileDialog::DontUseNativeDialog);
    openDialog->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog->setFileMode(QFileDialog::ExistingFile);
    // The program's own export writes .xlsx, so an exported list can come back in.
    openDialog->setNameFilters({u"Excel文件(*.xls *.xlsx)"_s, u"Excel 97-2003文件(*.xls)"_s});

    auto *v = new QVBoxLayout(this);
    v->addWidget(templateStepLabel);
    auto *row1 = new QHBoxLayout;
    row1->addWidget(templateEdit, 1);
    row1->addWidget(openTemplateButton);
    v->addLayout(row1);
    v->addWidget(sourceStepLabel);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(sourceEdit, 1);
    row2->addWidget(chooseFileButton);
    v->addLayout(row2);
    v->addStretch(1);
    v->addLayout(AdminUi::buttonRow({importButton, cancelButton}));
    resize(442, 203);

    connect(openTemplateButton, &QToolButton::clicked, this, [this] { guarded([this] { openTemplate(); }); });
    connect(chooseFileButton, &QToolButton::clicked, this, [this] { guarded([this] { chooseFile(); }); });
    connect(importButton, &QPushButton::clicked, this, [this] { guarded([this] { importFile(); }); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(cancelButton);
    // Checks the text untrimmed: a path of only spaces goes on to importFile, which trims it and
    // refuses it with a message.
    onEnter(sourceEdit, [this] {
        if (sourceEdit->text().isEmpty())
            chooseFileButton->click();
        else
            importButton->click();
    });
}

void ImportDialog::openFor(ListWindow *list, const QString &caption, const QString &table, const QString &templateName,
                    std::function<void()> refresh)
{
    // When the list's dataset is not open, nothing is shown.
    if (!list->guardOpen())
        return;
    ImportDialog dlg(list);
    dlg.setWindowTitle(caption);
    dlg.ST->setText(table);
    // The template sits in 数据导入模版 under the program's file location and is shown with native
    // separators.
    dlg.templateEdit->setText(QDir::toNativeSeparators(AppPaths::file(u"数据导入模版/"_s + templateName)));
    // An empty refresh falls back to showing the list's row count on panel 1.
    dlg.afterImport = refresh ? std::move(refresh) : std::function<void()>([list] { list->showCount(1); });
    Modal::run(&dlg);
}

void ImportDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    // A show that comes from the window system keeps the typed path; only a show made by the
    // program clears it and focuses the box.
    if (e->spontaneous())
        return;
    sourceEdit->clear();
    sourceEdit->setFocus();
}

void ImportDialog::openTemplate()
{
    // Turned back into forward slashes before it is handed to the shell.
    if (!templateEdit->text().isEmpty())
        Shell::open(Shell::Document, QDir::fromNativeSeparators(templateEdit->text()));
}

void ImportDialog::chooseFile()
{
    if (Modal::run(openDialog) != QDialog::Accepted)
        return;
    const QStringList chosen = openDialog->selectedFiles();
    if (!chosen.isEmpty())
        sourceEdit->setText(QDir::toNativeSeparators(chosen.first()));
}

void ImportDialog::importFile()
{
    const QString source = sourceEdit->text().trimmed();
    if (source.isEmpty()) {
        Msg::info(u"导入源文件不可为空！"_s);
        sourceEdit->setFocus();
        return;
    }
    const QString table = ST->text();
    // The import writes on the open connection; only the target's dataset is closed and
    // reopened, so the other windows keep what they show (and what they hold unsaved).
    Dataset *target = DM1->dataset(u"AQ"_s + table + u"1"_s);
    if (target)
        target->close();
    DataImport::Outcome result;
    const bool done = LongWork::run(this, u"正在导入数据……"_s, LongWork::Cancellable, [&](LongWork &) {
        result = DataImport::run(*DM1, table, QDir::fromNativeSeparators(source));
    });
    // Cancel, success and failure each get their own message, but only success closes the dialog
    // (below).
    if (!done)
        Msg::info(u"导入已取消，没有导入任何数据。"_s);
    else if (result.ok)
        Msg::info(u"批量导入成功!"_s);
    else
        Msg::warning(u"批量导入失败!"_s);
    if (target)
        target->reopen(u"select * from "_s + table);
    // Runs after a cancel or a failure as well, so the list shows the table as it now is.
    if (afterImport)
        afterImport();
    if (result.ok)
        accept();
}
