#pragma once
#include <QColor>
#include <QFont>

// 宋体 and 黑体 with the CJK fonts that stand in for them where they are missing.
namespace Fonts {
QFont songti(int pixelSize, bool bold = false);
QFont heiti(int pixelSize, bool bold = false);
// Colours the windows share.
inline QColor cream() { return QColor(255, 251, 240); }
inline QColor unaudited() { return QColor(225, 255, 225); }
// The background of the columns that carry quantities and amounts.
inline QColor lightCyan() { return QColor(222, 255, 254); }
} // namespace Fonts
