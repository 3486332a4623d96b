#pragma once
#include <QLabel>

class CounterLink;
class QStatusBar;

// The main window's status bar piece for the counter's link: 在线, or 离线 with the bills
// waiting and when the offline figures (stock, points) were last seen; the bills the
// server refused, for the administrator.
class LinkStatusLabel : public QLabel {
    Q_OBJECT
public:
    LinkStatusLabel(QStatusBar *bar, CounterLink *link);
    static QString textFor(bool offline, int waiting, int refused, const QDateTime &seen);

private:
    void follow();
    CounterLink *m_link;
};
