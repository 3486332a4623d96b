/*
 * Tests a minimal DocumentList over the purchases table: what it loads on opening, its totals
 * panels and row colours, the guards in front of un-audit, modify, delete, print and export, and
 * the query dialog. ListFx seeds four purchases, three dated today and one yesterday, and opens a
 * ProbeList on them. ProbeList counts add and modify calls instead of opening editors, so a test
 * sees whether a guard let an action through. ProbeQuery builds its filter from the code field,
 * the audit choice and the date range. Modal dialogs and message boxes are scripted through the
 * fixture's ModalDriver and MsgSpy.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/Conditions.h"
#include "ui/DbGrid.h"
#include "ui/DocumentList.h"
#include "ui/DocumentListQuery.h"
#include "ui/Fonts.h"
#include "ui/Modal.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Computed once, in the same text format as the seeded rq values, so rows can be dated today or
// yesterday.
const QString Today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
const QString Yesterday = QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s);

class ProbeList;

// A query over the code and the audit flag.
class ProbeQuery : public DocumentListQuery {
public:
    explicit ProbeQuery(DocumentList *list)
        : DocumentListQuery(list, u"ProbeQuery"_s, u"审　核"_s, {u"全部"_s, u"已审核"_s, u"未审核"_s})
    {
        Edit1 = addEdit(u"编码"_s, u"Edit1"_s);
        // Edit1 fills all three roles; queryDialog shows that it takes the focus on show and that
        // Return in it runs the query.
        finish(Edit1, Edit1, Edit1);
    }
    // Code matching goes through Conditions::like with the text as typed, so a quote such as
    // "69'0" still matches the stored 69'03; the audit and date lines are added by the base class.
    Query conditions() const override
    {
        Conditions c;
        c.like(u"txm"_s, Edit1->text());
        auditLine(c);
        dateLine(c);
        return c.query({});
    }
    QLineEdit *Edit1 = nullptr;
};

// The smallest document list: purchases with no posting, so that only the pattern shows.
class ProbeList : public DocumentList {
public:
    // With today true only the three rows of today load; with false all four do.
    explicit ProbeList(bool today = true)
        : DocumentList(u"ProbeList"_s, u"采购入库"_s, DM1->purchases, DM1->purchasesModel,
                       {.table = u"cgfx"_s, .sums = {u"sl"_s, u"je"_s}, .sumPanels = {2, 4}, .today = today})
    {
        grid->addColumn(u"shbj"_s, u"审核"_s).addColumn(u"txm"_s, u"编码"_s).addColumn(u"sl"_s, u"数量"_s);
        grid->addColumn(u"je"_s, u"金额"_s);
        grid->tintColumns({u"sl"_s, u"je"_s});
        // Red text when the quantity is zero or below, e.g. the -2 of the second row; 5 stays
        // uncoloured.
        redWhen(u"sl"_s, [](const Decimal &v) { return !(v > Decimal()); });
        // Seven panels with their widths; panels 2 and 4 start at "0" and receive the sums of sl
        // and je named by sumPanels.
        setTotalsBar({u"总计"_s, {}, u"0"_s, {}, u"0"_s, {}, u"默认显示当天数据"_s}, {63, 474, 71, 71, 91, 50, 0});
    }
    int added = 0, modified = 0;
    QString queried;

protected:
    void addRow() override { ++added; }
    void modifyRow() override { ++modified; }
    // The confirmation comes from the base class before this runs; here the flag is flipped on the
    // current row and posted.
    void unauditRow() override
    {
        dataset()->edit();
        dataset()->setField(u"shbj"_s, u"未审核"_s);
        dataset()->post();
    }
    // The query dialog lives on the stack for the modal run, so each open starts with fresh
    // fields.
    void openQuery() override
    {
        ProbeQuery q(this);
        Modal::run(&q);
    }
};

// The third code holds a quote, doubled in the SQL, for the query test's quote matching.
struct ListFx {
    TestDb db;
    MsgSpy msgs;
    ModalDriver modal;
    QPointer<ProbeList> list;
    explicit ListFx(bool today = true)
    {
        db.exec(u"INSERT INTO cgfx (shbj,rq,ghs,jsr,txm,ppgg,dw,jg,sl,je,bz) VALUES "
                u"('已审核','%1','甲厂','王五','6901','枕套','个',8,5,40,''),"
                u"('未审核','%1','甲厂','王五','6902','被子','床',30,-2,-60,''),"
                u"('已审核','%1','乙厂','王五','69''03','毛巾','条',2.5,3,7.5,''),"
                u"('已审核','%2','乙厂','王五','6904','浴巾','条',10,1,10,'')"_s.arg(Today, Yesterday));
        // Held by a QPointer because Esc closes and frees the list, after which the destructor
        // must not touch it.
        list = new ProbeList(today);
        list->open();
    }
    ~ListFx()
    {
        if (list)
            list->close();
    }
    // An invalid colour means the model sets no background for that cell.
    QColor background(int row, int col = 0)
    {
        return list->grid->model()->data(list->grid->model()->index(row, col), Qt::BackgroundRole).value<QColor>();
    }
    QColor text(int row)
    {
        return list->grid->model()->data(list->grid->model()->index(row, 0), Qt::ForegroundRole).value<QColor>();
    }
};
} // namespace

class DocumentListTest : public QObject {
    Q_OBJECT
private slots:
    // Opening: today's rows with today's totals; green un-audited rows; red by the rule.
    void opensOnToday()
    {
        ListFx f;
        ProbeList *l = f.list;
        // Today's quantities 5, -2 and 3 total 6; amounts 40, -60 and 7.5 total -12.5.
        QCOMPARE(l->grid->model()->rowCount(), 3);
        QCOMPARE(l->panelText(2), u"6"_s);
        QCOMPARE(l->panelText(4), u"-12.5"_s);
        QCOMPARE(l->panelText(6), u"默认显示当天数据"_s);
        QCOMPARE(f.background(1), Fonts::unaudited());
        QVERIFY(!f.background(0).isValid());
        // Quantity and amount columns are light cyan; an un-audited row stays green across them.
        QCOMPARE(f.background(0, 2), Fonts::lightCyan());
        QCOMPARE(f.background(0, 3), Fonts::lightCyan());
        QCOMPARE(f.background(1, 2), Fonts::unaudited());
        QCOMPARE(f.text(1), QColor(Qt::red));
        QVERIFY(!f.text(0).isValid());
        QVERIFY(l->unauditButton && l->unauditItem);
    }

    void opensOnAll()
    {
        ListFx f(false);
        QCOMPARE(f.list->grid->model()->rowCount(), 4);
        // Yesterday's row adds 1, so 6 becomes 7.
        QCOMPARE(f.list->panelText(2), u"7"_s);
    }

    // Un-audit, modify and delete with their guards; delete totals the loaded rows.
    void guardsAndActions()
    {
        ListFx f;
        ProbeList *l = f.list;
        Dataset *ds = l->dataset();

        // Row 0 is audited, so modify is refused and the counter stays 0.
        ds->setCurrentIndex(0);
        l->modifyButton->click();
        QCOMPARE(f.msgs.last(), u"审核数据不可修改，请先反审！"_s);
        QCOMPARE(l->modified, 0);

        f.msgs.clear();
        f.msgs.answers.push_back(QMessageBox::Cancel);
        l->unauditButton->click();
        QCOMPARE(f.msgs.texts(), QStringList{u"确定要反审么？"_s});
        QCOMPARE(ds->text(u"shbj"_s), u"已审核"_s);
        // The menu item runs the same un-audit; with no answer queued the confirmation goes ahead.
        l->unauditItem->trigger();
        QCOMPARE(ds->text(u"shbj"_s), u"未审核"_s);
        f.msgs.clear();
        l->unauditButton->click();
        QCOMPARE(f.msgs.texts(), QStringList{u"数据已经反审！"_s});

        // A double click on the grid modifies.
        emit l->grid->rowDoubleClicked();
        // Row 0 is now un-audited, so the double click gets through.
        QCOMPARE(l->modified, 1);

        // Delete the row of quantity -2: the totals are the rows left.
        ds->setCurrentIndex(1);
        f.msgs.clear();
        l->deleteItem->trigger();
        QCOMPARE(f.msgs.texts(), QStringList{u"确定要删除么？"_s});
        QCOMPARE(l->grid->model()->rowCount(), 2);
        // Left are 5 + 3 = 8 and 40 + 7.5 = 47.5; the table drops from four rows to three.
        QCOMPARE(l->panelText(2), u"8"_s);
        QCOMPARE(l->panelText(4), u"47.5"_s);
        QCOMPARE(f.db.scalar(u"SELECT count(*) FROM cgfx"_s).toInt(), 3);

        // A closed dataset, then an empty one.
        ds->close();
        // A closed dataset gives the same message for all five buttons; the empty case below
        // checks four, export excluded.
        for (QToolButton *b : {l->unauditButton, l->modifyButton, l->deleteButton, l->printButton, l->exportButton}) {
            f.msgs.clear();
            b->click();
            QCOMPARE(f.msgs.texts(), QStringList{u"数据表未打开，请先查询！"_s});
        }
        ds->reopen(u"SELECT * FROM cgfx WHERE 1=0"_s);
        const QList<QPair<QToolButton *, QString>> empty = {
            {l->unauditButton, u"没有数据可反审，请先查询！"_s}, {l->modifyButton, u"没有数据可修改，请先查询！"_s},
            {l->deleteButton, u"没有数据可删除，请先查询！"_s}, {l->printButton, u"没有数据可打印，请先查询！"_s}};
        for (const auto &[b, text] : empty) {
            f.msgs.clear();
            b->click();
            QCOMPARE(f.msgs.texts(), QStringList{text});
        }
        QCOMPARE(l->modified, 1);
    }

    // The query dialog: its fields reset on show, the dates stay in order, the audit choice
    // and the ticked range select, a typed quote is matched as typed.
    void queryDialog()
    {
        ListFx f;
        ProbeList *l = f.list;
        QString opened;
        // Each driver runs on the next modal dialog opened, here the query dialog.
        f.modal.drivers.push_back([&](QDialog *d) {
            auto *q = static_cast<ProbeQuery *>(d);
            opened = d->objectName();
            QVERIFY(!q->dateCheck->isChecked());
            QCOMPARE(q->toDate->date(), QDate::currentDate());
            QCOMPARE(q->fromDate->date(), QDate::currentDate().addMonths(-1));
            QCOMPARE(q->focusWidget(), q->Edit1);
            // "from" moved after "to" carries "to" along, and back.
            q->fromDate->setDate(QDate::currentDate().addDays(3));
            emit q->fromDate->editingFinished();
            QCOMPARE(q->toDate->date(), QDate::currentDate().addDays(3));
            q->toDate->setDate(QDate::currentDate().addDays(-1));
            emit q->toDate->editingFinished();
            QCOMPARE(q->fromDate->date(), QDate::currentDate().addDays(-1));
            q->toDate->setDate(QDate::currentDate());
            emit q->toDate->editingFinished();
            QCOMPARE(q->fromDate->date(), QDate::currentDate().addDays(-1));
            q->dateCheck->setChecked(true);
            q->kindCombo->setCurrentIndex(1);   // 已审核
            QTest::keyClick(q->Edit1, Qt::Key_Return);
        });
        l->queryButton->click();
        QCOMPARE(opened, u"ProbeQuery"_s);
        // Audited rows over yesterday and today: 6901, 6903 and 6904, giving 5 + 3 + 1 = 9 and 40
        // + 7.5 + 10 = 57.5.
        QCOMPARE(l->grid->model()->rowCount(), 3);   // audited, yesterday and today
        QCOMPARE(l->panelText(2), u"9"_s);
        QCOMPARE(l->panelText(4), u"57.5"_s);

        f.modal.drivers.push_back([](QDialog *d) {
            auto *q = static_cast<ProbeQuery *>(d);
            // The audit choice and the code reset on each show, so the second query is not limited
            // to audited rows.
            QCOMPARE(q->kindCombo->currentIndex(), 0);
            QVERIFY(q->Edit1->text().isEmpty());
            QTest::keyClicks(q->Edit1, u"69'0"_s);
            q->queryButton->click();
        });
        l->queryButton->click();
        // Only 69'03 matches the prefix with the quote.
        QCOMPARE(l->grid->model()->rowCount(), 1);
        QCOMPARE(l->dataset()->text(u"ppgg"_s), u"毛巾"_s);

        // Esc closes the query dialog without a query, then the list.
        f.modal.drivers.push_back([](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
        l->queryButton->click();
        QCOMPARE(l->grid->model()->rowCount(), 1);
        // Esc on the list closes and frees it, which clears the QPointer and closes the shared
        // purchases dataset.
        QTest::keyClick(l, Qt::Key_Escape);
        QTRY_VERIFY(!f.list);
        QVERIFY(!DM1->purchases->isOpen());
    }
};

ODV_TEST(DocumentListTest)
#include "tst_documentlist.moc"
