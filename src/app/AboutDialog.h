#pragma once
#include "ui/Form.h"

class QLabel;
class QPushButton;

// "关于本软件": the program's name, its edition, the build the operator is running and
// the folder its data lives in.
class AboutDialog : public Form {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // The project's version ("1.0").
    static QString projectVersion();
    // The version with where its sources stood ("1.0 (a5a32f0)"), as --version prints it.
    static QString version();
    // "版本 1.0 (a5a32f0)，构建于 2026-12-13": the version and the day this build was made.
    static QString buildText();

    QLabel *nameLabel = nullptr;   // the program's name
    QLabel *editionLabel = nullptr;
    QLabel *versionLabel = nullptr;   // the version and build
    QLabel *dataFolderLabel = nullptr;   // the folder the data lives in
    QPushButton *okButton = nullptr;
};
