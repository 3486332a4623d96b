#pragma once
#include "data/Dataset.h"

// Suspends the display of every grid bound to a dataset for a scope; the display resumes
// when the scope ends, also when a statement in it fails.
//     { ControlsOff off(DM1->stockView); … several reopens … }
class ControlsOff {
public:
    explicit ControlsOff(Dataset *ds) : m_ds(ds) { m_ds->disableControls(); }
    ~ControlsOff() { m_ds->enableControls(); }
    ControlsOff(const ControlsOff &) = delete;
    ControlsOff &operator=(const ControlsOff &) = delete;

private:
    Dataset *m_ds;
};
