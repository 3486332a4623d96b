/*
 * Compaction dialog. After a confirmation it runs Maintenance::compact on DM1 under a cancellable
 * progress and reports the outcome, with a special message when the file's page size changed.
 */
#include "CompactionDialog.h"
#include "AdminUi.h"
#include "admin/logic/Maintenance.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include "ui/LongWork.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CompactionDialog::CompactionDialog(QWidget *parent) : Form(parent, u"Fyasuo1"_s)
{
    setWindowTitle(u"压缩数据（请先关闭其他窗口）"_s);
    sizeNote = Build::label(this, u"Label1"_s, u"1、压缩数据能有效减少数据文件大小，提高软件运行速度"_s);
    growthNote = Build::label(this, u"Label2"_s, u"2、软件使用一段时间后，数据会越来越多，文件越来越大"_s);
    compactButton = AdminUi::button(this, u"BitBtn1"_s, u"压缩"_s);
    cancelButton = AdminUi::button(this, u"BitBtn2"_s, u"取消"_s);
    auto *v = new QVBoxLayout(this);
    v->addWidget(sizeNote);
    v->addWidget(growthNote);
    v->addStretch(1);
    auto *buttons = AdminUi::buttonRow({compactButton, cancelButton});
    v->addLayout(buttons);
    resize(442, 153);

    connect(compactButton, &QPushButton::clicked, this, [this] { guarded([this] { compact(); }); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(cancelButton);
}

void CompactionDialog::compact()
{
    if (Msg::confirm(u"确定要压缩当前数据库吗？"_s)) {
        // Read before compacting so it can be compared afterwards; a different value means the
        // file was converted.
        const int pageSize = DM1->connection.pageSize();
        bool ok = false;
        const bool done = LongWork::run(this, u"正在压缩数据……"_s, LongWork::Cancellable,
                                        [&](LongWork &) { ok = Maintenance::compact(*DM1, 500); });
        // Cancelled, converted, plain success or failure: each has its own message.
        if (!done)
            Msg::info(u"压缩已取消，数据库没有改动。"_s);
        // A file from before the larger pages has them now: the operator is told so.
        else if (ok && DM1->connection.pageSize() != pageSize)
            Msg::info(u"数据库压缩成功！数据文件已转换为新的页面格式（每页%1字节），读取更快。"_s.arg(DM1->connection.pageSize()));
        else
            Msg::info(ok ? u"数据库压缩成功！"_s : u"数据库压缩失败！"_s);
    }
    // The dialog closes in every case, including when the operator declines the confirmation.
    accept();
}
