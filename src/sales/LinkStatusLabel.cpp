/*
 * Keeps a sunken status-bar label in step with a CounterLink: the label is rebuilt on each changed
 * signal and deletes itself once the link is destroyed. textFor is a static formatter that needs
 * no widget.
 */
#include "LinkStatusLabel.h"
#include "sales/logic/CounterLink.h"
#include <QStatusBar>

using namespace Qt::StringLiterals;

LinkStatusLabel::LinkStatusLabel(QStatusBar *bar, CounterLink *link) : QLabel(bar), m_link(link)
{
    setObjectName(u"StatusLink"_s);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setMinimumWidth(120);
    bar->addWidget(this);
    connect(link, &CounterLink::changed, this, &LinkStatusLabel::follow);
    connect(link, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

// Parts for zero counts are left out. For example, offline with 3 waiting, 0 refused and a valid
// seen time gives 离线, then 待发送 3 单, then the seen time as MM-dd HH:mm.
QString LinkStatusLabel::textFor(bool offline, int waiting, int refused, const QDateTime &seen)
{
    QString t = offline ? u"离线"_s : u"在线"_s;
    if (waiting > 0)
        t += u"　待发送 %1 单"_s.arg(waiting);
    if (offline)
        t += seen.isValid() ? u"　库存、积分为 %1 所见"_s.arg(seen.toString(u"MM-dd HH:mm"_s))
                            : u"　库存、积分未曾取得"_s;
    if (refused > 0)
        t += u"　服务器拒收 %1 单"_s.arg(refused);
    return t;
}

void LinkStatusLabel::follow()
{
    const OfflineMode::Status s = m_link->status();
    const bool offline = m_link->offline();
    setText(textFor(offline, s.waiting, s.refused, s.copySeenAt));
    // Red text and the reason tooltip appear only while offline; online, both are cleared.
    setStyleSheet(offline ? u"color: red"_s : QString());
    setToolTip(offline ? s.why : QString());
}
