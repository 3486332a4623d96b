/*
 * Builds fonts from an ordered family list, so that Qt's font matching falls back from the Chinese
 * name through the other listed families when the first is missing.
 */
#include "Fonts.h"
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Fonts {
namespace {
QFont make(const QStringList &families, int px, bool bold)
{
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}
} // namespace

QFont songti(int px, bool bold)
{
    return make({u"宋体"_s, u"SimSun"_s, u"Noto Serif CJK SC"_s, u"Noto Sans CJK SC"_s}, px, bold);
}

QFont heiti(int px, bool bold)
{
    return make({u"黑体"_s, u"SimHei"_s, u"Noto Sans CJK SC"_s, u"Noto Serif CJK SC"_s}, px, bold);
}
} // namespace Fonts
