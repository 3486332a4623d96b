#include "Barcode.h"
#include "Report.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <memory>
#include <algorithm>
#include <zint.h>

using namespace Qt::StringLiterals;

namespace Barcode {
namespace {
struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// The symbol laid out as rectangles and texts at the given bar height (in modules); none
// when libzint refuses the data.
Symbol encode(Kind kind, const QByteArray &data, float height)
{
    Symbol s(ZBarcode_Create());
    if (!s)
        return nullptr;
    s->symbology = kind == Kind::Ean13 ? BARCODE_EANX : BARCODE_CODE128;
    s->input_mode = UNICODE_MODE;
    s->output_options |= BARCODE_QUIET_ZONES;   // a scanner needs the blank margins
    s->height = height;
    s->show_hrt = 1;
    const int rc = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                                    int(data.size()), 0);
    if (rc >= ZINT_ERROR || !s->vector || s->vector->width <= 0 || s->vector->height <= 0)
        return nullptr;
    return s;
}
} // namespace

bool isEan13(const QString &code)
{
    if (code.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        const QChar c = code.at(i);
        if (c < u'0' || c > u'9')
            return false;
        if (i < 12)
            sum += (c.unicode() - u'0') * (i % 2 ? 3 : 1);
    }
    return (10 - sum % 10) % 10 == code.at(12).unicode() - u'0';
}

Kind kindFor(const QString &code) { return isEan13(code) ? Kind::Ean13 : Kind::Code128; }

bool draw(QPainter &p, const QRectF &box, const QString &code)
{
    if (code.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return false;
    const Kind kind = kindFor(code);
    const QByteArray data = code.toUtf8();
    // The height grows the bars only: two layouts tell how, so the symbol can be made as
    // tall as the box is for its width.
    const Symbol low = encode(kind, data, 10), high = encode(kind, data, 50);
    if (!low || !high)
        return false;
    const float width = low->vector->width;
    const float perModule = (high->vector->height - low->vector->height) / 40.0f;
    const float fixed = low->vector->height - 10 * perModule;
    float height = 50;
    if (perModule > 0)
        height = std::max(8.0f, (float(box.height() / box.width()) * width - fixed) / perModule);
    const Symbol s = encode(kind, data, height);
    if (!s)
        return false;

    const zint_vector *v = s->vector;
    const qreal k = std::min(box.width() / v->width, box.height() / v->height);
    const QPointF at = box.center() - QPointF(v->width * k / 2, v->height * k / 2);
    p.save();
    p.setPen(Qt::NoPen);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        // -1: the bars; 8: white (a gap drawn as such); colours are for other symbologies.
        p.setBrush(r->colour == 8 ? Qt::white : Qt::black);
        p.drawRect(QRectF(at.x() + r->x * k, at.y() + r->y * k, r->width * k, r->height * k));
    }
    p.setPen(Qt::black);
    for (const zint_vector_string *t = v->strings; t; t = t->next) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(t->text));
        const int pixels = int(t->fsize * k);
        if (text.isEmpty() || pixels < 1)
            continue;
        QFont font = Report::heiti(10);
        font.setPixelSize(pixels);
        QFontMetricsF fm(font, p.device());
        qreal w = fm.horizontalAdvance(text);
        // No wider than the room libzint left for it (the digits between the guard bars).
        if (t->width > 0 && w > t->width * k) {
            font.setPixelSize(std::max(1, int(pixels * t->width * k / w)));
            fm = QFontMetricsF(font, p.device());
            w = fm.horizontalAdvance(text);
        }
        p.setFont(font);
        const qreal x = at.x() + t->x * k;
        const qreal left = t->halign == 1 ? x : t->halign == 2 ? x - w : x - w / 2;
        p.drawText(QPointF(left, at.y() + t->y * k), text);
    }
    p.restore();
    return true;
}
} // namespace Barcode
