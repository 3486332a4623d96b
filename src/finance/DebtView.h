#pragma once
#include "ui/DbGrid.h"
#include <QMap>
#include <QString>
#include <QStringList>

namespace Debts { struct Side; }

// Whose debts a window shows: members' (card number and name) or suppliers'.
enum class DebtParty { Member, Supplier };

// What the receivables and payables windows call things: one set of texts, columns and
// tags per side, so that the debt and repayment windows exist once.
struct DebtView {
    const Debts::Side *side = nullptr;
    bool member = false;   // the party is a member (card number and name), not a supplier
    DebtParty party() const { return member ? DebtParty::Member : DebtParty::Supplier; }

    // The debts list.
    QString listName, listCaption, legend;
    QList<DbGrid::Column> debtColumns;
    QString debtPrintTitle;
    QMap<QString, QString> debtPrintTitles, printFields;   // where the shared layout differs

    // The debt entry dialog.
    QString entryName, entryAdd, entryModify;
    QStringList notes;
    QString partyCaption, partyHint, partyEmpty;
    QString amountCaption, amountZero;

    // The repayments list.
    QString repayListName, repayCaption, repayLegend;
    QList<DbGrid::Column> repayColumns;
    QString repayPrintTitle;
    QMap<QString, QString> repayPrintTitles;

    // The repayment entry dialog.
    QString repayEntryName, repayAdd, repayModify;
    QString payerCaption, owedCaption, payCaption, payNote, owedZero, payZero;

    // The debt picker: its search edits (label, object name, column, hint).
    struct Search {
        QString label, name, column, hint;
    };
    QString pickerName, pickerCaption;
    QList<DbGrid::Column> pickerColumns;
    QList<Search> searches;

    DatasetModel *debtSource() const;
    DatasetModel *repaySource() const;

    static const DebtView &receivables();
    static const DebtView &payables();
    static const DebtView &of(const Debts::Side &side);
};
