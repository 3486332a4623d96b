#pragma once
#include "StockRules.h"
#include <QDate>
#include <QList>
#include <functional>

class Dataset;
class DataModule;

// The documents that move stock outside a sale: purchases (cgfx, at average cost), other
// stock-in (rkfx) and stock-out (ckfx) (at cost), and the stock view's restock, unit
// conversion and zeroing. Each call is one unit of work (Posting::run): the document row
// and the goods row are written together or not at all, by statements of its own; the
// lists over those tables follow when it is committed. A window that must show a
// particular row afterwards (the posted document, the converted goods) asks for it.
namespace StockPostings {

enum class Kind { Purchase, StockIn, StockOut };

QString tableOf(Kind k);         // "cgfx", "rkfx", "ckfx"
QString partyColumn(Kind k);     // "ghs" for purchases, "lx" for the others
Dataset *listOf(DataModule &dm, Kind k);   // purchases, stockIns, stockOuts

inline const QString Audited = QStringLiteral("已审核");
inline const QString NotAudited = QStringLiteral("未审核");

// One document line as the entry dialog holds it.
struct Line {
    QDate rq;
    QString party;    // supplier or type
    QString jsr;      // handler
    StockRules::GoodsKey key;
    Decimal jg, sl, je;
    QString bz;
};

// What a line does to its goods row: a purchase at average cost with its amount, a
// stock-in or stock-out at cost; reversed for an un-audit.
StockRules::Movement movementOf(Kind k, const Line &l, bool reverse = false);

// A posting that wrote a document row: the goods row's result and the document's rowid.
struct Saved : StockRules::Posted {
    qint64 document = 0;
};

// A new audited document row with its posting.
Saved add(DataModule &dm, Kind k, const Line &l);
// The document row `rowid` rewritten from the line, audited again, and posted. Refused
// (DbError) when the stored row is audited: its posting is still in stock.
StockRules::Posted modify(DataModule &dm, Kind k, qint64 rowid, const Line &l);

enum class Unaudit { Done, AlreadyUnaudited };
// The document row `rowid`: its stored values posted back and its flag "未审核".
Unaudit unaudit(DataModule &dm, Kind k, qint64 rowid);

// Restock of a goods row: an audited purchase "补货" dated rq and the row's stock by
// average cost, both from the row as stored now.
struct Restock {
    QDate rq;
    QString ghs;
    QString jsr;
    Decimal jg, sl;
};
Saved restock(DataModule &dm, qint64 goodsRowid, const Restock &r);

// Conversion of `quantity` of the source row into `targetQuantity` of the target goods
// (created in "未知" at cost 0 when missing), each side at its own unit cost.
struct Conversion {
    qint64 source = 0;
    Decimal quantity;
    StockRules::GoodsKey target;
    Decimal targetQuantity;
};
StockRules::Posted convert(DataModule &dm, const Conversion &c);

// Quantity and value 0 for the goods rows given (unit costs stay), all or none.
// progress(done, total) is told as rows go. Returns the rows zeroed.
int zero(DataModule &dm, const QList<qint64> &rowids, const std::function<void(int, int)> &progress = {});

} // namespace StockPostings
