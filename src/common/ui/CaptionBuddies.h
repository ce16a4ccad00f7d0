#pragma once

class QWidget;

// Ties every caption of a form grid (a label in one column, its field in the next) to its
// field as the label's buddy, so a screen reader names the field by its Persian caption. A
// field made of several edits (a postal code's halves) names the first by the caption and the
// others by the caption and their place.
void linkCaptionBuddies(QWidget *root);
