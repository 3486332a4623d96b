/*
 * Binds dialog controls to dataset columns through a list of fill and write callbacks. Each helper
 * (text, number, combo, date) wraps its control in two lambdas and passes them to custom, which
 * appends one Field. fill and write then walk that list in the order the fields were added: fill
 * reads each column's text into its control, and write sets each column from its control.
 */
#include "FieldMap.h"
#include "data/Dataset.h"
#include "util/Decimal.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {
QString saved(const QString &text, FieldMap::Options options)
{
    // AsTyped keeps the blanks; without it, "  Li " is saved as "Li".
    return options.testFlag(FieldMap::AsTyped) ? text : text.trimmed();
}
} // namespace

FieldMap &FieldMap::text(const QString &column, QLineEdit *edit, Options options)
{
    return custom(column, [edit](const QString &t) { edit->setText(t); },
                  [edit, options]() -> std::optional<QVariant> { return saved(edit->text(), options); });
}

FieldMap &FieldMap::number(const QString &column, QLineEdit *edit, Options options)
{
    return custom(column, [edit](const QString &t) { edit->setText(t); },
                  [edit, options]() -> std::optional<QVariant> {
                      // Number edits are trimmed whatever the options. An empty box saves a null
                      // QVariant, and write still sets that null on the column.
                      const QString t = edit->text().trimmed();
                      if (t.isEmpty())
                          return QVariant();
                      bool ok = false;
                      Decimal d = Decimal::parse(t, &ok);
                      if (!ok)
                          return t;   // the dataset refuses it with the column's name
                      return QVariant::fromValue(options.testFlag(Round2) ? d.round2() : d);
                  });
}

FieldMap &FieldMap::combo(const QString &column, QComboBox *box, Options options)
{
    return custom(column, [box](const QString &t) { box->setCurrentText(t); },
                  [box, options]() -> std::optional<QVariant> { return saved(box->currentText(), options); });
}

FieldMap &FieldMap::date(const QString &column, QDateEdit *edit)
{
    const QString format = u"yyyy-MM-dd"_s;
    return custom(column,
                  [edit, format](const QString &t) {
                      // Text that does not parse as yyyy-MM-dd leaves the edit's date as it was.
                      // The writer always saves the edit's date.
                      const QDate d = QDate::fromString(t.trimmed(), format);
                      if (d.isValid())
                          edit->setDate(d);
                  },
                  [edit, format]() -> std::optional<QVariant> { return edit->date().toString(format); });
}

FieldMap &FieldMap::custom(const QString &column, std::function<void(const QString &)> fill,
                           std::function<std::optional<QVariant>()> write)
{
    m_fields.append({column, std::move(fill), std::move(write)});
    return *this;
}

void FieldMap::fill(const Dataset &ds) const
{
    for (const Field &f : m_fields)
        if (f.fill)
            f.fill(ds.text(f.column));
}

void FieldMap::write(Dataset &ds) const
{
    for (const Field &f : m_fields) {
        if (!f.write)
            continue;
        // A field whose write returns nothing leaves its column alone. A null QVariant, by
        // contrast, is set as the column's value.
        if (std::optional<QVariant> v = f.write())
            ds.setField(f.column, *v);
    }
}
