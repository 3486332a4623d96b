/*
 * Builds the frameless splash window: a fixed 498×356 window whose full-size label shows a picture
 * painted at start, with a starting notice and a maker line over its bottom strip, centred on the
 * primary screen.
 */
#include "SplashWindow.h"
#include "ui/Fonts.h"
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {
// The start picture: drawn rather than shipped, so it scales with the window.
QPixmap startPicture(QSize size)
{
    // The whole pixmap is filled by the gradient, so none of its uninitialised contents show; it
    // fades from blue at the top to pale at the bottom.
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(96, 140, 196));
    g.setColorAt(1, QColor(232, 240, 250));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    p.setFont(Fonts::heiti(40, true));
    p.drawText(QRect(0, 70, size.width(), 60), Qt::AlignCenter, u"Ordavin"_s);
    p.setFont(Fonts::heiti(24));
    p.drawText(QRect(0, 140, size.width(), 40), Qt::AlignCenter, u"店铺管理软件　家纺床品版"_s);
    return pm;
}
} // namespace

SplashWindow::SplashWindow(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(u"Fqd1"_s);
    setFixedSize(498, 356);
    picture = new QLabel(this);
    picture->setObjectName(u"Image1"_s);
    picture->setGeometry(rect());
    picture->setScaledContents(true);
    // Painted at the window's own fixed size, so the scaled label shows it one to one.
    picture->setPixmap(startPicture(size()));
    startingLabel = new QLabel(u"正在启动程序，请稍候"_s, this);
    startingLabel->setObjectName(u"Label3"_s);
    startingLabel->setFont(Fonts::songti(15));
    startingLabel->setGeometry(16, 320, 240, 24);
    makerLabel = new QLabel(u"Ordavin 开发组"_s, this);
    makerLabel->setObjectName(u"Label1"_s);
    makerLabel->setAttribute(Qt::WA_TranslucentBackground);
    makerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    makerLabel->setGeometry(260, 320, 222, 24);
    // Without a primary screen the window stays where it was created.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}
