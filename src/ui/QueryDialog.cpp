/*
 * Lays out the query dialog that the lists share: a grid of labelled fields that subclasses fill
 * through addEdit and addField, a mode label kept hidden, and the query and close buttons centred
 * below. Clicking queryButton runs the subclass's query() inside guarded and LongWork as
 * cancellable work; closeButton and Esc reject the dialog.
 */
#include "QueryDialog.h"
#include "LongWork.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QueryDialog::QueryDialog(QWidget *parent, const QString &name, const QString &caption) : Form(parent, name)
{
    setWindowTitle(caption);
    // A fixed-size dialog with only a close button and a system menu in its title bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    auto *v = new QVBoxLayout(this);
    m_fields = new QGridLayout;
    v->addLayout(m_fields, 1);

    modeLabel = new QLabel(this);
    modeLabel->setObjectName(u"ST1"_s);
    // modeLabel is created here but not added to any layout.
    modeLabel->hide();

    auto *b = new QHBoxLayout;
    b->addStretch(1);
    queryButton = new QPushButton(u"查询"_s, this);
    queryButton->setObjectName(u"BitBtn1"_s);
    // Auto-default is off so that Enter in an edit does not click a button; Enter is left to
    // onEnter bindings.
    queryButton->setAutoDefault(false);
    closeButton = new QPushButton(u"关闭"_s, this);
    closeButton->setObjectName(u"BitBtn2"_s);
    closeButton->setAutoDefault(false);
    b->addWidget(queryButton);
    b->addWidget(closeButton);
    b->addStretch(1);
    v->addLayout(b);

    setEscapeButton(closeButton);
    // A query over a large shop shows that it works and may be cancelled (the list keeps
    // what it showed, and the dialog stays for narrower conditions).
    connect(queryButton, &QPushButton::clicked, this, [this] {
        guarded([this] { LongWork::run(this, u"正在查询……"_s, LongWork::Cancellable, [this](LongWork &) { query(); }); });
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The count check puts the first field on row 0 whatever rowCount reports for an empty grid; after
// that each field goes one row below the last used row, so two fields on rows 0 and 1 put the next
// on row 2.
int QueryDialog::nextRow() const { return m_fields->count() == 0 ? 0 : m_fields->rowCount(); }

QLineEdit *QueryDialog::addEdit(const QString &caption, const QString &name)
{
    return Build::labelledEdit(m_fields, nextRow(), 0, caption, name);
}

void QueryDialog::addField(const QString &caption, QWidget *field)
{
    const int row = nextRow();
    auto *l = new QLabel(caption, this);
    l->setBuddy(field);
    // From here the dialog owns the field, so it is deleted with the dialog.
    field->setParent(this);
    // Labels sit right-aligned in column 0 and fields in column 1; column 2 is free for a widget
    // beside them, such as the grouping radio buttons of StatisticsDialog.
    m_fields->addWidget(l, row, 0, Qt::AlignRight);
    m_fields->addWidget(field, row, 1);
}
