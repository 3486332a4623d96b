/*
 * Turns a stored QVariant into the program's text or Decimal: a null or invalid value gives an
 * empty result, Decimal, integer and double values convert directly, and anything else is parsed
 * from its text.
 */
#include "Values.h"

namespace Values {
QString text(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

Decimal decimal(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return Decimal::fromInt(v.toLongLong());
    if (v.typeId() == QMetaType::Double)
        return Decimal::fromDouble(v.toDouble());
    bool ok;
    // A text such as "12.50" parses to that amount; a text that does not parse leaves ok false, so
    // the default Decimal is returned.
    Decimal d = Decimal::parse(v.toString(), &ok);
    return ok ? d : Decimal();
}
} // namespace Values
