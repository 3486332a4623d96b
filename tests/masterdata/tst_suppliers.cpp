/*
 * Tests the supplier screens against a seeded ghs table: the entry dialog in add and modify modes,
 * the postcode edit's filter, the list window's modify, print, delete and export actions, the
 * query dialog's conditions and the picker's searches and choice. Each test builds its own
 * SupplierFx, so every case starts from the same two suppliers. Message boxes are recorded in the
 * fixture's msgs, whose queued answers reply to confirmations, and each modal dialog opened runs
 * the next function queued in modal.drivers. Tests act through the widgets, then compare the
 * table, the dataset shown and the recorded message texts.
 */
#include "PartiesFixture.h"
#include "Picks.h"
#include "TestMain.h"
#include "masterdata/SupplierQueryDialog.h"
#include "masterdata/SupplierListWindow.h"
#include "masterdata/SupplierPicker.h"
#include "masterdata/SupplierDialog.h"
#include "print/ListLayout.h"
#include "print/ReportItem.h"

using namespace Qt::StringLiterals;

namespace {
struct SupplierFx : PartiesFx {
    SupplierFx()
    {
        // The doubled quotes are SQL escapes, so the first row stores 华美'家纺 and 王'经理, and later
        // name searches with a quote must match them; the second row leaves every column but the
        // name and address null.
        db.exec(u"INSERT INTO ghs (mc,lxr,lxdh,lxcz,lxdz,yb,yhmc,yhzh,bz) VALUES "
                u"('华美''家纺','王''经理','0571-1','0571-2','杭州东路','310000','工行','6222','老客户'),"
                u"('丝绸坊',null,null,null,'苏州',null,null,null,null)"_s);
        // Reopened after the insert so the data module's suppliers dataset sees both rows in id
        // order; the row added further down is then the one found under id 3.
        dm()->suppliers->reopen({u"SELECT * FROM ghs"_s, u"order by id"_s});
    }
};
} // namespace

class SupplierTest : public QObject {
    Q_OBJECT
private slots:
    // Adds stay open with every edit emptied; a name that exists is refused on add only.
    void entry()
    {
        SupplierFx f;
        SupplierDialog dlg;
        dlg.setMode(EntryDialog::Mode::Add);
        dlg.show();
        QCOMPARE(dlg.focusWidget(), dlg.nameEdit);
        // A name of spaces counts as empty: the save is refused with the Info message compared
        // further down and nothing is written.
        dlg.nameEdit->setText(u"  "_s);
        dlg.saveButton->click();
        // Quotes, double quotes and inner spaces test the SQL quoting; the name is stored trimmed,
        // while the other fields keep their inner spaces as typed.
        const QStringList typed = {u" 新'源 "_s, u"李\"四\""_s, u"138 '0'"_s, u"上海 路"_s, u"021"_s,
                                   u"200000"_s, u"农行"_s, u"6228 01"_s, u"备'注"_s};
        QLineEdit *e[] = {dlg.nameEdit, dlg.contactEdit, dlg.phoneEdit, dlg.addressEdit, dlg.faxEdit, dlg.postcodeEdit, dlg.bankEdit, dlg.accountEdit, dlg.remarkEdit};
        for (int i = 0; i < 9; ++i)
            e[i]->setText(typed[i]);
        dlg.remarkEdit->setFocus();
        // Return in the last edit saves like the button; in Add mode the dialog stays open, every
        // edit is emptied and focus goes back to the name.
        QTest::keyClick(dlg.remarkEdit, Qt::Key_Return);
        QVERIFY(dlg.isVisible());
        for (QLineEdit *ed : e)
            QVERIFY2(ed->text().isEmpty(), qPrintable(ed->objectName()));
        QCOMPARE(dlg.focusWidget(), dlg.nameEdit);
        QCOMPARE(f.column(u"ghs"_s, u"mc"_s, u"WHERE id=3"_s), QStringList{u"新'源"_s});
        // Concatenating with || gives null if any column were null, so this one string proves all
        // eight fields were stored, in edit order, with their quotes intact.
        QCOMPARE(f.value(u"SELECT lxr||lxdh||lxdz||lxcz||yb||yhmc||yhzh||bz FROM ghs WHERE id=3"_s),
                 u"李\"四\"138 '0'上海 路021200000农行6228 01备'注"_s);

        // Trimmed, this equals the seeded name, so the add is refused with a Warning and the count
        // stays at 2 seeded plus 1 added.
        dlg.nameEdit->setText(u"华美'家纺 "_s);
        dlg.saveButton->click();
        QCOMPARE(f.msgs.texts(), (QStringList{u"名称不可为空！"_s, u"厂商不可重复！"_s}));
        QCOMPARE(f.msgs.shown[0].kind, Msg::Info);
        QCOMPARE(f.msgs.shown[1].kind, Msg::Warning);
        QCOMPARE(f.dm()->connection.scalar(u"SELECT count(*) FROM ghs"_s).toInt(), 3);

        // Renaming one to an existing name is accepted.
        f.dm()->suppliers->last();
        // Modify mode edits the dataset's current record, which last() set to the row added above;
        // a name already used by another row is accepted here.
        SupplierDialog m;
        m.setMode(EntryDialog::Mode::Modify);
        m.show();
        m.nameEdit->setText(u"丝绸坊"_s);
        m.saveButton->click();
        QCOMPARE(m.result(), int(QDialog::Accepted));
        QCOMPARE(f.column(u"ghs"_s, u"mc"_s), (QStringList{u"华美'家纺"_s, u"丝绸坊"_s, u"丝绸坊"_s}));
    }

