#pragma once
#include "ui/Form.h"
#include <functional>

class ListWindow;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "导入…资料": loads suppliers, members, goods or gifts from a workbook into their table.
// Opened by the "导入" button of their lists, which set the caption, the target table
// (the hidden ST) and the template shown in step one.
class ImportDialog : public Form {
    Q_OBJECT
public:
    explicit ImportDialog(QWidget *parent = nullptr);

    // A list's "导入": the list's dataset must be open; after the import (whether it
    // worked or not) the table's dataset is reopened and the list shows it again through
    // refresh (by default: its row count on panel 1).
    static void openFor(ListWindow *list, const QString &caption, const QString &table,
                        const QString &templateName, std::function<void()> refresh = {});

    QLabel *templateStepLabel = nullptr;
    QLabel *sourceStepLabel = nullptr;
    QLineEdit *templateEdit = nullptr;
    QToolButton *openTemplateButton = nullptr;
    QLineEdit *sourceEdit = nullptr;           // the source file
    QToolButton *chooseFileButton = nullptr;
    QPushButton *importButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QLabel *ST = nullptr;                 // the target table
    QFileDialog *openDialog = nullptr;

    // Runs after every import attempt, once the table's dataset is open again.
    std::function<void()> afterImport;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void openTemplate();
    void chooseFile();
    void importFile();
};
