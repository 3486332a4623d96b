/*
 * Tests the employee screens on two seeded yg rows. It covers the entry dialog's refusals,
 * trimming, rounding and staying open after a save, modifying and deleting from the list window
 * under scripted confirmations, and narrowing the picker by department. Modal dialogs are driven
 * by functions queued on the fixture's ModalDriver, and MsgSpy records each message box in order.
 */
#include "PartiesFixture.h"
#include "Picks.h"
#include "TestMain.h"
#include "masterdata/EmployeeDialog.h"
#include "masterdata/EmployeeListWindow.h"
#include "masterdata/EmployeePicker.h"
#include <QComboBox>

using namespace Qt::StringLiterals;

namespace {
struct EmployeeFx : PartiesFx {
    EmployeeFx()
    {
        // The quote in the first name is doubled for SQL; the second employee has a null
        // department, which the picker test still lists.
        db.exec(u"INSERT INTO yg (xm,xb,zw,bm,dh,dz,jbgz,sfz,bz) VALUES "
                u"('王''五','男','店长','销售部','139','城东',3000,'110101','老员工'),"
                u"('赵六','女',null,null,null,null,0,null,null)"_s);
        // A document row naming the second employee lets the rename test show that documents keep
        // the name they copied.
        db.exec(u"INSERT INTO xsglz (dh,jsr) VALUES ('XS201201010001','赵六')"_s);
        // Loads the seeded rows into the employees dataset in id order.
        dm()->employees->reopen({u"SELECT * FROM yg"_s, u"order by id"_s});
    }
};
} // namespace

class EmployeeTest : public QObject {
    Q_OBJECT
private slots:
    void entry()
    {
        EmployeeFx f;
        // Runs when the add dialog opens modally: the first save has an empty name, the second a
        // blank sex (focus goes to the sex box), then a full entry is saved with Enter.
        f.modal.drivers.push_back([&f](QDialog *d) {
            auto *dlg = qobject_cast<EmployeeDialog *>(d);
            QCOMPARE(dlg->windowTitle(), u"新增员工资料"_s);
            QCOMPARE(dlg->salaryEdit->text(), u"0"_s);
            QCOMPARE(dlg->sexCombo->currentText(), u"男"_s);
            QCOMPARE(dlg->focusWidget(), dlg->nameEdit);
            dlg->saveButton->click();
            // The padded, quoted name is stored trimmed with the quote kept, as the read-back of
            // row 3 shows.
            dlg->nameEdit->setText(u" 孙'七 "_s);
            dlg->sexCombo->setCurrentText(u" "_s);
            dlg->saveButton->click();
            QCOMPARE(dlg->focusWidget(), dlg->sexCombo);
            dlg->sexCombo->setCurrentText(u"女"_s);
            dlg->departmentEdit->setText(u"财务部"_s);
            dlg->salaryEdit->setText(u"3000.456"_s);
            // The idCard edit takes digits only, so the typed X is dropped and 1101019900101 is
            // stored.
            QTest::keyClicks(dlg->idCardEdit, u"11010X19900101"_s);   // no letters
            dlg->remarkEdit->setText(u"备\"注\""_s);
            dlg->remarkEdit->setFocus();
            // Enter in the last field saves; the dialog then stays open with the fields cleared,
            // sex kept and salary back to 0.
            QTest::keyClick(dlg->remarkEdit, Qt::Key_Return);
            QVERIFY(dlg->isVisible());
            QCOMPARE(dlg->salaryEdit->text(), u"0"_s);
            QCOMPARE(dlg->sexCombo->currentText(), u"女"_s);
            QVERIFY(dlg->nameEdit->text().isEmpty() && dlg->departmentEdit->text().isEmpty() && dlg->idCardEdit->text().isEmpty());
            // A name already in yg is refused with a warning, and focus returns to the name.
            dlg->nameEdit->setText(u"王'五"_s);
            dlg->saveButton->click();
            QCOMPARE(dlg->focusWidget(), dlg->nameEdit);
            dlg->reject();
        });
        EmployeeListWindow::openWindow();
        OpenWindow<EmployeeListWindow> w(employeeListWindow);
        w->addButton->click();
        QCOMPARE(f.msgs.texts(), (QStringList{u"姓名不可为空！"_s, u"性别不可为空！"_s, u"员工不可重复！"_s}));
        QCOMPARE(f.msgs.shown[2].kind, Msg::Warning);
        QCOMPARE(f.value(u"SELECT xm||xb||bm||sfz||bz FROM yg WHERE id=3"_s), u"孙'七女财务部1101019900101备\"注\""_s);
        // 3000.456 is stored rounded to two decimals, 3000.46.
        QCOMPARE(f.column(u"yg"_s, u"jbgz"_s, u"WHERE id=3"_s), QStringList{u"3000.46"_s});
    }

