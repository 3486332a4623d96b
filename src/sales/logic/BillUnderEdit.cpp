/*
 * Holds one counter bill apart from any widget: its number, mode, date, salesperson, remark,
 * member, keyed goods and totals, with its own lines dataset on the data module's connection.
 * Setters and lookups update this state and emit changed() for a view to redraw. startNew and
 * loadHeld settle what the previous bill left pending before switching, and startNext moves on to
 * the next number. Saving goes through hold, checkout or checkoutOffline, which take the number
 * the bill was actually stored under. moveTo moves the bill to another data module or to the
 * offline state, carrying a new bill's lines over and announcing the new lines dataset through
 * linesReplaced().
 */
#include "BillUnderEdit.h"
#include "CounterLink.h"
#include "OfflineCheckout.h"
#include "admin/logic/Session.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "data/offline/NumberWatch.h"
#include "data/Posting.h"
#include "data/Statement.h"

using namespace Qt::StringLiterals;
using SalesBill::Mode;

// m_lines is parented to this object, so it is deleted with it unless moveTo replaces it first.
BillUnderEdit::BillUnderEdit(DataModule &dm, QObject *parent)
    : QObject(parent), m_dm(&dm), m_lines(new Dataset(&dm.connection, u"counterLines"_s, this))
{
}

BillUnderEdit::~BillUnderEdit() = default;

Dataset &BillUnderEdit::lines() const { return *m_lines; }

