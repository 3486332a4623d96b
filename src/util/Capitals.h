#pragma once
#include "util/Decimal.h"
#include <QString>

// Money amounts in the financial capital numerals (大写), as bills and receipts write
// them a second time: 2345.67 gives 贰仟叁佰肆拾伍圆陆角柒分, 100 gives 壹佰圆整.
namespace Capitals {
// The amount is first rounded to fen with the mask "0.00". An amount that rounds to
// zero gives "零"; a negative amount gives "负" and the capitals of its absolute value.
// Amounts of 10^13 and above go on with 拾 and 佰 of 万亿 (the largest amount,
// 922337203685477.5807, gives 玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒圆伍角捌分).
QString amount(Decimal x);
} // namespace Capitals
