#pragma once

#include <functional>

class QWidget;

// Runs `action` when the Delete key is released in `widget`: in a choice list of the entry
// form it stands for "none", which the list itself does not offer.
void onDeleteKey(QWidget *widget, std::function<void()> action);
