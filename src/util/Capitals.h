#pragma once
#include "util/Decimal.h"
#include <QString>

// Money amounts in the financial capital numerals (大写), as bills and receipts write
// them a second time: 2345.67 gives 贰仟叁佰肆拾伍圆陆角柒分, 100 gives 壹佰圆整.
namespace Capitals {
// The amount is first rounded to fen with the mask "0.00". An amount that rounds to
// zero gives "零"; a negative amount gives "负" and the capitals of its absolute value.
// The largest amount, 549755813888, gives 伍仟肆佰玖拾柒亿伍仟伍佰捌拾壹万叁仟捌佰捌拾捌圆整;
// the units go on past 万亿 (拾 and 佰 of it) should the range ever grow.
QString amount(Decimal x);
} // namespace Capitals
