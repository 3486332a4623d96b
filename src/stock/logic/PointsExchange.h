#pragma once
#include "util/Decimal.h"
#include <QDate>
#include <QString>

class DataModule;

// A member's points exchanged for gifts (table duihuan, one gift line a row). Saving an
// exchange audits and posts it: the member's points (kh.zjf) fall by the points charged,
// the gift's stock (zp.sl) by the quantity, its value (zp.je) following at the gift's own
// unit price. Un-audit gives both back. Each is one unit of work (Posting::run) with the
// exchange row; the member is the first of the card by id, the gift the first of its
// code, name and unit by id, read and locked inside the posting.
namespace PointsExchange {

inline const QString Audited = QStringLiteral("已审核");
inline const QString NotAudited = QStringLiteral("未审核");

struct Line {
    QDate rq;
    QString hybm, hymc, jsr;
    QString txm, ppgg, dw;
    Decimal jfjs, sl, bcjf;
    QString bz;
};

// The points an exchange charges: points per unit × quantity, with the mask "0.00".
Decimal pointsFor(const Decimal &jfjs, const Decimal &sl);

enum class Mode { Add, Modify };

// Writes the line audited into duihuan (a new row for Add, the row `rowid` for Modify) and
// posts it; returns the exchange's rowid. A card no member has is not posted. A gift key
// no gift row has any more gets a gift row of −quantity at price 0, so that un-auditing
// the exchange later brings it back to 0 instead of making stock out of nothing.
qint64 save(DataModule &dm, const Line &line, Mode mode, qint64 rowid = 0);

enum class Outcome {
    Done,
    AlreadyUnaudited,  // "数据已经反审！"
    NoMember,          // "会员资料不存在，不可反审！"
};

// Un-audits the exchange `rowid` as stored: the points back to the member, the quantity
// back to the gift (a gift row that is gone is made again at price 0), the row "未审核".
// Refusals change nothing.
Outcome unaudit(DataModule &dm, qint64 rowid);

} // namespace PointsExchange
