#pragma once
#include "data/Query.h"
#include <QString>
#include <QStringList>

// The statement of a picker's search boxes over one table, its rows in entry order.
//
// Reading in entry order stops once the first rows to show are found: for a text many of
// the first rows hold ("棉", "1") that is a few hundred rows. For a rarer text it would read
// the whole table, so the matching ids are found first, which the engine answers from a
// narrow index holding the searched columns (`id in (SELECT id FROM t …)`), and only those
// rows are read.
//
//     static TypedSearch members(u"kh"_s, u"bm, mc"_s);
//     Conditions c;
//     c.like(u"bm"_s, cardEdit->text()).like(u"mc"_s, nameEdit->text());
//     ds->reopen(members.statement(c.query({}), {cardEdit->text(), nameEdit->text()}));
class TypedSearch {
public:
    // `columns`: the searched columns, all a probe of the first rows needs to read.
    TypedSearch(QString table, QString columns);

    // The statement for the conditions, reading in entry order or through the ids.
    // `texts` are what the boxes hold: typing on after a rare text narrows it, so the
    // first rows are not probed again.
    Query statement(const Query &conditions, const QStringList &texts);
    // Whether a text is common: a fetch batch of matches lies among the first ProbeRows
    // rows in entry order, with the memo of the typing above.
    bool common(const Query &conditions, const QStringList &texts);
    // The probe alone.
    bool isCommon(const Query &conditions) const;
    Query inEntryOrder(const Query &conditions) const;
    Query throughIds(const Query &conditions) const;

    static constexpr int ProbeRows = 5000;

private:
    QString m_table, m_columns;
    QStringList m_rareTexts;
    bool m_rare = false;
};
