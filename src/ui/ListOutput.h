#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class Dataset;
class DbGrid;
class ListLayout;

// One print of a list window (the "打印" button).
struct ListPrint {
    Dataset *dataset = nullptr;
    QString title;                    // after the shop's print name; empty: the layout's own
    QStringList totals;               // e1, e2, e3 as the window's status bar shows them
    QMap<QString, QString> titles;    // changed column titles: {"QRL3", "顾客"}
    QMap<QString, QString> fields;    // changed bindings: {"QRD3", "hymc"}
    // Statistics: the grouping column prints only when the window's grid shows it, then
    // under that grid column's title; otherwise its title is empty and nothing prints.
    bool groupingShown = false;
    QString groupingTitle;
    // The guards' messages for a closed and for an empty dataset (the statistics windows
    // say "请先统计！", the sales bill list "没有单据可打印，请先查询！").
    QString notOpenText = QStringLiteral("数据表未打开，请先查询！");
    QString emptyText = QStringLiteral("没有数据可打印，请先查询！");
};


// What the list windows' "打印" and "导出" buttons go through. The print module does the
// work (its list layouts and the grid export) and installs itself here when the program
// starts (installListOutput), so that the window families of this folder need not know it.
// Until then a print or an export does nothing.
//     ListOutput::print([this] { return printLayout(); }, job);
//     ListOutput::exportGrid(grid);
namespace ListOutput {

struct Hooks {
    std::function<void()> makeLayouts;                               // every list layout, once
    std::function<bool(ListLayout *, const ListPrint &)> print;        // guards, fill, preview
    std::function<QString(DbGrid *, const QString &)> exportGrid;   // guard, spreadsheet
};
void install(Hooks hooks);

// The layouts made if need be, then the print of the layout the window names (none: no
// print). False when nothing was printed.
bool print(const std::function<ListLayout *()> &layout, const ListPrint &job);
// "数据表未打开，请先查询！" (or the text given) for a closed dataset, otherwise the grid
// into a new spreadsheet file; the file written, empty when none.
QString exportGrid(DbGrid *grid, const QString &notOpenText = QStringLiteral("数据表未打开，请先查询！"));

} // namespace ListOutput
