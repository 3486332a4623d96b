/*
 * Drives the member master-data screens through their widgets against a test database, then checks
 * the messages shown and the rows written to kh and dj. Fixtures seed the tables. Tests that open
 * modal dialogs queue drivers on the fixture's modal hook, which act inside the dialog while it
 * runs. Afterwards the tests compare message texts, focus, opened dialog names and SQL results.
 * The entry dialog, level list, list window, query dialog and picker all read the shared members
 * dataset from dm(), so several tests reopen it first and check that it reflects the writes.
 */
#include "PartiesFixture.h"
#include "Picks.h"
#include "TestMain.h"
#include "admin/logic/Session.h"
#include "app/MainWindow.h"
#include "data/Sql.h"
#include "masterdata/MemberQueryDialog.h"
#include "masterdata/MemberLevelList.h"
#include "masterdata/MemberListWindow.h"
#include "masterdata/MemberPicker.h"
#include "masterdata/MemberLevelDialog.h"
#include "masterdata/MemberDialog.h"
#include "print/ListLayout.h"
#include "print/ReportItem.h"
#include "ui/DbGrid.h"

using namespace Qt::StringLiterals;

namespace {
// Today's date in the yyyy-MM-dd form expected in kkrq after a save, computed once when the test
// binary starts.
const QString Today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
// The operator ListFx logs in by default; modifyIsTheAdministrators passes another name to be
// refused.
const QString Admin = u"系统管理员"_s;

// The member entry dialog in a mode, shown, on members as the list loads it.
struct EntryFx : PartiesFx {
    // Built after the PartiesFx base and before the constructor body, so it exists before the 金卡
    // level is inserted and the dataset reopened; setMode and show come after both.
    MemberDialog dlg;
    explicit EntryFx(EntryDialog::Mode mode = EntryDialog::Mode::Add)
    {
        // Gives fill a level row to name, and reopens the shared members dataset so the dialog
        // works on kh as it stands.
        db.exec(u"INSERT INTO dj (dj,zk) VALUES ('金卡',0.9)"_s);
        dm()->members->reopen({u"SELECT * FROM kh"_s, u"order by id"_s});
        dlg.setMode(mode);
        dlg.show();
    }
    // The edits of a complete member; a test changes what it tries.
    void fill(const QString &card, const QString &kind = u"未知"_s, const QString &y = {}, const QString &m = {},
              const QString &d = {})
    {
        // The name carries quotes in both parts, so every save also passes quoted text through
        // SQL; with the default kind 未知 the empty y, m and d leave the birthday out.
        dlg.bm->setText(card);
        dlg.mc->setText(u"张'三 O'Neil"_s);
        dlg.xb->setCurrentText(u"女"_s);
        dlg.yb->setCurrentText(kind);
        dlg.csrq1->setText(y);
        dlg.csrq2->setText(m);
        dlg.csrq3->setText(d);
        dlg.dj->setText(u"金卡"_s);
        dlg.zk->setText(u"0.9"_s);
    }
    // Counts straight from the table, bypassing the dataset, so a refused save shows as no row
    // written.
    int members() { return db.scalar(u"SELECT count(*) FROM kh"_s).toInt(); }
};

// The member list as an operator sees it, with a few members.
struct ListFx : PartiesFx {
    // Created in the body after the two members are inserted; the session operator is set only
    // after it exists.
    std::unique_ptr<MainWindow> main;
    explicit ListFx(const QString &op = Admin)
    {
        // Two members in opposite states: 8001 usable, solar with lunar key 0802; 8002 unusable,
        // its doubled quote stored as 李'四 and its lunar 1990-02-30 keyed 0230. With the walk-in
        // row 0, lists start with three rows.
        db.exec(u"INSERT INTO kh (bm,mc,xb,dj,zk,zjf,zxf,yb,csrq,zj,lxdh,lxdz,kkrq,ztbj,bz) VALUES "
                u"('8001','张三','男','金卡',0.9,100,20.5,'阳历','2012-09-17','ID1','139','北区','2001-01-01','可用','0802'),"
                u"('8002','李''四','女','金卡',0.9,0,0,'阴历','1990-02-30','','','','2002-02-02','不可用','0230')"_s);
        main = std::make_unique<MainWindow>();
        Session::current().set(op, {});
    }
};
} // namespace

