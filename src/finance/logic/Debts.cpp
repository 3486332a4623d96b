#include "Debts.h"
#include "data/Posting.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/Statement.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;

namespace Debts {

const Side Receivables{u"ysfx"_s, u"skfx"_s, u"YS"_s, {u"hybm"_s, u"hymc"_s}, &DataModule::receivables, &DataModule::customerRepayments};
const Side Payables{u"yffx"_s, u"fkfx"_s, u"YF"_s, {u"ghs"_s}, &DataModule::payables, &DataModule::shopRepayments};

namespace {
QString day(const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); }
QVariant dec(const Decimal &d) { return QVariant::fromValue(d); }
constexpr int LastOfDay = 9999;

void writeParty(Dataset *ds, const Side &side, const QStringList &values)
{
    for (int i = 0; i < side.party.size(); ++i)
        ds->setField(side.party[i], values.value(i));
}

// An edit the engine refused leaves nothing half-written in the shared datasets either.
void cancelEdits(std::initializer_list<Dataset *> sets)
{
    for (Dataset *ds : sets)
        if (ds->state() == Dataset::Edit || ds->state() == Dataset::Insert)
            ds->cancel();
}

// A new row goes into the dataset the list shows; with no list open, into an empty one.
void openForAppend(Dataset *ds, const QString &table)
{
    if (!ds->isOpen())
        ds->reopen(QStringList{u"SELECT * FROM "_s + table, u"where dh='刷新数据'"_s});
}

void openDebt(DataModule &dm, const Side &side, const QString &dh)
{
    QStringList sql{u"SELECT * FROM "_s + side.debtTable, u"where dh="_s + Sql::q(dh)};
    // Inside a posting on a server the debt stays locked to it: what is left of it (and
    // whether it falls to zero) derives from what is read here.
    if (dm.connection.transactionDepth() > 0 && Posting::shared(dm.connection))
        sql << Posting::forUpdate(dm.connection).trimmed();
    side.debtSet(dm)->reopen(sql);
}
} // namespace

QString numberFor(const Side &side, const QDate &d, int sequence)
{
    return side.prefix + d.toString(u"yyyyMMdd"_s) + u"%1"_s.arg(sequence, 4, 10, QChar(u'0'));
}

int sequenceOf(const QString &dh)
{
    bool ok = false;
    const int n = dh.mid(10, 4).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

std::optional<QString> firstNumber(DataModule &dm, const Side &side, const QDate &today)
{
    Dataset *ds = side.debtSet(dm);
    ds->reopen(QStringList{u"SELECT * FROM "_s + side.debtTable, u"where kdrq="_s + Sql::q(day(today)),
                           u"order by dh"_s});
    if (ds->isEmpty())
        return numberFor(side, today, 1);
    const int cur = ds->currentIndex();
    ds->last();
    const int n = sequenceOf(ds->text(u"dh"_s));
    ds->setCurrentIndex(cur);
    if (n >= LastOfDay)
        return std::nullopt;
    return numberFor(side, today, n + 1);
}

std::optional<QString> nextNumber(const Side &side, const QString &used, const QDate &today)
{
    const int n = sequenceOf(used);
    if (n >= LastOfDay)
        return std::nullopt;
    return numberFor(side, today, n + 1);
}

void saveDebt(DataModule &dm, const Side &side, Mode mode, const Debt &d, const QDate &today)
{
    Dataset *ds = side.debtSet(dm);
    try {
        if (mode == Mode::New) {
            openForAppend(ds, side.debtTable);
            ds->append();
            ds->setField(u"kdrq"_s, day(today));
            ds->setField(u"dh"_s, d.dh);
        } else {
            ds->edit();
        }
        ds->setField(u"rq"_s, day(d.rq));
        writeParty(ds, side, d.party);
        ds->setField(u"qk"_s, dec(d.qk));
        ds->setField(u"jsr"_s, d.jsr);
        ds->setField(u"bz"_s, d.bz);
        ds->post();
    } catch (const DbError &e) {
        cancelEdits({ds});
        if (mode == Mode::New && e.isDuplicate())
            throw DbError(NumberTaken);
        throw;
    } catch (...) {
        cancelEdits({ds});
        throw;
    }
}

Decimal owedOn(DataModule &dm, const Side &side, const QString &dh)
{
    // Read apart from the debt list's dataset, which stays as the list shows it.
    Statement s(dm.connection, u"SELECT qk FROM "_s + side.debtTable + u" WHERE dh=?"_s);
    s.bind(1, dh);
    if (!s.next())
        return {};
    const Decimal qk = s.dec(0);
    s.reset();
    return qk;
}

void saveRepayment(DataModule &dm, const Side &side, Mode mode, const Repayment &r)
{
    Dataset *pay = side.repaySet(dm);
    Dataset *debt = side.debtSet(dm);
    try {
        Transaction tx(dm.connection);
        if (mode == Mode::New) {
            openForAppend(pay, side.repayTable);
            pay->append();
        } else {
            pay->edit();
        }
        pay->setField(u"shbj"_s, Audited);
        pay->setField(u"rq"_s, day(r.rq));
        writeParty(pay, side, r.party);
        pay->setField(u"dh"_s, r.dh);
        pay->setField(u"je"_s, dec(r.je));
        pay->setField(u"jsr"_s, r.jsr);
        pay->setField(u"bz"_s, r.bz);
        pay->post();

        openDebt(dm, side, r.dh);
        if (!debt->isEmpty()) {
            const Decimal left = debt->dec(u"qk"_s) - r.je;
            if (left.isZero()) {
                debt->deleteCurrent();
            } else {
                debt->edit();
                debt->setField(u"qk"_s, dec(left));
                debt->post();
            }
        }
        tx.commit();
    } catch (...) {
        cancelEdits({pay, debt});
        throw;
    }
}

Unaudit unaudit(DataModule &dm, const Side &side)
{
    Dataset *pay = side.repaySet(dm);
    Dataset *debt = side.debtSet(dm);
    if (pay->text(u"shbj"_s) == NotAudited)
        return Unaudit::AlreadyUnaudited;
    const QString dh = pay->text(u"dh"_s);
    const Decimal je = pay->dec(u"je"_s);
    try {
        Transaction tx(dm.connection);
        openDebt(dm, side, dh);
        if (debt->isEmpty()) {
            // Settled and gone: the debt comes back as the repayment left it.
            debt->append();
            debt->setField(u"rq"_s, pay->value(u"rq"_s));
            debt->setField(u"dh"_s, dh);
            for (const QString &c : side.party)
                debt->setField(c, pay->value(c));
            debt->setField(u"qk"_s, dec(je));
            debt->setField(u"jsr"_s, pay->value(u"jsr"_s));
            debt->setField(u"bz"_s, pay->value(u"bz"_s));
        } else {
            debt->edit();
            debt->setField(u"qk"_s, dec(debt->dec(u"qk"_s) + je));
        }
        debt->post();
        pay->edit();
        pay->setField(u"shbj"_s, NotAudited);
        pay->post();
        tx.commit();
    } catch (...) {
        cancelEdits({pay, debt});
        throw;
    }
    return Unaudit::Done;
}

} // namespace Debts
