/*
 * Holds the save of one entry dialog as a fluent description: each setter stores one piece and
 * returns *this, and run() carries it out. run() works in a fixed order: the checks, the
 * duplicate-key query on add, then append or edit, writing the field map and the extra columns,
 * and the post. into() has to be called before run(), because run() dereferences the target.
 */
#include "EntrySave.h"
#include "ControlsOff.h"
#include "FieldMap.h"
#include "Msg.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include <QComboBox>
#include <QLineEdit>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
// Reads an edit's text or a combo box's current text; any other widget reads as empty, so
// require() always refuses it.
QString textOf(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return {};
}
} // namespace

EntrySave &EntrySave::into(Dataset *target)
{
    m_target = target;
    return *this;
}

EntrySave &EntrySave::require(QWidget *field, const QString &emptyText)
{
    return check([field, emptyText] {
        if (!textOf(field).trimmed().isEmpty())
            return true;
        Msg::info(emptyText);
        field->setFocus();
        return false;
    });
}

EntrySave &EntrySave::check(std::function<bool()> rule)
{
    m_checks << std::move(rule);
    return *this;
}

EntrySave &EntrySave::unique(const QString &table, const QList<Key> &keys, const QString &duplicateText, QWidget *focus)
{
    m_table = table;
    m_keys = keys;
    m_duplicateText = duplicateText;
    // keys.value(0) yields a default pair for an empty list instead of failing; with no keys,
    // run() skips the duplicate test.
    m_duplicateFocus = focus ? focus : keys.value(0).second;
    return *this;
}

EntrySave &EntrySave::extra(std::function<void(Dataset &, bool)> write)
{
    m_extra = std::move(write);
    return *this;
}

EntrySave &EntrySave::then(std::function<void()> after)
{
    m_after = std::move(after);
    return *this;
}

EntrySave &EntrySave::quietly()
{
    m_quiet = true;
    return *this;
}

bool EntrySave::checksPass() const
{
    // Rules run in the order they were added and stop at the first false one, so the user sees
    // only one message.
    for (const auto &rule : m_checks)
        if (!rule())
            return false;
    return true;
}

bool EntrySave::run(bool adding, const FieldMap &map) const
{
    if (!checksPass())
        return false;
    // The optional holds ControlsOff only for quiet saves, and it lasts until run() returns, so
    // the repaint comes after both the post and the then() action.
    std::optional<ControlsOff> off;
    if (m_quiet)
        off.emplace(m_target);
    // Modifying skips the duplicate test, so a row that is being edited can keep its own key.
    if (adding && !m_keys.isEmpty()) {
        QStringList columns, equal;
        QVariantList values;
        for (const Key &k : m_keys) {
            columns << k.first;
            equal << k.first + u"=?"_s;
            values << textOf(k.second).trimmed();
        }
        // Example: table ghs with key mc gives "select mc from ghs where mc=?", with the trimmed
        // text bound as the value.
        if (DM1->connection.exists(u"select %1 from %2 where %3"_s.arg(columns.join(u','), m_table, equal.join(u" and "_s)),
                                   values)) {
            Msg::warning(m_duplicateText);
            m_duplicateFocus->setFocus();
            return false;
        }
    }
    Dataset &row = *m_target;
    if (adding)
        row.append();
    else
        row.edit();
    // An exception from the field write, from extra or from post cancels the append or edit before
    // it is rethrown.
    try {
        map.write(row);
        if (m_extra)
            m_extra(row, adding);
        row.post();
    } catch (...) {
        row.cancel();   // nothing half-filled stays in the shared dataset
        throw;
    }
    // then() runs only after a successful post.
    if (m_after)
        m_after();
    return true;
}
