#pragma once
#include "BackupFileForm.h"

// The restore dialog: puts a backup file in place of the database file, once it has
// proved to be a database of this program.
class RestoreDialog : public BackupFileForm {
    Q_OBJECT
public:
    explicit RestoreDialog(QWidget *parent = nullptr);
    QFileDialog *OpenDialog1;

protected:
    void showEvent(QShowEvent *e) override;
    void SpeedButton1Click() override;
    void BitBtn1Click() override;
};