class MemberEntryTest : public QObject {
    Q_OBJECT
private slots:
    // "新增" as the list opens it; the dialog stays open after each add with the edits
    // of one person emptied and the choices kept.
    void addKeepsTheDialogOpen()
    {
        // Uses the bare fixture rather than EntryFx because addMembers creates the dialog itself,
        // and the test reaches it only through the modal driver.
        PartiesFx f;
        f.db.exec(u"INSERT INTO dj (dj,zk) VALUES ('金卡',0.9)"_s);
        f.dm()->members->reopen({u"SELECT * FROM kh"_s, u"order by id"_s});
        // Runs while addMembers shows the dialog modally; a failing QVERIFY or QCOMPARE returns
        // only from this lambda.
        f.modal.drivers.push_back([&f](QDialog *d) {
            auto *dlg = qobject_cast<MemberDialog *>(d);
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), u"新增会员资料"_s);
            QCOMPARE(dlg->mode(), EntryDialog::Mode::Add);
            // A new member starts as 女 and 未知, with zk "1" and zjf "0", and focus on bm.
            QCOMPARE(dlg->xb->currentText(), u"女"_s);
            QCOMPARE(dlg->yb->currentText(), u"未知"_s);
            QCOMPARE(dlg->zk->text(), u"1"_s);
            QCOMPARE(dlg->zjf->text(), u"0"_s);
            QCOMPARE(dlg->focusWidget(), dlg->bm);

            // Leading and trailing spaces plus a quote: the stored card must be A'01 卡, trimmed.
            dlg->bm->setText(u" A'01 卡 "_s);
            dlg->mc->setText(u"张'三 O'Neil"_s);
            dlg->yb->setCurrentText(u"阳历"_s);
            // The birthday and the amounts typed by keys: a month and a day with their
            // leading zero, typed over the amounts' "0".
            QTest::keyClicks(dlg->csrq1, u"2012"_s);
            QTest::keyClicks(dlg->csrq2, u"09"_s);
            QTest::keyClicks(dlg->csrq3, u"17"_s);
            dlg->zj->setText(u"110'X"_s);
            dlg->lxdh->setText(u"138 '0000'"_s);
            dlg->lxdz->setText(u"东路\"1\"号"_s);
            dlg->dj->setText(u"金卡"_s);
            dlg->zk->setText(u"0.9"_s);
            // 12.346 typed over zjf's "0" is expected in the table as 12.35, rounded to two
            // decimals.
            QTest::keyClicks(dlg->zjf, u"12.346"_s);
            QTest::keyClicks(dlg->zxf, u"7.5"_s);
            dlg->saveButton->click();
            // The save leaves the dialog visible and reset: the eight person edits are empty and
            // zjf is back to "0", while yb, dj and zk keep 阳历, 金卡 and 0.9 for the next member.
            QVERIFY(dlg->isVisible());
            QCOMPARE(dlg->zjf->text(), u"0"_s);
            for (QLineEdit *e : {dlg->bm, dlg->mc, dlg->csrq1, dlg->csrq2, dlg->csrq3, dlg->zj, dlg->lxdh, dlg->lxdz})
                QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
            QCOMPARE(dlg->yb->currentText(), u"阳历"_s);
            QCOMPARE(dlg->dj->text(), u"金卡"_s);
            QCOMPARE(dlg->zk->text(), u"0.9"_s);
            QCOMPARE(dlg->focusWidget(), dlg->bm);

            // The next card: a lunar birthday, written as typed.
            dlg->bm->setText(u"A02"_s);
            dlg->mc->setText(u"王五"_s);
            dlg->yb->setCurrentText(u"阴历"_s);
            QTest::keyClicks(dlg->csrq1, u"1980"_s);
            QTest::keyClicks(dlg->csrq2, u"02"_s);
            QTest::keyClicks(dlg->csrq3, u"30"_s);
            dlg->saveButton->click();
            // Closes the dialog so addMembers returns and the table can be read.
            dlg->reject();
        });
        MemberDialog::addMembers(nullptr);
        // The only dialog opened is the entry form, by its object name TFtjkh1, and neither save
        // showed a message.
        QCOMPARE(f.modal.opened, QStringList{u"TFtjkh1"_s});
        QVERIFY(f.msgs.shown.empty());
        // Reading with id>1 expects the walk-in row at id 1 and the two new members after it, in
        // entry order.
        const auto rows = f.dm()->connection.rows(
            u"SELECT bm,mc,xb,yb,csrq,bz,zj,lxdh,lxdz,dj,zk,zjf,zxf,kkrq,ztbj FROM kh WHERE id>1 ORDER BY id"_s);
        QCOMPARE(rows.size(), 2);
        QStringList first;
        for (const QVariant &v : rows[0])
            first << Dataset::toText(v);
        // The solar 2012-09-17 gets lunar key 0802 in bz; kkrq becomes today and ztbj 可用, though
        // neither was typed in the dialog.
        QCOMPARE(first, (QStringList{u"A'01 卡"_s, u"张'三 O'Neil"_s, u"女"_s, u"阳历"_s, u"2012-09-17"_s, u"0802"_s,
                                     u"110'X"_s, u"138 '0000'"_s, u"东路\"1\"号"_s, u"金卡"_s, u"0.9"_s, u"12.35"_s,
                                     u"7.5"_s, Today, u"可用"_s}));
        // The lunar 1980-02-30 is kept as typed, although the solar calendar has no such day, and
        // its key is its month and day, 0230.
        QCOMPARE(Dataset::toText(rows[1][4]), u"1980-02-30"_s);
        QCOMPARE(Dataset::toText(rows[1][5]), u"0230"_s);
        // The picker and the list show the shared dataset: both rows are in it.
        QCOMPARE(f.dm()->members->recordCount(), 3);
    }

    // Each refusal: its text, where the focus goes, and nothing written.
    void refusals_data()
    {
        QTest::addColumn<QString>("edit");    // the edit changed from a complete member
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        // Each row spoils one edit of the valid member fill writes in refusals (solar,
        // 2023-02-28), and its text must be the only message shown.
        QTest::newRow("card") << u"bm"_s << u"  "_s << u"会员卡号不可为空！"_s << u"bm"_s;
        QTest::newRow("name") << u"mc"_s << u" "_s << u"会员姓名不可为空！"_s << u"mc"_s;
        QTest::newRow("sex") << u"xb"_s << u" "_s << u"会员性别不可为空！"_s << u"xb"_s;
        QTest::newRow("kind") << u"yb"_s << u""_s << u"生日类型不可为空！"_s << u"yb"_s;
        // An empty day sends focus to csrq1, not to the empty edit.
        QTest::newRow("no day") << u"csrq3"_s << u""_s << u"日份不可为空！"_s << u"csrq1"_s;
        QTest::newRow("month 9") << u"csrq2"_s << u"9"_s << u"月份必须为两位数！如：01，02"_s << u"csrq2"_s;
        QTest::newRow("month 13") << u"csrq2"_s << u"13"_s << u"月份无效，请重新录入！"_s << u"csrq2"_s;
        QTest::newRow("year 0990") << u"csrq1"_s << u"0990"_s << u"年份无效，请重新录入！"_s << u"csrq1"_s;
        QTest::newRow("day .") << u"csrq3"_s << u"1."_s << u"日份必须是整数，请重新录入！"_s << u"csrq3"_s;
        // With fill's solar year 2023 and month 02, a day of 30 is refused; under the lunar kind
        // the same day is accepted, as addKeepsTheDialogOpen shows.
        QTest::newRow("no 30 February") << u"csrq3"_s << u"30"_s << u"阳历2023年2月没有30日，请重新录入！"_s << u"csrq3"_s;
        QTest::newRow("level") << u"dj"_s << u""_s << u"会员等级不可为空！"_s << u"dj"_s;
        // Set with setText, as a paste would be, and refused at save as not a number.
        QTest::newRow("points pasted") << u"zjf"_s << u"1.2.3"_s << u"“总积分”不是有效的数字，请重新输入！"_s << u"zjf"_s;
    }
    void refusals()
    {
        QFETCH(QString, edit);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        // Both modes keep the same rules; in Modify the dialog edits the current row, and first()
        // makes that the walk-in, the only row.
        for (EntryDialog::Mode mode : {EntryDialog::Mode::Add, EntryDialog::Mode::Modify}) {
            EntryFx f(mode);
            f.dm()->members->first();
            // Every row joined into one string; comparing it after the save shows that nothing was
            // inserted or changed.
            const QString before = f.value(u"SELECT group_concat(bm||mc||yb||kkrq) FROM kh"_s);
            f.fill(u"9001"_s, u"阳历"_s, u"2023"_s, u"02"_s, u"28"_s);
            QWidget *w = f.dlg.findChild<QWidget *>(edit);
            if (auto *e = qobject_cast<QLineEdit *>(w))
                e->setText(value);
            else
                qobject_cast<QComboBox *>(w)->setCurrentText(value);
            f.dlg.saveButton->click();
            QCOMPARE(f.msgs.texts(), QStringList{text});
            QCOMPARE(f.dlg.focusWidget()->objectName(), focus);
            QVERIFY(f.dlg.isVisible());
            QCOMPARE(f.value(u"SELECT group_concat(bm||mc||yb||kkrq) FROM kh"_s), before);
            // A refused save must also leave the shared dataset out of insert or edit state.
            QCOMPARE(f.dm()->members->state(), Dataset::Browse);
        }
    }

    // A card number that exists is refused when adding (focus on the name), accepted when
    // modifying; "未知" leaves the stored birthday alone.
    void duplicatesAndModify()
    {
        EntryFx f;
        // Card 0 is the walk-in's and already in kh, so the add is refused with a warning and
        // focus lands on mc, not bm.
        f.fill(u"0"_s);
        f.dlg.saveButton->click();
        QCOMPARE(f.msgs.texts(), QStringList{u"会员卡号不可重复！"_s});
        QCOMPARE(f.msgs.shown[0].kind, Msg::Warning);
        QCOMPARE(f.dlg.focusWidget(), f.dlg.mc);
        QCOMPARE(f.members(), 1);

        // A second member, 甲, solar with bz 0802, made current by last() so that the Modify dialog
        // m edits it.
        f.db.exec(u"INSERT INTO kh (bm,mc,yb,csrq,bz,kkrq,ztbj) VALUES ('8001','甲','阳历','2012-09-17','0802','2001-01-01','不可用')"_s);
        f.dm()->members->reopen({u"SELECT * FROM kh"_s, u"order by id"_s});
        f.dm()->members->last();
        MemberDialog m;
        m.setMode(EntryDialog::Mode::Modify);
        m.show();
        // Fills the still-open add dialog without saving it; only m is saved.
        f.fill(u"x"_s);
        // Card 0 again: in Modify mode the duplicate passes, and the message count stays at the
        // one from the add.
        m.bm->setText(u"0"_s);
        m.mc->setText(u"甲"_s);
        m.xb->setCurrentText(u"男"_s);
        m.yb->setCurrentText(u"未知"_s);
        m.csrq1->setText(u"19"_s);   // not looked at for "未知"
        m.dj->setText(u"金卡"_s);
        m.zk->setText(u"0.9"_s);
        m.zjf->setText(u"0"_s);
        m.zxf->setText(u"0"_s);
        m.saveButton->click();
        QCOMPARE(f.msgs.shown.size(), size_t(1));
        QCOMPARE(m.result(), int(QDialog::Accepted));
        // yb becomes 未知 while csrq and bz keep 2012-09-17 and 0802; kkrq is rewritten to today and
        // ztbj stays 不可用.
        QCOMPARE(f.column(u"kh"_s, u"bm||'|'||yb||'|'||csrq||'|'||bz||'|'||kkrq||'|'||ztbj"_s, u"WHERE mc='甲'"_s),
                 QStringList{u"0|未知|2012-09-17|0802|"_s + Today + u"|不可用"_s});
    }

    // The level comes from the level list, opened by Enter on the empty level edit.
    void levelFromTheList()
    {
        EntryFx f;
        // dj starts empty, which is what makes Enter open the list instead of moving on.
        f.dlg.dj->setFocus();
        f.modal.drivers.push_back([](QDialog *d) {
            auto *list = qobject_cast<MemberLevelList *>(d);
            QVERIFY(list);
            // The driver places the list on 金卡 and chooses it with xuan, which fills both dj and
            // zk.
            QVERIFY(list->dataset()->locate(u"dj"_s, u"金卡"_s));
            list->xuan->click();
        });
        QTest::keyClick(f.dlg.dj, Qt::Key_Return);
        QCOMPARE(f.modal.opened, QStringList{u"TFdj1"_s});
        QCOMPARE(f.dlg.dj->text(), u"金卡"_s);
        QCOMPARE(f.dlg.zk->text(), u"0.9"_s);
        // With dj now holding a value, Enter moves focus to zjf and opens no second list.
        QTest::keyClick(f.dlg.dj, Qt::Key_Return);
        QCOMPARE(f.dlg.focusWidget(), f.dlg.zjf);
        QCOMPARE(f.modal.opened.size(), 1);
    }
};

