#pragma once
#include "util/Decimal.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Dataset;
class DataModule;

// What a printed sales bill or receipt shows, gathered by its caller (the checkout or the
// bill viewer), and the plain-text receipt sent straight to the receipt printer.
namespace SalesPrint {

// The shop's print texts and its choice of printout (danwei).
struct Shop {
    QString mcdy, dybz1, dybz2, dybz3, dybz4, dy;
    bool cut = false;      // the plain-text receipt ends with a paper cut (qiezhi)
    bool drawer = false;   // a checkout where cash changed hands opens the drawer (qianxiang)
};
// Opens (or rereads) shopInfo and reads the row.
Shop shop(DataModule &dm);

enum class Printout { Bill241, Receipt1, Receipt2, PlainText, None };
// "普通单据", "USB口小票1", "USB口小票2", "并口小票"; anything else prints nothing.
Printout printoutFor(const QString &dy);

struct Bill {
    QString dh;
    QDate rq;
    QString hybm, hymc, dj, dhdz, jsr, bz;
    QString e1, e2;              // totals as the entry window shows them
    Decimal yse, zhifu, zhaoling;
    QString bcjf, zjf;
    QString operatorName;
    QDateTime printedAt;         // the receipts' "date and time"
};

struct Line {
    QString ppgg, dw;
    Decimal sl, jg, je;
};
QList<Line> linesOf(const Dataset &lines);

// The customer line of the large bill: name, two blanks, address and telephone.
QString customerText(const Bill &b);
// The member and points lines of the receipts.
QString memberText(const Bill &b);
QString pointsText(const Bill &b);
bool isWalkIn(const Bill &b);

// The plain-text receipt, 32 columns (a Chinese character takes two), one entry per line.
QStringList receiptLines(const Shop &shop, const Bill &b, const QList<Line> &lines);
// The receipt as the printer takes it: GBK, each line ended by CR LF.
QByteArray receiptBytes(const QStringList &lines);
// The receipt as it goes to the device: the text, then the paper cut when the shop cuts.
QByteArray receiptBytes(const Shop &shop, const QStringList &lines);
// The receipt printer's own commands (ESC/POS): GS V 66 0 feeds to the cutter and cuts
// the paper partly; ESC p 0 25 250 pulses the cash drawer's pin 2 (50 ms on, 500 ms off).
QByteArray paperCut();
QByteArray drawerKick();
// Whether a checkout opens the drawer: the shop wants it and cash changed hands (paid in,
// or paid out on a refund).
bool opensDrawer(const Shop &shop, const Decimal &paid);
// The receipt printer's device: ODV_RECEIPT_DEVICE, or /dev/usb/lp0.
QString receiptDevice();
// Writes the receipt to the device; throws when the device cannot be opened or written.
void writeReceipt(const QByteArray &bytes, const QString &device = receiptDevice());

} // namespace SalesPrint
