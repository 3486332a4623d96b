#pragma once
#include <QString>

class QPainter;
class QRectF;

// A goods code as a barcode on a label: EAN-13 when the code is a valid EAN-13 (thirteen
// digits whose last is the check digit), Code 128 otherwise. The symbol is made by libzint
// (bars, quiet zones and the digits under them); we only paint what it lays out.
namespace Barcode {
enum class Kind { Ean13, Code128 };

bool isEan13(const QString &code);
Kind kindFor(const QString &code);

// Paints the code's symbol scaled into the box (device units), keeping its proportions,
// centred. False when the code cannot be encoded (empty, or characters Code 128 has not):
// nothing is painted then.
bool draw(QPainter &painter, const QRectF &box, const QString &code);
} // namespace Barcode
