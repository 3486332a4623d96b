/*
 * The common body of the backup and restore dialogs. It builds the label, the path box, the browse
 * button, the action and cancel buttons, and a non-native file dialog set either to save or to
 * open an existing .bak file. Subclasses supply chooseFile and runAction, which the buttons call
 * through guarded, and build on browse and requirePath.
 */
#include "BackupFileForm.h"
#include "ui/Glyphs.h"
#include "AdminUi.h"
#include "admin/logic/Maintenance.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BackupFileForm::BackupFileForm(QWidget *parent, const QString &name, const QString &caption, const QString &label,
                               const QString &action, const QString &fileDialogName, bool saving)
    : Form(parent, name)
{
    setWindowTitle(caption);
    fileLabel = Build::label(this, u"Label1"_s, label);
    fileEdit = Build::edit(this, u"Edit1"_s, 320);
    browseButton = new QToolButton(this);
    browseButton->setObjectName(u"SpeedButton1"_s);
    browseButton->setIcon(Glyphs::forCaption(u"选择文件"_s));
    browseButton->setToolTip(u"选择文件"_s);
    browseButton->setFocusPolicy(Qt::NoFocus);
    actionButton = AdminUi::button(this, u"BitBtn1"_s, action);
    cancelButton = AdminUi::button(this, u"BitBtn2"_s, u"取消"_s);

    fileDialog = new QFileDialog(this);
    fileDialog->setObjectName(fileDialogName);
    fileDialog->setOption(QFileDialog::DontUseNativeDialog);
    fileDialog->setNameFilter(u"数据备份文件（*.bak）(*.bak)"_s);
    // saving picks between a save dialog that accepts any name and an open dialog that accepts
    // existing files only.
    if (saving) {
        fileDialog->setAcceptMode(QFileDialog::AcceptSave);
        fileDialog->setFileMode(QFileDialog::AnyFile);
        fileDialog->setOption(QFileDialog::DontConfirmOverwrite);   // a backup replaces one of that name
    } else {
        fileDialog->setAcceptMode(QFileDialog::AcceptOpen);
        fileDialog->setFileMode(QFileDialog::ExistingFile);
    }

    auto *v = new QVBoxLayout(this);
    v->addWidget(fileLabel);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(fileEdit, 1);
    pathRow->addWidget(browseButton);
    v->addLayout(pathRow);
    v->addStretch(1);
    auto *buttons = AdminUi::buttonRow({actionButton, cancelButton});
    v->addLayout(buttons);
    resize(442, 163);

    connect(browseButton, &QToolButton::clicked, this, [this] { guarded([this] { chooseFile(); }); });
    connect(actionButton, &QPushButton::clicked, this, [this] { guarded([this] { runAction(); }); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(cancelButton);
    // A path that is blank or only spaces browses; any other text runs the action.
    onEnter(fileEdit, [this] {
        if (fileEdit->text().trimmed().isEmpty())
            browseButton->click();
        else
            actionButton->click();
    });
}

QString BackupFileForm::browse(const QString &proposedName)
{
    // Every browse starts in the backup folder, not in the last folder visited.
    fileDialog->setDirectory(Maintenance::backupFolder());
    fileDialog->selectFile(proposedName);
    if (Modal::run(fileDialog) != QDialog::Accepted)
        return {};
    const QStringList chosen = fileDialog->selectedFiles();
    // Cancel or an empty selection both give an empty string, which callers read as nothing
    // chosen.
    return chosen.isEmpty() ? QString() : chosen.first();
}

bool BackupFileForm::requirePath()
{
    if (!fileEdit->text().trimmed().isEmpty())
        return true;
    Msg::info(u"数据库备份文件不可为空！"_s);
    // Sends the operator straight to the file dialog. It still returns false, so the action runs
    // only on the next click, even if a file was picked.
    chooseFile();
    return false;
}
