/*
 * Builds the fixed About dialog: program name, edition, version and build day, and the data
 * folder, above one centred OK button that accepts the dialog. The version text joins the project
 * version with the git describe text when the build supplied one.
 */
#include "AboutDialog.h"
#include "BuildVersion.h"
#include "ui/Glyphs.h"
#include "util/AppPaths.h"
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QString AboutDialog::projectVersion() { return QString::fromLatin1(ODV_VERSION); }

QString AboutDialog::version()
{
    const QString described = QString::fromLatin1(ODV_GIT_DESCRIBE);
    // Without a describe text only the project version is shown; with one it reads "version
    // (describe)".
    return described.isEmpty() ? projectVersion() : u"%1 (%2)"_s.arg(projectVersion(), described);
}

QString AboutDialog::buildText()
{
    // The compiler's own date ("Dec 13 2026", the day padded with a space).
    const QDate built = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), u"MMM d yyyy"_s);
    return u"版本 %1，构建于 %2"_s.arg(version(), built.toString(u"yyyy-MM-dd"_s));
}

AboutDialog::AboutDialog(QWidget *parent) : Form(parent, u"Fgy1"_s)
{
    setWindowTitle(u"关于本软件"_s);
    // Each label is a child of the dialog, centred, with its object name and a font of the given
    // size and weight.
    auto label = [this](const QString &name, const QString &text, int points, bool bold) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setPointSize(points);
        f.setBold(bold);
        l->setFont(f);
        return l;
    };
    nameLabel = label(u"Label1"_s, u"Ordavin软件"_s, 16, true);
    editionLabel = label(u"Label2"_s, u"家纺床品版 V2014"_s, 11, false);
    versionLabel = label(u"Label3"_s, buildText(), 9, false);
    dataFolderLabel = label(u"Label4"_s, u"数据文件夹：%1"_s.arg(QDir::toNativeSeparators(AppPaths::baseDir())), 9, false);
    dataFolderLabel->setWordWrap(true);
    // Selectable, so the folder path can be copied.
    dataFolderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    okButton = new QPushButton(Glyphs::forCaption(u"确定"_s), u"确定"_s, this);
    okButton->setObjectName(u"BitBtn1"_s);
    // The default button, so Enter closes the dialog through the accept connected below.
    okButton->setDefault(true);

    auto *v = new QVBoxLayout(this);
    v->addSpacing(12);
    v->addWidget(nameLabel);
    v->addWidget(editionLabel);
    v->addSpacing(8);
    v->addWidget(versionLabel);
    v->addWidget(dataFolderLabel);
    v->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(okButton);
    row->addStretch(1);
    v->addLayout(row);
    resize(420, 220);

    setEscapeButton(okButton);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}
