#pragma once
#include <QObject>

// Enter in an editable combo box moves on at once, as in an edit. Left alone, the box's
// inline completion spends the first Enter on clearing the selected text ("男" selected
// on arrival), and an owner typing by the keys would type the next field into the box.
// The application installs one of these for every window.
class ComboEnter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
