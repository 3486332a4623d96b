#pragma once
#include "ListLayout.h"

// The sales statistics; the grouping column QRL6/QRD6 prints only when the window's grid shows it. Shown in the engine's plain preview.
class TFdyxstj1 : public TFdyList {
    Q_OBJECT
public:
    explicit TFdyxstj1(QObject *parent = nullptr);
};

extern QPointer<TFdyxstj1> Fdyxstj1;
