/*
 * Reads one member, goods row or gift by its code, each with a statement of its own. Each function
 * reads the first row, then tries for a second, and gives a value only when there is no second
 * row.
 */
#include "Lookup.h"
#include "data/Statement.h"

using namespace Qt::StringLiterals;

namespace Lookup {

std::optional<Member> member(Connection &c, const QString &card)
{
    Statement s(c, u"SELECT bm, mc, ztbj, dj, zk, zjf, lxdz, lxdh FROM kh WHERE bm=?"_s);
    s.bind(1, card);
    if (!s.next())
        return std::nullopt;
    // The contact joins lxdz and lxdh (columns 6 and 7). zk (column 4) fills the discount and zjf
    // (column 5) the points, following Member's field order.
    Member m{s.text(0), s.text(1), s.text(2), s.text(3), s.text(6) + s.text(7), s.dec(4), s.dec(5)};
    // A second row means two rows share the code, so no value is given; the statement is reset
    // first.
    if (s.next()) {
        s.reset();
        return std::nullopt;
    }
    return m;
}

Decimal Goods::price(const QString &column) const
{
    if (column == u"jj"_s)
        return jj;
    if (column == u"xj"_s)
        return xj;
    if (column == u"kcjg"_s)
        return kcjg;
    // Any other column name gives a default-constructed Decimal.
    return {};
}

std::optional<Goods> goods(Connection &c, const QString &code)
{
    Statement s(c, u"SELECT txm, ppgg, dw, ztbj, jj, xj, kcjg, jfjs FROM sp WHERE txm=?"_s);
    s.bind(1, code);
    if (!s.next())
        return std::nullopt;
    Goods g{s.text(0), s.text(1), s.text(2), s.text(3), s.dec(4), s.dec(5), s.dec(6), s.dec(7)};
    if (s.next()) {
        s.reset();
        return std::nullopt;
    }
    return g;
}

std::optional<Gift> gift(Connection &c, const QString &code)
{
    Statement s(c, u"SELECT txm, ppgg, dw, jfjs FROM zp WHERE txm=?"_s);
    s.bind(1, code);
    if (!s.next())
        return std::nullopt;
    Gift g{s.text(0), s.text(1), s.text(2), s.dec(3)};
    if (s.next()) {
        s.reset();
        return std::nullopt;
    }
    return g;
}

} // namespace Lookup