class MemberLevelTest : public QObject {
    Q_OBJECT
private slots:
    void addAndDelete()
    {
        PartiesFx f;
        MemberLevelList list;
        list.show();
        f.modal.drivers.push_back([&f](QDialog *d) {
            auto *dlg = qobject_cast<MemberLevelDialog *>(d);
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), u"新增会员等级"_s);
            // A new level starts at rate 1; when the rate is cleared and confirmed with Enter, it
            // is put back to 1 and focus returns to valueEdit.
            QCOMPARE(dlg->rateEdit->text(), u"1"_s);
            dlg->valueEdit->setText(u" 银卡 "_s);
            dlg->rateEdit->setFocus();
            dlg->rateEdit->clear();   // left empty: the rate is 1
            QTest::keyClick(dlg->rateEdit, Qt::Key_Return);
            QCOMPARE(dlg->rateEdit->text(), u"1"_s);
            QCOMPARE(dlg->focusWidget(), dlg->valueEdit);
            dlg->valueEdit->setText(u"银卡"_s);
            dlg->saveButton->click();
            dlg->valueEdit->setText(u"  "_s);
            dlg->saveButton->click();
            dlg->valueEdit->setText(u"钻石'卡"_s);
            dlg->rateEdit->setText(u"0.85"_s);
            dlg->saveButton->click();
            dlg->reject();
        });
        list.xin->click();
        // Expects exactly one duplicate warning and one empty-value notice, in that order, and
        // three levels at the end, with the quoted 钻石'卡 stored at 0.85.
        QCOMPARE(f.msgs.texts(), (QStringList{u"等级不可重复！"_s, u"等级不可为空！"_s}));
        QCOMPARE(f.msgs.shown[0].kind, Msg::Warning);
        QCOMPARE(f.msgs.shown[1].kind, Msg::Info);
        QCOMPARE(f.column(u"dj"_s, u"dj"_s), (QStringList{u"无卡顾客"_s, u"银卡"_s, u"钻石'卡"_s}));
        QCOMPARE(f.column(u"dj"_s, u"zk"_s), (QStringList{u"1"_s, u"1"_s, u"0.85"_s}));
        QCOMPARE(list.dataset()->recordCount(), 3);

        f.msgs.clear();
        list.dataset()->first();
        // first() is the walk-in level 无卡顾客, refused without a confirmation.
        list.chu->click();   // the walk-in level stays
        list.dataset()->last();
        // Only one answer is queued: the first confirmation is cancelled, and the second goes
        // through, as the final table without 钻石'卡 shows.
        f.msgs.answers = {QMessageBox::Cancel};
        list.chu->click();
        list.chu->click();
        QCOMPARE(f.msgs.texts(), (QStringList{u"不可删除“无卡顾客”！"_s, u"确定要删除此等级么？"_s, u"确定要删除此等级么？"_s}));
        QCOMPARE(f.column(u"dj"_s, u"dj"_s), (QStringList{u"无卡顾客"_s, u"银卡"_s}));
    }

    void emptyList()
    {
        PartiesFx f;
        // With dj empty, select and delete each stop with their own message, and the list stays
        // open.
        f.db.exec(u"DELETE FROM dj"_s);
        MemberLevelList list;
        list.show();
        list.xuan->click();
        list.chu->click();
        QCOMPARE(f.msgs.texts(), (QStringList{u"没有等级可选择！"_s, u"没有等级可删除！"_s}));
        QVERIFY(list.isVisible());
    }
};

