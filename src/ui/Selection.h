#pragma once
#include <QList>
#include <QPair>
#include <QString>

class QWidget;

// Selection tags: a picker is told by a short tag ("tjcg", "tjsp", "tjxs" …) which
// window opened it, and writes the chosen row's values straight into that window's
// fields.
//
// How a receiving window uses it: register once, in its constructor,
//     Selection::setReceiver(u"tjcg"_s, this);
// and give its edits the object names the pickers write into (Edit4, Edit5, sao …).
// The registration follows the window's life (the latest live window answers a tag).
//
// How a picker uses it: on select,
//     Selection::write(xzbj->text(), {{u"Edit4"_s, ds->text(u"txm"_s)}, …});
// A tag nobody answers writes nothing.
namespace Selection {
using Fields = QList<QPair<QString, QString>>;

void setReceiver(const QString &tag, QWidget *window);
// The live window registered for the tag, nullptr when none.
QWidget *receiver(const QString &tag);
// Writes each text into the receiver's child of that object name (a line edit, a label,
// a combo box's text or a plain text edit). False when no window answers the tag.
// A field the receiver lacks is a programming error: it throws.
bool write(const QString &tag, const Fields &fields);
} // namespace Selection
