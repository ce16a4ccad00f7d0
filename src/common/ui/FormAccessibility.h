#pragma once

class QWidget;

// What makes a form usable with the keyboard alone and by a screen reader, applied to every
// control below root: help and jump buttons (auto-raised tool buttons) serve the mouse and stay
// out of the Tab order; captions name their fields; multi-line Persian texts run right to left.
void prepareFormForKeyboardAndReaders(QWidget *root);