    // Renaming to an existing name is accepted; documents keep the name they copied.
    void modifyAndDelete()
    {
        EmployeeFx f;
        EmployeeListWindow::openWindow();
        OpenWindow<EmployeeListWindow> w(employeeListWindow);
        // Selects the second employee so that the double click opens it for modification.
        QVERIFY(w->dataset()->locate(u"xm"_s, u"赵六"_s));
        f.modal.drivers.push_back([](QDialog *d) {
            auto *dlg = qobject_cast<EmployeeDialog *>(d);
            QCOMPARE(dlg->windowTitle(), u"修改员工资料"_s);
            QCOMPARE(dlg->sexCombo->currentText(), u"女"_s);
            QCOMPARE(dlg->salaryEdit->text(), u"0"_s);
            dlg->nameEdit->setText(u"王'五"_s);
            dlg->saveButton->click();
        });
        emit w->grid->rowDoubleClicked();
        // The rename to an existing name is accepted, so both rows now share it, while xsglz still
        // holds the old name.
        QCOMPARE(f.column(u"yg"_s, u"xm"_s), (QStringList{u"王'五"_s, u"王'五"_s}));
        QCOMPARE(f.column(u"xsglz"_s, u"jsr"_s), QStringList{u"赵六"_s});

        // Only the first of three confirmations is cancelled; the table is empty at the end, so
        // the menu delete and the next button delete each went through.
        f.msgs.answers = {QMessageBox::Cancel};
        w->deleteButton->click();
        w->deleteItem->trigger();
        w->deleteButton->click();
        // With no rows left, modify refuses; once the dataset is closed, delete and export both
        // refuse.
        w->modifyButton->click();
        w->dataset()->close();
        w->deleteButton->click();
        w->exportButton->click();
        QCOMPARE(f.msgs.texts(), (QStringList{u"确定要删除此员工么？"_s, u"确定要删除此员工么？"_s,
                                              u"确定要删除此员工么？"_s, u"没有数据可修改，请先查询！"_s,
                                              u"数据表未打开，请先查询！"_s, u"数据表未打开，请先查询！"_s}));
        QCOMPARE(f.column(u"yg"_s, u"xm"_s), QStringList{});
    }

    // The list narrows by department; select hands the name to the opener once.
    void picker()
    {
        EmployeeFx f;
        EmployeePicker p;
        Picks<QString> picks(&p, &EmployeePicker::picked);
        p.show();
        // Before any search, an employee with no department is still listed.
        QCOMPARE(PartiesFx::shown(p.dataset(), u"xm"_s), (QStringList{u"王'五"_s, u"赵六"_s}));   // no department: listed
        // Typing into the search narrows the list as text is inserted.
        p.departmentSearch->insert(u"销售"_s);
        QCOMPARE(PartiesFx::shown(p.dataset(), u"xm"_s), QStringList{u"王'五"_s});
        // xuan accepts the dialog and emits picked exactly once with the current name, and no
        // message box appears.
        p.xuan->click();
        QCOMPARE(p.result(), int(QDialog::Accepted));
        QCOMPARE(picks.values, QStringList{u"王'五"_s});
        QVERIFY(f.msgs.shown.empty());
    }
};

ODV_TEST(EmployeeTest)
#include "tst_employees.moc"
