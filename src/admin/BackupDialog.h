#pragma once
#include "BackupFileForm.h"

// The backup dialog: copies the database file to a backup file (by default
// 数据备份库/ODVyyyymmdd.bak beside the program).
class BackupDialog : public BackupFileForm {
    Q_OBJECT
public:
    explicit BackupDialog(QWidget *parent = nullptr);
    QFileDialog *saveDialog;

protected:
    void showEvent(QShowEvent *e) override;
    void chooseFile() override;
    void runAction() override;
};
