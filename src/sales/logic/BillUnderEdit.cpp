#include "BillUnderEdit.h"
#include "admin/logic/Session.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "data/Statement.h"

using namespace Qt::StringLiterals;
using SalesBill::Mode;

BillUnderEdit::BillUnderEdit(DataModule &dm, QObject *parent)
    : QObject(parent), m_dm(dm), m_lines(new Dataset(&dm.connection, u"counterLines"_s, this))
{
}

BillUnderEdit::~BillUnderEdit() = default;

Dataset &BillUnderEdit::lines() const { return *m_lines; }

void BillUnderEdit::setDate(const QDate &d)
{
    if (d == m_date)
        return;
    m_date = d;
    emit changed();
}

void BillUnderEdit::setSalesperson(const QString &name)
{
    if (name == m_salesperson)
        return;
    m_salesperson = name;
    emit changed();
}

void BillUnderEdit::setRemark(const QString &text)
{
    if (text == m_remark)
        return;
    m_remark = text;
    emit changed();
}

void BillUnderEdit::setCard(const QString &card)
{
    lookUpMember(card);
    m_lines->refreshIfOutdated();
    if (m_lines->isOpen() && !m_lines->isEmpty()) {
        SalesBill::repriceLines(m_dm, SalesBill::readLines(m_dm, m_mode, m_number), m_member.discount, m_member.level);
        recomputeTotals();   // signals
        return;
    }
    emit changed();
}

void BillUnderEdit::setCode(const QString &code)
{
    lookUpGoods(code);
    emit changed();
}

void BillUnderEdit::lookUpMember(const QString &card)
{
    const SalesBill::Member m = SalesBill::lookupMember(m_dm, card);
    m_member = Member{};
    m_member.card = card;
    if (m.found) {
        m_member.name = m.mc;
        m_member.status = m.ztbj;
        m_member.level = m.dj;
        m_member.contact = m.dhdz;
        m_member.discount = m.zk;
        m_member.points = m.zjf;
    }
}

void BillUnderEdit::lookUpGoods(const QString &code)
{
    m_code = code;
    m_goods = SalesBill::lookupGoods(m_dm, code);
    m_goods.txm = code;
}

void BillUnderEdit::setNumber(const QString &number)
{
    m_number = number;
    m_lines->reopen(SalesBill::linesQuery(m_dm, m_mode, number));
}

// The walk-in customer, a fresh remark, no goods keyed and no totals.
void BillUnderEdit::resetForNext()
{
    lookUpMember(SalesBill::WalkInCard);
    m_remark.clear();
    lookUpGoods({});
    m_totals = {};
}

bool BillUnderEdit::startNew(const QDate &today)
{
    SalesBill::settlePending(m_dm);
    const auto first = SalesBill::firstNumber(m_dm, today);
    if (!first)
        return false;
    m_mode = Mode::New;
    setNumber(*first);
    m_date = today;
    m_salesperson.clear();
    resetForNext();
    emit changed();
    return true;
}

bool BillUnderEdit::startNext(const QDate &today)
{
    const auto next = SalesBill::nextNumber(m_dm, m_number, today);
    if (!next)
        return false;
    setNumber(*next);
    resetForNext();
    emit changed();
    return true;
}

bool BillUnderEdit::loadHeld(qint64 headerId)
{
    Statement z(m_dm.connection, u"SELECT dh, rq, jsr, hybm, hymc, bz, hjsl, hjje, bcjf FROM xsglz WHERE id=?"_s);
    z.bind(1, headerId);
    if (!z.next())
        return false;
    const QString dh = z.text(0), rq = z.text(1), jsr = z.text(2), hybm = z.text(3), hymc = z.text(4), bz = z.text(5);
    const SalesBill::Totals saved{z.dec(6), z.dec(7), z.dec(8)};
    z.reset();
    // Leaving the bill under edit abandons what it did not save, as closing does.
    SalesBill::settlePending(m_dm);
    m_mode = Mode::Modify;
    if (const QDate d = QDate::fromString(rq, u"yyyy-MM-dd"_s); d.isValid())
        m_date = d;
    m_salesperson = jsr;
    // The member is only looked up: the held bill keeps the prices it was saved with (a
    // price changed by hand included). Its name and totals are the saved ones.
    lookUpMember(hybm);
    setNumber(dh);
    m_member.name = hymc;
    m_remark = bz;
    m_totals = saved;
    emit changed();
    return true;
}

std::optional<SalesBill::Line> BillUnderEdit::currentLine() const
{
    if (m_lines->currentIndex() < 0)
        return std::nullopt;
    return SalesBill::readLine(m_dm, m_lines->value(u"id"_s).toLongLong());
}

qint64 BillUnderEdit::addKeyedGoods()
{
    const qint64 id = addGoods(m_goods);
    lookUpGoods({});
    emit changed();
    return id;
}

qint64 BillUnderEdit::addGoods(const SalesBill::Goods &goods)
{
    const qint64 id = SalesBill::appendLine(m_dm, m_number, goods, m_member.discount, m_member.level, m_totals);
    recomputeTotals();
    return id;
}

void BillUnderEdit::deleteCurrentLine()
{
    if (const auto l = currentLine())
        SalesBill::deleteLine(m_dm, *l);
    recomputeTotals();
}

void BillUnderEdit::changeCurrentLine(const Decimal &quantity, const Decimal &price, const Decimal &amount)
{
    if (const auto l = currentLine())
        SalesBill::changeLine(m_dm, *l, quantity, price, amount, m_member.level, m_totals);
    recomputeTotals();
}

void BillUnderEdit::recomputeTotals()
{
    m_lines->refreshIfOutdated();
    m_totals = SalesBill::totals(*m_lines);
    emit changed();
}

std::optional<BillUnderEdit::Refusal> BillUnderEdit::memberRefusal() const
{
    if (m_member.name.trimmed().isEmpty())
        return Refusal{u"会员不可为空！"_s, Field::Card};
    if (m_member.status.trimmed() == SalesBill::CardBlocked)
        return Refusal{u"该会员卡不可用！"_s, Field::Card};
    return std::nullopt;
}

std::optional<BillUnderEdit::Refusal> BillUnderEdit::savingRefusal() const
{
    if (m_salesperson.trimmed().isEmpty())
        return Refusal{u"业务员不可为空！"_s, Field::Salesperson};
    if (auto r = memberRefusal())
        return r;
    m_lines->refreshIfOutdated();
    if (m_lines->isEmpty())
        return Refusal{u"明细不可为空！"_s, Field::Lines};
    return std::nullopt;
}

SalesBill::Header BillUnderEdit::header() const
{
    SalesBill::Header h;
    h.dh = m_number;
    h.rq = m_date;
    h.zhidan = Session::current().operatorName();
    h.jsr = m_salesperson;
    h.hybm = m_member.card;
    h.hymc = m_member.name;
    h.bz = m_remark;
    h.bcjf = m_totals.points;
    h.hjsl = m_totals.quantity;
    h.hjje = m_totals.amount;
    return h;
}

// On a server another counter may have taken the number shown meanwhile: the bill keeps
// the one it was saved under.
void BillUnderEdit::hold(const QDate &today) { m_number = SalesBill::hold(m_dm, m_mode, header(), today); }

void BillUnderEdit::checkout(const Decimal &due, const Decimal &paid, const QDate &today)
{
    m_number = SalesBill::checkout(m_dm, m_mode, header(), due, paid, today);
}

void BillUnderEdit::abandon()
{
    SalesBill::settlePending(m_dm);
    m_lines->close();
}
