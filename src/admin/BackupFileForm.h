#pragma once
#include "ui/Form.h"

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// What the backup and restore dialogs share: a path box with its browse button and file
// dialog, the action button and "取消". Enter in the path box runs the action when a
// path is typed and browses otherwise; an empty path is refused and browsed for.
class BackupFileForm : public Form {
    Q_OBJECT
public:
    QLabel *fileLabel;
    QLineEdit *fileEdit;
    QToolButton *browseButton;
    QPushButton *actionButton;
    QPushButton *cancelButton;

protected:
    BackupFileForm(QWidget *parent, const QString &name, const QString &caption, const QString &label,
                   const QString &action, const QString &fileDialogName, bool saving);

    QFileDialog *fileDialog;
    virtual void chooseFile() = 0;
    virtual void runAction() = 0;
    // Shows the file dialog in the backup folder; the chosen file, or empty when cancelled.
    QString browse(const QString &proposedName = QString());
    // False (after the message and the browse) when the path box is empty.
    bool requirePath();
};