    void postcodeTakesDigitsOnly()
    {
        SupplierFx f;
        SupplierDialog dlg;
        dlg.show();
        // Letters, dash, dot and space are dropped as typed, and a programmatic insert is filtered
        // as well, leaving only the six digits.
        QTest::keyClicks(dlg.postcodeEdit, u"31a0-0.0 0"_s);
        dlg.postcodeEdit->insert(u"x"_s);
        QCOMPARE(dlg.postcodeEdit->text(), u"310000"_s);
    }

    void listActions()
    {
        SupplierFx f;
        createListLayouts();
        SupplierListWindow::openWindow();
        OpenWindow<SupplierListWindow> w(supplierListWindow);
        // Panel 1 shows the dataset's record count.
        QCOMPARE(w->panelText(1), u"2"_s);
        // Runs when the modify dialog opens: the fields must hold the first row's values, with fax
        // read from lxcz and phone from lxdh.
        f.modal.drivers.push_back([](QDialog *d) {
            auto *dlg = qobject_cast<SupplierDialog *>(d);
            QCOMPARE(dlg->windowTitle(), u"修改厂商资料"_s);
            const QStringList got = {dlg->nameEdit->text(), dlg->contactEdit->text(), dlg->phoneEdit->text(), dlg->addressEdit->text(),
                                     dlg->faxEdit->text(), dlg->postcodeEdit->text(), dlg->bankEdit->text(), dlg->accountEdit->text(),
                                     dlg->remarkEdit->text()};
            QCOMPARE(got, (QStringList{u"华美'家纺"_s, u"王'经理"_s, u"0571-1"_s, u"杭州东路"_s, u"0571-2"_s,
                                       u"310000"_s, u"工行"_s, u"6222"_s, u"老客户"_s}));
        });
        w->dataset()->first();
        w->modifyButton->click();
        QString title;
        // Print opens a modal preview; the report title is the unit name from danwei.mcdy followed
        // by the list's caption.
        f.modal.drivers.push_back([&title](QDialog *) { title = supplierListLayout->QRLdw->text(); });
        w->printButton->click();
        QCOMPARE(title, f.value(u"SELECT mcdy FROM danwei"_s) + u"厂商信息表"_s);

        // Only one answer is queued: the button's confirmation is cancelled, while the menu item's
        // confirmation goes through and deletes the first row.
        f.msgs.answers = {QMessageBox::Cancel};
        w->deleteButton->click();
        w->deleteItem->trigger();
        QCOMPARE(f.column(u"ghs"_s, u"mc"_s), QStringList{u"丝绸坊"_s});
        QCOMPARE(w->panelText(1), u"1"_s);
        // This third confirmation also goes through and empties the table, so modify and print
        // report no data; closing the dataset makes export report that the table is not open.
        w->deleteButton->click();
        w->modifyButton->click();
        w->printButton->click();
        w->dataset()->close();
        w->exportButton->click();
        QCOMPARE(f.msgs.texts(), (QStringList{u"确定要删除此厂商么？"_s, u"确定要删除此厂商么？"_s,
                                              u"确定要删除此厂商么？"_s, u"没有数据可修改，请先查询！"_s,
                                              u"没有数据可打印，请先查询！"_s, u"数据表未打开，请先查询！"_s}));
    }

