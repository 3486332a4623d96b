#pragma once
#include "BackupFileForm.h"

// The restore dialog: puts a backup file in place of the database file, once it has
// proved to be a database of this program.
class RestoreDialog : public BackupFileForm {
    Q_OBJECT
public:
    explicit RestoreDialog(QWidget *parent = nullptr);
    QFileDialog *openDialog;

protected:
    void showEvent(QShowEvent *e) override;
    void chooseFile() override;
    void runAction() override;
};
