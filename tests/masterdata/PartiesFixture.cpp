/*
 * Registers a widget holding named line edits as Selection's receiver for a tag.
 */
#include "PartiesFixture.h"
#include "ui/Selection.h"

Receiver::Receiver(const QString &tag, const QStringList &edits)
{
    for (const QString &name : edits)
        (new QLineEdit(&w))->setObjectName(name);
    Selection::setReceiver(tag, &w);
}
