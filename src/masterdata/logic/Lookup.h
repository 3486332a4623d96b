#pragma once
#include "util/Decimal.h"
#include <QString>
#include <optional>

class Connection;

// What a code or card typed into an edit stands for, read by a statement of its own: a
// lookup never moves or reopens a dataset that a list window shows. Each finds the row only
// when exactly one row has the code; none, or two sharing it, is no value.
//
//     if (auto m = Lookup::member(dm.connection, card))
//         name->setText(m->name);
namespace Lookup {

// A member by card number (kh.bm), as the counter, the exchange and the debts use it. A
// default Member is the walk-in customer's terms: no name, discount 1.
struct Member {
    QString card, name;
    QString status;    // ztbj: "可用" or "不可用"
    QString level;     // dj
    QString contact;   // the address and the phone run together (lxdz, lxdh)
    Decimal discount = Decimal(1);
    Decimal points;    // zjf
};
std::optional<Member> member(Connection &c, const QString &card);

// A goods row by code (sp.txm).
struct Goods {
    QString txm, ppgg, dw, ztbj;
    Decimal jj, xj, kcjg, jfjs;
    // The purchase price "jj", the list price "xj" or the unit cost "kcjg" by column name.
    Decimal price(const QString &column) const;
};
std::optional<Goods> goods(Connection &c, const QString &code);

// A gift by code (zp.txm).
struct Gift {
    QString txm, ppgg, dw;
    Decimal jfjs;
};
std::optional<Gift> gift(Connection &c, const QString &code);

} // namespace Lookup