class MemberListTest : public QObject {
    Q_OBJECT
private slots:
    void showsAllMembers()
    {
        ListFx f;
        OpenWindow<MemberListWindow> w(new MemberListWindow);
        QCOMPARE(w->windowTitle(), u"会员资料"_s);
        // The walk-in 0 and the fixture's two members; panelText(1) shows their count.
        QCOMPARE(PartiesFx::shown(w->dataset(), u"bm"_s), (QStringList{u"0"_s, u"8001"_s, u"8002"_s}));
        QCOMPARE(w->panelText(1), u"3"_s);
        // The last column shows the lunar birthday key kept in bz.
        QAbstractItemModel *m = w->grid->model();
        const int last = m->columnCount() - 1;
        QCOMPARE(m->headerData(last, Qt::Horizontal).toString(), u"阴历生日（自动）"_s);
        QCOMPARE(m->index(1, last).data().toString(), u"0802"_s);
        // The unusable card is drawn in red.
        QVERIFY(!m->data(m->index(1, 0), Qt::ForegroundRole).isValid());
        QCOMPARE(m->data(m->index(2, 3), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    }

    // Closed and empty datasets stop each action with its text.
    void guards_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("empty");
        QTest::newRow("modify") << u"SB55"_s << u"没有数据可修改，请先查询！"_s;
        QTest::newRow("delete") << u"SB66"_s << u"没有数据可删除，请先查询！"_s;
        QTest::newRow("print") << u"SB88"_s << u"没有数据可打印，请先查询！"_s;
        QTest::newRow("unusable") << u"N3"_s << u"没有会员可修改！"_s;
        QTest::newRow("usable") << u"N4"_s << u"没有会员可修改！"_s;
    }
    void guards()
    {
        QFETCH(QString, action);
        QFETCH(QString, empty);
        ListFx f;
        createListLayouts();
        OpenWindow<MemberListWindow> w(new MemberListWindow);
        // Buttons and menu actions are looked up by the same object names: a button is tried
        // first, then the QAction.
        auto run = [&] {
            if (auto *b = w->findChild<QAbstractButton *>(action))
                b->click();
            else
                w->findChild<QAction *>(action)->trigger();
        };
        // Two guards in turn: a closed dataset gives one common message, then an open but empty
        // one gives the action's own text, and no dialog may open in either case.
        w->dataset()->close();
        run();
        w->dataset()->reopen(u"SELECT * FROM kh WHERE bm='none'"_s);
        run();
        QCOMPARE(f.msgs.texts(), (QStringList{u"数据表未打开，请先查询！"_s, empty}));
        QVERIFY(f.modal.opened.isEmpty());
    }

    // Only the system administrator modifies members; the rest may add, delete and flag.
    void modifyIsTheAdministrators()
    {
        {
            // The clerk is refused even with a closed dataset; only this message is shown, so the
            // rights check comes before the dataset guard.
            ListFx f(u"店员"_s);
            OpenWindow<MemberListWindow> w(new MemberListWindow);
            w->dataset()->close();
            w->modifyButton->click();
            QCOMPARE(f.msgs.texts(), QStringList{u"对不起，你无权修改会员资料！"_s});
            QVERIFY(f.modal.opened.isEmpty());
        }
        ListFx f;
        OpenWindow<MemberListWindow> w(new MemberListWindow);
        // 8002 made current, so the dialog loads its fields, including the birthday split into
        // 1990, 02 and 30.
        QVERIFY(w->dataset()->locate(u"bm"_s, u"8002"_s));
        f.modal.drivers.push_back([](QDialog *d) {
            auto *dlg = qobject_cast<MemberDialog *>(d);
            QCOMPARE(dlg->windowTitle(), u"修改会员资料"_s);
            QCOMPARE(dlg->mode(), EntryDialog::Mode::Modify);
            const QStringList got = {dlg->bm->text(), dlg->mc->text(), dlg->xb->currentText(), dlg->yb->currentText(),
                                     dlg->csrq1->text(), dlg->csrq2->text(), dlg->csrq3->text(), dlg->dj->text(),
                                     dlg->zk->text(), dlg->zjf->text()};
            QCOMPARE(got, (QStringList{u"8002"_s, u"李'四"_s, u"女"_s, u"阴历"_s, u"1990"_s, u"02"_s, u"30"_s,
                                       u"金卡"_s, u"0.9"_s, u"0"_s}));
            // The lunar day 02-29 replaces 02-30; the expected row is csrq 1990-02-29 and bz 0229,
            // kkrq today, and ztbj still 不可用.
            dlg->csrq3->setText(u"29"_s);
            dlg->saveButton->click();
        });
        w->modifyButton->click();   // a double click on the grid does the same
        QCOMPARE(f.modal.opened, QStringList{u"TFtjkh1"_s});
        QCOMPARE(f.column(u"kh"_s, u"csrq||bz||kkrq||ztbj"_s, u"WHERE bm='8002'"_s),
                 QStringList{u"1990-02-290229"_s + Today + u"不可用"_s});
    }

    void deleteAndFlags()
    {
        ListFx f;
        OpenWindow<MemberListWindow> w(new MemberListWindow);
        Dataset *q = w->dataset();
        q->first();
        // first() is the walk-in 0; its delete is refused before any confirmation.
        w->deleteButton->click();   // the walk-in customer stays
        QVERIFY(q->locate(u"bm"_s, u"8001"_s));
        // Each flag action runs twice: the first changes ztbj, and the second finds the flag
        // already set and only says so; 8001 ends 可用.
        w->unusableItem->trigger();
        w->unusableItem->trigger();
        w->usableItem->trigger();
        w->usableItem->trigger();
        // Cancel on the delete confirmation leaves all three members.
        f.msgs.answers = {QMessageBox::Cancel};
        w->deleteItem->trigger();   // the popup's delete is the button's
        QCOMPARE(f.msgs.texts(), (QStringList{u"不可删除“无卡顾客”！"_s, u"“不可用”标记，无须修改！"_s,
                                              u"“可用”标记，无须修改！"_s, u"确定要删除此会员么？"_s}));
        QCOMPARE(f.column(u"kh"_s, u"bm"_s), (QStringList{u"0"_s, u"8001"_s, u"8002"_s}));
        QCOMPARE(f.column(u"kh"_s, u"ztbj"_s, u"WHERE bm='8001'"_s), QStringList{u"可用"_s});

        f.msgs.clear();
        // Ok this time removes 8002, and the status count drops from 3 to 2.
        f.msgs.answers = {QMessageBox::Ok};
        QVERIFY(q->locate(u"bm"_s, u"8002"_s));
        w->deleteButton->click();
        QCOMPARE(f.msgs.texts(), QStringList{u"确定要删除此会员么？"_s});
        QCOMPARE(f.column(u"kh"_s, u"bm"_s), (QStringList{u"0"_s, u"8001"_s}));
        QCOMPARE(w->panelText(1), u"2"_s);
    }

    // "批量转成阴历生日" converts only what the list holds, and keeps nothing of a batch
    // that meets a solar birthday that is no date.
    void batchLunarKeys()
    {
        ListFx f;
        // Clears every key but the walk-in's so the batch result shows. 8003 is lunar and left out
        // of the reopened list, so its bz must stay empty.
        f.db.exec(u"UPDATE kh SET bz='' WHERE bm<>'0'"_s);
        f.db.exec(u"INSERT INTO kh (bm,mc,yb,csrq,bz) VALUES ('8003','丙','阴历','1980-08-15','')"_s);
        OpenWindow<MemberListWindow> w(new MemberListWindow);
        w->dataset()->reopen(u"SELECT * FROM kh WHERE bm<>'8003' ORDER BY id"_s);
        w->lunarBirthdaysItem->trigger();
        QVERIFY(f.msgs.shown.empty());
        // 8001's solar 2012-09-17 becomes 0802, and 8002's lunar 1990-02-30 becomes 0230 from its
        // month and day.
        QCOMPARE(f.column(u"kh"_s, u"bz"_s), (QStringList{u""_s, u"0802"_s, u"0230"_s, u""_s}));

        // 8002 is now solar with 1990-02-30, which is no date, so the batch stops with the card
        // and date named.
        f.db.exec(u"UPDATE kh SET bz='', yb='阳历', csrq='1990-02-30' WHERE bm='8002'"_s);
        w->dataset()->reopen(u"SELECT * FROM kh ORDER BY id"_s);
        w->lunarBirthdaysItem->trigger();
        QCOMPARE(f.msgs.texts(), QStringList{u"会员卡号“8002”的阳历生日“1990-02-30”不是有效日期，请先修改该会员的生日！"_s});
        QCOMPARE(f.column(u"kh"_s, u"bz"_s), (QStringList{u""_s, u"0802"_s, u""_s, u""_s}));
        // 8002 gets no key; the dataset controls are enabled again, and the current row is left on
        // 8002, the member to correct.
        QVERIFY(!w->dataset()->controlsDisabled());
        QCOMPARE(w->dataset()->text(u"bm"_s), u"8002"_s);
    }

    void printAndExport()
    {
        ListFx f;
        ShellSpy shell;
        createListLayouts();
        OpenWindow<MemberListWindow> w(new MemberListWindow);
        QString title;
        // Reads the layout's title label while the print dialog is open; it must be the name in
        // danwei.mcdy followed by 会员信息表.
        f.modal.drivers.push_back([&title](QDialog *) { title = memberListLayout->QRLdw->text(); });
        w->printButton->click();
        QCOMPARE(f.modal.opened.size(), 1);
        QCOMPARE(title, f.value(u"SELECT mcdy FROM danwei"_s) + u"会员信息表"_s);
        // Export opens no dialog and sends the shell one request, for a file ending in .xlsx.
        w->exportButton->click();
        QCOMPARE(shell.requests.size(), 1);
        QVERIFY(shell.requests[0].second.endsWith(u".xlsx"_s));
        QVERIFY(f.msgs.shown.empty());
    }
};

class MemberQueryTest : public QObject {
    Q_OBJECT
private slots:
    void conditions_data()
    {
        QTest::addColumn<QStringList>("edits");   // card, name, phone, address
        QTest::addColumn<QDate>("birthFrom");     // invalid: box not ticked
        QTest::addColumn<QDate>("birthTo");
        QTest::addColumn<QDate>("openFrom");
        QTest::addColumn<QDate>("openTo");
        QTest::addColumn<QStringList>("found");
        // An invalid date leaves its box unticked, so that range is no condition.
        const QDate none;
        // A phone of a single space counts as empty: everyone is found, walk-in 0 included.
        QTest::newRow("everyone") << QStringList{u""_s, u""_s, u" "_s, u""_s} << none << none << none << none
                                  << QStringList{u"0"_s, u"A'1"_s, u"B2"_s, u"C3"_s};
        // The quote in '1 is matched as text and finds A'1 only.
        QTest::newRow("quote in the card") << QStringList{u"'1"_s, u""_s, u""_s, u""_s} << none << none << none << none
                                           << QStringList{u"A'1"_s};
        QTest::newRow("name and phone") << QStringList{u""_s, u"王"_s, u"'13"_s, u""_s} << none << none << none << none
                                        << QStringList{u"A'1"_s};
        QTest::newRow("address") << QStringList{u""_s, u""_s, u""_s, u"东路"_s} << none << none << none << none
                                 << QStringList{u"B2"_s};
        // Solar 2012-09-01 … 2012-09-20 are lunar 0716 … 0805.
        QTest::newRow("birthdays") << QStringList{u""_s, u""_s, u""_s, u""_s} << QDate(2012, 9, 1) << QDate(2012, 9, 20)
                                   << none << none << QStringList{u"A'1"_s, u"B2"_s};
        // Over the lunar new year the first key is the greater: nobody.
        QTest::newRow("over new year") << QStringList{u""_s, u""_s, u""_s, u""_s} << QDate(2013, 2, 1)
                                       << QDate(2013, 2, 20) << none << none << QStringList{};
        // Both ends are included: C3, opened on 2003-12-31, is found along with B2.
        QTest::newRow("opened") << QStringList{u""_s, u""_s, u""_s, u""_s} << none << none << QDate(2003, 1, 1)
                                << QDate(2003, 12, 31) << QStringList{u"B2"_s, u"C3"_s};
    }
    void conditions()
    {
        QFETCH(QStringList, edits);
        QFETCH(QDate, birthFrom);
        QFETCH(QDate, birthTo);
        QFETCH(QDate, openFrom);
        QFETCH(QDate, openTo);
        QFETCH(QStringList, found);
        PartiesFx f;
        // Three members besides the walk-in, keyed 0802, 0716 and 1230, with quotes in card, name
        // and phone; B2's phone is null, and C3's phone and address are empty.
        f.db.exec(u"INSERT INTO kh (bm,mc,lxdh,lxdz,kkrq,bz) VALUES "
                  u"('A''1','王''五','139''13','北区','2002-05-05','0802'),"
                  u"('B2','赵六',null,'东路9号','2003-03-03','0716'),"
                  u"('C3','孙七','','','2003-12-31','1230')"_s);
        // Opens the global list window so that its panel count can be checked against the result.
        MemberListWindow::openWindow();
        OpenWindow<MemberListWindow> list(memberListWindow);
        MemberQueryDialog dlg;
        dlg.show();
        // The birthday range defaults to the month up to today, and focus starts on cardEdit.
        QCOMPARE(dlg.birthdayTo->date(), QDate::currentDate());
        QCOMPARE(dlg.birthdayFrom->date(), QDate::currentDate().addMonths(-1));
        QCOMPARE(dlg.focusWidget(), dlg.cardEdit);
        QLineEdit *e[] = {dlg.cardEdit, dlg.nameEdit, dlg.phoneEdit, dlg.addressEdit};
        for (int i = 0; i < 4; ++i)
            e[i]->setText(edits[i]);
        if (birthFrom.isValid()) {
            dlg.birthdayCheck->setChecked(true);
            dlg.birthdayFrom->setDate(birthFrom);
            dlg.birthdayTo->setDate(birthTo);
        }
        if (openFrom.isValid()) {
            dlg.openedCheck->setChecked(true);
            dlg.openedFrom->setDate(openFrom);
            dlg.openedTo->setDate(openTo);
        }
        dlg.addressEdit->setFocus();
        // Return in addressEdit accepts the dialog and runs the query on the shared members
        // dataset without any message.
        QTest::keyClick(dlg.addressEdit, Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(PartiesFx::shown(f.dm()->members, u"bm"_s), found);
        QCOMPARE(list->panelText(1), QString::number(found.size()));
        QVERIFY(f.msgs.shown.empty());
    }

    // A "from" date moved past its "to" date carries it along, and the other way round.
    void datePairsStayInOrder()
    {
        PartiesFx f;
        MemberQueryDialog dlg;
        dlg.show();
        dlg.birthdayFrom->setDate(QDate(2030, 1, 1));
        // setDate does not emit editingFinished, so the test emits it to run the dialog's pairing.
        emit dlg.birthdayFrom->editingFinished();
        QCOMPARE(dlg.birthdayTo->date(), QDate(2030, 1, 1));
        dlg.openedTo->setDate(QDate(2000, 1, 1));
        emit dlg.openedTo->editingFinished();
        QCOMPARE(dlg.openedFrom->date(), QDate(2000, 1, 1));
    }
};

class MemberPickerTest : public QObject {
    Q_OBJECT
private slots:
    // The list narrows with every character typed; select hands the member chosen to the
    // opener once.
    void searchAndSelect()
    {
        PartiesFx f;
        // Three members plus the walk-in: two cards start with 80, and the quoted 张'三丰 is
        // unusable.
        f.db.exec(u"INSERT INTO kh (bm,mc,ztbj) VALUES ('8001','张三','可用'),('8011','张''三丰','不可用'),"
                  u"('9011','李四','可用')"_s);
        MemberPicker picker;
        Picks<PickedMember> picks(&picker, &MemberPicker::picked);
        picker.show();
        Dataset *q = picker.dataset();
        QCOMPARE(q->recordCount(), 4);
        // 80 matches 8001 and 8011, an added 1 narrows to 8011, and Backspace returns the card
        // filter to 80.
        QTest::keyClicks(picker.cardSearch, u"80"_s);
        QCOMPARE(PartiesFx::shown(q, u"bm"_s), (QStringList{u"8001"_s, u"8011"_s}));
        QTest::keyClicks(picker.cardSearch, u"1"_s);
        QCOMPARE(PartiesFx::shown(q, u"bm"_s), (QStringList{u"8011"_s}));
        QTest::keyClick(picker.cardSearch, Qt::Key_Backspace);
        // insert adds 张 with no key event, and the ' typed after it must still refilter: with card
        // 80, only 张'三丰 contains 张'.
        picker.nameSearch->insert(u"张"_s);   // typed through an input method
        QTest::keyClicks(picker.nameSearch, u"'"_s);
        QCOMPARE(PartiesFx::shown(q, u"bm"_s), (QStringList{u"8011"_s}));
        // The one remaining row is unusable and carries a foreground colour.
        QVERIFY(picker.grid->model()->data(picker.grid->model()->index(0, 0), Qt::ForegroundRole).isValid());
        picker.nameSearch->setFocus();
        QTest::keyClick(picker.nameSearch, Qt::Key_Return);   // an unusable card can still be chosen
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        // picked fires exactly once, with the card and name of that row.
        QCOMPARE(picks.values.size(), 1);
        QCOMPARE(picks.values[0].card, u"8011"_s);
        QCOMPARE(picks.values[0].name, u"张'三丰"_s);
        QVERIFY(f.msgs.shown.empty());
    }

