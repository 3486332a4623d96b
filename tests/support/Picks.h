#pragma once
#include <QList>
#include <QObject>

// What a picker handed to its opener, in order: the opener's part in a test of the
// picker alone.
//     Picks<QString> names(&picker, &EmployeePicker::picked);
template <class Value>
struct Picks {
    QList<Value> values;

    template <class Picker, class Signal>
    Picks(Picker *picker, Signal signal)
    {
        QObject::connect(picker, signal, picker, [this](const Value &v) { values << v; });
    }
};
