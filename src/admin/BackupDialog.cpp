/*
 * Backup dialog built on BackupFileForm. It fills in the default backup file, lets the operator
 * browse for a file named by today's date, then runs Maintenance::backup on DM1 under a
 * cancellable progress and reports the result.
 */
#include "BackupDialog.h"
#include "admin/logic/Maintenance.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include "ui/LongWork.h"
#include <QDate>
#include <QLineEdit>

using namespace Qt::StringLiterals;

BackupDialog::BackupDialog(QWidget *parent)
    : BackupFileForm(parent, u"Fbeifen1"_s, u"数据备份（请先关闭其他窗口）"_s, u"保存数据备份文件"_s, u"备份"_s,
                     u"SaveDialog1"_s, true)
{
    saveDialog = fileDialog;
    fileEdit->setText(Maintenance::defaultBackupFile());
}

void BackupDialog::showEvent(QShowEvent *e)
{
    BackupFileForm::showEvent(e);
    fileEdit->setFocus();
}

void BackupDialog::chooseFile()
{
    // Proposes "ODV" plus today's yyyyMMdd; whatever is chosen gets its .bak suffix through
    // withBakSuffix.
    const QString chosen = browse(u"ODV"_s + QDate::currentDate().toString(u"yyyyMMdd"_s));
    if (!chosen.isEmpty())
        fileEdit->setText(Maintenance::withBakSuffix(chosen));
}

void BackupDialog::runAction()
{
    if (!requirePath())
        return;
    bool ok = false;
    // done is false when the operator cancelled; the progress callback returns w.going, which lets
    // the backup stop part way.
    const bool done = LongWork::run(this, u"正在备份数据……"_s, LongWork::Cancellable, [&](LongWork &w) {
        ok = Maintenance::backup(*DM1, fileEdit->text(), [&w](qint64 at, qint64 total) { return w.going(at, total); });
    });
    if (!done) {
        Msg::info(u"备份已取消，没有写入备份文件。"_s);
        return;
    }
    // Success and failure both close the dialog; only a cancel leaves it open.
    Msg::info(ok ? u"数据库备份成功！"_s : u"数据库备份失败！"_s);
    accept();
}