    // The name condition is always there; the others only when typed.
    void query_data()
    {
        // Edits are in name, contact, phone and address order; edits of spaces only count as not
        // typed, so both rows are found; the address row combines two conditions, so both must
        // match.
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("name only") << QStringList{u""_s, u" "_s, u""_s, u" "_s} << QStringList{u"华美'家纺"_s, u"丝绸坊"_s};
        QTest::newRow("contact") << QStringList{u""_s, u"王'"_s, u""_s, u""_s} << QStringList{u"华美'家纺"_s};
        QTest::newRow("phone") << QStringList{u""_s, u""_s, u"0571"_s, u""_s} << QStringList{u"华美'家纺"_s};
        QTest::newRow("address") << QStringList{u"坊"_s, u""_s, u""_s, u"苏州"_s} << QStringList{u"丝绸坊"_s};
    }
    void query()
    {
        QFETCH(QStringList, edits);
        QFETCH(QStringList, found);
        SupplierFx f;
        SupplierListWindow::openWindow();
        OpenWindow<SupplierListWindow> w(supplierListWindow);
        SupplierQueryDialog dlg;
        dlg.show();
        QLineEdit *e[] = {dlg.nameEdit, dlg.contactEdit, dlg.phoneEdit, dlg.addressEdit};
        for (int i = 0; i < 4; ++i)
            e[i]->setText(edits[i]);
        dlg.addressEdit->setFocus();
        // Return in the last edit accepts the query, which reloads the suppliers dataset the list
        // window shows.
        QTest::keyClick(dlg.addressEdit, Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(PartiesFx::shown(f.dm()->suppliers, u"mc"_s), found);
        QCOMPARE(w->panelText(1), QString::number(found.size()));
    }

    void picker()
    {
        SupplierFx f;
        SupplierPicker p;
        Picks<QString> picks(&p, &SupplierPicker::picked);
        p.show();
        // Both rows are listed before any search.
        QCOMPARE(p.dataset()->recordCount(), 2);
        p.addressSearch->insert(u"苏州"_s);
        QCOMPARE(PartiesFx::shown(p.dataset(), u"mc"_s), QStringList{u"丝绸坊"_s});
        p.addressSearch->clear();
        // A single quote matches only the name that contains one, which proves the search text is
        // quoted.
        QTest::keyClicks(p.nameSearch, u"'"_s);
        QCOMPARE(PartiesFx::shown(p.dataset(), u"mc"_s), QStringList{u"华美'家纺"_s});
        // A double-click accepts the picker and emits picked with the current row's name.
        emit p.grid->rowDoubleClicked();
        QCOMPARE(p.result(), int(QDialog::Accepted));
        QCOMPARE(picks.values, QStringList{u"华美'家纺"_s});

        SupplierPicker empty;
        empty.show();
        // No name contains "none", so choosing finds nothing to pick and reports it.
        QTest::keyClicks(empty.nameSearch, u"none"_s);
        empty.xuan->click();
        QCOMPARE(f.msgs.texts(), QStringList{u"没有厂商可选择！"_s});
    }
};

ODV_TEST(SupplierTest)
#include "tst_suppliers.moc"
