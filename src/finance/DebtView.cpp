/*
 * Builds the two fixed DebtView sets: receivables for members and payables for suppliers. Each set
 * is made once, on first use, and returned by reference. The windows for either side read their
 * names, captions, columns, print overrides and picker searches from these sets. Each picks its
 * dataset model by comparing side with the address of Debts::Receivables. of() maps a Debts::Side
 * to its view the same way, so any side other than Receivables gets the payables view.
 */
#include "DebtView.h"
#include "data/DataModule.h"
#include "finance/logic/Debts.h"

using namespace Qt::StringLiterals;

namespace {
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// Alignment defaults to left; field, title and width pass straight through.
DbGrid::Column col(const QString &field, const QString &title, int width, Qt::Alignment a = Left)
{
    return DbGrid::Column{field, title, width, a};
}

DebtView makeReceivables()
{
    DebtView v;
    // side is the identity that the lookups below compare by address, and member makes party()
    // return Member.
    v.side = &Debts::Receivables;
    v.member = true;
    v.listName = u"TFysfx1"_s;
    v.listCaption = u"顾客欠款（销售应收）"_s;
    v.legend = u"应收＜0：销售应退（本店欠顾客的款）"_s;
    v.debtColumns = {col(u"rq"_s, u"日期"_s, 80, Centre),       col(u"dh"_s, u"单号"_s, 110, Centre),
                     col(u"hybm"_s, u"会员卡号"_s, 110, Centre), col(u"hymc"_s, u"会员姓名"_s, 100),
                     col(u"qk"_s, u"应收金额"_s, 90, Right),     col(u"jsr"_s, u"经办人"_s, 80),
                     col(u"bz"_s, u"备注"_s, 183)};
    v.debtPrintTitle = u"销售应收明细表"_s;
    // The amount is the layout's fifth column.
    v.debtPrintTitles = {{u"QRL3"_s, u"顾客"_s}, {u"QRL5"_s, u"应收款"_s}};
    // QRD3 is bound to hymc here; payables leaves printFields empty.
    v.printFields = {{u"QRD3"_s, u"hymc"_s}};

    v.entryName = u"TFtjysfx1"_s;
    v.entryAdd = u"新增顾客欠款"_s;
    v.entryModify = u"修改应收款"_s;
    v.notes = {u"说明：1、本功能用于记录本店跟顾客间的欠款"_s, u"2、应收表示欠款；收款后，应收自动减少"_s,
               u"2、应收＞0：顾客欠本店款；应收＜0：本店欠顾客款"_s};
    v.partyCaption = u"会员卡号"_s;
    v.partyHint = u"选择会员"_s;
    v.partyEmpty = u"会员卡号不可为空！"_s;
    v.amountCaption = u"应收金额"_s;
    v.amountZero = u"应收金额不可为零！"_s;

    v.repayListName = u"TFskfx1"_s;
    v.repayCaption = u"顾客还款（销售收款）"_s;
    v.repayLegend = u"收款＜0：销售退款（本店退款）"_s;
    v.repayColumns = {col(u"shbj"_s, u"审核"_s, 70, Centre),     col(u"rq"_s, u"日期"_s, 80, Centre),
                      col(u"dh"_s, u"欠款单号"_s, 110, Centre),  col(u"hybm"_s, u"会员卡号"_s, 110, Centre),
                      col(u"hymc"_s, u"会员姓名"_s, 100),        col(u"je"_s, u"收款金额"_s, 90, Right),
                      col(u"jsr"_s, u"经办人"_s, 80),            col(u"bz"_s, u"备注"_s, 200)};
    v.repayPrintTitle = u"销售收款明细表"_s;
    v.repayPrintTitles = {{u"QRL3"_s, u"顾客"_s}, {u"QRL5"_s, u"收款"_s}};

    v.repayEntryName = u"TFtjskfx1"_s;
    v.repayAdd = u"新增顾客还款"_s;
    v.repayModify = u"修改收款"_s;
    v.payerCaption = u"会员"_s;
    v.owedCaption = u"应收款"_s;
    v.payCaption = u"本次收款"_s;
    v.payNote = u"收款＜0：退款"_s;
    v.owedZero = u"应收款为零，无须支付！"_s;
    v.payZero = u"本次收款不可为零！"_s;

    v.pickerName = u"TFxzys1"_s;
    v.pickerCaption = u"选择欠款帐单（跟顾客之间）"_s;
    v.pickerColumns = {col(u"rq"_s, u"日期"_s, 80, Centre),  col(u"dh"_s, u"单号"_s, 110, Centre),
                       col(u"hybm"_s, u"会员卡号"_s, 110),    col(u"hymc"_s, u"会员姓名"_s, 100),
                       col(u"qk"_s, u"欠款"_s, 90, Right),    col(u"jsr"_s, u"经办人"_s, 80),
                       col(u"bz"_s, u"备注"_s, 200)};
    // There are three searches: card number, name and number. The name edit has no label of its
    // own, and the number edit has no hint. The picker pairs these with its edits by index.
    v.searches = {{u"会员"_s, u"Edit1"_s, u"hybm"_s, u"会员卡号"_s},
                  {QString(), u"Edit2"_s, u"hymc"_s, u"会员姓名"_s},
                  {u"单号"_s, u"Edit3"_s, u"dh"_s, QString()}};
    return v;
}

DebtView makePayables()
{
    DebtView v;
    // member stays false, so party() is Supplier.
    v.side = &Debts::Payables;
    v.listName = u"TFyffx1"_s;
    v.listCaption = u"本店欠款（采购应付）"_s;
    v.legend = u"应付＜0：采购应退（厂商欠本店的款）"_s;
    v.debtColumns = {col(u"rq"_s, u"日期"_s, 80, Centre), col(u"dh"_s, u"单号"_s, 110, Centre),
                     col(u"ghs"_s, u"厂商"_s, 210),        col(u"qk"_s, u"应付金额"_s, 90, Right),
                     col(u"jsr"_s, u"经办人"_s, 80),       col(u"bz"_s, u"备注"_s, 185)};
    // Payables sets no debtPrintTitles, printFields or repayPrintTitles, so those maps stay empty.
    v.debtPrintTitle = u"采购应付明细表"_s;

    v.entryName = u"TFtjyffx1"_s;
    v.entryAdd = u"新增本店欠款"_s;
    v.entryModify = u"修改应付款"_s;
    v.notes = {u"说明：1、本功能用于记录本店跟厂商间的欠款"_s, u"2、应付表示欠款；付款后，应付自动减少"_s,
               u"2、应付＞0：本店欠厂商款；应付＜0：厂商欠本店款"_s};
    v.partyCaption = u"厂商"_s;
    v.partyHint = u"选择厂商"_s;
    v.partyEmpty = u"厂商不可为空！"_s;
    v.amountCaption = u"应付金额"_s;
    v.amountZero = u"应付金额不可为零！"_s;

    v.repayListName = u"TFfkfx1"_s;
    v.repayCaption = u"本店还款（采购付款）"_s;
    v.repayLegend = u"付款＜0：采购退款（厂商退款）"_s;
    v.repayColumns = {col(u"shbj"_s, u"审核"_s, 70, Centre),    col(u"rq"_s, u"日期"_s, 80, Centre),
                      col(u"dh"_s, u"欠款单号"_s, 110, Centre), col(u"ghs"_s, u"厂商"_s, 210),
                      col(u"je"_s, u"付款金额"_s, 90, Right),   col(u"jsr"_s, u"经办人"_s, 80),
                      col(u"bz"_s, u"备注"_s, 200)};
    v.repayPrintTitle = u"采购付款明细表"_s;

    v.repayEntryName = u"TFtjfkfx1"_s;
    v.repayAdd = u"新增本店还款"_s;
    v.repayModify = u"修改付款"_s;
    v.payerCaption = u"厂商"_s;
    v.owedCaption = u"应付款"_s;
    v.payCaption = u"本次付款"_s;
    v.payNote = u"付款＜0：退款"_s;
    v.owedZero = u"应付款为零，无须支付！"_s;
    v.payZero = u"本次付款不可为零！"_s;

    v.pickerName = u"TFxzyf1"_s;
    v.pickerCaption = u"选择欠款帐单（跟厂商之间）"_s;
    v.pickerColumns = {col(u"rq"_s, u"日期"_s, 80, Centre), col(u"dh"_s, u"单号"_s, 110, Centre),
                       col(u"ghs"_s, u"厂商"_s, 210),        col(u"qk"_s, u"欠款"_s, 90, Right),
                       col(u"jsr"_s, u"经办人"_s, 80),       col(u"bz"_s, u"备注"_s, 200)};
    // With only two searches, supplier and number, the payables picker has two edits.
    v.searches = {{u"厂商"_s, u"Edit1"_s, u"ghs"_s, QString()}, {u"单号"_s, u"Edit2"_s, u"dh"_s, QString()}};
    return v;
}
} // namespace

// Any side other than Receivables, including a null side, gets the payables models.
DatasetModel *DebtView::debtSource() const { return side == &Debts::Receivables ? DM1->receivablesModel : DM1->payablesModel; }
DatasetModel *DebtView::repaySource() const { return side == &Debts::Receivables ? DM1->customerRepaymentsModel : DM1->shopRepaymentsModel; }

const DebtView &DebtView::receivables()
{
    // A function-local static is built on the first call, initialised thread-safely, and kept for
    // the program's life, so the references that lists and pickers hold stay valid.
    static const DebtView v = makeReceivables();
    return v;
}

const DebtView &DebtView::payables()
{
    static const DebtView v = makePayables();
    return v;
}

const DebtView &DebtView::of(const Debts::Side &side)
{
    // The comparison is by address, not value, so only the Debts::Receivables object itself yields
    // receivables.
    return &side == &Debts::Receivables ? receivables() : payables();
}