void BillUnderEdit::setDate(const QDate &d)
{
    // Each setter emits only on a real change, so writing an equal value causes no redraw.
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
    // The lines are refreshed before the emptiness check, so lines that another part of the
    // program added are repriced too.
    m_lines->refreshIfOutdated();
    // recomputeTotals() emits changed() itself, so the early return avoids a second signal.
    if (m_lines->isOpen() && !m_lines->isEmpty()) {
        SalesBill::repriceLines(*m_dm, SalesBill::readLines(*m_dm, m_mode, m_number), m_member.discount, m_member.level);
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
    const QString typed = card;   // may be the member's own card, reset below
    // A card that finds nothing gives an empty Member, which memberRefusal() then reports as no
    // member. The typed card is kept either way, so header() saves it.
    m_member = Lookup::member(m_dm->connection, typed).value_or(Member{});
    m_member.card = typed;
}

void BillUnderEdit::lookUpGoods(const QString &code)
{
    // The raw code is kept so that moveTo can redo the lookup on the new module.
    m_code = code;
    m_goods = SalesBill::lookupGoods(*m_dm, code);
    m_goods.txm = code;
}

void BillUnderEdit::setNumber(const QString &number)
{
    m_number = number;
    // The lines query depends on m_mode, so startNew, loadHeld and moveTo all set the mode before
    // the number.
    m_lines->reopen(SalesBill::linesQuery(*m_dm, m_mode, number));
}

// The walk-in customer, a fresh remark, no goods keyed and no totals.
void BillUnderEdit::resetForNext()
{
    lookUpMember(SalesBill::WalkInCard);
    m_remark.clear();
    lookUpGoods({});
    // Totals are cleared without emitting; every caller here emits changed() once it has finished.
    m_totals = {};
}

bool BillUnderEdit::startNew(const QDate &today)
{
    SalesBill::settlePending(*m_dm);
    const auto first = firstFree(today);
    // With no free number, false is returned after the pending lines are settled, with mode,
    // number and other fields left as they were.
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
    // Offline, the number comes from firstFree and the journal. Online, it is derived from the
    // number the bill has now.
    const auto next = m_offline ? firstFree(today) : SalesBill::nextNumber(*m_dm, m_number, today);
    if (!next)
        return false;
    setNumber(*next);
    resetForNext();
    emit changed();
    return true;
}

bool BillUnderEdit::loadHeld(qint64 headerId)
{
    Statement z(m_dm->connection, u"SELECT dh, rq, jsr, hybm, hymc, bz, hjsl, hjje, bcjf FROM xsglz WHERE id=?"_s);
    z.bind(1, headerId);
    // An unknown id returns false before anything is settled or changed.
    if (!z.next())
        return false;
    const QString dh = z.text(0), rq = z.text(1), jsr = z.text(2), hybm = z.text(3), hymc = z.text(4), bz = z.text(5);
    const SalesBill::Totals saved{z.dec(6), z.dec(7), z.dec(8)};
    z.reset();
    // Leaving the bill under edit abandons what it did not save, as closing does.
    SalesBill::settlePending(*m_dm);
    m_mode = Mode::Modify;
    // An rq that does not parse leaves the previous date in place.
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
    // With no current row there is nothing to read, so deleteCurrentLine and changeCurrentLine
    // only recompute the totals.
    if (m_lines->currentIndex() < 0)
        return std::nullopt;
    // The line is read again from the database by its id, not taken from the dataset row.
    return SalesBill::readLine(*m_dm, m_lines->value(u"id"_s).toLongLong());
}

qint64 BillUnderEdit::addKeyedGoods()
{
    const qint64 id = addGoods(m_goods);
    // The keyed goods are cleared once they are added, so the same goods cannot be added twice by
    // mistake.
    lookUpGoods({});
    emit changed();
    return id;
}

qint64 BillUnderEdit::addGoods(const SalesBill::Goods &goods)
{
    const qint64 id = SalesBill::appendLine(*m_dm, m_number, goods, m_member.discount, m_member.level, m_totals);
    recomputeTotals();
    return id;
}

void BillUnderEdit::deleteCurrentLine()
{
    if (const auto l = currentLine())
        SalesBill::deleteLine(*m_dm, *l);
    recomputeTotals();
}

void BillUnderEdit::changeCurrentLine(const Decimal &quantity, const Decimal &price, const Decimal &amount)
{
    if (const auto l = currentLine())
        SalesBill::changeLine(*m_dm, *l, quantity, price, amount, m_member.level, m_totals);
    recomputeTotals();
}

void BillUnderEdit::recomputeTotals()
{
    // The lines are refreshed first, so the totals include lines added from elsewhere.
    m_lines->refreshIfOutdated();
    m_totals = SalesBill::totals(*m_lines);
    emit changed();
}

std::optional<BillUnderEdit::Refusal> BillUnderEdit::memberRefusal() const
{
    // The member checks come in this order, so a missing member is reported before a blocked card.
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
void BillUnderEdit::hold(const QDate &today)
{
    m_number = SalesBill::hold(*m_dm, m_mode, header(), today);
}

void BillUnderEdit::checkout(const Decimal &due, const Decimal &paid, const QDate &today)
{
    // Like hold, the checkout stores the bill under the number it returns, which replaces the one
    // shown.
    m_number = SalesBill::checkout(*m_dm, m_mode, header(), due, paid, today);
}

void BillUnderEdit::abandon()
{
    // Pending work is settled before the lines dataset is closed.
    SalesBill::settlePending(*m_dm);
    m_lines->close();
}

// Offline the journal numbers the bills from the blocks the counter claimed while online.
std::optional<QString> BillUnderEdit::firstFree(const QDate &today)
{
    // Offline with no CounterLink instance there is no number, so startNew and startNext fail.
    if (m_offline)
        return CounterLink::instance() ? CounterLink::instance()->nextNumber(today) : std::nullopt;
    return SalesBill::firstNumber(*m_dm, today);
}

void BillUnderEdit::moveTo(DataModule &dm, bool offline, const QDate &today)
{
    // Moving to the same module in the same offline state changes nothing.
    if (&dm == m_dm && offline == m_offline)
        return;
    std::vector<OfflineLine> kept;
    // Only a new bill's open lines are copied, row by row and field by field, to be rewritten
    // under the new number.
    if (m_mode == Mode::New && m_lines->isOpen()) {
        const Dataset &l = *m_lines;
        auto text = [&](int r, const char16_t *f) { return Dataset::toText(l.valueAt(r, l.fieldIndex(QString::fromUtf16(f)))); };
        auto dec = [&](int r, const char16_t *f) { return Dataset::toDecimal(l.valueAt(r, l.fieldIndex(QString::fromUtf16(f)))); };
        for (int r = 0; r < l.recordCount(); ++r)
            kept.push_back({text(r, u"txm"), text(r, u"ppgg"), text(r, u"dw"), text(r, u"zkbj"), dec(r, u"sl"),
                            dec(r, u"yjg"), dec(r, u"zk"), dec(r, u"jg"), dec(r, u"je"), dec(r, u"jfjs"),
                            dec(r, u"bcjf"), dec(r, u"cbjg"), dec(r, u"cbje"), dec(r, u"maoli")});
    }
    // Only a lost connection is tolerated here; any other database error still propagates.
    try {
        SalesBill::settlePending(*m_dm);
    } catch (const DbError &e) {
        // Left behind on a server out of reach: the next start of a bill there settles them.
        if (!e.isConnectionLost())
            throw;
    }
    // The new dataset is announced before the old one is deleted, so views can let go of the old
    // lines before they disappear.
    Dataset *left = m_lines;
    m_dm = &dm;
    m_offline = offline;
    m_lines = new Dataset(&dm.connection, u"counterLines"_s, this);
    emit linesReplaced();
    delete left;
    SalesBill::settlePending(dm);
    m_mode = Mode::New;
    const auto number = firstFree(today);
    // When no number is free, the bill gets an empty number and the kept lines are dropped.
    setNumber(number.value_or(QString()));
    if (number && !kept.empty())
        OfflineCheckout::writePending(dm.connection, *number, kept);
    if (!m_date.isValid())
        m_date = today;
    // Copies: the lookups reset what they are given.
    lookUpMember(QString(m_member.card));
    lookUpGoods(QString(m_code));
    recomputeTotals();
}

bool BillUnderEdit::refreshNumber(const QDate &today)
{
    // Renumbering applies only to a numbered new bill, online, on a connection whose numbers are
    // shared.
    if (m_mode != Mode::New || m_offline || m_number.isEmpty() || !NumberWatch::numbersShared(m_dm->connection))
        return false;
    const auto free = SalesBill::firstNumber(*m_dm, today);
    // The middle parts (characters 3 to 10) must agree, and the free sequence must be higher. For
    // example, shown sequence 3 and free 5 move the lines to 5, while free 3 or 2 changes nothing.
    if (!free || m_number.mid(2, 8) != free->mid(2, 8) || SalesBill::sequenceOf(*free) <= SalesBill::sequenceOf(m_number))
        return false;
    Connection &c = m_dm->connection;
    // Only lines with bj='dz' that also pass Posting::ownLines' condition are moved to the free
    // number.
    c.exec(u"UPDATE xsglc SET dh=? WHERE dh=? AND bj='dz'"_s + Posting::ownLines(c), {*free, m_number});
    setNumber(*free);
    emit changed();
    return true;
}

OfflineBill BillUnderEdit::checkoutOffline(const Decimal &due, const Decimal &paid, const QDate &today)
{
    CounterLink *link = CounterLink::instance();
    // The method throws unless the counter is offline and a CounterLink exists.
    if (!link || !m_offline)
        throw DbError(u"本收银台不在离线状态"_s);
    // The number and mode from before the save are kept for dropSavedLines.
    m_savedFrom = m_number;
    m_savedMode = m_mode;
    const OfflineBill saved = link->save(OfflineCheckout::billOf(*m_dm, m_mode, header(), due, paid, today));
    m_number = saved.dh;
    return saved;
}

void BillUnderEdit::dropSavedLines()
{
    Connection &c = m_dm->connection;
    // A bill that was in modify mode has its old rows deleted in one transaction, lines first and
    // then the header.
    if (m_savedMode == Mode::Modify) {
        // A bill held on the copy and settled from there: the journal has it now.
        Transaction tx(c);
        c.exec(u"DELETE FROM xsglc WHERE dh=?"_s, {m_savedFrom});
        c.exec(u"DELETE FROM xsglz WHERE dh=?"_s, {m_savedFrom});
        tx.commit();
    }
    SalesBill::settlePending(*m_dm);
}
