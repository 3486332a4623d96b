/*
 * Builds the printed forms of a sales bill and drives the receipt printer. shop() reads the shop's
 * print settings again, printoutFor maps the chosen printout name to a Printout, and linesOf
 * copies the line fields out of an open dataset. receiptLines lays these out as 32-column text.
 * receiptBytes encodes that text as GBK with CR LF line ends and, given a Shop, appends the cut
 * command. writeReceipt then sends the bytes to the device that receiptDevice names.
 */
#include "SalesPrint.h"
#include "SalesBill.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include <QFile>
#include <QStringEncoder>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace SalesPrint {

namespace {
// GBK gives a Chinese character two bytes and an ASCII character one, which matches the receipt's
// column widths.
QByteArray gbk(const QString &s)
{
    QStringEncoder enc("GBK");
    return enc.encode(s);
}
} // namespace

Shop shop(DataModule &dm)
{
    // Read afresh: the shop's texts may have been changed since the row was last read.
    Dataset *d = dm.shopInfo;
    if (d->isOpen())
        d->refresh();
    else
        d->open();
    d->first();
    Shop s;
    s.mcdy = d->text(u"mcdy"_s);
    s.dybz1 = d->text(u"dybz1"_s);
    s.dybz2 = d->text(u"dybz2"_s);
    s.dybz3 = d->text(u"dybz3"_s);
    s.dybz4 = d->text(u"dybz4"_s);
    s.dy = d->text(u"dy"_s);
    // Each flag is on only when its field holds exactly "1"; anything else, including an empty
    // field, leaves it off.
    s.cut = d->text(u"qiezhi"_s) == u"1"_s;
    s.drawer = d->text(u"qianxiang"_s) == u"1"_s;
    return s;
}

Printout printoutFor(const QString &dy)
{
    if (dy == u"普通单据"_s)
        return Printout::Bill241;
    if (dy == u"USB口小票1"_s)
        return Printout::Receipt1;
    if (dy == u"USB口小票2"_s)
        return Printout::Receipt2;
    if (dy == u"并口小票"_s)
        return Printout::PlainText;
    return Printout::None;
}

QList<Line> linesOf(const Dataset &ds)
{
    QList<Line> out;
    // A closed dataset gives an empty list; otherwise the field positions are looked up once and
    // every record is read by position.
    if (!ds.isOpen())
        return out;
    const int p = ds.fieldIndex(u"ppgg"_s), d = ds.fieldIndex(u"dw"_s), s = ds.fieldIndex(u"sl"_s),
              j = ds.fieldIndex(u"jg"_s), e = ds.fieldIndex(u"je"_s);
    for (int r = 0; r < ds.recordCount(); ++r)
        out << Line{Dataset::toText(ds.valueAt(r, p)), Dataset::toText(ds.valueAt(r, d)),
                    Dataset::toDecimal(ds.valueAt(r, s)), Dataset::toDecimal(ds.valueAt(r, j)),
                    Dataset::toDecimal(ds.valueAt(r, e))};
    return out;
}

QString customerText(const Bill &b) { return b.hymc + u"  "_s + b.dhdz; }
bool isWalkIn(const Bill &b) { return b.dj == SalesBill::WalkInLevel; }
QString memberText(const Bill &b) { return isWalkIn(b) ? SalesBill::WalkInLevel : b.hybm + u' ' + b.hymc; }
QString pointsText(const Bill &b) { return isWalkIn(b) ? u"无积分"_s : b.bcjf + u" 总分："_s + b.zjf; }

QStringList receiptLines(const Shop &shop, const Bill &b, const QList<Line> &lines)
{
    const QString rule(32, u'-');
    QStringList out;
    const int width = int(gbk(shop.mcdy).size());
    // The shop name is centred by its GBK byte count: a name of six Chinese characters takes 12
    // columns, so (32 − 12) / 2 = 10 spaces lead it, and a name of 32 columns or more gets no
    // indent.
    out << QString(width < 32 ? (32 - width) / 2 : 0, u' ') + shop.mcdy;
    out << QString();
    out << u"单号："_s + b.dh;
    out << u"日期："_s + b.printedAt.toString(u"yyyy-MM-dd  hh:mm:ss"_s);
    out << QString();
    out << u"品名      数量     单价     金额"_s;
    out << rule;
    for (const Line &l : lines) {
        // Each line takes two rows: the name alone, then quantity, price and amount, indented ten
        // columns.
        out << l.ppgg;
        out << QString(10, u' ') + l.sl.toString() + u'x' + l.jg.toString() + u'=' + l.je.toString();
    }
    out << rule;
    out << u"应付：人民币"_s + b.yse.format1();
    out << u"付款：人民币"_s + b.zhifu.format1();
    out << u"找零：人民币"_s + b.zhaoling.format1();
    // A walk-in customer's receipt has no member or points rows.
    if (!isWalkIn(b)) {
        out << u"会员："_s + memberText(b);
        out << u"积分："_s + pointsText(b);
    }
    out << shop.dybz3 << shop.dybz4;
    for (int i = 0; i < 6; ++i)
        out << QString();
    return out;
}

QByteArray receiptBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += gbk(l) + "\r\n";
    return out;
}

QByteArray receiptBytes(const Shop &shop, const QStringList &lines)
{
    QByteArray out = receiptBytes(lines);
    if (shop.cut)
        out += paperCut();
    return out;
}

// The length is given because the sequence holds a zero byte, where a plain C string would end.
QByteArray paperCut() { return QByteArray("\x1d\x56\x42\x00", 4); }

QByteArray drawerKick() { return QByteArray("\x1b\x70\x00\x19\xfa", 5); }

// A negative paid amount (a refund paid out) opens the drawer as well; only zero keeps it shut.
bool opensDrawer(const Shop &shop, const Decimal &paid) { return shop.drawer && !paid.isZero(); }

QString receiptDevice()
{
    const QString env = qEnvironmentVariable("ODV_RECEIPT_DEVICE");
    // A variable that is set but empty counts as unset.
    return env.isEmpty() ? u"/dev/usb/lp0"_s : env;
}

void writeReceipt(const QByteArray &bytes, const QString &device)
{
    // The printer takes what it is sent in turn (the receipt, later the drawer's kick).
    QFile f(device);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error(u"小票打印机无法打开（%1）：%2"_s.arg(device, f.errorString()).toStdString());
    const qint64 n = f.write(bytes);
    const bool flushed = f.flush();
    f.close();
    // A short write and a failed flush are both reported the same way, with the device's name in
    // the message.
    if (n != bytes.size() || !flushed)
        throw std::runtime_error(u"小票打印失败（%1）：%2"_s.arg(device, f.errorString()).toStdString());
}

} // namespace SalesPrint
