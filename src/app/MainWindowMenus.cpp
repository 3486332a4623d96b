// Which window each menu item opens. Items not listed here stay in the menu, gated by
// their rights, and open nothing until their window exists.
#include "Umain1.h"
#include "masterdata/Ughs1.h"
#include "masterdata/Ukh1.h"
#include "masterdata/Usp1.h"
#include "masterdata/Utixing1.h"
#include "masterdata/Uyg1.h"
#include "masterdata/Uzp1.h"
#include "admin/Ubeifen1.h"
#include "admin/Udaiwei1.h"
#include "admin/Uhuifu1.h"
#include "admin/Ulikai1.h"
#include "admin/Uqingkong1.h"
#include "admin/Utjyh1.h"
#include "admin/Uyasuo1.h"
#include "admin/Uyhsz1.h"
#include "admin/logic/Session.h"
#include "finance/Ufkfx1.h"
#include "finance/Uskfx1.h"
#include "finance/Uszfx1.h"
#include "finance/Uyffx1.h"
#include "finance/Uysfx1.h"
#include "sales/Utjxsd1.h"
#include "sales/Uxsfx1.h"
#include "sales/Uxsgl1.h"
#include "sales/Uxstj1.h"
#include "sales/Uxstj2.h"
#include "stock/Ucgfx1.h"
#include "stock/Ucgtj1.h"
#include "stock/Uckfx1.h"
#include "stock/Uduihuan1.h"
#include "stock/Ukcfx1.h"
#include "stock/Urkfx1.h"
#include "ui/Modal.h"
#include <QLabel>
#include <QLineEdit>
#include "Untoc1.h"
#include "Udaohang1.h"
#include "Ugy1.h"
#include "ui/ChildWindow.h"
#include "ui/Shell.h"
#include "util/AppPaths.h"
#include <QAction>

using namespace Qt::StringLiterals;

void TFmain1::bindWindows()
{
    // The system menu's dialogs: modal, owned by the frame, freed when they close.
    bindItem(N101, [this] {
        TFdanwei1 d(this);
        connect(&d, &TFdanwei1::closed, this, [this] {
            try {
                refreshCaption();
            } catch (...) {
                // refreshCaption reports its own failure.
            }
        });
        Modal::run(&d);
    });
    bindItem(N102, [this] { TFyhsz1 d(this); Modal::run(&d); });
    bindItem(N104, [this] { TFqingkong1 d(this); Modal::run(&d); });
    bindItem(N105, [this] { TFbeifen1 d(this); Modal::run(&d); });
    bindItem(N106, [this] { TFhuifu1 d(this); Modal::run(&d); });
    bindItem(N107, [this] { TFyasuo1 d(this); Modal::run(&d); });
    bindItem(N109, [this] {
        TFlikai1 d(this);
        d.Edit1->setText(Session::current().operatorName());
        d.Edit2->clear();
        Modal::run(&d);
    });
    bindItem(N110, [this] {
        TFtjyh1 d(this);
        d.prepare(TFtjyh1::Mode::MyPassword, Session::current().operatorName());
        Modal::run(&d);
    });
    bindItem(N201, [] { TFsp1::openWindow(); });
    bindItem(N202, [] { TFghs1::openWindow(); });
    bindItem(N203, [] { TFkh1::openWindow(); });
    bindItem(N204, [] { TFyg1::openWindow(); });
    bindItem(N206, [] { TFzp1::openWindow(); });
    bindItem(N302, [] { TFtjxsd1::openWindow(); });
    bindItem(N306, [] { TFduihuan1::openWindow(); });
    bindItem(N401, [] { TFxsgl1::openWindow(); });
    bindItem(N402, [] { TFxsfx1::openWindow(); });
    bindItem(N403, [] { TFxstj1::openWindow(); });
    bindItem(N404, [] { TFxstj2::openWindow(); });
    bindItem(N406, [] { TFcgtj1::openWindow(); });
    bindItem(N301, [] { TFcgfx1::openWindow(); });
    bindItem(N303, [] { TFrkfx1::openWindow(); });
    bindItem(N304, [] { TFckfx1::openWindow(); });
    bindItem(N407, [] { TFkcfx1::openWindow(); });
    bindItem(N701, [] { TFyffx1::openWindow(); });
    bindItem(N702, [] { TFysfx1::openWindow(); });
    bindItem(N704, [] { TFfkfx1::openWindow(); });
    bindItem(N705, [] { TFskfx1::openWindow(); });
    bindItem(N707, [] { TFszfx1::openWindow(); });
    openBirthdayReminder = [] { TFtixing1::openWindow(); };
    bindItem(N801, [] { Shell::open(Shell::Program, u"gnome-calculator"_s); });
    bindItem(N802, [] { showSingle(Fntoc1); });
    bindItem(N804, [] { Shell::open(Shell::Document, AppPaths::file(u"Ordavin操作说明书.doc"_s)); });
    bindItem(N806, [] { TFdaohang1::openWindow(); });
    bindItem(N805, [] { Shell::open(Shell::Document, AppPaths::file(u"Ordavin功能问答.txt"_s)); });
    bindItem(N809, [] { Shell::open(Shell::WebPage, u"https://www.example.com/ordavin"_s); });
    bindItem(N810, [this] { TFgy1 d(this); Modal::run(&d); });
}
