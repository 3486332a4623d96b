#pragma once
#include <QWidget>

class QLabel;

// Splash window shown while the program starts.
class TFqd1 : public QWidget {
    Q_OBJECT
public:
    explicit TFqd1(QWidget *parent = nullptr);
    QLabel *Image1;
    QLabel *Label3;
    QLabel *Label1;
};
