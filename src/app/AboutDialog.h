#pragma once
#include "ui/Form.h"

class QLabel;
class QPushButton;

// "关于本软件": the program's name, its edition and the build the operator is running.
class AboutDialog : public Form {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // "版本 1.0，构建于 2026-12-13": the version and the day this build was made.
    static QString buildText();

    QLabel *Label1 = nullptr;   // the program's name
    QLabel *Label2 = nullptr;   // the edition
    QLabel *Label3 = nullptr;   // the version and build
    QPushButton *BitBtn1 = nullptr;
};
