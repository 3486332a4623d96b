#pragma once
#include <QString>

class Conditions;
class QComboBox;
class QWidget;

// The stock drop-down of the goods and gift queries: "全部", "库存＞0", "库存＝0", "库存＜0".
namespace StockChoice {
QComboBox *make(QWidget *parent);
// The condition on the stock column for the position chosen (none for "全部").
void apply(Conditions &c, const QString &column, int index);
} // namespace StockChoice
