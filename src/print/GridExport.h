#pragma once
#include <QString>

class DbGrid;

// Exports what a list window's grid shows into a new spreadsheet file (.xlsx) in the
// folder "数据导出" beside the program, named after the window and the moment, and asks
// the desktop to open it. The sheet holds the grid's column titles in row 1 and then one
// row per dataset row in the grid's current order, every column formatted as text ("@")
// so that codes such as the card number 0075 keep their leading zeros; values are
// trimmed; a hidden grid column stays an empty spreadsheet column. The dataset's current
// row does not move. The window keeps processing events (a progress bar shows on long
// lists). "数据导出失败！" when the file cannot be written or the list is reopened
// meanwhile; no file is left behind then. The sheet itself is written by XlsxWriter.
//
// The caller checks that the grid's dataset is open (exportList does that).
// Returns the file written, empty on failure.
QString ExportGrid(DbGrid *grid);

// The list windows' export button: "数据表未打开，请先查询！" (or the given text, e.g.
// "数据表未打开，请先统计！") when the grid's dataset is closed, otherwise ExportGrid.
//   exportList(grid);
QString exportList(DbGrid *grid, const QString &notOpenText = QStringLiteral("数据表未打开，请先查询！"));
