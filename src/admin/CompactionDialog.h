#pragma once
#include "ui/Form.h"

class QLabel;
class QPushButton;

// The compaction dialog: rewrites the database file compactly under the same key.
class CompactionDialog : public Form {
    Q_OBJECT
public:
    explicit CompactionDialog(QWidget *parent = nullptr);

    QLabel *sizeNote;
    QLabel *growthNote;
    QPushButton *compactButton;
    QPushButton *cancelButton;

private:
    void compact();
};