    // A card or name many of the first members hold is read in entry order, stopping at
    // the first rows; a rarer one through the ids. Both list exactly the members that
    // match, in entry order, also past the first rows read.
    void pickerFindsTheSameMembersEitherWay_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("common");
        QTest::newRow("most members") << QString() << u"张"_s << true;
        QTest::newRow("a few late members") << QString() << u"李"_s << false;
        QTest::newRow("one card") << u"60777"_s << QString() << false;
        QTest::newRow("card and name") << u"6"_s << u"李"_s << false;
        QTest::newRow("none") << u"99999"_s << QString() << false;
    }
    void pickerFindsTheSameMembersEitherWay()
    {
        QFETCH(QString, card);
        QFETCH(QString, name);
        QFETCH(bool, common);
        PartiesFx f;
        {
            Transaction t(f.dm()->connection);
            // Cards 60000 to 60899: 张三 for every i below 700 and for every fifth after that, so
            // 740 rows are 张三 and 160 are 李四, all from 60700 up.
            for (int i = 0; i < 900; ++i)
                f.db.exec(u"INSERT INTO kh (bm, mc, ztbj) VALUES ('%1', '%2', '可用')"_s.arg(60000 + i).arg(
                    i % 5 == 0 || i < 700 ? u"张三"_s : u"李四"_s));
            t.commit();
        }
        MemberPicker picker;
        picker.show();
        picker.cardSearch->setText(card);
        picker.nameSearch->setText(name);
        // The expected ids come from the same like conditions run on kh directly; an empty card or
        // name gives '%%'.
        const QStringList want =
            f.column(u"kh"_s, u"id"_s, u"WHERE bm like '%"_s + card + u"%' AND mc like '%"_s + name + u"%'"_s);
        QCOMPARE(PartiesFx::shown(picker.dataset(), u"id"_s), want);
        // Only the 张 search, matching 740 rows, must read in entry order without an id in ( list;
        // 60777 (one card), 6 with 李 (160 rows) and 99999 (none) go through ids.
        QCOMPARE(!picker.dataset()->sqlText().contains(u"id in ("_s), common);
    }

