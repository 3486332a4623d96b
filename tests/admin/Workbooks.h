#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// Test workbooks. writeXls writes a real .xls (through python3-xlwt): QString cells as
// text, numbers as numbers, QDate cells as dates, null as an empty cell.
namespace Workbooks {
void writeXls(const QString &path, const QList<QVariantList> &rows, const QString &sheet = QStringLiteral("Sheet1"));
// The import templates, written by the generator the build runs, into dir.
void writeTemplates(const QString &dir);
} // namespace Workbooks
