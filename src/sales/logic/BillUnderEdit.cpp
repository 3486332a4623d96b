#include "BillUnderEdit.h"
#include "admin/logic/Session.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;
using SalesBill::Mode;

BillUnderEdit::BillUnderEdit(DataModule &dm, QObject *parent) : QObject(parent), m_dm(dm) {}

Dataset &BillUnderEdit::lines() const { return *m_dm.billLines; }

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
    if (lines().isOpen() && !lines().isEmpty()) {
        SalesBill::repriceLines(m_dm, m_member.discount, m_member.level);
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
    if (m_mode == Mode::New)
        SalesBill::openNewLines(m_dm, number);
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

void BillUnderEdit::loadHeld(const Dataset &z)
{
    // Leaving the bill under edit abandons what it did not save, as closing does.
    SalesBill::settlePending(m_dm);
    m_mode = Mode::Modify;
    m_number = z.text(u"dh"_s);
    if (const QDate rq = QDate::fromString(z.text(u"rq"_s), u"yyyy-MM-dd"_s); rq.isValid())
        m_date = rq;
    m_salesperson = z.text(u"jsr"_s);
    // The member is looked up while no lines are shown: the held bill keeps the prices it
    // was saved with (a price changed by hand included). Its name and totals are the saved ones.
    lines().close();
    lookUpMember(z.text(u"hybm"_s));
    SalesBill::openHeldLines(m_dm, m_number);
    m_member.name = z.text(u"hymc"_s);
    m_remark = z.text(u"bz"_s);
    m_totals = {z.dec(u"hjsl"_s), z.dec(u"hjje"_s), z.dec(u"bcjf"_s)};
    emit changed();
}

void BillUnderEdit::ownLines(const QDate &today)
{
    if (m_number.isEmpty())
        return;
    if (!m_dm.salesBills->isOpen())
        m_dm.salesBills->reopen(QStringList{u"SELECT * FROM xsglz"_s,
                                        u"where kdrq="_s + Sql::q(today.toString(u"yyyy-MM-dd"_s)), u"order by dh"_s});
    if (SalesBill::showsBillLines(lines(), m_number))
        return;
    SalesBill::openBillLines(m_dm, m_number);
    recomputeTotals();
}

bool BillUnderEdit::tablesOpen() const { return m_dm.salesBills->isOpen() && lines().isOpen(); }

void BillUnderEdit::addKeyedGoods()
{
    SalesBill::appendLine(m_dm, m_number, m_goods, m_member.discount, m_member.level);
    lookUpGoods({});
    recomputeTotals();
}

void BillUnderEdit::deleteCurrentLine()
{
    SalesBill::deleteLine(m_dm, m_mode, m_number);
    recomputeTotals();
}

void BillUnderEdit::changeCurrentLine(const Decimal &quantity, const Decimal &price, const Decimal &amount)
{
    SalesBill::changeLine(m_dm, quantity, price, amount, m_member.level);
    recomputeTotals();
}

void BillUnderEdit::recomputeTotals()
{
    m_totals = SalesBill::totals(lines());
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
    if (lines().isEmpty())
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
    lines().close();
}
