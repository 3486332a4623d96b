#pragma once
#include "SalesBill.h"
#include <QObject>

class Dataset;
class DataModule;

// The sales bill being keyed at the counter: its mode, number, date, salesperson, member,
// remark, the goods being keyed, its lines (the data module's billLines, which the counter's
// grid shows) and their totals. The counter window shows it and writes what is typed into
// it; hold and checkout post what it holds. Every change that shows is signalled once by
// changed().
//
//     BillUnderEdit bill(dm);
//     if (!bill.startNew(today)) …               // 9999 bills today
//     bill.setSalesperson(u"王五"_s);
//     bill.setCard(u"8001"_s);                   // the member looked up, lines repriced
//     bill.setCode(u"6901"_s);
//     bill.addKeyedGoods();                      // a line of quantity 1, totals recomputed
//     bill.hold(today);
class BillUnderEdit : public QObject {
    Q_OBJECT
public:
    explicit BillUnderEdit(DataModule &dm, QObject *parent = nullptr);

    // The member as the card finds it; without a member the walk-in defaults (discount 1).
    struct Member {
        QString card, name, status, level, contact;
        Decimal discount = Decimal(1);
        Decimal points;
    };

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
    // The held bill on which the header dataset stands, in modify mode: its saved values and
    // lines, the prices it was saved with kept.
    void loadHeld(const Dataset &header);

    // The bill's own lines back in billLines when another window reopened or closed the shared
    // datasets; true when both are open.
    void ownLines(const QDate &today);
    bool tablesOpen() const;

    // Lines: the keyed goods as a line of quantity 1, the current line deleted or changed
    // (quantity, price and amount as typed; DecimalError, nothing written, beyond the range).
    bool hasKeyedGoods() const { return !m_goods.ppgg.trimmed().isEmpty(); }
    void addKeyedGoods();
    void deleteCurrentLine();
    void changeCurrentLine(const Decimal &quantity, const Decimal &price, const Decimal &amount);
    // The totals read again from the lines (after a line changed behind the bill's back).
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

signals:
    void changed();

private:
    void setNumber(const QString &number);
    void lookUpMember(const QString &card);
    void lookUpGoods(const QString &code);
    void resetForNext();

    DataModule &m_dm;
    SalesBill::Mode m_mode = SalesBill::Mode::New;
    QString m_number;
    QDate m_date;
    QString m_salesperson, m_remark;
    Member m_member;
    QString m_code;
    SalesBill::Goods m_goods;
    SalesBill::Totals m_totals;
};
