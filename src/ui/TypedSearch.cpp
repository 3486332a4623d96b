/*
 * Chooses, for each search, between two statements: reading the table in id order with the
 * conditions, or first collecting the matching ids. common() makes the choice with a count probe
 * over the first ProbeRows rows. It also remembers the texts that gave a rare result, so that
 * typing more onto them skips the probe.
 */
#include "TypedSearch.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;

TypedSearch::TypedSearch(QString table, QString columns) : m_table(std::move(table)), m_columns(std::move(columns)) {}

Query TypedSearch::statement(const Query &conditions, const QStringList &texts)
{
    return common(conditions, texts) ? inEntryOrder(conditions) : throughIds(conditions);
}

bool TypedSearch::common(const Query &conditions, const QStringList &texts)
{
    // Typing on narrows the search: what a shorter text did not find often enough, the
    // longer one does not either, so only the first keystrokes ask.
    bool narrower = m_rare && texts.size() == m_rareTexts.size();
    // Every text must contain the earlier text at the same position: after a rare "a", typing "ab"
    // stays rare without running a query.
    for (qsizetype i = 0; narrower && i < texts.size(); ++i)
        narrower = texts[i].contains(m_rareTexts[i]);
    const bool common = !narrower && isCommon(conditions);
    m_rare = !common;
    m_rareTexts = texts;
    return common;
}

bool TypedSearch::isCommon(const Query &conditions) const
{
    // The inner LIMIT lets the count stop at FetchBatch matches among the first ProbeRows rows in
    // id order.
    const QString probe = u"SELECT count(*) FROM (SELECT 1 FROM (SELECT %1 FROM %2 ORDER BY id LIMIT %3)\n"_s.arg(
                              m_columns, m_table)
                              .arg(ProbeRows)
                          + conditions.text() + u"\nLIMIT %1)"_s.arg(Dataset::FetchBatch);
    return DM1->connection.scalar(probe, conditions.values).toInt() >= Dataset::FetchBatch;
}

Query TypedSearch::inEntryOrder(const Query &conditions) const
{
    return Query(u"SELECT * FROM "_s + m_table) << conditions << Query(u"order by id"_s);
}

Query TypedSearch::throughIds(const Query &conditions) const
{
    // The ")" closes the id subquery before the ordering is added.
    return Query(u"SELECT * FROM %1 where id in (SELECT id FROM %1"_s.arg(m_table)) << conditions
           << Query(QStringList{u")"_s, u"order by id"_s});
}
