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
    Label1 = Build::label(this, u"Label1"_s, label);
    Edit1 = Build::edit(this, u"Edit1"_s, 320);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setIcon(Glyphs::forCaption(u"选择文件"_s));
    SpeedButton1->setToolTip(u"选择文件"_s);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    BitBtn1 = AdminUi::button(this, u"BitBtn1"_s, action);
    BitBtn2 = AdminUi::button(this, u"BitBtn2"_s, u"取消"_s);

    fileDialog = new QFileDialog(this);
    fileDialog->setObjectName(fileDialogName);
    fileDialog->setOption(QFileDialog::DontUseNativeDialog);
    fileDialog->setNameFilter(u"数据备份文件（*.bak）(*.bak)"_s);
    if (saving) {
        fileDialog->setAcceptMode(QFileDialog::AcceptSave);
        fileDialog->setFileMode(QFileDialog::AnyFile);
        fileDialog->setOption(QFileDialog::DontConfirmOverwrite);   // a backup replaces one of that name
    } else {
        fileDialog->setAcceptMode(QFileDialog::AcceptOpen);
        fileDialog->setFileMode(QFileDialog::ExistingFile);
    }

    auto *v = new QVBoxLayout(this);
    v->addWidget(Label1);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(Edit1, 1);
    pathRow->addWidget(SpeedButton1);
    v->addLayout(pathRow);
    v->addStretch(1);
    auto *buttons = AdminUi::buttonRow({BitBtn1, BitBtn2});
    v->addLayout(buttons);
    resize(442, 163);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(BitBtn2);
    onEnter(Edit1, [this] {
        if (Edit1->text().trimmed().isEmpty())
            SpeedButton1->click();
        else
            BitBtn1->click();
    });
}

QString BackupFileForm::browse(const QString &proposedName)
{
    fileDialog->setDirectory(Maintenance::backupFolder());
    fileDialog->selectFile(proposedName);
    if (Modal::run(fileDialog) != QDialog::Accepted)
        return {};
    const QStringList chosen = fileDialog->selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

bool BackupFileForm::requirePath()
{
    if (!Edit1->text().trimmed().isEmpty())
        return true;
    Msg::info(u"数据库备份文件不可为空！"_s);
    SpeedButton1Click();
    return false;
}
