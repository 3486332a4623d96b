/*
 * Builds test workbooks and import templates by running python3. writeXls turns rows of QVariants
 * into a JSON job that it feeds on stdin to an embedded xlwt script, which writes the .xls file.
 * writeTemplates runs the template script from the source tree with the target directory.
 * runPython fails the running test when python does not start, runs longer than a minute, or exits
 * with a non-zero code.
 */
#include "Workbooks.h"
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace Workbooks {
namespace {
// Reads the whole job from stdin. JSON null cells are skipped, objects carrying "date" become date
// cells shown as yyyy-mm-dd, and every other value is written as it is.
const char *Writer = R"(
import datetime, json, sys, xlwt
job = json.load(sys.stdin)
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet(job["sheet"])
dated = xlwt.easyxf(num_format_str="yyyy-mm-dd")
for r, row in enumerate(job["rows"]):
    for c, v in enumerate(row):
        if v is None:
            continue
        if isinstance(v, dict):
            sheet.write(r, c, datetime.date.fromisoformat(v["date"]), dated)
        else:
            sheet.write(r, c, v)
book.save(job["path"])
)";

void runPython(const QStringList &args, const QByteArray &input)
{
    QProcess p;
    p.start(u"/usr/bin/python3"_s, args);
    QVERIFY2(p.waitForStarted(), "python3 did not start");
    p.write(input);
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    // On failure the script's stderr becomes the failure message.
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
}
} // namespace

void writeXls(const QString &path, const QList<QVariantList> &rows, const QString &sheet)
{
    QJsonArray jrows;
    for (const QVariantList &row : rows) {
        QJsonArray jr;
        for (const QVariant &v : row) {
            if (v.isNull())
                jr << QJsonValue();
            else if (v.typeId() == QMetaType::QDate)
                jr << QJsonObject{{u"date"_s, v.toDate().toString(Qt::ISODate)}};
            else if (v.typeId() == QMetaType::QString)
                jr << v.toString();
            else
                jr << v.toDouble();
        }
        jrows << jr;
    }
    const QJsonObject job{{u"path"_s, path}, {u"sheet"_s, sheet}, {u"rows"_s, jrows}};
    runPython({u"-c"_s, QString::fromUtf8(Writer)}, QJsonDocument(job).toJson(QJsonDocument::Compact));
}

void writeTemplates(const QString &dir)
{
    runPython({QStringLiteral(ODV_SOURCE_DIR) + u"/tools/import_templates.py"_s, dir}, {});
}
} // namespace Workbooks
