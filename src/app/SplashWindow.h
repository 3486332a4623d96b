#pragma once
#include <QWidget>

class QLabel;

// Splash window shown while the program starts.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);
    QLabel *picture;
    QLabel *startingLabel;
    QLabel *makerLabel;
};
