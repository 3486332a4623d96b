#include "ImportDialog.h"
#include "ui/Glyphs.h"
#include "AdminUi.h"
#include "admin/logic/DataImport.h"
#include "data/dataset/Dataset.h"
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
    Label1 = Build::label(this, u"Label1"_s, u"步骤一、参考此文件模版制作导入源文件"_s);
    Edit1 = Build::edit(this, u"Edit1"_s, 360);
    Edit1->setReadOnly(true);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setIcon(Glyphs::forCaption(u"打开模版"_s));
    SpeedButton1->setToolTip(u"打开模版"_s);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Label2 = Build::label(this, u"Label2"_s, u"步骤二、选择正确的源文件进行导入操作"_s);
    Edit2 = Build::edit(this, u"Edit2"_s, 360);
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setIcon(Glyphs::forCaption(u"选择文件"_s));
    SpeedButton2->setToolTip(u"选择文件"_s);
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    BitBtn1 = AdminUi::button(this, u"BitBtn1"_s, u"导入"_s);
    BitBtn2 = AdminUi::button(this, u"BitBtn2"_s, u"取消"_s);
    ST = new QLabel(this);
    ST->setObjectName(u"ST"_s);
    ST->hide();

    OpenDialog1 = new QFileDialog(this, u"选择正确的源文件"_s);
    OpenDialog1->setObjectName(u"OpenDialog1"_s);
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    // The program's own export writes .xlsx, so an exported list can come back in.
    OpenDialog1->setNameFilters({u"Excel文件(*.xls *.xlsx)"_s, u"Excel 97-2003文件(*.xls)"_s});

    auto *v = new QVBoxLayout(this);
    v->addWidget(Label1);
    auto *row1 = new QHBoxLayout;
    row1->addWidget(Edit1, 1);
    row1->addWidget(SpeedButton1);
    v->addLayout(row1);
    v->addWidget(Label2);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(Edit2, 1);
    row2->addWidget(SpeedButton2);
    v->addLayout(row2);
    v->addStretch(1);
    v->addLayout(AdminUi::buttonRow({BitBtn1, BitBtn2}));
    resize(442, 203);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton2Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(BitBtn2);
    onEnter(Edit2, [this] {
        if (Edit2->text().isEmpty())
            SpeedButton2->click();
        else
            BitBtn1->click();
    });
}

void ImportDialog::openFor(ListWindow *list, const QString &caption, const QString &table, const QString &templateName,
                    std::function<void()> refresh)
{
    if (!list->guardOpen())
        return;
    ImportDialog dlg(list);
    dlg.setWindowTitle(caption);
    dlg.ST->setText(table);
    dlg.Edit1->setText(QDir::toNativeSeparators(AppPaths::file(u"数据导入模版/"_s + templateName)));
    dlg.afterImport = refresh ? std::move(refresh) : std::function<void()>([list] { list->showCount(1); });
    Modal::run(&dlg);
}

void ImportDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (e->spontaneous())
        return;
    Edit2->clear();
    Edit2->setFocus();
}

void ImportDialog::SpeedButton1Click()
{
    if (!Edit1->text().isEmpty())
        Shell::open(Shell::Document, QDir::fromNativeSeparators(Edit1->text()));
}

void ImportDialog::SpeedButton2Click()
{
    if (Modal::run(OpenDialog1) != QDialog::Accepted)
        return;
    const QStringList chosen = OpenDialog1->selectedFiles();
    if (!chosen.isEmpty())
        Edit2->setText(QDir::toNativeSeparators(chosen.first()));
}

void ImportDialog::BitBtn1Click()
{
    const QString source = Edit2->text().trimmed();
    if (source.isEmpty()) {
        Msg::info(u"导入源文件不可为空！"_s);
        Edit2->setFocus();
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
    if (!done)
        Msg::info(u"导入已取消，没有导入任何数据。"_s);
    else if (result.ok)
        Msg::info(u"批量导入成功!"_s);
    else
        Msg::warning(u"批量导入失败!"_s);
    if (target)
        target->reopen(u"select * from "_s + table);
    if (afterImport)
        afterImport();
    if (result.ok)
        accept();
}
