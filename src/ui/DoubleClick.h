#pragma once
#include <functional>

class QWidget;

// Runs the action (guarded) when the widget is double-clicked: the read-only edits that
// open their picker on a double click.
void onDoubleClick(QWidget *w, std::function<void()> action);
