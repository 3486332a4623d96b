/*
 * Takes a backup file path and, after confirmation, runs Maintenance::restore inside a cancellable
 * LongWork, reporting success, cancellation or failure, the last with the server's message when
 * there is one.
 */
#include "RestoreDialog.h"
#include "admin/logic/Maintenance.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include "ui/LongWork.h"
#include <QLineEdit>

using namespace Qt::StringLiterals;

RestoreDialog::RestoreDialog(QWidget *parent)
    : BackupFileForm(parent, u"Fhuifu1"_s, u"数据恢复（请先关闭其他窗口）"_s, u"打开数据备份文件"_s, u"恢复"_s,
                     u"OpenDialog1"_s, false)
{
    // openDialog is another name for the base class's fileDialog.
    openDialog = fileDialog;
}

void RestoreDialog::showEvent(QShowEvent *e)
{
    BackupFileForm::showEvent(e);
    // Each show starts with an empty path, so an earlier choice is not reused.
    fileEdit->clear();
    fileEdit->setFocus();
}

void RestoreDialog::chooseFile()
{
    const QString chosen = browse();
    // An empty result from browse, such as a cancelled file dialog, keeps the path already typed.
    if (!chosen.isEmpty())
        fileEdit->setText(chosen);
}

void RestoreDialog::runAction()
{
    if (!requirePath())
        return;
    if (!Msg::confirm(u"真的要恢复数据库吗？"_s))
        return;
    bool ok = false;
    const bool done = LongWork::run(this, u"正在恢复数据……"_s, LongWork::Cancellable, [&](LongWork &w) {
        ok = Maintenance::restore(*DM1, fileEdit->text(), [&w](qint64 at, qint64 total) { return w.going(at, total); });
    });
    // done false means the work was cancelled; the result in ok is then not looked at.
    if (!done) {
        Msg::info(u"恢复已取消，数据库没有改动。"_s);
        return;
    }
    if (ok) {
        Msg::info(u"数据库恢复成功！"_s);
        accept();
    } else {
        // The database file is as it was; the dialog stays for another choice. On a
        // server the reason (other counters connected, say) comes with it.
        if (!Maintenance::lastServerError().isEmpty())
            Msg::info(u"数据库恢复失败！\n"_s + Maintenance::lastServerError());
        else
            Msg::info(u"数据库恢复失败！"_s);
    }
}
