#include "DocumentListQuery.h"
#include "Conditions.h"
#include "DatePair.h"
#include "DocumentList.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

DocumentListQuery::DocumentListQuery(DocumentList *list, const QString &name, const QString &comboCaption,
                                     const QStringList &comboItems, const QString &caption)
    : QueryDialog(list, name, caption), m_list(list)
{
    QGridLayout *g = fields();
    const DatePair::Range dates = DatePair::rangeRow(this, g);
    CheckBox1 = dates.box;
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    for (QWidget *w : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(DateTimePicker1),
                       static_cast<QWidget *>(DateTimePicker2)})
        onEnter(w, [this] { focusNextChild(); });
    if (!comboItems.isEmpty()) {
        ComboBox1 = new QComboBox(this);
        ComboBox1->setObjectName(u"ComboBox1"_s);
        ComboBox1->addItems(comboItems);
        addField(comboCaption, ComboBox1);
    }
}

void DocumentListQuery::finish(QWidget *comboNext, QWidget *firstFocus, QWidget *last)
{
    if (ComboBox1 && comboNext)
        onEnter(ComboBox1, [comboNext] { comboNext->setFocus(); });
    m_first = firstFocus;
    if (last)
        onEnter(last, [this] { BitBtn1->click(); });
}

void DocumentListQuery::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    if (e->spontaneous())
        return;
    for (QLineEdit *ed : findChildren<QLineEdit *>()) {
        if (!ed->parent()->inherits("QAbstractSpinBox"))
            ed->clear();
    }
    CheckBox1->setChecked(false);
    if (ComboBox1)
        ComboBox1->setCurrentIndex(0);
    DatePair::lastMonth(DateTimePicker1, DateTimePicker2);
    if (m_first)
        m_first->setFocus();
}

void DocumentListQuery::dateLine(Conditions &c, const QString &column) const
{
    if (CheckBox1->isChecked())
        c.dateRange(column, DateTimePicker1->date(), DateTimePicker2->date());
}

void DocumentListQuery::auditLine(Conditions &c) const
{
    if (!ComboBox1)
        return;
    const QString item = ComboBox1->currentText();
    if (item == u"已审核"_s || item == u"未审核"_s)
        c.equals(u"shbj"_s, item);
}

void DocumentListQuery::query()
{
    m_list->query(conditions());
    accept();
}
