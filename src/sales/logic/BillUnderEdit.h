#pragma once
#include "SalesBill.h"
#include "masterdata/logic/Lookup.h"
#include "data/offline/Journal.h"
#include <QObject>

class Dataset;
class DataModule;

// The sales bill being keyed at the counter: its mode, number, date, salesperson, member,
// remark, the goods being keyed, its lines and their totals. The lines are the counter's
// own rows of xsglc, written by statements; lines() is the counter's own list over them
// (no other window shows or reopens it), which follows each write by the change
// announcement. The counter window shows the bill and writes what is typed into it; hold
// and checkout save it from its values. Every change that shows is signalled once by
// changed().
//
//     BillUnderEdit bill(dm);
//     if (!bill.startNew(today)) …               // 9999 bills today
//     bill.setSalesperson(u"王五"_s);
//     bill.setCard(u"8001"_s);                   // the member looked up, lines repriced
//     bill.setCode(u"6901"_s);
//     bill.addKeyedGoods();                      // a line of quantity 1 (its id), totals recomputed
//     bill.hold(today);
class BillUnderEdit : public QObject {
    Q_OBJECT
public:
    explicit BillUnderEdit(DataModule &dm, QObject *parent = nullptr);
    ~BillUnderEdit() override;

    // The member as the card finds it; without a member the walk-in defaults (discount 1).
    using Member = Lookup::Member;

    SalesBill::Mode mode() const { return m_mode; }
    QString number() const { return m_number; }
    QDate date() const { return m_date; }
    QString salesperson() const { return m_salesperson; }
    QString remark() const { return m_remark; }
    const Member &member() const { return m_member; }
    // The code being keyed and the goods it finds (not found: an empty name, prices 0).
    QString code() const { return m_code; }
    const SalesBill::Goods &keyedGoods() const { return m_goods; }
    const SalesBill::Totals &totals() const { return m_totals; }
    Dataset &lines() const;
    // The data the bill is keyed on: the shop's, or the counter's copy while the server is
    // away (offline()).
    DataModule &data() const { return *m_dm; }
    bool offline() const { return m_offline; }

    void setDate(const QDate &d);
    void setSalesperson(const QString &name);
    void setRemark(const QString &text);
    // Looks the card up (also when it is the card shown: the points may have changed) and
    // reprices the lines for that member.
    void setCard(const QString &card);
    void setCode(const QString &code);

    // A new bill: what the last one left unsaved is abandoned, the first free number of the
    // day, today's date, no salesperson, the walk-in customer. False (nothing changed) when
    // the day has 9999 bills.
    bool startNew(const QDate &today);
    // After a bill of new mode was saved: the next number, the walk-in customer, no remark;
    // the salesperson and date stay. False when the day has 9999 bills.
    bool startNext(const QDate &today);
    // A held bill (its header row's id), in modify mode: its saved values and lines, the
    // prices it was saved with kept. False (nothing changed) when the bill is gone.
    bool loadHeld(qint64 headerId);

    // Lines: the keyed goods (or goods picked) as a line of quantity 1, answering its id
    // (the window moves to it); the current line of lines() deleted or changed (quantity,
    // price and amount as typed; DecimalError, nothing written, beyond the range).
    bool hasKeyedGoods() const { return !m_goods.ppgg.trimmed().isEmpty(); }
    qint64 addKeyedGoods();
    qint64 addGoods(const SalesBill::Goods &goods);
    void deleteCurrentLine();
    void changeCurrentLine(const Decimal &quantity, const Decimal &price, const Decimal &amount);
    // The lines read again and their totals recomputed.
    void recomputeTotals();

    // What the bill's rules refuse, and the field the refusal is about.
    enum class Field { Salesperson, Card, Lines };
    struct Refusal {
        QString text;
        Field field;
    };
    // Before goods are keyed: a member, and a card that may be used.
    std::optional<Refusal> memberRefusal() const;
    // Before saving: a salesperson, the member's checks, and at least one line.
    std::optional<Refusal> savingRefusal() const;

    // What hold and checkout save, with the operator logged in.
    SalesBill::Header header() const;
    void hold(const QDate &today);
    void checkout(const Decimal &due, const Decimal &paid, const QDate &today);
    // Leaving the bill: unsaved lines go, lines deleted while modifying come back.
    void abandon();

    // The bill goes on over other data: the counter's copy when the server went away
    // (`offline`), the server's when it answers again. A new bill's lines move with it, as
    // they were priced, under the first free number there; a held bill being modified is
    // left as saved and a new bill starts. The lines are taken as shown (the data left may
    // be out of reach already).
    void moveTo(DataModule &dm, bool offline, const QDate &today);
    // Online, a new bill: when another counter saved the number shown (or one after it)
    // meanwhile, the bill takes the first free number; false when it kept its own.
    bool refreshNumber(const QDate &today);
    // Offline checkout: the bill written whole to the counter's journal with what was due
    // and paid, under the journal's next number (a bill held on the copy had a number of the
    // copy's only). Its lines stay shown for the receipt until dropSavedLines().
    OfflineBill checkoutOffline(const Decimal &due, const Decimal &paid, const QDate &today);
    void dropSavedLines();

signals:
    void changed();
    // lines() is another list now (moveTo).
    void linesReplaced();

private:
    void setNumber(const QString &number);
    std::optional<QString> firstFree(const QDate &today);
    void lookUpMember(const QString &card);
    void lookUpGoods(const QString &code);
    void resetForNext();
    std::optional<SalesBill::Line> currentLine() const;

    DataModule *m_dm;
    Dataset *m_lines;
    bool m_offline = false;
    QString m_savedFrom;   // the bill the last offline checkout took into the journal
    SalesBill::Mode m_savedMode = SalesBill::Mode::New;
    SalesBill::Mode m_mode = SalesBill::Mode::New;
    QString m_number;
    QDate m_date;
    QString m_salesperson, m_remark;
    Member m_member;
    QString m_code;
    SalesBill::Goods m_goods;
    SalesBill::Totals m_totals;
};
