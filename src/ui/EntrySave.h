#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <utility>

class Dataset;
class FieldMap;
class QWidget;

// The save of an entry dialog, stated once and run in its steps: the checks in the order
// stated (a required field empty is refused with its message and gets the focus), on add
// the test for a row with the same key columns, then the row appended (add) or edited,
// written from the field map and the columns only the dialog knows, and posted. A write
// that fails leaves nothing half-filled in the dataset and passes the error on.
//
// How a dialog states it (EntryDialog runs it, then accepts or clears for the next row):
//     saving().into(DM1->suppliers)
//         .require(nameEdit, u"名称不可为空！"_s)
//         .unique(u"ghs"_s, {{u"mc"_s, nameEdit}}, u"厂商不可重复！"_s);
//     saving().check([this] { … return false after telling why; });
//     saving().extra([this](Dataset &row, bool adding) { row.setField(u"kcje"_s, …); });
class EntrySave {
public:
    using Key = std::pair<QString, QWidget *>;   // column, and the field that holds its value

    EntrySave &into(Dataset *target);
    // The field's text (an edit's, or a combo box's typed or chosen text), trimmed, may not be empty.
    EntrySave &require(QWidget *field, const QString &emptyText);
    // A check of the dialog's own, in turn with the others: false refuses (it told why).
    EntrySave &check(std::function<bool()> rule);
    // On add, a row of the table with the same trimmed values in the key columns is refused
    // with a warning; the focus goes to `focus` (the first key's field when none).
    EntrySave &unique(const QString &table, const QList<Key> &keys, const QString &duplicateText,
                      QWidget *focus = nullptr);
    // Columns no field shows, written after the field map.
    EntrySave &extra(std::function<void(Dataset &, bool adding)> write);
    // Runs after the post (totals shown elsewhere).
    EntrySave &then(std::function<void()> after);
    // The grids bound to the dataset repaint once, after the save.
    EntrySave &quietly();

    // Checks, key test (on add) and the write; true when the row was saved.
    bool run(bool adding, const FieldMap &map) const;

private:
    bool checksPass() const;

    Dataset *m_target = nullptr;
    QList<std::function<bool()>> m_checks;
    QString m_table, m_duplicateText;
    QList<Key> m_keys;
    QWidget *m_duplicateFocus = nullptr;
    std::function<void(Dataset &, bool)> m_extra;
    std::function<void()> m_after;
    bool m_quiet = false;
};