    void nothingToSelect()
    {
        PartiesFx f;
        MemberPicker picker;
        Picks<PickedMember> picks(&picker, &MemberPicker::picked);
        picker.show();
        // No member has that name, so xuan refuses with a message, keeps the picker open and emits
        // nothing.
        picker.nameSearch->insert(u"没有这个人"_s);
        picker.xuan->click();
        QCOMPARE(f.msgs.texts(), QStringList{u"没有会员可选择！"_s});
        QVERIFY(picker.isVisible());
        QVERIFY(picks.values.isEmpty());
    }

    // Members added from the picker appear in its grid at once.
    void addFromThePicker()
    {
        PartiesFx f;
        // A level for the new member; the driver saves one member and then closes the dialog.
        f.db.exec(u"INSERT INTO dj (dj,zk) VALUES ('金卡',0.9)"_s);
        MemberPicker picker;
        picker.show();
        f.modal.drivers.push_back([](QDialog *d) {
            auto *dlg = qobject_cast<MemberDialog *>(d);
            QCOMPARE(dlg->windowTitle(), u"新增会员资料"_s);
            dlg->bm->setText(u"7001"_s);
            dlg->mc->setText(u"新会员"_s);
            dlg->dj->setText(u"金卡"_s);
            dlg->saveButton->click();
            dlg->reject();
        });
        picker.xin->click();
        // The picker's dataset and its grid both show the new row as soon as the dialog closes.
        QCOMPARE(PartiesFx::shown(picker.dataset(), u"bm"_s), (QStringList{u"0"_s, u"7001"_s}));
        QCOMPARE(picker.grid->model()->rowCount(), 2);
    }
};

ODV_TEST(MemberEntryTest)
ODV_TEST(MemberLevelTest)
ODV_TEST(MemberListTest)
ODV_TEST(MemberQueryTest)
ODV_TEST(MemberPickerTest)
#include "tst_members.moc"
