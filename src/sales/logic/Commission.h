#pragma once
#include <QDate>
#include <QStringList>

// The employee commission: each sale earns its quantity times the goods' per-unit
// commission (sp.slt) plus its amount times the goods' commission factor (sp.jet); returns
// reduce it. A sale counts against one goods row per goods key (the first by id, as the
// postings find it), so a key that two goods rows share counts once; a blank factor counts
// as 0; sales whose key no goods row has earn nothing and leave no row.
namespace Commission {
// The statement of the commission table (yuangong, sltc, jetc, ztc per handler), for the
// handlers matching the employee text, within the dates when dated.
QStringList statement(const QString &employee, bool dated, const QDate &from, const QDate &to);
} // namespace Commission
